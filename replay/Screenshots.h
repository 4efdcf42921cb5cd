// F12: the picture as last presented, saved as a PNG file in the "screenshots" folder.
#pragma once
#include <optional>
#include <string>

#include "input/InputHub.h"
#include "shell/FunctionKeys.h"

class TGameForm;

class TScreenshots {
 public:
  // Taps the hub: every delivered F12 key-down takes a screenshot.
  TScreenshots(TGameForm& form, TInputHub& hub);

  // F12; the recorder writes the name down before the key.
  static constexpr uint16_t Key = KeyScreenshot;
  // Whether the delivered event takes a picture (unless a network game's correction runs it again).
  static bool Takes(const TInputEvent& event) {
    return event.Kind == TInputEvent::KeyDown && event.Key == Key && !event.Taken;
  }

  std::string Folder = "screenshots";
  // A replay's recorded name for the next screenshot; otherwise it is named by the local time.
  std::optional<std::string> NextName;
  // Off while the window plays a replay: the message shows, no file is written.
  bool WriteFiles = true;
  // The name the last screenshot took (the recorder writes it down).
  std::string LastName;

 private:
  TGameForm& Form;
  void Take();
};
