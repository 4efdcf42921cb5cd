// The player's key bindings on the form: read at creation, the controls screen over the game.
#include "controls/ControlsFile.h"
#include "shell/GameForm.h"

namespace {

// Runs the key-binding screen that pauses the game: opening it stops the timer, a key press goes
// to ControlsScreen, and the panel is redrawn until a key closes it. Closing restarts the timer
// and writes the bindings to their file. Bindings is the shared state: filled at load, passed to
// the screen with the key, read by KeyTable and saved on closing.
constexpr int32_t ComplaintLife = 3000;  // frames a line about "controls.txt" stays
// The panel, in back-surface pixels.
constexpr int PanelLeft = 40, PanelTop = 40, PanelWidth = 560, PanelHeight = 320;
constexpr int TextLeft = PanelLeft + 16, TitleTop = PanelTop + 12, FirstRowTop = PanelTop + 40;
constexpr int RowSpacing = 18;
constexpr TColor PanelColour{16, 16, 48}, RowColour{200, 200, 200}, ChosenColour = clYellow;
constexpr TColor NoticeColour{120, 220, 255};

}  // namespace

void TGameForm::LoadControls() {
  const TControlsReading reading = LoadControlsFile();
  Bindings = reading.Bindings;
  for (const std::string& complaint : reading.Complaints) PostLocalLine(complaint, ComplaintLife);
}

// The player's own bindings count only while playing; in any other screen state the fixed
// PlayerOneKeys apply, so rebinding cannot change the keys there.
TKeyAssigns TGameForm::KeyTable() const {
  return ScreenState == ssPlaying ? PlayerOneTable(Bindings) : PlayerOneKeys;
}

void TGameForm::OpenControls() {
  ControlsScreen.Show();
  DXTimer->SetEnabled(false);
  DrawControls();
}

void TGameForm::ControlsKeyDown(uint16_t key, TShiftState shift) {
  // While the screen waits for a key, that key is its answer and nothing else, Alt+Enter and the
  // function keys too.
  KeyTaken = ControlsScreen.Waiting;
  if (!KeyTaken && key == vk::Return && (shift & ssAlt)) {
    // The display switch restarts the timer; the screen keeps the game paused.
    SwitchFullScreen();
    DXTimer->SetEnabled(false);
  } else if (ControlsScreen.Key(key, Bindings)) {
    CloseControls();
    return;
  }
  DrawControls();
}

void TGameForm::CloseControls() {
  ControlsScreen.Open = false;
  SetPlayerTwoControls({});
  DXTimer->SetEnabled(true);
  // The timer already runs when the file is written, so an exception from the save would not leave
  // the game paused.
  SaveControlsFile(Bindings);
}

void TGameForm::DrawControls() {
  if (!DXDraw->SurfaceReady()) return;
  DXDraw->FillRect(PanelLeft, PanelTop, PanelWidth, PanelHeight, PanelColour);
  TCanvas& canvas = DXDraw->TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Size = 10;
  canvas.Font.Color = ChosenColour;
  DXDraw->WriteText(TextLeft, TitleTop, "Controls: Up and Down choose, Escape or F10 closes");
  const std::vector<std::string> rows = ControlsScreen.Rows(Bindings);
  int y = FirstRowTop;
  for (std::size_t row = 0; row < rows.size(); ++row, y += RowSpacing) {
    const bool chosen = row == ControlsScreen.Cursor;
    canvas.Font.Color = chosen ? ChosenColour : RowColour;
    DXDraw->WriteText(TextLeft, y, (chosen ? "> " : "   ") + rows[row]);
  }
  canvas.Font.Color = NoticeColour;
  // y is advanced inside the call: after 4 rows it is 80 + 4 * 18 = 152, so the notice lands at
  // 161 and the first pad line at 179.
  DXDraw->WriteText(TextLeft, y += RowSpacing / 2, ControlsScreen.Notice);
  canvas.Font.Color = RowColour;
  for (const std::string& line : PadLayoutLines) DXDraw->WriteText(TextLeft, y += RowSpacing, line);
  DXDraw->ReleaseCanvas();
  DXDraw->PresentFrame();
}
