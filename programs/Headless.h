// The game without a screen: the real form under SDL's offscreen driver, with its own clock and
// injected keys. The script driver and the end-to-end tests run on it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/InputHub.h"
#include "pads/Gamepads.h"
#include "pilots/Pilots.h"
#include "platform/Clock.h"
#include "platform/DXInput.h"
#include "base/KeyCodes.h"
#include "platform/VirtualPads.h"
#include "sound/SoundBoard.h"

class TGameForm;
class TNetPlay;
class TNetSession;

class THeadless {
 public:
  // Starts SDL offscreen with the software renderer, creates the form in the current working
  // directory (where the settings files are) and runs its creation; errors are collected.
  THeadless();
  ~THeadless();
  THeadless(const THeadless&) = delete;
  THeadless& operator=(const THeadless&) = delete;

  TManualClock Clock;
  THeldKeys Keys;
  // Every event reaches the form through the hub, as in the window.
  TInputHub Input{Clock, Keys};
  // Sounds are recorded for the script driver's `sounds`; no device is opened.
  TSoundBoard Sound{Input};
  TGamepads Pads{Input};
  // Computer pilots, chosen by the script driver's `pilot`; the form reads player one's keys
  // through them.
  TPilots Pilots{Input, Pads.Keyboard()};
  // Pads plugged in through SDL's virtual joysticks; PumpPads brings their events to the hub
  // as the message loop would. The rumble each player's pad was asked for, in ms, is recorded.
  TVirtualPads VirtualPads;
  void PumpPads();
  std::array<std::vector<uint32_t>, TGamepads::PlayerCount> Rumbles;
  std::unique_ptr<TGameForm> Form;
  // Every text the error box would have shown, in order.
  std::vector<std::string> Errors;
  // A network game in progress: frames are its steps, and Net.* fields are its own.
  TNetSession* Net = nullptr;
  // The script driver's network play (the network screen): serviced with every frame run alone
  // and by `wait`; its session, when there is one, is the network game in progress.
  TNetPlay* Play = nullptr;
  // `wait MS`: MS milliseconds of real time in which the network is serviced and no frame runs.
  void Wait(uint32_t ms);

  // N timer events: before each the clock advances by the interval (at least 1 ms) and the
  // application takes one idle turn.
  void Frames(int count);
  // A key event to the form (and the focused edit box), and the held state the input samples.
  void KeyDown(uint16_t key, TShiftState shift = 0);
  void KeyUp(uint16_t key, TShiftState shift = 0);
  void Key(uint16_t key, TShiftState shift = 0);
  // Characters typed into the focused edit box.
  void Type(const std::string& text);
  // A click at a point of the picture; the window gaining or losing the keyboard focus (the
  // held state the input samples follows it).
  void Click(int x, int y);
  void Focus(bool gained);
  // A field of the form by its name (see shell/FormFields.h), a pad's ("Pad1.Connected",
  // "Pad2.Rumbles"), a pilot's ("Pilot1": "person" or "hard 42") or a network game's ("Net.*"); strings as they stand, booleans as 0 or 1.
  // Raises on an unknown name.
  std::string Print(const std::string& name) const;
  // One line per sprite in the engine's child order.
  std::vector<std::string> SpriteLines() const;
  // One line "SOUND NAME PAN" per sound started since the previous call.
  std::vector<std::string> SoundLines();
  // The back surface as a BMP file; false when there is none or it cannot be written.
  bool Shot(const std::string& path) const;

 private:
  // One timer turn: the clock advances by the interval (at least 1 ms), the application idles.
  void Turn();
  TNetSession* Session() const;
};
