// The table of the form's fields, and the readers and writers it is built from.
#include "shell/FormState.h"

#include <array>
#include <bitset>
#include <charconv>
#include <limits>
#include <type_traits>

#include "shell/FormFields.h"
#include "shell/GameForm.h"
#include "shell/LogLook.h"

namespace {

// Describes the form's fields as one ordered table whose rows pair a name with closures that read,
// write and reset the value, so that replay code can treat an array, a ship's parameters and a
// component's property alike. Member builds the closures for the form's own members, while Number,
// Words and LocalLines wrap values held by other objects. MakeTable assembles the rows once, and
// FormFields hands that table to RoundState, SetRoundField and ResetFields. Text coming in passes
// through ParseFieldNumber or Bits, which raise TFieldError for bad input, or is stored as it
// stands for string fields.
template <typename Value>
struct IsArray : std::false_type {};
template <typename Element, std::size_t Count>
struct IsArray<std::array<Element, Count>> : std::true_type {};

// Numbers, flags and enums share the int64_t overload, so a bool still prints as 0 or 1; the cast
// also avoids an ambiguous call for int32_t.
template <typename Value>
std::string TextOf(const Value& value) {
  if constexpr (std::is_same_v<Value, std::string>) return value;
  else return FieldText(static_cast<int64_t>(value));
}

// The type of the field sets the range: a bool takes only 0 or 1, so "2" raises "not a number from
// 0 to 1: '2'", and an int32_t takes its full span. The assignment follows the parse, so refused
// text leaves the field as it was.
template <typename Value>
void Assign(Value& value, const std::string& text) {
  if constexpr (std::is_same_v<Value, std::string>) value = text;
  else
    value = static_cast<Value>(ParseFieldNumber(text, std::numeric_limits<Value>::min(), std::numeric_limits<Value>::max()));
}

// A number a snapshot took from the same field: it fits the field's type.
template <typename Value>
void SetValue(Value& value, int64_t number) {
  // Nothing is checked here, unlike in Assign: a number too large for the type would be changed by
  // the cast without an error.
  if constexpr (!std::is_same_v<Value, std::string>) value = static_cast<Value>(number);
}

// Member installs this for string fields too, so it has to compile for them; the Text flag tells a
// caller that the 0 carries no meaning.
template <typename Value>
int64_t NumberOf(const Value& value) {
  if constexpr (std::is_same_v<Value, std::string>) return 0;  // never asked: a text field has no number
  else return static_cast<int64_t>(value);
}

// A field of the form itself: one value, an array of values or a ship's parameters.
template <typename Field>
TFieldAccess Member(Field TGameForm::*member) {
  using Value = std::remove_const_t<Field>;
  TFieldAccess access;
  // The order of ShipParamFields fixes the part numbers: Parts is filled in that order and the
  // closures index the same table, so a part's name and its value belong together. Parameter sets
  // get no Reset.
  if constexpr (std::is_same_v<Value, ShipParams>) {
    for (const auto& param : ShipParamFields) access.Parts.push_back(std::string(".") + param.Name);
    access.Read = [member](const TGameForm& f, std::size_t part) {
      return TextOf((f.*member).*ShipParamFields[part].Field);
    };
    access.Number = [member](const TGameForm& f, std::size_t part) {
      return int64_t{(f.*member).*ShipParamFields[part].Field};
    };
    access.Write = [member](TGameForm& f, std::size_t part, const std::string& text) {
      Assign((f.*member).*ShipParamFields[part].Field, text);
    };
    access.SetNumber = [member](TGameForm& f, std::size_t part, int64_t value) {
      SetValue((f.*member).*ShipParamFields[part].Field, value);
    };
  } else if constexpr (IsArray<Value>::value) {
    using Element = typename Value::value_type;
    // The size comes from the type, so a changed array length changes the parts, and with them the
    // lines of a recorded round, without an edit here.
    for (std::size_t i = 0; i < std::tuple_size_v<Value>; ++i) access.Parts.push_back("[" + std::to_string(i) + "]");
    access.Indexed = true;
    access.Text = std::is_same_v<Element, std::string>;
    access.Read = [member](const TGameForm& f, std::size_t part) { return TextOf((f.*member)[part]); };
    access.Number = [member](const TGameForm& f, std::size_t part) { return NumberOf((f.*member)[part]); };
    access.Write = [member](TGameForm& f, std::size_t part, const std::string& text) { Assign((f.*member)[part], text); };
    // Gives every element its empty value: 0, false or an empty string.
    access.Reset = [member](TGameForm& f) { (f.*member).fill({}); };
    // A string array gets ReadInto, which assigns into the caller's string and can reuse its
    // buffer; other arrays get SetNumber. Neither kind gets both.
    if constexpr (std::is_same_v<Element, std::string>)
      access.ReadInto = [member](const TGameForm& f, std::size_t part, std::string& into) { into = (f.*member)[part]; };
    else
      access.SetNumber = [member](TGameForm& f, std::size_t part, int64_t value) { SetValue((f.*member)[part], value); };
  } else {
    // One part with an empty suffix: the loops over Parts then visit the value once, and its full
    // name is just the row's name. An empty list would drop the field from RoundState.
    access.Parts = {""};
    access.Text = std::is_same_v<Value, std::string>;
    access.Read = [member](const TGameForm& f, std::size_t) { return TextOf(f.*member); };
    access.Number = [member](const TGameForm& f, std::size_t) { return NumberOf(f.*member); };
    if constexpr (std::is_same_v<Value, std::string>)
      access.ReadInto = [member](const TGameForm& f, std::size_t, std::string& into) { into = f.*member; };
    // A const member cannot be assigned, so these closures would not compile for it; such a row is
    // read only and has to be marked Skipped.
    if constexpr (!std::is_const_v<Field>) {
      access.Write = [member](TGameForm& f, std::size_t, const std::string& text) { Assign(f.*member, text); };
      access.Reset = [member](TGameForm& f) { f.*member = {}; };
      if constexpr (!std::is_same_v<Value, std::string>)
        access.SetNumber = [member](TGameForm& f, std::size_t, int64_t value) { SetValue(f.*member, value); };
    }
  }
  return access;
}

using TWriter = void (*)(TGameForm& form, const std::string& text);
using TResetter = void (*)(TGameForm& form);

// A number or flag a component holds, with its writer where a replay sets it.
TFieldAccess Number(int64_t (*read)(const TGameForm&), TWriter write = nullptr, TResetter reset = nullptr) {
  // Text, ReadInto and SetNumber are left untouched, so a component's number can be set through
  // Write alone.
  TFieldAccess access;
  access.Parts = {""};
  access.Read = [read](const TGameForm& f, std::size_t) { return FieldText(read(f)); };
  access.Number = [read](const TGameForm& f, std::size_t) { return read(f); };
  // The test matters because a lambda around a null pointer would look like a usable writer and
  // fail only when called.
  if (write) access.Write = [write](TGameForm& f, std::size_t, const std::string& text) { write(f, text); };
  if (reset) access.Reset = reset;
  return access;
}

using TTextInto = void (*)(const TGameForm& form, std::string& into);

// A text a component holds, with the snapshots' reader where it has one.
TFieldAccess Words(std::string (*read)(const TGameForm&), TWriter write = nullptr, TResetter reset = nullptr,
                   TTextInto into = nullptr) {
  TFieldAccess access;
  if (into) access.ReadInto = [into](const TGameForm& f, std::size_t, std::string& text) { into(f, text); };
  access.Parts = {""};
  access.Text = true;
  access.Read = [read](const TGameForm& f, std::size_t) { return read(f); };
  if (write) access.Write = [write](TGameForm& f, std::size_t, const std::string& text) { write(f, text); };
  if (reset) access.Reset = reset;
  return access;
}

// This machine's own lines, read only: they are no part of the shared game.
TFieldAccess LocalLines() {
  // Write and Reset stay empty, so the row must stay Skipped and outside any lifetime that
  // ResetFields is called with.
  TFieldAccess access;
  for (int i = 0; i < logLook::MessageSlots; ++i) access.Parts.push_back("[" + std::to_string(i) + "]");
  access.Indexed = true;
  access.Text = true;
  access.Read = [](const TGameForm& f, std::size_t part) { return f.LocalLines.Text(part); };
  return access;
}

// Takes the digits FieldText writes; "true" or "2" raises TFieldError.
bool Flag(const std::string& text) { return ParseFieldNumber(text, 0, 1) != 0; }

std::bitset<InputStateCount> StateBits(const TInputStates& states) {
  std::bitset<InputStateCount> bits;
  for (int state = 0; state < InputStateCount; ++state) bits[state] = states.Contains(static_cast<TInputState>(state));
  return bits;
}

// The input component's states as 36 binary digits, the last state first, as a bitset prints.
std::string StatesText(const TInputStates& states) { return StateBits(states).to_string(); }

// The same digits into a string whose buffer is kept.
void StatesInto(const std::bitset<InputStateCount>& bits, std::string& into) {
  // All digits start as 0, so only the held states need writing; assign keeps the string's storage
  // when it is large enough.
  into.assign(InputStateCount, '0');
  // The text runs from the last state to the first: with 36 states, state 2 goes to index 36 - 1 -
  // 2 = 33, as to_string would place it.
  for (int state = 0; state < InputStateCount; ++state)
    if (bits[state]) into[InputStateCount - 1 - state] = '1';
}

std::bitset<InputStateCount> Bits(const std::string& text) {
  // std::bitset itself would be too lenient: it fills a short text with zeros and ignores what
  // follows the first InputStateCount characters. Other characters make it throw
  // std::invalid_argument, which SetRoundField does not turn into a TReplayError.
  if (text.size() != InputStateCount || text.find_first_not_of("01") != std::string::npos)
    throw TFieldError("not " + std::to_string(InputStateCount) + " binary digits: '" + text + "'");
  return std::bitset<InputStateCount>(text);
}

void SetStates(TInputStates& states, const std::bitset<InputStateCount>& bits) {
  // Clearing the absent states matters as much as setting the others; otherwise a state held
  // before the replay would stay held.
  for (int state = 0; state < InputStateCount; ++state) {
    if (bits[state]) states.Include(static_cast<TInputState>(state));
    else states.Exclude(static_cast<TInputState>(state));
  }
}

// A replay applies the rows in this order: the display first (opening it starts the timer), the
// edit box's visibility before its focus, the timer last.
std::vector<TFormField> MakeTable() {
  using enum TLifetime;
  using enum TChecksum;
  using enum TReplayStart;
  // A row gives the name, its access, then its lifetime, checksum and replay-start marks. An
  // Applied row needs a Write, because SetRoundField calls it without a test; the rows without a
  // writer are all Skipped. RoundState emits in table order, so the place of a new Applied row
  // decides when a replay sets it.
  return {
      {"Display.BitCount",
       Number([](const TGameForm& f) { return int64_t{f.DXDraw->Display.BitCount()}; },
              [](TGameForm& f, const std::string& v) {
                const int bits = static_cast<int>(ParseFieldNumber(v, 8, 32));
                // The parse lets 8 to 32 through and this test leaves 8, 16, 24 and 32: 12 is
                // refused here, 40 already above.
                if (bits % 8 != 0) throw TFieldError("not a colour depth: '" + v + "'");
                // An unchanged depth does not close and reopen the display.
                if (bits == f.DXDraw->Display.BitCount()) return;
                // The depth is changed between closing and opening, so that InitializeDisplay runs
                // with the new value in place.
                f.DXDraw->FinalizeDisplay();
                f.DXDraw->Display.SetBitCount(bits);
                f.DXDraw->InitializeDisplay();
              }),
       Display, Unhashed, Applied},
      {"DXDraw.FullScreen",
       Number([](const TGameForm& f) { return int64_t{f.DXDraw->Options.Contains(doFullScreen)}; },
              [](TGameForm& f, const std::string& v) {
                // SwitchFullScreen toggles, so it may run only when the wanted mode differs; on a
                // match it would leave the requested mode.
                if (Flag(v) != f.DXDraw->Options.Contains(doFullScreen)) f.SwitchFullScreen();
              }),
       Display, Unhashed, Applied},
      {"ShipSize", Member(&TGameForm::ShipSize), Setting, Hashed, Applied},
      {"MaxFps", Member(&TGameForm::MaxFps), Setting, Hashed, Applied},
      {"AsteroidsOn", Member(&TGameForm::AsteroidsOn), Setting, Hashed, Applied},
      {"AsteroidBounce", Member(&TGameForm::AsteroidBounce), Setting, Hashed, Applied},
      {"AsteroidMax", Member(&TGameForm::AsteroidMax), Setting, Hashed, Applied},
      {"AsteroidCount", Member(&TGameForm::AsteroidCount), Session, Hashed, Applied},
      {"ReloadShipParams", Member(&TGameForm::ReloadShipParams), Session, Hashed, Applied},
      {"ShowStats", Member(&TGameForm::ShowStats), Display, Unhashed, Applied},
      {"FrameLimit", Member(&TGameForm::FrameLimit), Session, Hashed, Applied},
      {"P2Accelerate", Member(&TGameForm::P2Accelerate), Session, Hashed, Applied},
      {"P2Brake", Member(&TGameForm::P2Brake), Session, Hashed, Applied},
      {"P2TurnLeft", Member(&TGameForm::P2TurnLeft), Session, Hashed, Applied},
      {"P2TurnRight", Member(&TGameForm::P2TurnRight), Session, Hashed, Applied},
      {"P2Fire", Member(&TGameForm::P2Fire), Session, Hashed, Applied},
      {"PlayerOneX", Member(&TGameForm::PlayerOneX), Session, Hashed, Applied},
      {"PlayerOneY", Member(&TGameForm::PlayerOneY), Session, Hashed, Applied},
      {"PlayerTwoX", Member(&TGameForm::PlayerTwoX), Session, Hashed, Applied},
      {"PlayerTwoY", Member(&TGameForm::PlayerTwoY), Session, Hashed, Applied},
      {"LeaderX", Member(&TGameForm::LeaderX), Round, Hashed, Skipped},
      {"LeaderY", Member(&TGameForm::LeaderY), Round, Hashed, Skipped},
      {"LeaderHeading", Member(&TGameForm::LeaderHeading), Round, Hashed, Skipped},
      {"LeaderFiring", Member(&TGameForm::LeaderFiring), Round, Hashed, Skipped},
      {"LeaderDead", Member(&TGameForm::LeaderDead), Round, Hashed, Skipped},
      {"LeaderVelX", Member(&TGameForm::LeaderVelX), Round, Hashed, Skipped},
      {"LeaderVelY", Member(&TGameForm::LeaderVelY), Round, Hashed, Skipped},
      {"SquadronCount", Member(&TGameForm::SquadronCount), Round, Hashed, Skipped},
      {"GameFrame", Member(&TGameForm::GameFrame), Round, Hashed, Skipped},
      {"EnemiesAlive", Member(&TGameForm::EnemiesAlive), Round, Hashed, Skipped},
      {"ShipsAlive", Member(&TGameForm::ShipsAlive), Round, Hashed, Skipped},
      {"PlayerOneTaken", Member(&TGameForm::PlayerOneTaken), Round, Hashed, Skipped},
      {"ScreenState", Member(&TGameForm::ScreenState), Loop, Hashed, Skipped},
      {"MenuCursor", Member(&TGameForm::MenuCursor), Session, Hashed, Applied},
      {"ConsoleSubject", Member(&TGameForm::ConsoleSubject), Session, Hashed, Applied},
      {"ConsoleProperty", Member(&TGameForm::ConsoleProperty), Session, Hashed, Applied},
      {"ConsoleValue", Member(&TGameForm::ConsoleValue), Session, Hashed, Applied},
      {"MessageClock", Member(&TGameForm::MessageClock), Session, Unhashed, Applied},
      {"MessageCount", Member(&TGameForm::MessageCount), Session, Unhashed, Applied},
      {"XWingParams", Member(&TGameForm::XWingParams), Setting, Hashed, Applied},
      {"TieFigParams", Member(&TGameForm::TieFigParams), Setting, Hashed, Applied},
      {"TieDefParams", Member(&TGameForm::TieDefParams), Setting, Hashed, Applied},
      {"MessageText", Member(&TGameForm::MessageText), Session, LogLines, Applied},
      {"MessageStart", Member(&TGameForm::MessageStart), Session, Unhashed, Applied},
      {"MessageLife", Member(&TGameForm::MessageLife), Session, Unhashed, Applied},
      {"MenuGlow", Member(&TGameForm::MenuGlow), Session, Hashed, Applied},
      {"LocalLines", LocalLines(), Display, Unhashed, Skipped},
      {"Width", Member(&TGameForm::Width), Display, Unhashed, Skipped},
      {"Height", Member(&TGameForm::Height), Display, Unhashed, Skipped},
      {"Display.Width", Number([](const TGameForm& f) { return int64_t{f.DXDraw->Display.Width}; }), Display, Unhashed, Skipped},
      {"Display.Height", Number([](const TGameForm& f) { return int64_t{f.DXDraw->Display.Height}; }), Display, Unhashed, Skipped},
      {"DXDraw.Initialized", Number([](const TGameForm& f) { return int64_t{f.DXDraw->Initialized()}; }), Display, Unhashed, Skipped},
      {"DXDraw.Cursor", Number([](const TGameForm& f) { return int64_t{f.DXDraw->Cursor()}; }), Display, Unhashed, Skipped},
      {"BorderStyle",
       Words([](const TGameForm& f) { return std::string(f.BorderStyle() == bsNone ? "bsNone" : "bsSizeable"); }),
       Display, Unhashed, Skipped},
      {"Input.States",
       Words([](const TGameForm& f) { return StatesText(f.Input->InputStates); },
             [](TGameForm& f, const std::string& v) { SetStates(f.Input->InputStates, Bits(v)); }, nullptr,
             [](const TGameForm& f, std::string& into) { StatesInto(StateBits(f.Input->InputStates), into); }),
       Loop, Unhashed, Applied},
      {"Input.Previous",
       Words([](const TGameForm& f) { return f.Input->PreviousHeld().to_string(); },
             [](TGameForm& f, const std::string& v) { f.Input->RestorePreviousHeld(Bits(v)); }, nullptr,
             [](const TGameForm& f, std::string& into) { StatesInto(f.Input->PreviousHeld(), into); }),
       Loop, Unhashed, Applied},
      {"code.Left",
       Number([](const TGameForm& f) { return int64_t{f.code->Left}; }, [](TGameForm& f, const std::string& v) { Assign(f.code->Left, v); }),
       Display, Unhashed, Applied},
      {"code.Top",
       Number([](const TGameForm& f) { return int64_t{f.code->Top}; }, [](TGameForm& f, const std::string& v) { Assign(f.code->Top, v); }),
       Display, Unhashed, Applied},
      {"code.Width",
       Number([](const TGameForm& f) { return int64_t{f.code->Width}; }, [](TGameForm& f, const std::string& v) { Assign(f.code->Width, v); }),
       Display, Unhashed, Applied},
      {"code.Height",
       Number([](const TGameForm& f) { return int64_t{f.code->Height}; }, [](TGameForm& f, const std::string& v) { Assign(f.code->Height, v); }),
       Display, Unhashed, Applied},
      {"code.Text",
       Words([](const TGameForm& f) { return f.code->Text; }, [](TGameForm& f, const std::string& v) { f.code->Text = v; },
             [](TGameForm& f) { f.code->Text.clear(); }, [](const TGameForm& f, std::string& into) { into = f.code->Text; }),
       Session, Hashed, Applied},
      {"code.Caret",
       Number([](const TGameForm& f) { return static_cast<int64_t>(f.code->Caret); },
              [](TGameForm& f, const std::string& v) { f.code->Caret = static_cast<std::size_t>(ParseFieldNumber(v, 0, 1 << 20)); },
              [](TGameForm& f) { f.code->Caret = 0; }),
       Session, Unhashed, Applied},
      {"code.Visible",
       Number([](const TGameForm& f) { return int64_t{f.code->Visible()}; },
              [](TGameForm& f, const std::string& v) { f.code->SetVisible(Flag(v)); },
              [](TGameForm& f) { f.code->SetVisible(false); }),
       Session, Hashed, Applied},
      {"code.Focused",
       Number([](const TGameForm& f) { return int64_t{f.code->Focused()}; },
              [](TGameForm& f, const std::string& v) {
                // Both branches act, so a 0 also takes the focus away from a box that had it
                // before the replay.
                if (Flag(v)) f.code->SetFocus();
                else f.code->KillFocus();
              }),
       Loop, Unhashed, Applied},
      {"DXTimer.MeasuredFps", Number([](const TGameForm& f) { return int64_t{f.DXTimer->MeasuredFps}; }), Loop, Unhashed, Skipped},
      {"Closed", Number([](const TGameForm& f) { return int64_t{f.IsClosed()}; }), Loop, Unhashed, Skipped},
      {"DXTimer.Interval",
       Number([](const TGameForm& f) { return int64_t{f.DXTimer->Interval}; },
              [](TGameForm& f, const std::string& v) { Assign(f.DXTimer->Interval, v); }),
       Loop, Hashed, Applied},
      {"DXTimer.Enabled",
       Number([](const TGameForm& f) { return int64_t{f.DXTimer->Enabled()}; },
              [](TGameForm& f, const std::string& v) { f.DXTimer->SetEnabled(Flag(v)); }),
       Loop, Hashed, Applied},
  };
}

}  // namespace

const std::vector<TFormField>& FormFields() {
  // Built on first use and constant afterwards, so references to rows stay valid. The closures
  // hold no form, and one table serves any form.
  static const std::vector<TFormField> table = MakeTable();
  return table;
}

// Runs in table order and calls Reset without a test, so pass only a lifetime whose rows all have
// one. Setting holds the ship parameter sets, Loop has Input.States and Display has code.Left,
// none of which has a Reset.
void ResetFields(TGameForm& form, TLifetime lifetime) {
  for (const TFormField& field : FormFields())
    if (field.Lifetime == lifetime) field.Access.Reset(form);
}

// Accepts plain decimal digits with an optional minus sign; both limits are inclusive.
int64_t ParseFieldNumber(const std::string& text, int64_t lowest, int64_t highest) {
  int64_t number = 0;
  // from_chars skips no blanks and takes no plus sign, and it reports a number too large for
  // int64_t as an error instead of wrapping.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The test of end refuses trailing text: "12x" parses as 12 but stops before the x. An empty
  // text gives an error code.
  if (error != std::errc() || end != text.data() + text.size() || number < lowest || number > highest)
    throw TFieldError("not a number from " + std::to_string(lowest) + " to " + std::to_string(highest) + ": '" + text + "'");
  return number;
}
