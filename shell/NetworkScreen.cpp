// The network screen on the form: opened with F11 over whatever shows, pausing the game as the
// console does; its rows drawn in a panel like the controls screen's.
#include "shell/GameForm.h"

namespace {

// The panel, in back-surface pixels.
constexpr int PanelLeft = 40, PanelTop = 40, PanelWidth = 560, PanelHeight = 360;
constexpr int TextLeft = PanelLeft + 16, FirstRowTop = PanelTop + 12;
constexpr int RowSpacing = 18;
constexpr TColor PanelColour{16, 40, 32}, RowColour{200, 200, 200}, ChosenColour = clYellow;
constexpr TColor NoticeColour{120, 220, 255};

}  // namespace

void TGameForm::OpenNetworkScreen() {
  NetworkScreen->Open();
  DXTimer->SetEnabled(false);
  DrawNetworkScreen();
}

void TGameForm::NetworkScreenKeyDown(uint16_t key, TShiftState shift) {
  if (key == vk::Return && (shift & ssAlt)) {
    // The display switch restarts the timer; the screen keeps the game paused.
    SwitchFullScreen();
    DXTimer->SetEnabled(false);
  } else if (NetworkScreen->Key(key, shift)) {
    CloseNetworkScreen();
    return;
  }
  DrawNetworkScreen();
}

void TGameForm::CloseNetworkScreen() {
  SetPlayerTwoControls({});
  DXTimer->SetEnabled(true);
}

void TGameForm::DrawNetworkScreen() {
  if (!NetworkScreen || !NetworkScreen->IsOpen() || !DXDraw->SurfaceReady()) return;
  DXDraw->FillRect(PanelLeft, PanelTop, PanelWidth, PanelHeight, PanelColour);
  TCanvas& canvas = DXDraw->TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Size = 10;
  int y = FirstRowTop;
  for (const TOverRow& row : NetworkScreen->Rows()) {
    if (y > PanelTop + PanelHeight - RowSpacing) break;
    static constexpr TColor Colours[] = {ChosenColour, RowColour, ChosenColour, NoticeColour};
    canvas.Font.Color = Colours[row.Look];
    const char* mark = row.Look == TOverRow::Chosen ? "> " : row.Look == TOverRow::Title ? "" : "   ";
    DXDraw->WriteText(TextLeft, y, mark + row.Text);
    y += row.Look == TOverRow::Title ? RowSpacing + RowSpacing / 2 : RowSpacing;
  }
  DXDraw->ReleaseCanvas();
  DXDraw->PresentFrame();
}
