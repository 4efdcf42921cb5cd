// The form's state as one table: each field's name, how it is read and written, and which uses it joins.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class TGameForm;

// When a field starts afresh.
enum class TLifetime : uint8_t {
  Setting,  // the game's settings: every start keeps them; a network session plays on the host's
  Session,  // kept from round to round; a network session starts them afresh
  Round,    // StartGame starts them afresh, and so does a network session
  Display,  // this machine's window and view: nothing resets them
  Loop,     // the frame loop's screen, timer and input: each start sets them itself
};

// Whether the state checksum covers a field. Every row says so, so a new field is never left out
// by accident.
enum class TChecksum : uint8_t {
  Hashed,
  Unhashed,
  LogLines,  // the message log's lines in use
};

// Whether a replay puts the field back before starting its round again.
enum class TReplayStart : uint8_t { Skipped, Applied };

// A text a field's writer cannot take; the text says what is wrong.
struct TFieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How the table's uses reach one field, whatever its type. A field holds one value, or several:
// an array's NAME[i] or a record's NAME.PART.
struct TFieldAccess {
  std::vector<std::string> Parts;  // each value's suffix to the field's name; "" for a single value
  bool Indexed = false;            // the values are an array's elements
  bool Text = false;               // texts; otherwise numbers, flags as 0 and 1
  std::function<std::string(const TGameForm&, std::size_t part)> Read;  // as `print` shows it
  std::function<int64_t(const TGameForm&, std::size_t part)> Number;    // numbers only
  // Takes back what Read gave; raises TFieldError for a text out of range. Empty: read only.
  std::function<void(TGameForm&, std::size_t part, const std::string& text)> Write;
  // Back to the value a fresh start gives. Empty where nothing resets the field.
  std::function<void(TGameForm&)> Reset;
  // The snapshots' fast path, so that saving and restoring every row takes microseconds and no
  // allocation: a text read into a string whose buffer is reused, and a number set without going
  // through text. Empty where a snapshot goes through Read and Write instead.
  std::function<void(const TGameForm&, std::size_t part, std::string& into)> ReadInto;
  std::function<void(TGameForm&, std::size_t part, int64_t value)> SetNumber;
};

struct TFormField {
  std::string Name;  // as `print` shows it
  TFieldAccess Access;
  TLifetime Lifetime;
  TChecksum Checksum;
  TReplayStart ReplayStart;
};

// Every field, in the order a replay applies them.
const std::vector<TFormField>& FormFields();

// Every field of this lifetime, Round or Session, back to its starting value, in table order.
void ResetFields(TGameForm& form, TLifetime lifetime);

// A whole decimal number from `lowest` to `highest`; raises TFieldError otherwise.
int64_t ParseFieldNumber(const std::string& text, int64_t lowest, int64_t highest);
