// The round's starting fields: the form's table rows a replay applies, in table order.
#include "replay/RoundState.h"

#include "shell/FormState.h"

// Turns the form's field table into named text values and back: RoundState walks the rows marked
// Applied and emits one pair per part, while SetRoundField finds the row and part whose joined
// name equals the given one and writes through it.
std::vector<std::pair<std::string, std::string>> RoundState(const TGameForm& form) {
  std::vector<std::pair<std::string, std::string>> state;
  for (const TFormField& field : FormFields()) {
    if (field.ReplayStart != TReplayStart::Applied) continue;
    for (std::size_t part = 0; part < field.Access.Parts.size(); ++part)
      state.emplace_back(field.Name + field.Access.Parts[part], field.Access.Read(form, part));
  }
  return state;
}

void SetRoundField(TGameForm& form, const std::string& name, const std::string& value) {
  for (const TFormField& field : FormFields()) {
    if (field.ReplayStart != TReplayStart::Applied || name.rfind(field.Name, 0) != 0) continue;
    // A name must match in full: "MessageText[0]" is 11 characters of field plus 3 of part, so a
    // longer or shorter name falls through.
    for (std::size_t part = 0; part < field.Access.Parts.size(); ++part)
      if (name.size() == field.Name.size() + field.Access.Parts[part].size() &&
          name.compare(field.Name.size(), std::string::npos, field.Access.Parts[part]) == 0) {
        try {
          return field.Access.Write(form, part, value);
        } catch (const TFieldError& error) {
          throw TReplayError(error.what());
        }
      }
  }
  throw TReplayError("unknown field '" + name + "'");
}
