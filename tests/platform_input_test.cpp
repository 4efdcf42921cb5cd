// The input component (key table, sampling by transitions, foreground rule), key names, and the
// translation of SDL keys into virtual-key codes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Application.h"
#include "platform/DXInput.h"
#include "base/KeyCodes.h"
#include "platform/SdlKeys.h"
#include "shell/PlayerKeys.h"
#include "tests/PlatformTesting.h"

namespace {

// Every state that is set, as indices, for readable failures.
std::vector<int> SetStates(const TInputStates& states) {
  // Filled in ascending index order, so an expected list must name its states in enum order, as
  // {InputUp, InputButton1} does below.
  std::vector<int> set;
  for (int state = 0; state < InputStateCount; ++state)
    if (states.Contains(static_cast<TInputState>(state))) set.push_back(state);
  return set;
}

struct InputTest : ::testing::Test {
  // Must stay declared before Input: members are constructed in declaration order, and Input is
  // built on this keyboard.
  THeldKeys Keys;
  TDXInput Input{Keys, PlayerOneKeys};
  // Changes the simulated keyboard alone; Input notices at its next UpdateStates.
  void Hold(uint16_t key, bool down = true) { Keys.Down.set(key, down); }
};

TEST_F(InputTest, EachDefaultKeySetsExactlyItsState) {
  struct Row {
    uint16_t Key;
    TInputState State;
  };
  const Row rows[] = {
      {'K', InputUp},      {vk::Up, InputUp},          {vk::Numpad0 + 8, InputUp},
      {'J', InputDown},    {vk::Down, InputDown},      {vk::Numpad0 + 2, InputDown},
      {'H', InputLeft},    {vk::Left, InputLeft},      {vk::Numpad0 + 4, InputLeft},
      {'L', InputRight},   {vk::Right, InputRight},    {vk::Numpad0 + 6, InputRight},
      {'Z', InputButton1}, {vk::Space, InputButton1},  {'X', InputButton2},
      {vk::Return, InputButton2}, {vk::F2, InputButton9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Key);
    // A fresh keyboard and input for each row, so a key held for one row cannot set a state in the
    // next.
    THeldKeys keys;
    TDXInput input(keys, PlayerOneKeys);
    keys.Down.set(row.Key);
    input.UpdateStates();
    // Comparing the whole list also proves that the key sets no second state.
    EXPECT_EQ(SetStates(input.InputStates), std::vector<int>{row.State});
  }
}

TEST_F(InputTest, KeysOutsideTheTableSetNothing) {
  // The casts give the list a single element type; a bare 'W' is a char and would not match the vk
  // constants.
  for (uint16_t key : {uint16_t{'W'}, uint16_t{'Q'}, vk::F1, vk::Escape, vk::Insert, uint16_t{'A'}}) Hold(key);
  Input.UpdateStates();
  EXPECT_TRUE(Input.InputStates.Empty());
}

TEST_F(InputTest, StatesFollowKeysByTransitions) {
  // Two keys of the same state go down together, so releasing one of them must not clear it.
  Hold('K');
  Hold(vk::Up);
  Input.UpdateStates();
  EXPECT_TRUE(Input.InputStates.Contains(InputUp));
  Hold('K', false);  // the other key of the state is still held
  Input.UpdateStates();
  EXPECT_TRUE(Input.InputStates.Contains(InputUp));
  Hold(vk::Up, false);
  Input.UpdateStates();
  EXPECT_TRUE(Input.InputStates.Empty());
  // A key pressed and released between two updates is never seen.
  Hold('Z');
  Hold('Z', false);
  Input.UpdateStates();
  EXPECT_TRUE(Input.InputStates.Empty());
}

// UpdateStates compares the held keys with its previous sample and writes a state only where they
// differ. A state cleared or set by hand therefore survives further updates until its own keys
// change.
TEST_F(InputTest, OnlyChangesOfTheHeldSetTouchTheStates) {
  Hold('Z');
  Input.UpdateStates();
  Input.InputStates.Exclude(InputButton1);
  Input.UpdateStates();  // still held: no transition, so the state is not set again
  EXPECT_FALSE(Input.InputStates.Contains(InputButton1));
  Input.InputStates.Include(InputButton3);
  Input.UpdateStates();  // never held: no transition, so it is not cleared either
  EXPECT_TRUE(Input.InputStates.Contains(InputButton3));
}

TEST_F(InputTest, BackgroundWindowGivesNoStates) {
  Hold('K');
  Hold(vk::Space);
  Input.UpdateStates();
  // Losing the foreground counts as releasing every key, although K and Space stay down. Coming
  // back is a new press, which sets both states again without the keys being touched.
  Keys.Active = false;
  Input.UpdateStates();
  EXPECT_TRUE(Input.InputStates.Empty());
  Keys.Active = true;
  Input.UpdateStates();
  EXPECT_EQ(SetStates(Input.InputStates), (std::vector<int>{InputUp, InputButton1}));
  // With ActiveOnly off the keyboard is read in the background too, so the held keys keep their
  // states.
  Input.ActiveOnly = false;
  Keys.Active = false;
  Input.UpdateStates();
  EXPECT_EQ(SetStates(Input.InputStates), (std::vector<int>{InputUp, InputButton1}));
}

// A keyboard on which every key is down, so only the table's range rule can keep a state clear.
struct AllKeysDown : TKeyboard {
  // Ignores the code, so it answers true even for 0, 256 or a negative number converted to
  // uint16_t (-5 becomes 65531).
  bool IsDown(uint16_t) const override { return true; }
  bool Foreground() const override { return true; }
};

TEST(InputKeyTable, OnlyCodesFrom1To255Count) {
  AllKeysDown keys;
  TDXInput input(keys, TKeyAssigns{});
  // None of these may reach the keyboard as a usable code, or InputButton3 would be set. In the
  // next row 255 is the highest code that counts, and the zeros beside it are skipped without
  // hiding it.
  input.KeyAssigns[InputButton3] = {0, 256, -5};
  input.KeyAssigns[InputButton4] = {0, 0, 255};
  input.UpdateStates();
  EXPECT_EQ(SetStates(input.InputStates), std::vector<int>{InputButton4});
}

// Case is ignored, and a single character names its key before it is read as a number: "7" gives
// 55, the code of that digit key, while "65" is taken as the code 65. Numbers are accepted up to
// 65535, the limit of uint16_t, so "300" passes here although the key table ignores codes above
// 255.
TEST(KeyNames, NamesAndNumbersGiveCodes) {
  const std::pair<std::string, uint16_t> cases[] = {
      {"Left", vk::Left},  {"left", vk::Left},     {"RIGHT", vk::Right},   {"Up", vk::Up},
      {"Down", vk::Down},  {"Space", vk::Space},   {"Return", vk::Return}, {"Escape", vk::Escape},
      {"Insert", vk::Insert}, {"Tab", vk::Tab},    {"Back", vk::Back},     {"Delete", vk::Delete},
      {"Home", vk::Home},  {"End", vk::End},       {"F1", vk::F1},         {"f4", 115},
      {"F12", 123},        {"Q", 81},              {"q", 81},              {"A", 65},
      {"Z", 90},           {"7", 55},              {"0", 48},              {"Numpad0", 96},
      {"numpad8", 104},    {"65", 65},             {"300", 300},           {"65535", 65535},
      // Unknown names and numbers out of range give 0.
      {"", 0},             {"F0", 0},              {"F13", 0},             {"F01", 0},
      {"Numpad10", 0},     {"Enterprise", 0},      {"65536", 0},           {"-5", 0},
      {"1e3", 0},          {"ä", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(KeyCodeFromName(name), code) << name;
}

// Neither SDL code is enough alone. Letters go by keycode, so they follow the layout; the digit
// row and the number pad go by scancode. The pad has to be recognised before the keycode is used:
// SDLK_UP from SDL_SCANCODE_KP_8 must give 104, not vk::Up. A result of 0 means the key has no
// virtual-key code.
TEST(SdlKeys, EventsTranslateToVirtualKeys) {
  struct Case {
    SDL_Keycode Keycode;
    SDL_Scancode Scancode;
    uint16_t Key;
  };
  const Case cases[] = {
      {SDLK_a, SDL_SCANCODE_A, 'A'},
      {SDLK_a, SDL_SCANCODE_Q, 'A'},                // letters follow the layout
      {SDLK_z, SDL_SCANCODE_Y, 'Z'},
      {SDLK_0, SDL_SCANCODE_0, '0'},
      {'&', SDL_SCANCODE_1, '1'},                   // digit row typing other characters
      {SDLK_KP_8, SDL_SCANCODE_KP_8, 104},
      {SDLK_UP, SDL_SCANCODE_KP_8, 104},            // the pad with NumLock off
      {SDLK_KP_0, SDL_SCANCODE_KP_0, 96},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, vk::Return},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::Return},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, vk::Left},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, vk::Down},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, vk::Space},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, vk::Escape},
      {SDLK_INSERT, SDL_SCANCODE_INSERT, vk::Insert},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, vk::Delete},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, vk::Back},
      {SDLK_TAB, SDL_SCANCODE_TAB, vk::Tab},
      {SDLK_HOME, SDL_SCANCODE_HOME, vk::Home},
      {SDLK_END, SDL_SCANCODE_END, vk::End},
      {SDLK_F1, SDL_SCANCODE_F1, vk::F1},
      {SDLK_F12, SDL_SCANCODE_F12, 123},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0},
      {0xE4, SDL_SCANCODE_APOSTROPHE, 0},           // a letter outside A-Z has no code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.Scancode));
    EXPECT_EQ(VirtualKeyFromSdl(c.Keycode, c.Scancode), c.Key);
  }
}

