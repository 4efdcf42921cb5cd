// Win rates of the computer pilots: plays whole rounds on the headless game at the delivered
// settings, each with its own pilot seeds, and prints how many each pairing won.
//   vantor_pilot_rounds [ROUNDS] [asteroids] [easy|normal|hard|wingman]...
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "programs/Headless.h"
#include "shell/GameForm.h"

namespace {

// A round that has not ended by then is counted as lost (both waves come by frame 3504).
constexpr int LongestRoundFrames = 30000;
constexpr int FramesBetweenLooks = 50;
// With asteroids on, each round gets this many more before they stop (the count is never reset).
constexpr int32_t AsteroidsPerRound = 40;

struct TPairing {
  const char* Key;  // picks it on the command line
  const char* Name;
  TPilotLevel One, Two;
};
constexpr TPairing Pairings[] = {
    {"easy", "easy + easy", TPilotLevel::Easy, TPilotLevel::Easy},
    {"normal", "normal + normal", TPilotLevel::Normal, TPilotLevel::Normal},
    {"hard", "hard + hard", TPilotLevel::Hard, TPilotLevel::Hard},
    {"wingman", "idle player one + hard wingman", TPilotLevel::Person, TPilotLevel::Hard},
};

// Plays one round from the main menu to its end screen; true when it was won.
bool PlayRound(THeadless& game, const TPairing& pairing, uint32_t seed, bool asteroids) {
  TGameForm& form = *game.Form;
  game.Pilots.Choose(1, {pairing.One, seed});
  game.Pilots.Choose(2, {pairing.Two, seed ^ 0x5A5A5A5Au});
  if (asteroids) {
    form.AsteroidsOn = true;
    form.AsteroidMax = form.AsteroidCount + AsteroidsPerRound;
  }
  game.KeyDown(vk::Return);
  game.Frames(1);
  game.KeyUp(vk::Return);
  for (int frames = 0; form.ScreenState == ssPlaying && frames < LongestRoundFrames; frames += FramesBetweenLooks)
    game.Frames(FramesBetweenLooks);
  const bool won = form.ScreenState == ssWon;
  // Back to the menu for the next round.
  game.Key(vk::Escape);
  game.Frames(2);
  return won;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  bool asteroids = false;
  std::vector<const TPairing*> chosen;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "asteroids") == 0) asteroids = true;
    for (const TPairing& pairing : Pairings)
      if (std::strcmp(argv[i], pairing.Key) == 0) chosen.push_back(&pairing);
  }
  if (chosen.empty())
    for (const TPairing& pairing : Pairings) chosen.push_back(&pairing);
  if (rounds < 1) {
    std::fprintf(stderr, "usage: vantor_pilot_rounds [ROUNDS] [asteroids] [easy|normal|hard|wingman]...\n");
    return 2;
  }
  std::filesystem::current_path(VANTOR_GAME_DIR);
  THeadless game;
  if (!game.Form) return 1;
  std::printf("%d rounds a pairing, asteroids %s\n", rounds, asteroids ? "on" : "off");
  for (const TPairing* pairing : chosen) {
    int won = 0;
    for (int round = 0; round < rounds; ++round)
      won += PlayRound(game, *pairing, static_cast<uint32_t>(round) * 7919u + 1u, asteroids);
    std::printf("%-32s %3d of %d won (%d %%)\n", pairing->Name, won, rounds, won * 100 / rounds);
    std::fflush(stdout);
  }
  return 0;
}
