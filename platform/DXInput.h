// The input component: samples the held keys once per frame into 36 input states via the key table.
#pragma once
#include <array>
#include <bitset>
#include <cstdint>

#include "base/Object.h"

enum TInputState {
  InputUp, InputDown, InputLeft, InputRight,
  InputButton1, InputButton2, InputButton3, InputButton4, InputButton5, InputButton6, InputButton7,
  InputButton8, InputButton9, InputButton10, InputButton11, InputButton12, InputButton13,
  InputButton14, InputButton15, InputButton16, InputButton17, InputButton18, InputButton19,
  InputButton20, InputButton21, InputButton22, InputButton23, InputButton24, InputButton25,
  InputButton26, InputButton27, InputButton28, InputButton29, InputButton30, InputButton31,
  InputButton32
};
constexpr int InputStateCount = 36;

class TInputStates {
 public:
  bool Contains(TInputState state) const { return Bits.test(state); }
  void Include(TInputState state) { Bits.set(state); }
  void Exclude(TInputState state) { Bits.reset(state); }
  bool Empty() const { return Bits.none(); }
 private:
  std::bitset<InputStateCount> Bits;
};

// Where the held keys come from: the real keyboard, or the script driver's injected keys.
class TKeyboard {
 public:
  virtual ~TKeyboard() = default;
  virtual bool IsDown(uint16_t virtualKey) const = 0;
  // Every held code from 1 to 255 at once: the input hub samples a frame's keys with it.
  virtual std::bitset<256> HeldKeys() const;
  // Whether the game's window is the foreground window.
  virtual bool Foreground() const = 0;
};

// Three virtual-key codes for each input state, 0 meaning no key.
using TKeyAssigns = std::array<std::array<int32_t, 3>, InputStateCount>;

class TDXInput : public TObject {
 public:
  // The key table is the game's to give.
  TDXInput(const TKeyboard& keyboard, const TKeyAssigns& assigns) : KeyAssigns(assigns), Keyboard(keyboard) {}
  TKeyAssigns KeyAssigns;
  bool ActiveOnly = true;
  TInputStates InputStates;
  // Called once per frame before the states are read.
  void UpdateStates();
  // The held states of the last sampling: a replay reads them at a round's start and puts them
  // back before playing it.
  std::bitset<InputStateCount> PreviousHeld() const { return Previous; }
  void RestorePreviousHeld(const std::bitset<InputStateCount>& held) { Previous = held; }
 private:
  const TKeyboard& Keyboard;
  std::bitset<InputStateCount> Previous;
};

// The real keyboard, read from SDL's keyboard state and the window's input focus.
class TSdlKeyboard : public TKeyboard {
 public:
  bool IsDown(uint16_t virtualKey) const override;
  std::bitset<256> HeldKeys() const override;
  bool Foreground() const override;
};

// Keys held as a set: the script driver's, the tests', a network step's frame.
class THeldKeys : public TKeyboard {
 public:
  std::bitset<256> Down;
  bool Active = true;
  bool IsDown(uint16_t virtualKey) const override { return virtualKey < 256 && Down.test(virtualKey); }
  bool Foreground() const override { return Active; }
};
