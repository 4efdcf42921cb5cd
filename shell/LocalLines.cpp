// The local lines: a column of the message log's look to the right of it.
#include "shell/LocalLines.h"

#include "shell/LogLook.h"

namespace {
constexpr int ColumnX = 330;  // the right half of the picture; the log keeps the left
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
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    canvas.Font.Color = logLook::LineColour(Lines[i].Life);
    draw.WriteText(ColumnX, logLook::NewestLineY - logLook::LineSpacing * static_cast<int>(i), Lines[i].Text);
  }
  draw.ReleaseCanvas();
  // Lines of a never-expiring colour are not aged at all, so no count runs on for ever.
  auto expires = [](const TLine& line) { return line.Life > logLook::PermanentLifeLimit; };
  for (TLine& line : Lines)
    if (expires(line)) ++line.Age;
  std::erase_if(Lines, [&](const TLine& line) { return expires(line) && line.Age > line.Life; });
}