TEST(SdlKeys, HeldStateIsReadThroughTheSameMapping) {
  StartOffscreenSdl();  // the keyboard layout comes with SDL's video
  // Indexed by scancode, the form in which SDL reports held keys; everything starts released.
  Uint8 state[SDL_NUM_SCANCODES] = {};
  state[SDL_SCANCODE_KP_8] = 1;
  state[SDL_SCANCODE_KP_ENTER] = 1;
  state[SDL_SCANCODE_A] = 1;
  EXPECT_TRUE(VirtualKeyHeld(vk::Numpad0 + 8, state));
  // Only the pad's Enter is down: both Enter keys share vk::Return, so either one counts as
  // holding it.
  EXPECT_TRUE(VirtualKeyHeld(vk::Return, state));
  EXPECT_TRUE(VirtualKeyHeld('A', state));
  // The held pad 8 counts as 104 only and must not pass for the arrow key as well.
  EXPECT_FALSE(VirtualKeyHeld(vk::Up, state));
  EXPECT_FALSE(VirtualKeyHeld('B', state));
  // 0 stands for no key, so it is not held even while other keys are down.
  EXPECT_FALSE(VirtualKeyHeld(0, state));
}

// Left and right modifiers fold into one flag each, and several flags combine by OR. NumLock adds
// nothing, so KMOD_RALT | KMOD_NUM still equals plain ssAlt.
TEST(SdlKeys, ModifiersGiveTheShiftState) {
  EXPECT_EQ(ShiftFromSdl(KMOD_NONE), 0);
  EXPECT_EQ(ShiftFromSdl(KMOD_LALT), ssAlt);
  EXPECT_EQ(ShiftFromSdl(KMOD_RALT | KMOD_NUM), ssAlt);
  EXPECT_EQ(ShiftFromSdl(KMOD_RSHIFT | KMOD_LCTRL), ssShift | ssCtrl);
}

}  // namespace
