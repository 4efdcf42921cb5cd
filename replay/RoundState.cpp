// The round's starting fields as a table of names in the order they are applied, each with a writer.
#include "replay/RoundState.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <limits>

#include "replay/ReplayLines.h"
#include "shell/FormFields.h"
#include "shell/GameForm.h"

namespace {

// A field's writer; its reader is the script driver's (shell/FormFields.h), so a replay's `set`
// takes back exactly the text `print` shows.
struct TRoundField {
  std::string Name;
  std::function<void(TGameForm& form, const std::string& value)> Set;
};

template <typename Integer>
Integer NumberOf(const std::string& text) {
  return static_cast<Integer>(ParseReplayNumber(text, std::numeric_limits<Integer>::min(), std::numeric_limits<Integer>::max()));
}

template <typename Value>
TRoundField Field(const std::string& name, Value TGameForm::*field) {
  if constexpr (std::is_same_v<Value, std::string>)
    return {name, [field](TGameForm& f, const std::string& v) { f.*field = v; }};
  else if constexpr (std::is_same_v<Value, bool>)
    return {name, [field](TGameForm& f, const std::string& v) { f.*field = ParseReplayFlag(v); }};
  else
    return {name, [field](TGameForm& f, const std::string& v) { f.*field = NumberOf<Value>(v); }};
}

template <typename Array>
void AddElements(std::vector<TRoundField>& fields, const std::string& name, Array TGameForm::*array) {
  using Value = typename Array::value_type;
  for (std::size_t i = 0; i < std::tuple_size_v<Array>; ++i) {
    TRoundField field{name + "[" + std::to_string(i) + "]", {}};
    if constexpr (std::is_same_v<Value, std::string>)
      field.Set = [array, i](TGameForm& f, const std::string& v) { (f.*array)[i] = v; };
    else
      field.Set = [array, i](TGameForm& f, const std::string& v) { (f.*array)[i] = NumberOf<Value>(v); };
    fields.push_back(field);
  }
}

// The input component's states and its last sampling, as 36 digits each.
std::bitset<InputStateCount> Bits(const std::string& text) {
  if (text.size() != InputStateCount || text.find_first_not_of("01") != std::string::npos)
    throw TReplayError("not " + std::to_string(InputStateCount) + " binary digits: '" + text + "'");
  return std::bitset<InputStateCount>(text);
}

void SetStates(TInputStates& states, const std::bitset<InputStateCount>& bits) {
  for (int state = 0; state < InputStateCount; ++state) {
    if (bits[state]) states.Include(static_cast<TInputState>(state));
    else states.Exclude(static_cast<TInputState>(state));
  }
}

// Display first (opening it starts the timer), the edit box's visibility before its focus, the
// timer last.
const std::vector<TRoundField>& Fields() {
  static const std::vector<TRoundField> fields = [] {
    std::vector<TRoundField> table = {
        {"Display.BitCount",
         [](TGameForm& f, const std::string& v) {
           const int bits = static_cast<int>(ParseReplayNumber(v, 8, 32));
           if (bits % 8 != 0) throw TReplayError("not a colour depth: '" + v + "'");
           if (bits == f.DXDraw->Display.BitCount()) return;
           f.DXDraw->FinalizeDisplay();
           f.DXDraw->Display.SetBitCount(bits);
           f.DXDraw->InitializeDisplay();
         }},
        {"DXDraw.FullScreen",
         [](TGameForm& f, const std::string& v) {
           if (ParseReplayFlag(v) != f.DXDraw->Options.Contains(doFullScreen)) f.SwitchFullScreen();
         }},
        Field("ShipSize", &TGameForm::ShipSize),
        Field("MaxFps", &TGameForm::MaxFps),
        Field("AsteroidsOn", &TGameForm::AsteroidsOn),
        Field("AsteroidBounce", &TGameForm::AsteroidBounce),
        Field("AsteroidMax", &TGameForm::AsteroidMax),
        Field("AsteroidCount", &TGameForm::AsteroidCount),
        Field("ReloadShipParams", &TGameForm::ReloadShipParams),
        Field("ShowStats", &TGameForm::ShowStats),
        Field("FrameLimit", &TGameForm::FrameLimit),
        Field("P2Accelerate", &TGameForm::P2Accelerate),
        Field("P2Brake", &TGameForm::P2Brake),
        Field("P2TurnLeft", &TGameForm::P2TurnLeft),
        Field("P2TurnRight", &TGameForm::P2TurnRight),
        Field("P2Fire", &TGameForm::P2Fire),
        Field("PlayerOneX", &TGameForm::PlayerOneX),
        Field("PlayerOneY", &TGameForm::PlayerOneY),
        Field("PlayerTwoX", &TGameForm::PlayerTwoX),
        Field("PlayerTwoY", &TGameForm::PlayerTwoY),
        Field("MenuCursor", &TGameForm::MenuCursor),
        Field("ConsoleSubject", &TGameForm::ConsoleSubject),
        Field("ConsoleProperty", &TGameForm::ConsoleProperty),
        Field("ConsoleValue", &TGameForm::ConsoleValue),
        Field("MessageClock", &TGameForm::MessageClock),
        Field("MessageCount", &TGameForm::MessageCount),
    };
    const std::pair<const char*, ShipParams TGameForm::*> sets[] = {
        {"XWingParams", &TGameForm::XWingParams}, {"TieFigParams", &TGameForm::TieFigParams},
        {"TieDefParams", &TGameForm::TieDefParams}};
    const std::pair<const char*, int32_t ShipParams::*> members[] = {
        {"MaxSpeed", &ShipParams::MaxSpeed}, {"Accelerate", &ShipParams::Accelerate},
        {"Brake", &ShipParams::Brake},       {"TurnStep", &ShipParams::TurnStep},
        {"ReloadTime", &ShipParams::ReloadTime}, {"HitPoints", &ShipParams::HitPoints}};
    // Pairs, not structured bindings: clang 14 (the fuzz build) cannot capture those.
    for (const auto& setEntry : sets)
      for (const auto& memberEntry : members) {
        const auto set = setEntry.second;
        const auto member = memberEntry.second;
        table.push_back({std::string(setEntry.first) + "." + memberEntry.first,
                         [set, member](TGameForm& f, const std::string& v) { (f.*set).*member = NumberOf<int32_t>(v); }});
      }
    AddElements(table, "MessageText", &TGameForm::MessageText);
    AddElements(table, "MessageStart", &TGameForm::MessageStart);
    AddElements(table, "MessageLife", &TGameForm::MessageLife);
    AddElements(table, "MenuGlow", &TGameForm::MenuGlow);
    const std::vector<TRoundField> components = {
        {"Input.States", [](TGameForm& f, const std::string& v) { SetStates(f.Input->InputStates, Bits(v)); }},
        {"Input.Previous", [](TGameForm& f, const std::string& v) { f.Input->RestorePreviousHeld(Bits(v)); }},
        {"code.Left", [](TGameForm& f, const std::string& v) { f.code->Left = NumberOf<int>(v); }},
        {"code.Top", [](TGameForm& f, const std::string& v) { f.code->Top = NumberOf<int>(v); }},
        {"code.Width", [](TGameForm& f, const std::string& v) { f.code->Width = NumberOf<int>(v); }},
        {"code.Height", [](TGameForm& f, const std::string& v) { f.code->Height = NumberOf<int>(v); }},
        {"code.Text", [](TGameForm& f, const std::string& v) { f.code->Text = v; }},
        {"code.Caret",
         [](TGameForm& f, const std::string& v) { f.code->Caret = static_cast<std::size_t>(ParseReplayNumber(v, 0, 1 << 20)); }},
        {"code.Visible", [](TGameForm& f, const std::string& v) { f.code->SetVisible(ParseReplayFlag(v)); }},
        {"code.Focused",
         [](TGameForm& f, const std::string& v) {
           if (ParseReplayFlag(v)) f.code->SetFocus();
           else f.code->KillFocus();
         }},
        {"DXTimer.Interval", [](TGameForm& f, const std::string& v) { f.DXTimer->Interval = NumberOf<uint32_t>(v); }},
        {"DXTimer.Enabled", [](TGameForm& f, const std::string& v) { f.DXTimer->SetEnabled(ParseReplayFlag(v)); }},
    };
    table.insert(table.end(), components.begin(), components.end());
    return table;
  }();
  return fields;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> RoundState(const TGameForm& form) {
  std::vector<std::pair<std::string, std::string>> state;
  for (const TRoundField& field : Fields()) state.emplace_back(field.Name, FormFieldText(form, field.Name));
  return state;
}

void SetRoundField(TGameForm& form, const std::string& name, const std::string& value) {
  for (const TRoundField& field : Fields())
    if (field.Name == name) return field.Set(form, value);
  throw TReplayError("unknown field '" + name + "'");
}
