// The application object: SDL start-up, the message loop that feeds the form and the frame timer,
// and the error box.
#include "platform/Application.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>

#include "platform/DXDraw.h"
#include "platform/DXForm.h"
#include "platform/DXTimer.h"
#include "platform/ErrorOutputHold.h"
#include "base/Errors.h"
#include "platform/InputSink.h"
#include "platform/SdlKeys.h"
#include "platform/SdlText.h"

TApplication Application;

namespace {

// Longest sleep of the loop while the timer is far from due, so window events keep flowing.
constexpr uint32_t LongestWaitMs = 100;

void ShowErrorBox(const std::string& text) {
  // Without a screen there is no box; the message still must not be lost.
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vantor", text.c_str(), SDL_GetKeyboardFocus()) != 0)
    std::fprintf(stderr, "Vantor: %s\n", text.c_str());
}

void RouteEvent(TApplication& application, const SDL_Event& event, TDXForm& form, TInputSink& input,
                TDXDraw& draw) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint16_t key = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
      if (key == 0) break;
      const TShiftState shift = ShiftFromSdl(event.key.keysym.mod);
      if (event.type == SDL_KEYDOWN)
        application.Guard([&] { input.KeyDown(key, shift); });
      else
        application.Guard([&] { input.KeyUp(key, shift); });
      break;
    }
    case SDL_TEXTINPUT:
      application.Guard([&] { input.Text(event.text.text); });
      break;
    case SDL_MOUSEBUTTONDOWN: {
      int x = 0, y = 0;
      if (event.button.button == SDL_BUTTON_LEFT && draw.PictureFromWindow(event.button.x, event.button.y, x, y))
        application.Guard([&] { input.Click(x, y); });
      break;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          const bool gained = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          application.Active = gained;
          application.Guard([&] { input.Focus(gained); });
          break;
        }
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          application.Guard([&] { draw.Repaint(); });
          break;
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
      application.Guard([&] { application.Gamepads.Route(event, input); });
      break;
    case SDL_QUIT:
      form.Close();
      break;
  }
}

// SDL falls back to a windowless driver when no display answers, and the game would then play
// where nobody can see or stop it. Those drivers are for the tests and tools that ask for them.
bool WindowlessAndUnasked() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || (SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0)) return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return asked == nullptr || SDL_strstr(asked, driver) == nullptr;
}

}  // namespace

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

TApplication::TApplication() : ShowError(ShowErrorBox) {}

void TApplication::Initialize() {
  if (Started) return;
  // When the software renderer is used it draws into the window's own framebuffer; SDL would
  // otherwise put an accelerated renderer behind that framebuffer and load GL for nothing.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // The drivers SDL tried and passed over say why on standard error; without any display that is
  // noise before the one message that matters.
  TErrorOutputHold probing;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw Exception(std::string("SDL cannot start: ") + SDL_GetError());
  if (WindowlessAndUnasked()) {
    probing.End(true);
    SDL_Quit();
    throw Exception("There is no display to open the game's window on (is DISPLAY set?)");
  }
  probing.End(false);
  // Pads are an addition: without them the game plays on the keyboard as ever. Mappings in
  // SDL_GAMECONTROLLERCONFIG join SDL's own as the subsystem starts.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    std::fprintf(stderr, "Vantor: gamepads are not available: %s\n", SDL_GetError());
  if (!TTF_WasInit() && TTF_Init() != 0) {
    SDL_Quit();
    throw Exception(std::string("The text library cannot start: ") + TTF_GetError());
  }
  Started = true;
}

void TApplication::Shutdown() {
  if (!Started) return;
  Started = false;
  ReleaseTextFonts();
  Gamepads.CloseAll();
  TTF_Quit();
  SDL_Quit();
}

TApplication::~TApplication() {
  if (TearDownAtExit) Shutdown();
}

void TApplication::Guard(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& error) {
    HandleException(error);
  }
}

void TApplication::HandleException(const std::exception& error) {
  const std::string text = ErrorBoxText(error.what());
  if (ShowError) ShowError(text);
  else ShowErrorBox(text);
}

void TApplication::Begin(TDXForm& form, TInputSink& input, TDXTimer& timer, TDXDraw& draw) {
  Loop = {&form, &input, &timer, &draw};
  form.Show();
  SDL_StartTextInput();
}

uint32_t TApplication::MillisecondsUntilNextTurn() const {
  if (!Loop.Timer) return LongestWaitMs;
  return std::min(Loop.Timer->MillisecondsUntilDue(Active), OnIdle ? IdleHookWaitMs : LongestWaitMs);
}

bool TApplication::Step(uint32_t waitMs) {
  TDXForm& form = *Loop.Form;
  if (form.IsClosed()) return false;
  SDL_Event event;
  bool pending = waitMs == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, static_cast<int>(waitMs));
  while (pending && !form.IsClosed()) {
    RouteEvent(*this, event, form, *Loop.Input, *Loop.Draw);
    pending = SDL_PollEvent(&event);
  }
  if (!form.IsClosed()) Guard([&] { Loop.Timer->Idle(Active); });
  if (!form.IsClosed() && OnIdle) Guard(OnIdle);
  return !form.IsClosed();
}
