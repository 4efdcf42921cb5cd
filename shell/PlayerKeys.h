// Each player's keys: player one's key table of the input states, player two's five flag keys,
// both from the bindings the player chose.
#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "base/KeyCodes.h"
#include "controls/Bindings.h"
#include "platform/DXInput.h"

// The five controls of a ship, as player two's keys, a pad or a network step hold them.
enum class TShipControl : uint8_t { Accelerate, Brake, TurnLeft, TurnRight, Fire };
constexpr std::size_t ShipControlCount = 5;
static_assert(ShipControlCount == ControlsPerPlayer, "a player's bindings are the ship's controls");
// The controls held, by TShipControl.
using TShipControls = std::bitset<ShipControlCount>;

// Player one's input state for each ship control, in control order.
constexpr TInputState PlayerOneStates[ShipControlCount] = {InputUp, InputDown, InputLeft, InputRight, InputButton1};

namespace player_keys_detail {

struct TKeyRow {
  TInputState State;
  std::array<int32_t, 3> Keys;
};

// The menu's confirm keys and F2, which sits in the table read by nothing; every state not listed
// has no key.
constexpr TKeyRow OtherRows[] = {
    {InputButton2, {'X', vk::Return, 0}},
    {InputButton9, {vk::F2, 0, 0}},
};

constexpr TKeyAssigns MakePlayerOneKeys() {
  TKeyAssigns assigns{};
  for (std::size_t control = 0; control < ShipControlCount; ++control)
    for (std::size_t key = 0; key < KeysPerControl; ++key)
      assigns[PlayerOneStates[control]][key] = DefaultBindings[control][key];
  for (const TKeyRow& row : OtherRows) assigns[row.State] = row.Keys;
  return assigns;
}

}  // namespace player_keys_detail

// The input component's key table with the default keys: player one flies on it, and the menu
// and the end screens read it whatever is bound, so their keys stay fixed.
inline constexpr TKeyAssigns PlayerOneKeys = player_keys_detail::MakePlayerOneKeys();

// The table with player one's ship controls taken from `bindings`.
inline TKeyAssigns PlayerOneTable(const TBindings& bindings) {
  TKeyAssigns assigns = PlayerOneKeys;
  for (std::size_t control = 0; control < ShipControlCount; ++control)
    for (std::size_t key = 0; key < KeysPerControl; ++key)
      assigns[PlayerOneStates[control]][key] = bindings[control][key];
  return assigns;
}

// The ship control of player two that `key` is bound to.
inline std::optional<TShipControl> PlayerTwoControl(const TBindings& bindings, uint16_t key) {
  if (key == 0) return std::nullopt;
  for (std::size_t control = 0; control < ShipControlCount; ++control)
    for (uint16_t bound : bindings[ControlsPerPlayer + control])
      if (bound == key) return static_cast<TShipControl>(control);
  return std::nullopt;
}
