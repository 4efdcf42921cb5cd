// The form's verbs for the services around the game: player two's controls, the pause, the
// keyboard, the way back to the menu, a joining player, this machine's own lines, the exit and a
// notice over the picture.
#include <memory>

#include "shell/GameForm.h"

namespace {

// Player two's flag for each ship control, in control order.
constexpr bool TGameForm::*PlayerTwoFlags[ShipControlCount] = {
    &TGameForm::P2Accelerate, &TGameForm::P2Brake, &TGameForm::P2TurnLeft, &TGameForm::P2TurnRight,
    &TGameForm::P2Fire,
};

constexpr int NoticeFontSize = 12;

}  // namespace

void TGameForm::HoldPlayerTwo(TShipControl control, bool held) {
  this->*PlayerTwoFlags[static_cast<std::size_t>(control)] = held;
}

void TGameForm::SetPlayerTwoControls(TShipControls held) {
  for (std::size_t control = 0; control < ShipControlCount; ++control)
    this->*PlayerTwoFlags[control] = held.test(control);
}

bool TGameForm::Paused() const { return !DXTimer->Enabled(); }

void TGameForm::SetPaused(bool paused) { DXTimer->SetEnabled(!paused); }

bool TGameForm::PlaysInBackground() const { return !DXTimer->ActiveOnly; }

void TGameForm::PlayInBackground(bool play) { DXTimer->ActiveOnly = !play; }

void TGameForm::ReplaceKeyboard(const TKeyboard& keyboard) {
  auto input = std::make_unique<TDXInput>(keyboard, Input->KeyAssigns);
  input->ActiveOnly = Input->ActiveOnly;
  Input = std::move(input);
}

void TGameForm::ReturnToMenuUnpaused() {
  SetPlayerTwoControls({});
  code->SetVisible(false);
  ShowMainMenu();
  SetPaused(false);
}

void TGameForm::AnnouncePlayer(const std::string& name) {
  TDXPlayPlayer player{name};
  if (DXPlay->OnAddPlayer) DXPlay->OnAddPlayer(DXPlay.get(), player);
}

void TGameForm::PostLocalLine(const std::string& text, int32_t life) {
  if (NetworkPlayer != 0) {
    LocalLines.Add(text, life);
    return;
  }
  AddMessage(text, life);
  // The menu draws no message log, where the line would wait unseen for the next round: the menu
  // shows it beside the log until then.
  if (ScreenState == ssMainMenu) LocalLines.Add(text, life, true);
}

void TGameForm::ExitGame() {
  if (OnExit) OnExit();
  else Close();
}

void TGameForm::ShowOverPicture(int x, int y, const std::string& text) {
  if (!DXDraw->SurfaceReady()) return;
  TCanvas& canvas = DXDraw->TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clYellow;
  canvas.Font.Size = NoticeFontSize;
  // No frame clears the picture while the line is shown again and again (a countdown while the
  // other player is waited for): it goes on black, a digit wider than itself, so that a count one
  // digit longer shown before leaves nothing behind.
  DXDraw->FillRect(x, y, DXDraw->TextWidth(text + "0"), DXDraw->TextHeight(), clBlack);
  DXDraw->WriteText(x, y, text);
  DXDraw->ReleaseCanvas();
  DXDraw->PresentFrame();
}
