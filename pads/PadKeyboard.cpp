// Player one's pad seen through the keys of the input states it holds.
#include "pads/PadKeyboard.h"

#include "shell/PlayerKeys.h"

bool TPadKeyboard::IsDown(uint16_t virtualKey) const {
  if (Keys.IsDown(virtualKey)) return true;
  if (PadStates.none()) return false;
  // The form's input keeps player one's key table, so a state's keys are the ones listed there.
  for (int state = 0; state < InputStateCount; ++state)
    if (PadStates.test(state))
      for (int32_t key : PlayerOneKeys[state])
        if (key == virtualKey) return true;
  return false;
}
