// Screenshots: naming, the folder, the PNG file, and the message in the log.
#include "replay/Screenshots.h"

#include <filesystem>

#include "base/StorageHook.h"
#include "platform/PngFile.h"
#include "replay/FileNames.h"
#include "shell/GameForm.h"

namespace {
constexpr int32_t ScreenshotLineFrames = 300;
}  // namespace

TScreenshots::TScreenshots(TGameForm& form, TInputHub& hub) : Form(form) {
  // A key run again by a network game's correction took its picture the first time.
  hub.Taps.push_back([this, &hub](const TInputEvent& event) {
    if (Takes(event) && !hub.Rerun) Take();
  });
}

void TScreenshots::Take() {
  std::error_code error;
  if (WriteFiles) std::filesystem::create_directories(Folder, error);
  LastName = NextName ? *NextName : TimeStampedName(Folder, ".png");
  NextName.reset();
  std::string failure = error ? error.message() : "";
  const TDirectDrawSurface* picture = Form.DXDraw->Surface();
  if (failure.empty() && !picture) failure = "no picture";
  if (failure.empty() && WriteFiles) {
    failure = SavePicturePng(*picture, Folder + "/" + LastName);
    if (failure.empty()) StorageChanged(Folder + "/" + LastName);
  }
  if (failure.empty()) Form.PostLocalLine("Screenshot saved: " + LastName, ScreenshotLineFrames);
  else Form.PostLocalLine("Screenshot failed: " + failure, ScreenshotLineFrames);
}
