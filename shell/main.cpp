// The game: starts the application, creates the main form and runs the message loop until it closes.
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/Application.h"
#include "shell/GameForm.h"

int main() {
  try {
    Application.Initialize();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  TSystemClock clock;
  TSdlKeyboard keyboard;

  std::unique_ptr<TGameForm> form;
  Application.Guard([&] { form = std::make_unique<TGameForm>(clock, keyboard); });
  if (!form) return 1;  // the error has been shown; there is no window to run

  Application.Guard([&] { form->FormCreate(form.get()); });
  Application.Run(*form, *form->DXTimer, *form->DXDraw);
  return 0;
}
