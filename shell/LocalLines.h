// This machine's own lines (sound keys, screenshots, pads, the other player's name, local errors)
// in a network game and at the main menu: drawn like the message log, beside it, and no part of the
// shared game.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

class TDXDraw;

class TLocalLines {
 public:
  // Newest first; beyond the log's 20 lines the oldest goes. A line `inLog` is in the message log
  // as well: shown here only until a round's log shows it.
  void Add(const std::string& text, int32_t life, bool inLog = false);
  // One playing frame: draws the lines the log does not show and ages them as the log ages its own.
  void Draw(TDXDraw& draw);
  // One main-menu frame, which draws no log: every line, aged in menu frames.
  void DrawAtMenu(TDXDraw& draw);
  int Count() const { return static_cast<int>(Lines.size()); }
  // The line `index` places above the newest (0), or empty.
  std::string Text(std::size_t index) const { return index < Lines.size() ? Lines[index].Text : std::string(); }

 private:
  struct TLine {
    std::string Text;
    int32_t Life = 0;  // frames, or a never-expiring colour (1..3)
    int32_t Age = 0;   // frames drawn
    bool InLog = false;
  };
  std::deque<TLine> Lines;
  void DrawLines(TDXDraw& draw);
};
