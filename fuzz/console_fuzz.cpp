// Fuzz target: a byte stream read as key presses, typed texts and a few frames, into a started
// game whose console is open; each input starts a fresh game.
#include <cstdint>
#include <iterator>
#include <string>

#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"
#include "shell/GameForm.h"
#include "programs/Headless.h"

namespace {

// Keys that reach the console and its box, and those that change what surrounds it.
constexpr uint16_t Keys[] = {vk::Insert, vk::Return, vk::Tab,   vk::Back,   vk::Delete,
                             vk::Home,   vk::End,    vk::Left,  vk::Right,  vk::Escape,
                             vk::Up,     vk::Down,   vk::Space, vk::F1,     'Q'};

// Words the console answers to, and values at the edges, so inputs reach the commands quickly.
const char* const Words[] = {"game logic", "x wing",     "asteroid",    "max fps",    "ship size",
                             "load",       "save",       "are",         "bounce",     "max",
                             "max speed",  "accelerate", "brake",       "turning",    "reload time",
                             "0",          "1",          "-1",          "2147483647", "-2147483648",
                             "$FFFFFFFF",  "true",       "False",       "1e9",        " 7 "};

constexpr int MaxActions = 64;
constexpr int MaxFramesPerAction = 2;
constexpr std::size_t MaxTypedBytes = 32;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TScratchFolder::Get().Reset();
  THeadless game;
  if (!game.Form) return 0;
  // A round is running and the console is open with its box focused, as a player would have it.
  // The menu reads held keys once per frame.
  game.Frames(1);
  game.KeyDown(vk::Return);
  game.Frames(1);
  game.KeyUp(vk::Return);
  game.Key(vk::Insert);
  game.Key(vk::Tab);

  TFuzzInput input(data, size);
  for (int action = 0; action < MaxActions && !input.Empty() && !game.Form->IsClosed(); ++action) {
    switch (input.Below(4)) {
      case 0: game.Key(Keys[input.Below(std::size(Keys))], input.Below(8) == 0 ? ssAlt : 0); break;
      case 1: game.Type(input.Text(MaxTypedBytes)); break;
      case 2: game.Type(Words[input.Below(std::size(Words))]); break;
      case 3: game.Frames(1 + static_cast<int>(input.Below(MaxFramesPerAction))); break;
    }
  }
  return 0;
}
