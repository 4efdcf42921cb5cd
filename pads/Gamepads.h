// The game's side of the gamepads: which pad plays which player, what each one holds, and what
// that does to the game (player one's input states, player two's flags, Back as Escape, the
// messages, rumble). It follows only delivered pad, key and focus events, so a replayed journal
// does exactly what the live game did.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "input/InputHub.h"
#include "pads/PadKeyboard.h"
#include "pads/PadLayout.h"
#include "shell/GameEvents.h"

class TGamepads : private TGameEventListener {
 public:
  static constexpr int PlayerCount = 2;
  // Takes the hub's pad events and taps its delivered keys and focus changes; the hub must
  // outlive it. Acts on the form through GameForm while there is one.
  explicit TGamepads(TInputHub& hub);
  ~TGamepads() override;
  TGamepads(const TGamepads&) = delete;
  TGamepads& operator=(const TGamepads&) = delete;

  // What the form is built with: the hub's frame keyboard plus player one's pad.
  const TKeyboard& Keyboard() const { return FormKeyboard; }
  // Whether player 1 or 2 has a pad.
  bool Connected(int player) const;

  // A taken seat as a recorded round starts from it: the pad's device and what it holds.
  struct TSeatState {
    int32_t Device = 0;
    TPadControls Controls;
  };
  using TSeatStates = std::array<std::optional<TSeatState>, PlayerCount>;
  TSeatStates SeatStates() const;
  // Puts the seats back as a round began with them: what the pads hold drives player one's states
  // and player two's flags as before, without messages, rumble or Back's menu (those came earlier).
  void PutBack(const TSeatStates& seats);

  // What each seated pad holds, by device. A network game takes the pads over from here: their
  // events go to its session, and the seats act on nothing until it hands them back.
  std::map<int32_t, TPadControls> Held() const;
  // The session has ended: `pads` (every pad of this machine, by device) is what they hold now.
  // Seats of pads gone are freed, pads plugged in meanwhile take the free seats, and the game
  // follows what the pads hold now, not what they held before (Back opens no menu).
  void TakeBack(const std::map<int32_t, TPadControls>& pads);

  // What the pads keep between frames, for snapshots: each seat, and what player one's states and
  // the keys they follow hold.
  struct TKeptSeat {
    bool Taken = false;
    int32_t Device = 0;
    TPadControls Controls;
    TPadActions Actions;
  };
  struct TKept {
    std::array<TKeptSeat, PlayerCount> Seats;
    std::bitset<InputStateCount> PlayerOneStates;
    std::bitset<256> KeysDown;
  };
  void Keep(TKept& into) const;
  // Takes the state back as it was kept, quietly: no message, rumble or menu.
  void PutKept(const TKept& kept);

  struct TPulse {
    uint16_t Strength;  // of 65535
    uint32_t DurationMs;
  };
  // Asked of the pad of a player whose ship is hit or lost: the window passes it to SDL, the
  // headless game records it. Must not raise.
  std::function<void(int player, int32_t device, const TPulse& pulse)> Rumble;

 private:
  using TSeat = TKeptSeat;
  TInputHub& Hub;
  std::array<TSeat, PlayerCount> Seats;
  // The input states player one's pad holds, which the form's keyboard reports as keys.
  std::bitset<InputStateCount> PlayerOneStates;
  // The keys down, as their events told: a flag the pad lets go stays on while a key bound to it is down.
  std::bitset<256> KeysDown;
  TPadKeyboard FormKeyboard;

  void Pad(const TPadEvent& event);
  void Delivered(const TInputEvent& event);
  void GameEvent(const TGameEventInfo& info) override;
  TSeat* SeatOf(int32_t device);
  // The seat's pad now presses `actions`: the game follows the difference.
  void Press(std::size_t seat, TPadActions actions);
  // Player two's flags that the pad holds go back on after a key or the focus cleared them.
  void ReassertPlayerTwo();
  // The controls screen shows the pads' layout while a pad is seated.
  void ShowLayout() const;
};

// A controller's name as the message log shows it: bounded, without control characters.
std::string PadDisplayName(const std::string& name);
