// Each player's keys: player one's key table of the input states, player two's five flag keys.
#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>

#include "base/KeyCodes.h"
#include "platform/DXInput.h"

// The five controls of a ship, as player two's keys, a pad or a network step hold them.
enum class TShipControl : uint8_t { Accelerate, Brake, TurnLeft, TurnRight, Fire };
constexpr std::size_t ShipControlCount = 5;
// The controls held, by TShipControl.
using TShipControls = std::bitset<ShipControlCount>;

namespace player_keys_detail {

struct TKeyRow {
  TInputState State;
  std::array<int32_t, 3> Keys;
};

// Player one's keys and the menu's confirm keys; F2 sits in the table too, read by nothing.
// Every state not listed has no key.
constexpr TKeyRow PlayerOneRows[] = {
    {InputUp, {'K', vk::Up, vk::Numpad0 + 8}},
    {InputDown, {'J', vk::Down, vk::Numpad0 + 2}},
    {InputLeft, {'H', vk::Left, vk::Numpad0 + 4}},
    {InputRight, {'L', vk::Right, vk::Numpad0 + 6}},
    {InputButton1, {'Z', vk::Space, 0}},
    {InputButton2, {'X', vk::Return, 0}},
    {InputButton9, {vk::F2, 0, 0}},
};

constexpr TKeyAssigns MakePlayerOneKeys() {
  TKeyAssigns assigns{};
  for (const TKeyRow& row : PlayerOneRows) assigns[row.State] = row.Keys;
  return assigns;
}

}  // namespace player_keys_detail

// The input component's key table, three keys a state: player one flies on it, and the menu and
// the end screens read it.
inline constexpr TKeyAssigns PlayerOneKeys = player_keys_detail::MakePlayerOneKeys();

// Player two's keys, one a control, in control order; each holds its flag on the form while down.
struct TPlayerTwoKey {
  uint16_t Key;
  TShipControl Control;
};
inline constexpr std::array<TPlayerTwoKey, ShipControlCount> PlayerTwoKeys = {{
    {'W', TShipControl::Accelerate},
    {'S', TShipControl::Brake},
    {'A', TShipControl::TurnLeft},
    {'D', TShipControl::TurnRight},
    {'Q', TShipControl::Fire},
}};

constexpr uint16_t PlayerTwoKey(TShipControl control) {
  return PlayerTwoKeys[static_cast<std::size_t>(control)].Key;
}
