// "controls.txt": one line a control, its name and then its keys by name.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "controls/Bindings.h"

inline const std::string ControlsFileName = "controls.txt";

struct TControlsReading {
  TBindings Bindings = DefaultBindings;
  // One line for each line that could not be read; that control keeps its default.
  std::vector<std::string> Complaints;
};

// The bindings the lines give. A line names a control and up to three keys; a line with an unknown
// name or key, a fixed key, too many keys, a key another line took, or a control named twice is
// left out. Blank lines are skipped.
TControlsReading ReadControlsLines(const std::vector<std::string>& lines);
std::vector<std::string> ControlsLines(const TBindings& bindings);
// One line on its own: the control it names and its keys, or nothing when it cannot be read.
struct TControlLine {
  std::size_t Control;
  TControlKeys Keys;
};
std::optional<TControlLine> ParseControlsLine(const std::string& text);

// The file in the working directory; a missing file gives the defaults without a complaint.
TControlsReading LoadControlsFile();
// Replaces the file atomically; raises EInOutError as the settings files do.
void SaveControlsFile(const TBindings& bindings);
