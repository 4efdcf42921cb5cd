// What a round depends on besides its input: the form's fields its table marks for a replay's
// round start (shell/FormState.h), by name, so a replay can put them back before starting the
// round again.
#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class TGameForm;

// A replay line the game cannot take; the text says what is wrong.
struct TReplayError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Read by the recorder right after StartGame: (name, value) in the order they must be applied.
std::vector<std::pair<std::string, std::string>> RoundState(const TGameForm& form);
// A replay's `set NAME VALUE`; raises TReplayError for an unknown name or a value out of range.
void SetRoundField(TGameForm& form, const std::string& name, const std::string& value);
