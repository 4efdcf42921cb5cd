// The script driver's `pad` command: plugging in, unplugging and driving virtual pads.
#pragma once
#include <string>

class THeadless;

// "N connect", "N disconnect", "N button NAME down|up", "N axis NAME VALUE", with N from 1;
// SDL's events then go to the game. Raises std::runtime_error on a malformed or refused command.
void RunPadCommand(THeadless& game, const std::string& argument);
