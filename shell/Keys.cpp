// The form's key handlers: player two's flags and the control keys, and the display switches.
#include "shell/GameForm.h"

const std::array<TFlagKey, 5> PlayerTwoKeys = {{
    {'W', &TGameForm::P2Accelerate}, {'S', &TGameForm::P2Brake},
    {'A', &TGameForm::P2TurnLeft},   {'D', &TGameForm::P2TurnRight},
    {'Q', &TGameForm::P2Fire},
}};

namespace {

constexpr uint16_t KeyF2 = vk::F1 + 1, KeyF3 = vk::F1 + 2, KeyF4 = vk::F1 + 3;

constexpr int ConsoleGapBelow = 22;   // pixels between the box and the display's bottom edge
constexpr int ConsoleSideMargin = 44; // pixels the box is narrower than the display

}  // namespace

void TGameForm::FormKeyDown(TObject*, uint16_t& key, TShiftState shift) {
  for (const TFlagKey& entry : PlayerTwoKeys)
    if (key == entry.Key) this->*entry.Flag = true;

  switch (key) {
    case vk::Escape:
      ShowMainMenu();
      break;
    case vk::Insert:
      // The box is placed and shown, but the focus stays where it was.
      code->Top = DXDraw->Height() - code->Height - ConsoleGapBelow;
      code->Width = DXDraw->Width() - ConsoleSideMargin;
      code->SetVisible(true);
      DXTimer->SetEnabled(false);
      break;
    case vk::Return:
      if (shift & ssAlt) SwitchFullScreen();
      break;
    case vk::F1:
      DXTimer->SetEnabled(!DXTimer->Enabled());
      break;
    case KeyF2:
      ShowStats = !ShowStats;
      break;
    case KeyF3:
      FrameLimit = !FrameLimit;
      DXTimer->Interval = FrameLimit ? CappedInterval() : 0;
      break;
    case KeyF4:
      NextColourDepth();
      break;
    default:
      break;
  }
}

void TGameForm::FormKeyUp(TObject*, uint16_t& key, TShiftState) {
  for (const TFlagKey& entry : PlayerTwoKeys)
    if (key == entry.Key) this->*entry.Flag = false;
}

void TGameForm::FormDeactivate() {
  // A key released in another window never sends its key-up here; don't leave a ship steering.
  for (const TFlagKey& entry : PlayerTwoKeys) this->*entry.Flag = false;
}

void TGameForm::SwitchFullScreen() {
  DXDraw->FinalizeDisplay();
  if (DXDraw->Options.Contains(doFullScreen)) {
    RestorePlacement();
    DXDraw->SetCursor(crDefault);
    SetBorderStyle(bsSizeable);
    DXDraw->Options.Exclude(doFullScreen);
  } else {
    EnterFullScreen();
  }
  DXDraw->InitializeDisplay();
}

void TGameForm::EnterFullScreen() {
  SavePlacement();
  DXDraw->SetCursor(crNone);
  SetBorderStyle(bsNone);
  DXDraw->Options.Include(doFullScreen);
}

void TGameForm::NextColourDepth() {
  DXDraw->FinalizeDisplay();
  TDXDrawDisplay& display = DXDraw->Display;
  if (display.BitCount() == 32) {
    display.SetBitCount(8);
  } else {
    // 16 passes through 24 on its way to 32; 8 and 24 just take the next step.
    if (display.BitCount() == 16) display.SetBitCount(24);
    display.SetBitCount(display.BitCount() + 8);
  }
  DXDraw->InitializeDisplay();
}
