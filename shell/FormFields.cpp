// The form's fields by name, each with its reader: the script driver's `print`, and the round's
// starting fields the recorder writes.
#include "shell/FormFields.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <map>
#include <stdexcept>

#include "shell/GameForm.h"
#include "shell/LogLook.h"

namespace {

using FieldReader = std::function<std::string(const TGameForm&)>;
using ElementReader = std::function<std::string(const TGameForm&, std::size_t index)>;

// Makes the reader for one array member of the form. It captures only the pointer to member, so
// one reader serves whichever form is passed in.
template <typename Array>
ElementReader Element(Array TGameForm::*array) {
  return [array](const TGameForm& form, std::size_t index) {
    const auto& values = form.*array;
    // Indexing the array does no check of its own, so an index equal to the size or above is
    // refused here. The std::out_of_range thrown is a std::logic_error, which a handler for
    // std::runtime_error does not catch.
    if (index >= values.size()) throw std::out_of_range("index out of range");
    // if constexpr keeps the cast from being compiled for strings. The other types need the cast:
    // FieldText takes int64_t or bool, and a plain int32_t converts to both equally well, which
    // would make the call ambiguous.
    if constexpr (std::is_same_v<typename Array::value_type, std::string>) return values[index];
    else return FieldText(static_cast<int64_t>(values[index]));
  };
}

// The same for a member with a single value. Whatever is neither text nor bool goes through
// int64_t, so ScreenState prints as a number and not as a name.
template <typename Field>
FieldReader Scalar(Field TGameForm::*field) {
  return [field](const TGameForm& form) {
    if constexpr (std::is_same_v<Field, std::string>) return form.*field;
    else if constexpr (std::is_same_v<Field, bool>) return FieldText(form.*field);
    else return FieldText(static_cast<int64_t>(form.*field));
  };
}

// Two member pointers are applied in turn: the first picks the ship's parameter set inside the
// form, the second the value inside that set.
FieldReader Param(ShipParams TGameForm::*params, int32_t ShipParams::*field) {
  return [params, field](const TGameForm& form) { return FieldText(int64_t{(form.*params).*field}); };
}

// The input component's states as 36 binary digits, the last state first, as a bitset prints.
std::string StatesText(const TInputStates& states) {
  // Bit 0 is state 0 and to_string writes the highest bit first, so state 2 alone gives a text
  // that ends in "100".
  std::bitset<InputStateCount> bits;
  for (int state = 0; state < InputStateCount; ++state) bits[state] = states.Contains(static_cast<TInputState>(state));
  return bits.to_string();
}

// Built by the lambda on first use and then kept, so later calls return the same map.
// FormFieldText relies on that when it compares an iterator from one call with the end from
// another.
const std::map<std::string, FieldReader>& ScalarFields() {
  static const std::map<std::string, FieldReader> fields = [] {
    // These names are matched exactly, case included. They are kept apart from the rows in
    // FormFields(), so a field renamed there keeps its old name here.
    std::map<std::string, FieldReader> table = {
        {"ShowStats", Scalar(&TGameForm::ShowStats)},
        {"FrameLimit", Scalar(&TGameForm::FrameLimit)},
        {"MessageClock", Scalar(&TGameForm::MessageClock)},
        {"ConsoleProperty", Scalar(&TGameForm::ConsoleProperty)},
        {"ConsoleSubject", Scalar(&TGameForm::ConsoleSubject)},
        {"ConsoleValue", Scalar(&TGameForm::ConsoleValue)},
        {"PlayerOneX", Scalar(&TGameForm::PlayerOneX)},
        {"PlayerOneY", Scalar(&TGameForm::PlayerOneY)},
        {"PlayerTwoX", Scalar(&TGameForm::PlayerTwoX)},
        {"PlayerTwoY", Scalar(&TGameForm::PlayerTwoY)},
        {"SquadronCount", Scalar(&TGameForm::SquadronCount)},
        {"GameFrame", Scalar(&TGameForm::GameFrame)},
        {"EnemiesAlive", Scalar(&TGameForm::EnemiesAlive)},
        {"ShipsAlive", Scalar(&TGameForm::ShipsAlive)},
        {"P2Accelerate", Scalar(&TGameForm::P2Accelerate)},
        {"P2Brake", Scalar(&TGameForm::P2Brake)},
        {"P2TurnLeft", Scalar(&TGameForm::P2TurnLeft)},
        {"P2TurnRight", Scalar(&TGameForm::P2TurnRight)},
        {"P2Fire", Scalar(&TGameForm::P2Fire)},
        {"PlayerOneTaken", Scalar(&TGameForm::PlayerOneTaken)},
        {"ReloadShipParams", Scalar(&TGameForm::ReloadShipParams)},
        {"ShipSize", Scalar(&TGameForm::ShipSize)},
        {"MaxFps", Scalar(&TGameForm::MaxFps)},
        {"AsteroidsOn", Scalar(&TGameForm::AsteroidsOn)},
        {"AsteroidBounce", Scalar(&TGameForm::AsteroidBounce)},
        {"AsteroidMax", Scalar(&TGameForm::AsteroidMax)},
        {"AsteroidCount", Scalar(&TGameForm::AsteroidCount)},
        {"MessageCount", Scalar(&TGameForm::MessageCount)},
        {"MenuCursor", Scalar(&TGameForm::MenuCursor)},
        {"ScreenState", Scalar(&TGameForm::ScreenState)},
        {"Width", Scalar(&TGameForm::Width)},
        {"Height", Scalar(&TGameForm::Height)},
        {"DXTimer.Interval", [](const TGameForm& f) { return FieldText(int64_t{f.DXTimer->Interval}); }},
        {"DXTimer.Enabled", [](const TGameForm& f) { return FieldText(f.DXTimer->Enabled()); }},
        {"DXTimer.MeasuredFps", [](const TGameForm& f) { return FieldText(int64_t{f.DXTimer->MeasuredFps}); }},
        {"Display.Width", [](const TGameForm& f) { return FieldText(int64_t{f.DXDraw->Display.Width}); }},
        {"Display.Height", [](const TGameForm& f) { return FieldText(int64_t{f.DXDraw->Display.Height}); }},
        {"Display.BitCount", [](const TGameForm& f) { return FieldText(int64_t{f.DXDraw->Display.BitCount()}); }},
        {"DXDraw.Initialized", [](const TGameForm& f) { return FieldText(f.DXDraw->Initialized()); }},
        {"DXDraw.FullScreen", [](const TGameForm& f) { return FieldText(f.DXDraw->Options.Contains(doFullScreen)); }},
        {"DXDraw.Cursor", [](const TGameForm& f) { return FieldText(int64_t{f.DXDraw->Cursor()}); }},
        {"BorderStyle", [](const TGameForm& f) { return std::string(f.BorderStyle() == bsNone ? "bsNone" : "bsSizeable"); }},
        {"code.Visible", [](const TGameForm& f) { return FieldText(f.code->Visible()); }},
        {"code.Focused", [](const TGameForm& f) { return FieldText(f.code->Focused()); }},
        {"code.Text", [](const TGameForm& f) { return f.code->Text; }},
        {"code.Left", [](const TGameForm& f) { return FieldText(int64_t{f.code->Left}); }},
        {"code.Top", [](const TGameForm& f) { return FieldText(int64_t{f.code->Top}); }},
        {"code.Width", [](const TGameForm& f) { return FieldText(int64_t{f.code->Width}); }},
        {"code.Height", [](const TGameForm& f) { return FieldText(int64_t{f.code->Height}); }},
        {"code.Caret", [](const TGameForm& f) { return FieldText(static_cast<int64_t>(f.code->Caret)); }},
        {"Input.States", [](const TGameForm& f) { return StatesText(f.Input->InputStates); }},
        {"Input.Previous", [](const TGameForm& f) { return f.Input->PreviousHeld().to_string(); }},
        {"Closed", [](const TGameForm& f) { return FieldText(f.IsClosed()); }},
    };
    // The names of ship parameters are generated: 3 sets times 6 members add 18 entries, such as
    // "TieDefParams.HitPoints".
    const std::pair<const char*, ShipParams TGameForm::*> sets[] = {
        {"XWingParams", &TGameForm::XWingParams},
        {"TieFigParams", &TGameForm::TieFigParams},
        {"TieDefParams", &TGameForm::TieDefParams}};
    const std::pair<const char*, int32_t ShipParams::*> members[] = {
        {"MaxSpeed", &ShipParams::MaxSpeed}, {"Accelerate", &ShipParams::Accelerate},
        {"Brake", &ShipParams::Brake},       {"TurnStep", &ShipParams::TurnStep},
        {"ReloadTime", &ShipParams::ReloadTime}, {"HitPoints", &ShipParams::HitPoints}};
    for (const auto& [setName, set] : sets)
      for (const auto& [memberName, member] : members)
        table[std::string(setName) + "." + memberName] = Param(set, member);
    return table;
  }();
  return fields;
}

// The keys are bare names without a bracket; FormFieldText cuts the index off before it searches
// here.
const std::map<std::string, ElementReader>& ArrayFields() {
  static const std::map<std::string, ElementReader> fields = {
      {"LeaderX", Element(&TGameForm::LeaderX)},
      {"LeaderY", Element(&TGameForm::LeaderY)},
      {"LeaderHeading", Element(&TGameForm::LeaderHeading)},
      {"LeaderFiring", Element(&TGameForm::LeaderFiring)},
      {"LeaderDead", Element(&TGameForm::LeaderDead)},
      {"LeaderVelX", Element(&TGameForm::LeaderVelX)},
      {"LeaderVelY", Element(&TGameForm::LeaderVelY)},
      {"MessageText", Element(&TGameForm::MessageText)},
      {"MessageStart", Element(&TGameForm::MessageStart)},
      {"MessageLife", Element(&TGameForm::MessageLife)},
      {"MenuGlow", Element(&TGameForm::MenuGlow)},
      {"LocalLines",
       [](const TGameForm& form, std::size_t index) {
         // LocalLines is read through its Text method and not as an array, so the slot count takes
         // the place of size() as the limit.
         if (index >= logLook::MessageSlots) throw std::out_of_range("index out of range");
         return form.LocalLines.Text(index);
       }},
  };
  return fields;
}

}  // namespace

