// What a pilot sees of the game: the ships, enemies, shots and asteroids on screen, as positions
// and motion a player can read off the picture. Nothing hidden, nothing ahead.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

class TGameForm;

// A moving thing: the centre of its box and its motion in one frame, hundredths of a pixel.
struct TSeenThing {
  int32_t X = 0, Y = 0;
  int32_t MoveX = 0, MoveY = 0;
};

struct TSeenShip : TSeenThing {
  int32_t VelX = 0, VelY = 0;  // the direction it flies and fires in
  int32_t Heading = 0;         // 256ths of a turn
  int32_t Speed = 0;           // 120ths of a step unit
  bool Alive = false;          // neither gone nor exploding
};

struct TPilotView {
  std::array<TSeenShip, 2> Players;  // by player - 1
  std::vector<TSeenShip> Enemies;    // those not exploding
  std::vector<TSeenThing> EnemyShots, Asteroids;
  int32_t ArenaWidth = 0, ArenaHeight = 0;  // hundredths of a pixel
};

// Fills `view` from the form's sprites, reusing its storage.
void SeeGame(const TGameForm& form, TPilotView& view);
