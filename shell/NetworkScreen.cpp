// The network screen on the form: opened with F11 over whatever shows, pausing the game as the
// console does; its rows drawn in a panel like the controls screen's.
#include "shell/GameForm.h"
#include "shell/FittedLines.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The panel, in back-surface pixels.
constexpr int PanelLeft = 40, PanelTop = 40, PanelWidth = 560, PanelHeight = 360;
constexpr int TextLeft = PanelLeft + 16, TextRight = PanelLeft + PanelWidth - 16, FirstRowTop = PanelTop + 12;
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
  struct TShownRow {
    TOverRow Row;
    std::string Mark;
    int Indent;
    std::vector<std::string> Lines;  // a row too long for the panel goes on below
    int Height() const { return static_cast<int>(Lines.size()) * RowSpacing + (Row.Look == TOverRow::Title ? RowSpacing / 2 : 0); }
  };
  std::vector<TShownRow> shown;
  for (TOverRow& row : NetworkScreen->Rows()) {
    const std::string mark = row.Look == TOverRow::Chosen ? "> " : row.Look == TOverRow::Title ? "" : "   ";
    const int indent = DXDraw->TextWidth(mark);
    std::vector<std::string> lines = FittedLines(*DXDraw, row.Text, TextRight - TextLeft - indent);
    shown.push_back({std::move(row), mark, indent, std::move(lines)});
  }
  constexpr int LastLineTop = PanelTop + PanelHeight - RowSpacing;
  // A chosen row below the panel (far down a long list of games) is brought up into it: the rows
  // under the title give way, first to last.
  const auto chosen = std::find_if(shown.begin(), shown.end(), [](const TShownRow& row) { return row.Row.Look == TOverRow::Chosen; });
  if (chosen != shown.end()) {
    int chosenLastLine = FirstRowTop - RowSpacing;
    for (auto row = shown.begin(); row <= chosen; ++row) chosenLastLine += row->Height();
    auto giving = shown.begin() + 1;
    while (chosenLastLine > LastLineTop && giving < chosen) chosenLastLine -= (giving++)->Height();
    shown.erase(shown.begin() + 1, giving);
  }
  int y = FirstRowTop;
  for (const TShownRow& row : shown) {
    static constexpr TColor Colours[] = {ChosenColour, RowColour, ChosenColour, NoticeColour};
    canvas.Font.Color = Colours[row.Row.Look];
    for (std::size_t line = 0; line < row.Lines.size() && y <= LastLineTop; ++line, y += RowSpacing)
      DXDraw->WriteText(line == 0 ? TextLeft : TextLeft + row.Indent, y, line == 0 ? row.Mark + row.Lines[line] : row.Lines[line]);
    if (row.Row.Look == TOverRow::Title) y += RowSpacing / 2;
  }
  DXDraw->ReleaseCanvas();
  DXDraw->PresentFrame();
}
