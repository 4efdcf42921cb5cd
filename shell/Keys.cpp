// The form's key handlers: player two's flags and the control keys, and the display switches.
#include "shell/FunctionKeys.h"
#include "shell/GameForm.h"

namespace {

constexpr int ConsoleGapBelow = 22;   // pixels between the box and the display's bottom edge
constexpr int ConsoleSideMargin = 44; // pixels the box is narrower than the display

}  // namespace

void TGameForm::FormKeyDown(TObject*, uint16_t& key, TShiftState shift) {
  NetworkScreenTook = NetworkScreen && (NetworkScreen->IsOpen() || (key == KeyNetwork && !ControlsScreen.Open));
  // The controls screen takes every key while it is open.
  if (ControlsScreen.Open) {
    ControlsKeyDown(key, shift);
    return;
  }
  if (NetworkScreen && NetworkScreen->IsOpen()) {
    NetworkScreenKeyDown(key, shift);
    key = 0;
    return;
  }
  if (const auto control = PlayerTwoControl(Bindings, key)) HoldPlayerTwo(*control, true);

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
    case KeyPause:
      DXTimer->SetEnabled(!DXTimer->Enabled());
      break;
    case KeyStatistics:
      ShowStats = !ShowStats;
      break;
    case KeyFrameCap:
      FrameLimit = !FrameLimit;
      DXTimer->Interval = FrameLimit ? CappedInterval() : 0;
      break;
    case KeyColourDepth:
      NextColourDepth();
      break;
    case KeyControls:
      if (!code->Visible()) OpenControls();
      break;
    case KeyNetwork:
      if (!code->Visible() && NetworkScreen) OpenNetworkScreen();
      break;
    default:
      break;
  }
  // A key of this machine's screen, sound or files has acted: it types nothing into the box, or
  // Alt+Enter would enter a console line as well (in a network game, on one machine only).
  if (LocalKey(key, shift)) key = 0;
}

void TGameForm::FormKeyUp(TObject*, uint16_t& key, TShiftState) {
  NetworkScreenTook = NetworkScreen && (NetworkScreen->IsOpen() || key == KeyNetwork);
  if (const auto control = PlayerTwoControl(Bindings, key)) HoldPlayerTwo(*control, false);
}

void TGameForm::FormDeactivate() {
  // A key released in another window never sends its key-up here; don't leave a ship steering.
  SetPlayerTwoControls({});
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
