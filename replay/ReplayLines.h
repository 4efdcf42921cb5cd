// The words of a replay line that both the script driver and the window's replay reader take:
// keys with their modifiers, pad events, held-key sets and bounded numbers. Each parser raises
// TReplayError with what is wrong.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <utility>

#include "controls/Bindings.h"
#include "pads/Gamepads.h"
#include "platform/InputSink.h"
#include "replay/RoundState.h"
#include "pilots/PilotChoice.h"
#include "sound/SoundOptions.h"

// "Alt+Return", "Shift+A", "Ctrl+Alt+F4", "123" -> (code, modifiers).
std::pair<uint16_t, TShiftState> ParseReplayKey(const std::string& text);
std::string ReplayKeyText(uint16_t key, TShiftState shift);

// "KIND DEVICE CONTROL VALUE [NAME]", KIND one of connected, disconnected, button, axis.
TPadEvent ParsePadEvent(const std::string& text);
std::string PadEventText(const TPadEvent& event);

// "PLAYER DEVICE CONTROLS": a seat a pad held as the round began, added to `seats`; a player or
// device seated twice is refused. CONTROLS lists the held buttons and the axes off centre as
// NAME or NAME=VALUE joined by commas, or is "-" when the pad holds nothing.
void AddPadSeat(TGamepads::TSeatStates& seats, const std::string& text);
std::string PadSeatText(int player, const TGamepads::TSeatState& seat);

// "on|off VOLUME": the sound choice a round began with (its F5-F7 messages follow from it).
TSoundOptions ParseSoundChoice(const std::string& text);
std::string SoundChoiceText(const TSoundOptions& choice);

// "CONTROL KEYS...": a control's keys as "controls.txt" writes them, set in `bindings`.
void SetControlLine(TBindings& bindings, const std::string& text);
// "PLAYER LEVEL SEED": who flew a ship as the round began, and the seed its pilot started from.
void AddPilotSeat(TPilotChoices& pilots, const std::string& text);

// Keys held for the frames that follow: key names or codes below 256, separated by blanks.
std::bitset<256> ParseHeldKeys(const std::string& text);
std::string HeldKeysText(const std::bitset<256>& held);

// "X Y": a point of the picture (clicks).
std::pair<int32_t, int32_t> ParseReplayPoint(const std::string& text);

// A whole decimal number from `lowest` to `highest`; a flag is 0 or 1.
int64_t ParseReplayNumber(const std::string& text, int64_t lowest, int64_t highest);
bool ParseReplayFlag(const std::string& text);

// The arguments of `set NAME VALUE` (the value is the rest of the line), `clock MS`, `fps N` and
// `screenshot NAME` (a plain file name of ours, never a path).
std::pair<std::string, std::string> ParseFieldSetting(const std::string& text);
uint32_t ParseReplayClock(const std::string& text);
// `playertwo CONTROLS`: player two's ship controls in a network game, a bit per control in control
// order (Accelerate 1, Brake 2, TurnLeft 4, TurnRight 8, Fire 16).
uint8_t ParsePlayerTwo(const std::string& text);
int32_t ParseReplayFps(const std::string& text);
std::string ParseScreenshotName(const std::string& text);
