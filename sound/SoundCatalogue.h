// The game's sounds: the name each game event plays under, and how many of its voices may sound
// at once.
#pragma once
#include <cstddef>
#include <cstdint>

#include "shell/GameEvents.h"

struct TSoundInfo {
  TGameEvent Event;
  const char* Name;  // also the stem of its file in assets/sounds
  int32_t Voices;    // a further start takes over the oldest of them
  // Started once a frame for each player ship (and once for the rest) rather than once in all:
  // both ships usually fire in the same frame, and each player hears their own.
  bool PerShip = false;
};

// One entry per game event, in the order of TGameEvent; an event's sound is Sounds[event].
inline constexpr TSoundInfo Sounds[] = {
    {TGameEvent::PlayerShot, "player-shot", 3, true}, {TGameEvent::EnemyShot, "enemy-shot", 3},
    {TGameEvent::Hit, "hit", 2, true},                {TGameEvent::Explosion, "explosion", 3},
    {TGameEvent::ShipLost, "ship-lost", 2},     {TGameEvent::Warning, "warning", 1},
    {TGameEvent::Won, "won", 1},                {TGameEvent::Lost, "lost", 1},
    {TGameEvent::MenuMove, "menu-move", 1},     {TGameEvent::MenuConfirm, "menu-confirm", 1},
};
inline constexpr std::size_t SoundCount = std::size(Sounds);

constexpr bool SoundsInEventOrder() {
  for (std::size_t sound = 0; sound < SoundCount; ++sound)
    if (static_cast<std::size_t>(Sounds[sound].Event) != sound) return false;
  return true;
}
static_assert(SoundsInEventOrder(), "an event's sound is looked up by the event's number");

// The voices of every sound together: the mixer's channels.
constexpr int32_t TotalVoices() {
  int32_t total = 0;
  for (const TSoundInfo& sound : Sounds) total += sound.Voices;
  return total;
}
