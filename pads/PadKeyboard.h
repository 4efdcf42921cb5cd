// The keyboard the form samples: the frame's held keys, plus the keys of every input state
// player one's pad holds, so that a state is on while its key or its pad control is.
#pragma once
#include <bitset>

#include "platform/DXInput.h"

class TPadKeyboard : public TKeyboard {
 public:
  TPadKeyboard(const TKeyboard& keys, const std::bitset<InputStateCount>& padStates)
      : Keys(keys), PadStates(padStates) {}
  bool IsDown(uint16_t virtualKey) const override;
  bool Foreground() const override { return Keys.Foreground(); }

 private:
  const TKeyboard& Keys;
  const std::bitset<InputStateCount>& PadStates;
};
