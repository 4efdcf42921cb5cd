// Holds back what is written to standard error for a while, to pass it on or drop it: SDL's
// display drivers complain there as they probe (Wayland's "XDG_RUNTIME_DIR is invalid or not
// set"), which only matters when one of them is then used.
#pragma once
#include <cstdio>

class TErrorOutputHold {
 public:
  // From here on standard error goes into a scratch file; where that cannot be made, it goes on
  // as ever.
  TErrorOutputHold();
  // Ends the hold and passes on what was written unless `drop`. Later calls do nothing.
  void End(bool drop);
  // Passes it on, as End(false).
  ~TErrorOutputHold();
  TErrorOutputHold(const TErrorOutputHold&) = delete;
  TErrorOutputHold& operator=(const TErrorOutputHold&) = delete;

 private:
  std::FILE* Held = nullptr;
  int Saved = -1;  // the descriptor standard error had
};
