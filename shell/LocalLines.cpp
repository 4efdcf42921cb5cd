// The local lines: a column of the message log's look to the right of it.
#include "shell/LocalLines.h"

#include "shell/FittedLines.h"
#include "shell/LogLook.h"

namespace {
constexpr int ColumnX = 330;  // the right half of the picture; the log keeps the left
constexpr int ColumnWidth = 640 - ColumnX - 4;  // pixels; a longer line goes on in the rows below it
}  // namespace

void TLocalLines::Add(const std::string& text, int32_t life, bool inLog) {
  Lines.push_front({text, life, 0, inLog});
  if (Lines.size() > static_cast<std::size_t>(logLook::MessageSlots)) Lines.pop_back();
}

void TLocalLines::Draw(TDXDraw& draw) {
  std::erase_if(Lines, [](const TLine& line) { return line.InLog; });
  DrawLines(draw);
}

void TLocalLines::DrawAtMenu(TDXDraw& draw) { DrawLines(draw); }

void TLocalLines::DrawLines(TDXDraw& draw) {
  if (Lines.empty()) return;
  TCanvas& canvas = draw.TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Size = logLook::FontSize;
  // Newest at the bottom; a line too long for the column (a join line with its address) takes as
  // many rows as it needs, so the address stays readable, and pushes the older ones up.
  int rowY = logLook::NewestLineY;
  for (const TLine& line : Lines) {
    canvas.Font.Color = logLook::LineColour(line.Life);
    const std::vector<std::string> rows = FittedLines(draw, line.Text, ColumnWidth);
    rowY -= logLook::LineSpacing * static_cast<int>(rows.size() - 1);
    for (std::size_t row = 0; row < rows.size(); ++row)
      draw.WriteText(ColumnX, rowY + logLook::LineSpacing * static_cast<int>(row), rows[row]);
    rowY -= logLook::LineSpacing;
  }
  draw.ReleaseCanvas();
  // Lines of a never-expiring colour are not aged at all, so no count runs on for ever.
  auto expires = [](const TLine& line) { return line.Life > logLook::PermanentLifeLimit; };
  for (TLine& line : Lines)
    if (expires(line)) ++line.Age;
  std::erase_if(Lines, [&](const TLine& line) { return expires(line) && line.Age > line.Life; });
}
