// Player one's pad seen through the keys of the input states it holds.
#include "pads/PadKeyboard.h"

#include "shell/GameForm.h"
#include "shell/PlayerKeys.h"

bool TPadKeyboard::IsDown(uint16_t virtualKey) const {
  if (Keys.IsDown(virtualKey)) return true;
  if (PadStates.none()) return false;
  // The pad holds a state by holding the keys the form's input samples for it now.
  const TKeyAssigns& table = GameForm ? GameForm->Input->KeyAssigns : PlayerOneKeys;
  for (int state = 0; state < InputStateCount; ++state)
    if (PadStates.test(state))
      for (int32_t key : table[state])
        if (key == virtualKey) return true;
  return false;
}
