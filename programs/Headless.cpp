// The game without a screen: SDL's offscreen driver, a manual clock and injected keys.
#include "programs/Headless.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "net/Session.h"
#include "netplay/NetPlay.h"
#include "platform/Application.h"
#include "platform/system/System.h"
#include "shell/FormFields.h"
#include "shell/GameForm.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

// Runs the game from code: input is injected, the clock moves only by turns, and state is read
// back as text. The constructor builds the form and wires the input, pads and options to it;
// Frames then plays turns, through the network session while one is live. Game calls go through
// Application.Guard, and reported errors collect in Errors. When the form could not be made, input
// and Frames do nothing, while Print throws.
std::string Pixels(double value) {
  char text[32];
  // %g drops trailing zeros: 12.0 prints as 12 and 12.5 as 12.5.
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

THeadless::THeadless() {
  // No display needed: SDL draws into memory, and the renderer stays in software.
  SetEnvironment("SDL_VIDEODRIVER", "offscreen");
  // Both variables must be set before Application.Initialize, as SDL reads them when it chooses
  // its drivers.
  SetEnvironment("SDL_RENDER_DRIVER", "software");
  Application.ShowError = [this](const std::string& text) { Errors.push_back(text); };
  Application.Initialize();
  Pads.Rumble = [this](int player, int32_t, const TGamepads::TPulse& pulse) {
    // Players count from 1, the lists from 0: player 2's pulses go to Rumbles[1].
    Rumbles[static_cast<std::size_t>(player - 1)].push_back(pulse.DurationMs);
  };
  Application.Guard([this] { Form = std::make_unique<TGameForm>(Input.FrameClock(), Pilots.Keyboard()); });
  // Form stays empty when its constructor throws; the rest of the setup needs it and is left out.
  if (!Form) return;
  Input.Attach(*Form, *Form->DXTimer);
  Application.Guard([this] { Form->FormCreate(Form.get()); });
  Sound.Record = true;
  Sound.LoadOptions();
  Pilots.LoadOptions();
  // Asks for the session at each call, so it follows a network game that starts or ends later.
  Pilots.Networked = [this] { return Session() && Session()->Live(); };
}

// The form goes first, while ShowError can still add to Errors. The callback holds this object's
// address, so it is cleared before the object is gone.
THeadless::~THeadless() {
  Form.reset();
  Application.Gamepads.CloseAll();
  Application.ShowError = nullptr;
}

// Play decides when it is set, even if it has no session; Net counts only without it. The result
// may be null, so callers test it.
TNetSession* THeadless::Session() const { return Play ? Play->Session() : Net; }

// RunSteps returns the count still to play: if Frames(10) gets 3 back, three turns follow in the
// loop below. That loop ends early once the form is closed.
void THeadless::Frames(int count) {
  if (!Form) return;
  // What a network game leaves undone when it ends is played alone.
  if (TNetSession* session = Session(); session && session->Live())
    count = session->RunSteps(count, [this] { Turn(); });
  for (int i = 0; i < count && !Form->IsClosed(); ++i) {
    Turn();
    if (Play) Application.Guard([this] { Play->Service(); });
  }
}

// Waits in real time and makes no turns, so this function does not move the manual clock. The test
// comes last: even Wait(0) serves the network once and sleeps once.
void THeadless::Wait(uint32_t ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    if (Play) Application.Guard([this] { Play->Service(); });
    else if (Net) Application.Guard([this] { Net->Service(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(Application.IdleHookWaitMs));
  } while (std::chrono::steady_clock::now() < deadline);
}

void THeadless::Turn() {
  // The clock moves before the timer runs, so the timer finds a whole interval gone. An interval
  // of 0 still moves it by 1, so time never stands still.
  Clock.Advance(std::max<uint32_t>(Form->DXTimer->Interval, 1));
  Application.Guard([this] { Form->DXTimer->Idle(true); });
}

void THeadless::KeyDown(uint16_t key, TShiftState shift) {
  // The held state is set before the event goes out, so a handler that reads Keys already sees the
  // key. A code beyond the set's size is sent as an event only.
  if (key < Keys.Down.size()) Keys.Down.set(key);
  if (Form) Application.Guard([&] { Input.KeyDown(key, shift); });
}

void THeadless::KeyUp(uint16_t key, TShiftState shift) {
  if (key < Keys.Down.size()) Keys.Down.reset(key);
  if (Form) Application.Guard([&] { Input.KeyUp(key, shift); });
}

// No turn passes between the two, so the next turn finds the key up again. To hold a key over
// frames, call KeyDown, Frames and KeyUp.
void THeadless::Key(uint16_t key, TShiftState shift) {
  KeyDown(key, shift);
  KeyUp(key, shift);
}

void THeadless::Type(const std::string& text) {
  if (Form) Application.Guard([&] { Input.Text(text); });
}

void THeadless::Click(int x, int y) {
  if (Form) Application.Guard([&] { Input.Click(x, y); });
}

void THeadless::PumpPads() {
  if (Form) Application.Guard([this] { Application.Gamepads.Pump(Input); });
}

void THeadless::Focus(bool gained) {
  // Kept even without a form, unlike the event below.
  Keys.Active = gained;
  if (Form) Application.Guard([&] { Input.Focus(gained); });
}

// Looks a name up by its form, from the special cases to the general: network, pads and pilots,
// and whatever is left goes to the form's own fields.
std::string THeadless::Print(const std::string& name) const {
  if (!Form) throw std::runtime_error("the game did not start");
  if (name == "Net.Found") return Play ? Play->FoundText() : "";
  if (name == "Net.Notice") return Play ? Play->Screen.Notice : "";
  // Must follow the two names above, which share the prefix and would otherwise go to NetField.
  if (name.rfind("Net.", 0) == 0) return NetField(Session(), name);
  for (int player = 1; player <= TGamepads::PlayerCount; ++player) {
    const std::string pad = "Pad" + std::to_string(player) + ".";
    if (name == pad + "Connected") return FieldText(Pads.Connected(player));
    if (name == "Pilot" + std::to_string(player)) return Pilots.Text(player);
    if (name == pad + "Rumbles") {
      std::string durations;
      for (uint32_t ms : Rumbles[static_cast<std::size_t>(player - 1)])
        durations += (durations.empty() ? "" : " ") + std::to_string(ms);
      return durations;
    }
  }
  return FormFieldText(*Form, name);
}

// Writes one line per child of the engine, in the engine's order: the type's name, then
// field=value pairs, such as "TSprite X=12.5 Y=3", with Dead at the end.
std::vector<std::string> THeadless::SpriteLines() const {
  std::vector<std::string> lines;
  if (!Form) return lines;
  for (TSprite* sprite : Form->DXSpriteEngine->Engine.Children()) {
    std::string line;
    // Appends to the line, so each branch below must assign the type's name before its first add;
    // a later assignment would wipe the fields.
    auto add = [&line](const char* field, const std::string& value) {
      line += std::string(" ") + field + "=" + value;
    };
    auto box = [&] {
      add("X", Pixels(sprite->X));
      add("Y", Pixels(sprite->Y));
      add("Width", FieldText(int64_t{sprite->Width}));
      add("Height", FieldText(int64_t{sprite->Height}));
    };
    if (auto* ship = dynamic_cast<TSpriteBasic*>(sprite)) {
      // The first match names the line, and a ship of another derived type prints as TSpriteBasic.
      // The other branches fall back to their base's name in the same way.
      line = dynamic_cast<TMies*>(ship) ? "TMies" : dynamic_cast<TEnemy*>(ship) ? "TEnemy" : "TSpriteBasic";
      add("PosX", FieldText(int64_t{ship->PosX}));
      add("PosY", FieldText(int64_t{ship->PosY}));
      box();
      add("Heading", FieldText(int64_t{ship->Heading}));
      add("Speed", FieldText(int64_t{ship->Speed}));
      add("HitPoints", FieldText(int64_t{ship->HitPoints}));
      add("DeathTimer", FieldText(int64_t{ship->DeathTimer}));
    } else if (auto* shot = dynamic_cast<TSpriteAmmo*>(sprite)) {
      line = dynamic_cast<TAmmo*>(shot) ? "TAmmo" : "TSpriteAmmo";
      add("PosX", FieldText(int64_t{shot->PosX}));
      add("PosY", FieldText(int64_t{shot->PosY}));
      box();
      add("Heading", FieldText(int64_t{shot->Heading}));
    } else if (auto* object = dynamic_cast<TSpriteObject*>(sprite)) {
      line = dynamic_cast<TAsteroid*>(object) ? "TAsteroid" : "TSpriteObject";
      add("PosX", FieldText(int64_t{object->PosX}));
      add("PosY", FieldText(int64_t{object->PosY}));
      box();
    } else {
      line = "TSprite";
      box();
    }
    add("Dead", FieldText(sprite->Deaded()));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> THeadless::SoundLines() {
  std::vector<std::string> lines;
  // A start's Sound is an index into the Sounds table, which gives the name; its Pan ends the
  // line.
  for (const TSoundStart& start : Sound.TakeStarts())
    lines.push_back(std::string("SOUND ") + Sounds[start.Sound].Name + " " + std::to_string(start.Pan));
  return lines;
}

// False without a form, without a surface or when the bitmap could not be saved.
bool THeadless::Shot(const std::string& path) const {
  if (!Form) return false;
  TDirectDrawSurface* surface = Form->DXDraw->Surface();
  return surface != nullptr && surface->SaveBitmap(path);
}
