// The message log: newest line at the bottom left, each line aged in playing frames until it expires.
#include <cstddef>

#include "base/Int32.h"
#include "shell/GameForm.h"
#include "shell/LogLook.h"

using namespace logLook;

void TGameForm::AddMessage(const std::string& text, int32_t life) {
  // A full log gives up its oldest line (index 19), which the move below overwrites.
  if (MessageCount < MessageSlots) ++MessageCount;
  for (int i = MessageCount - 1; i >= 1; --i) {
    MessageText[i] = MessageText[i - 1];
    MessageStart[i] = MessageStart[i - 1];
    MessageLife[i] = MessageLife[i - 1];
  }
  MessageText[0] = text;
  MessageStart[0] = MessageClock;
  MessageLife[0] = life;
}

void TGameForm::RemoveMessage(const std::string& text) {
  int found = -1;
  for (int i = 0; i < MessageCount; ++i)
    if (MessageText[i] == text) found = i;  // the highest index, the oldest, wins
  if (found < 0) return;
  for (int j = found; j <= MessageCount - 2; ++j) {
    MessageText[j] = MessageText[j + 1];
    MessageStart[j] = MessageStart[j + 1];
    MessageLife[j] = MessageLife[j + 1];
  }
  const int last = MessageCount - 1;
  MessageText[last].clear();
  MessageStart[last] = 0;
  MessageLife[last] = 0;
  --MessageCount;
}

void TGameForm::DrawMessageLog() {
  if (MessageCount <= 0) {
    MessageClock = 0;
    return;
  }
  MessageClock = WrapAdd(MessageClock, 1);

  TCanvas& canvas = DXDraw->TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Size = FontSize;
  for (int i = 0; i < MessageCount; ++i) {
    canvas.Font.Color = LineColour(MessageLife[i]);
    DXDraw->WriteText(10, NewestLineY - LineSpacing * i, MessageText[i]);
  }
  DXDraw->ReleaseCanvas();

  // Indices are not revisited after a removal: the line that slid down waits for the next frame.
  const int count = MessageCount;
  for (int i = 0; i < count; ++i) {
    if (MessageLife[i] > PermanentLifeLimit &&
        WrapSub(MessageClock, MessageLife[i]) > MessageStart[i])
      RemoveMessage(std::string(MessageText[i]));  // a copy: the arrays shift under it
  }
}

// In a network game the name is this machine's own line: each side names the other.
void TGameForm::DXPlayAddPlayer(TObject*, TDXPlayPlayer& player) { PostLocalLine(player.Name, 2000); }
