// Who may use which key in a network game, and a player's controls as the steps carry them.
#pragma once
#include <bitset>
#include <cstdint>
#include <map>

#include "pads/PadLayout.h"
#include "platform/DXInput.h"
#include "platform/InputSink.h"
#include "base/KeyCodes.h"
#include "shell/PlayerKeys.h"

enum class TKeyRole : uint8_t {
  Display,   // acts on this machine's screen only (statistics, full screen, colour depth, F5-F12)
  HostOnly,  // changes the game but is no ship control: the guest's copy only earns a notice
  Shared,    // the host's goes into its half of the step; the guest's counts only as a held ship key
};
TKeyRole KeyRole(uint16_t key, TShiftState shift);

// Both keyboard sets (player one's table and player two's bound keys) reduced to the five ship
// controls, and the menu's confirm; nothing while the window is in the background.
uint8_t ReduceControls(const TKeyboard& keyboard, const TKeyAssigns& assigns, const TBindings& bindings);
// This machine's pads in a network game: each drives this player's own ship, like the keys, so
// their events stay here and only the controls they hold travel.
class TLocalPads {
 public:
  // The pads plugged in before, with what they hold.
  void Start(const std::map<int32_t, TPadControls>& pads);
  void Follow(const TPadEvent& event);
  const std::map<int32_t, TPadControls>& Held() const { return Pads; }
  // Every pad's held directions, fire and confirm, by the shared pad layout.
  uint8_t Controls() const;

 private:
  static constexpr std::size_t MaxPads = 8;  // a flood of connections cannot grow it further
  std::map<int32_t, TPadControls> Pads;
};

// The held keys that give exactly these controls through the key table.
std::bitset<256> HeldForControls(uint8_t controls, const TKeyAssigns& assigns);
// The ship controls a player's controls hold (confirm is none of them).
TShipControls ShipControls(uint8_t controls);
