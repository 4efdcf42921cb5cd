// SDL key events and keyboard state to virtual-key codes, and back for the held-key test.
#include "platform/SdlKeys.h"

namespace {

// Several scancodes may share one Key, as both Shift keys do; a scancode should appear once, since
// the look-up stops at its first match.
struct TScancodeKey {
  SDL_Scancode Scancode;
  uint16_t Key;
};

// Keys known by their position: the numeric pad (so it works with NumLock off), both Enter keys,
// the arrows, the editing keys, the function keys and the modifiers.
constexpr TScancodeKey PositionalKeys[] = {
    {SDL_SCANCODE_KP_0, vk::Numpad0},     {SDL_SCANCODE_KP_1, vk::Numpad0 + 1},
    {SDL_SCANCODE_KP_2, vk::Numpad0 + 2}, {SDL_SCANCODE_KP_3, vk::Numpad0 + 3},
    {SDL_SCANCODE_KP_4, vk::Numpad0 + 4}, {SDL_SCANCODE_KP_5, vk::Numpad0 + 5},
    {SDL_SCANCODE_KP_6, vk::Numpad0 + 6}, {SDL_SCANCODE_KP_7, vk::Numpad0 + 7},
    {SDL_SCANCODE_KP_8, vk::Numpad0 + 8}, {SDL_SCANCODE_KP_9, vk::Numpad0 + 9},
    {SDL_SCANCODE_RETURN, vk::Return},    {SDL_SCANCODE_KP_ENTER, vk::Return},
    {SDL_SCANCODE_LEFT, vk::Left},        {SDL_SCANCODE_UP, vk::Up},
    {SDL_SCANCODE_RIGHT, vk::Right},      {SDL_SCANCODE_DOWN, vk::Down},
    {SDL_SCANCODE_SPACE, vk::Space},      {SDL_SCANCODE_ESCAPE, vk::Escape},
    {SDL_SCANCODE_INSERT, vk::Insert},    {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_BACKSPACE, vk::Back},   {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_HOME, vk::Home},        {SDL_SCANCODE_END, vk::End},
    {SDL_SCANCODE_F1, vk::F1},            {SDL_SCANCODE_F2, vk::F2},
    {SDL_SCANCODE_F3, vk::F3},            {SDL_SCANCODE_F4, vk::F4},
    {SDL_SCANCODE_F5, vk::F5},            {SDL_SCANCODE_F6, vk::F6},
    {SDL_SCANCODE_F7, vk::F7},            {SDL_SCANCODE_F8, vk::F8},
    {SDL_SCANCODE_F9, vk::F9},            {SDL_SCANCODE_F10, vk::F10},
    {SDL_SCANCODE_F11, vk::F11},          {SDL_SCANCODE_F12, vk::F12},
    {SDL_SCANCODE_LSHIFT, vk::Shift},     {SDL_SCANCODE_RSHIFT, vk::Shift},
    {SDL_SCANCODE_LCTRL, vk::Control},    {SDL_SCANCODE_RCTRL, vk::Control},
    {SDL_SCANCODE_LALT, vk::Menu},        {SDL_SCANCODE_RALT, vk::Menu},
};

// The digit row by position, for layouts whose unshifted digit keys type other characters.
SDL_Scancode DigitRowScancode(int digit) {
  // SDL numbers the row 1 to 9 and then 0, so 0 needs its own case; digit 3 gives SDL_SCANCODE_1 +
  // 2.
  return digit == 0 ? SDL_SCANCODE_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_1 + digit - 1);
}

}  // namespace

// Position decides first, then the character the layout gives, then the digit row's position. The
// result is 0 when nothing matches.
uint16_t VirtualKeyFromSdl(SDL_Keycode keycode, SDL_Scancode scancode) {
  for (const TScancodeKey& entry : PositionalKeys)
    if (entry.Scancode == scancode) return entry.Key;
  // Letters follow the layout: on a French keyboard the key right of Tab reports SDLK_a and gives
  // vk::KeyA.
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<uint16_t>(vk::KeyA + (keycode - SDLK_a));
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return static_cast<uint16_t>(vk::Key0 + (keycode - SDLK_0));
  // On that same layout the unshifted 1 key types '&', so only its scancode still tells that it is
  // a digit.
  for (int digit = 0; digit <= 9; ++digit)
    if (scancode == DigitRowScancode(digit)) return static_cast<uint16_t>(vk::Key0 + digit);
  return 0;
}

// The state array is indexed by scancode, as SDL_GetKeyboardState returns it. The tests mirror
// VirtualKeyFromSdl, so a held key gets the code its event had.
std::bitset<256> HeldVirtualKeys(const Uint8* keyboardState) {
  std::bitset<256> held;
  for (const TScancodeKey& entry : PositionalKeys)
    if (keyboardState[entry.Scancode]) held.set(entry.Key);
  for (int letter = 0; letter < 26; ++letter) {
    // A layout without Latin letters may have no key for this one; the letter then counts as not
    // held, as there is no fallback by position.
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(SDLK_a + letter);
    if (scancode != SDL_SCANCODE_UNKNOWN && keyboardState[scancode]) held.set(vk::KeyA + letter);
  }
  for (int digit = 0; digit < 10; ++digit) {
    SDL_Scancode scancode = SDL_GetScancodeFromKey(SDLK_0 + digit);
    // The same fallback to the digit row as in VirtualKeyFromSdl.
    if (scancode == SDL_SCANCODE_UNKNOWN) scancode = DigitRowScancode(digit);
    if (keyboardState[scancode]) held.set(vk::Key0 + digit);
  }
  return held;
}

// The range is tested first because bitset::test throws for 256 and above. Each call builds the
// whole set, so for several keys it is cheaper to call HeldVirtualKeys once.
bool VirtualKeyHeld(uint16_t virtualKey, const Uint8* keyboardState) {
  return virtualKey < 256 && HeldVirtualKeys(keyboardState).test(virtualKey);
}

// Each KMOD mask covers the left and right key together; other modifiers, such as NumLock, are
// ignored.
TShiftState ShiftFromSdl(Uint16 modifiers) {
  TShiftState shift = 0;
  if (modifiers & KMOD_SHIFT) shift |= ssShift;
  if (modifiers & KMOD_ALT) shift |= ssAlt;
  if (modifiers & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}