std::string FieldText(int64_t value) { return std::to_string(value); }
// Digits and not words, so that ParseFieldNumber can read the text back with the range 0 to 1.
std::string FieldText(bool value) { return value ? "1" : "0"; }

// Tries the whole name as a scalar first, so dotted names need no parsing, and only then as an
// element written name[index].
std::string FormFieldText(const TGameForm& form, const std::string& name) {
  if (auto scalar = ScalarFields().find(name); scalar != ScalarFields().end())
    return scalar->second(form);
  const auto open = name.find('[');
  if (open != std::string::npos && name.back() == ']') {
    const auto array = ArrayFields().find(name.substr(0, open));
    // For "LeaderX[2]" the bracket is at 7 and the length is 10, so one character is taken from
    // position 8. The closing bracket checked above guarantees that the subtraction does not go
    // below zero.
    const std::string digits = name.substr(open + 1, name.size() - open - 2);
    // Digits only, and at most three: std::stoul would otherwise skip blanks, accept a sign or
    // overflow. "LeaderX[999]" thus reaches the reader's own range check, while "LeaderX[1000]"
    // ends as an unknown field.
    if (array != ArrayFields().end() && !digits.empty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        digits.size() < 4)
      return array->second(form, std::stoul(digits));
  }
  throw std::runtime_error("unknown field '" + name + "'");
}
