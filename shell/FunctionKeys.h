// The function keys F1 to F12: what each one does, and whether a network game shares it.
#pragma once
#include <cstdint>

#include "base/KeyCodes.h"

constexpr uint16_t KeyPause = vk::F1;        // pause or resume the game (the form)
constexpr uint16_t KeyStatistics = vk::F2;   // the statistics overlay on or off (the form)
constexpr uint16_t KeyFrameCap = vk::F3;     // the frame-rate cap on or off (the form)
constexpr uint16_t KeyColourDepth = vk::F4;  // the next full-screen colour depth (the form)
constexpr uint16_t KeySoundOnOff = vk::F5;   // sound on or off (the sound board)
constexpr uint16_t KeyVolumeDown = vk::F6;   // volume down a step (the sound board)
constexpr uint16_t KeyVolumeUp = vk::F7;     // volume up a step (the sound board)
constexpr uint16_t KeyControls = vk::F10;    // the controls screen (the form)
constexpr uint16_t KeyPilotTwo = vk::F8;     // who flies player two's ship next (the pilots)
constexpr uint16_t KeyPilotOne = vk::F9;     // who flies player one's ship next (the pilots)
constexpr uint16_t KeyNetwork = vk::F11;     // the network screen (the form, owned by network play)
constexpr uint16_t KeyScreenshot = vk::F12;  // save the picture (screenshots)

// Who a function key acts for in a network game.
enum class TKeyReach : uint8_t {
  Local,   // this machine's screen, sound or files only: each player's own key
  Shared,  // the game both machines run: only the host's press counts
};

struct TFunctionKey {
  uint16_t Key;
  TKeyReach Reach;
};
// Every function key.
constexpr TFunctionKey FunctionKeys[] = {
    {KeyPause, TKeyReach::Shared},     {KeyStatistics, TKeyReach::Local}, {KeyFrameCap, TKeyReach::Shared},
    {KeyColourDepth, TKeyReach::Local}, {KeySoundOnOff, TKeyReach::Local}, {KeyVolumeDown, TKeyReach::Local},
    {KeyVolumeUp, TKeyReach::Local},   {KeyPilotTwo, TKeyReach::Local},   {KeyPilotOne, TKeyReach::Local},
    {KeyControls, TKeyReach::Local},   {KeyNetwork, TKeyReach::Local},    {KeyScreenshot, TKeyReach::Local},
};

// Keys that act on this machine's screen, sound or files only: the local function keys and
// Alt+Enter.
constexpr bool LocalKey(uint16_t key, TShiftState shift) {
  if (key == vk::Return && (shift & ssAlt)) return true;
  for (const TFunctionKey& function : FunctionKeys)
    if (key == function.Key) return function.Reach == TKeyReach::Local;
  return false;
}
