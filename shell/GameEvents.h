// What the game tells listeners outside the simulation (sound, rumble); nothing flows back, so a
// round plays the same with or without them.
#pragma once
#include <cstdint>

enum class TGameEvent : uint8_t {
  PlayerShot,   // a player ship fired
  EnemyShot,    // an enemy fired
  Hit,          // a shot hit a ship that survives it
  Explosion,    // an enemy's hit points reached zero
  ShipLost,     // a player ship's hit points reached zero; its death countdown starts
  Warning,      // the enemy-wave warning was posted
  Won,          // the won screen was entered
  Lost,         // the lost screen was entered
  MenuMove,     // the main menu's selection moved
  MenuConfirm,  // a main-menu entry was confirmed
};

struct TGameEventInfo {
  TGameEvent Event = TGameEvent::PlayerShot;
  // Where across the arena it happened, for events of a sprite: the centre of its box and the
  // arena's width, in pixels. Without a sprite, ArenaWidth is 0.
  int32_t CentreX = 0;
  int32_t ArenaWidth = 0;
  // The player whose ship it concerns (1 or 2), 0 for an enemy or none.
  int32_t Player = 0;
};

// Listeners register while they exist; they are told in registration order and must neither
// raise nor touch the game's state.
class TGameEventListener {
 public:
  virtual ~TGameEventListener() = default;
  virtual void GameEvent(const TGameEventInfo& info) = 0;
};
void AddGameEventListener(TGameEventListener* listener);
void RemoveGameEventListener(TGameEventListener* listener);

// Called by the game where each event happens.
void RaiseGameEvent(const TGameEventInfo& info);
