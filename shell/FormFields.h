// The form's fields by name as text: what the script driver prints and a replay starts a round from.
#pragma once
#include <cstdint>
#include <string>

class TGameForm;

// A field's text: numbers in decimal, booleans as 0 or 1.
std::string FieldText(int64_t value);
std::string FieldText(bool value);

// A field of the form by its name ("GameFrame", "LeaderX[2]", "XWingParams.MaxSpeed",
// "DXTimer.Interval", "Input.States" ...); strings as they stand. Raises on an unknown name or an
// index out of range.
std::string FormFieldText(const TGameForm& form, const std::string& name);
