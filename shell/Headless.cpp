// The game without a screen: SDL's offscreen driver, a manual clock and injected keys.
#include "shell/Headless.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

#include "net/Session.h"
#include "platform/Application.h"
#include "shell/GameForm.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

namespace {

using FieldReader = std::function<std::string(const TGameForm&)>;
using ElementReader = std::function<std::string(const TGameForm&, std::size_t index)>;

// The two overloads are equally good matches for an int32_t argument, so an int32_t field passed
// straight in would be an ambiguous call. That is why readers below widen with int64_t{...} first.
std::string Text(int64_t value) { return std::to_string(value); }
std::string Text(bool value) { return value ? "1" : "0"; }

// Builds a reader that holds only the member pointer, not a form, so one reader serves whichever
// form is passed later. Numeric elements are widened before printing, so an int8_t such as a
// MenuGlow entry comes out as a number and not as a character.
template <typename Array>
ElementReader Element(Array TGameForm::*array) {
  return [array](const TGameForm& form, std::size_t index) {
    const auto& values = form.*array;
    // The limit is the array's full size, not how many entries are in use: MessageText can be read
    // past MessageCount. Nothing in Print catches this exception, so it reaches Print's caller.
    if (index >= values.size()) throw std::out_of_range("index out of range");
    // The choice has to be made at compile time, because the cast in the other branch does not
    // compile for a std::string element.
    if constexpr (std::is_same_v<typename Array::value_type, std::string>) return values[index];
    else return Text(static_cast<int64_t>(values[index]));
  };
}

// The single-value counterpart of Element. Enum-like and narrow integer fields share the last
// branch, so they print as plain decimal numbers.
template <typename Field>
FieldReader Scalar(Field TGameForm::*field) {
  return [field](const TGameForm& form) {
    if constexpr (std::is_same_v<Field, std::string>) return form.*field;
    else if constexpr (std::is_same_v<Field, bool>) return Text(form.*field);
    else return Text(static_cast<int64_t>(form.*field));
  };
}

// Chains two member pointers: the first picks a ship's parameter set in the form, the second one
// value within it.
FieldReader Param(ShipParams TGameForm::*params, int32_t ShipParams::*field) {
  return [params, field](const TGameForm& form) { return Text(int64_t{(form.*params).*field}); };
}

// The table is built on the first call and kept for the life of the program. Its readers take the
// form as an argument, so the table stays valid when one headless game ends and another starts.
const std::map<std::string, FieldReader>& ScalarFields() {
  static const std::map<std::string, FieldReader> fields = [] {
    std::map<std::string, FieldReader> table = {
        {"ShowStats", Scalar(&TGameForm::ShowStats)},
        {"FrameLimit", Scalar(&TGameForm::FrameLimit)},
        {"MessageClock", Scalar(&TGameForm::MessageClock)},
        {"ConsoleProperty", Scalar(&TGameForm::ConsoleProperty)},
        {"ConsoleSubject", Scalar(&TGameForm::ConsoleSubject)},
        {"ConsoleValue", Scalar(&TGameForm::ConsoleValue)},
        {"PlayerOneX", Scalar(&TGameForm::PlayerOneX)},
        {"PlayerOneY", Scalar(&TGameForm::PlayerOneY)},
        {"PlayerTwoX", Scalar(&TGameForm::PlayerTwoX)},
        {"PlayerTwoY", Scalar(&TGameForm::PlayerTwoY)},
        {"SquadronCount", Scalar(&TGameForm::SquadronCount)},
        {"GameFrame", Scalar(&TGameForm::GameFrame)},
        {"EnemiesAlive", Scalar(&TGameForm::EnemiesAlive)},
        {"ShipsAlive", Scalar(&TGameForm::ShipsAlive)},
        {"P2Accelerate", Scalar(&TGameForm::P2Accelerate)},
        {"P2Brake", Scalar(&TGameForm::P2Brake)},
        {"P2TurnLeft", Scalar(&TGameForm::P2TurnLeft)},
        {"P2TurnRight", Scalar(&TGameForm::P2TurnRight)},
        {"P2Fire", Scalar(&TGameForm::P2Fire)},
        {"PlayerOneTaken", Scalar(&TGameForm::PlayerOneTaken)},
        {"ReloadShipParams", Scalar(&TGameForm::ReloadShipParams)},
        {"ShipSize", Scalar(&TGameForm::ShipSize)},
        {"MaxFps", Scalar(&TGameForm::MaxFps)},
        {"AsteroidsOn", Scalar(&TGameForm::AsteroidsOn)},
        {"AsteroidBounce", Scalar(&TGameForm::AsteroidBounce)},
        {"AsteroidMax", Scalar(&TGameForm::AsteroidMax)},
        {"AsteroidCount", Scalar(&TGameForm::AsteroidCount)},
        {"MessageCount", Scalar(&TGameForm::MessageCount)},
        {"MenuCursor", Scalar(&TGameForm::MenuCursor)},
        {"ScreenState", Scalar(&TGameForm::ScreenState)},
        {"Width", Scalar(&TGameForm::Width)},
        {"Height", Scalar(&TGameForm::Height)},
        {"DXTimer.Interval", [](const TGameForm& f) { return Text(int64_t{f.DXTimer->Interval}); }},
        {"DXTimer.Enabled", [](const TGameForm& f) { return Text(f.DXTimer->Enabled()); }},
        {"DXTimer.MeasuredFps", [](const TGameForm& f) { return Text(int64_t{f.DXTimer->MeasuredFps}); }},
        {"Display.Width", [](const TGameForm& f) { return Text(int64_t{f.DXDraw->Display.Width}); }},
        {"Display.Height", [](const TGameForm& f) { return Text(int64_t{f.DXDraw->Display.Height}); }},
        {"Display.BitCount", [](const TGameForm& f) { return Text(int64_t{f.DXDraw->Display.BitCount()}); }},
        {"DXDraw.Initialized", [](const TGameForm& f) { return Text(f.DXDraw->Initialized()); }},
        {"DXDraw.FullScreen", [](const TGameForm& f) { return Text(f.DXDraw->Options.Contains(doFullScreen)); }},
        {"DXDraw.Cursor", [](const TGameForm& f) { return Text(int64_t{f.DXDraw->Cursor()}); }},
        {"BorderStyle", [](const TGameForm& f) { return std::string(f.BorderStyle() == bsNone ? "bsNone" : "bsSizeable"); }},
        {"code.Visible", [](const TGameForm& f) { return Text(f.code->Visible()); }},
        {"code.Focused", [](const TGameForm& f) { return Text(f.code->Focused()); }},
        {"code.Text", [](const TGameForm& f) { return f.code->Text; }},
        {"code.Left", [](const TGameForm& f) { return Text(int64_t{f.code->Left}); }},
        {"code.Top", [](const TGameForm& f) { return Text(int64_t{f.code->Top}); }},
        {"code.Width", [](const TGameForm& f) { return Text(int64_t{f.code->Width}); }},
        {"code.Height", [](const TGameForm& f) { return Text(int64_t{f.code->Height}); }},
        {"Closed", [](const TGameForm& f) { return Text(f.IsClosed()); }},
    };
    // Every set is paired with every member, giving 3 x 6 = 18 further names such as
    // "XWingParams.MaxSpeed". A new parameter needs one entry in the members list to appear for
    // all three sets.
    const std::pair<const char*, ShipParams TGameForm::*> sets[] = {
        {"XWingParams", &TGameForm::XWingParams},
        {"TieFigParams", &TGameForm::TieFigParams},
        {"TieDefParams", &TGameForm::TieDefParams}};
    const std::pair<const char*, int32_t ShipParams::*> members[] = {
        {"MaxSpeed", &ShipParams::MaxSpeed}, {"Accelerate", &ShipParams::Accelerate},
        {"Brake", &ShipParams::Brake},       {"TurnStep", &ShipParams::TurnStep},
        {"ReloadTime", &ShipParams::ReloadTime}, {"HitPoints", &ShipParams::HitPoints}};
    for (const auto& [setName, set] : sets)
      for (const auto& [memberName, member] : members)
        table[std::string(setName) + "." + memberName] = Param(set, member);
    return table;
  }();
  return fields;
}

// Keys are the bare array names; Print cuts off the bracketed index before it looks here.
const std::map<std::string, ElementReader>& ArrayFields() {
  static const std::map<std::string, ElementReader> fields = {
      {"LeaderX", Element(&TGameForm::LeaderX)},
      {"LeaderY", Element(&TGameForm::LeaderY)},
      {"LeaderHeading", Element(&TGameForm::LeaderHeading)},
      {"LeaderFiring", Element(&TGameForm::LeaderFiring)},
      {"LeaderDead", Element(&TGameForm::LeaderDead)},
      {"LeaderVelX", Element(&TGameForm::LeaderVelX)},
      {"LeaderVelY", Element(&TGameForm::LeaderVelY)},
      {"MessageText", Element(&TGameForm::MessageText)},
      {"MessageStart", Element(&TGameForm::MessageStart)},
      {"MessageLife", Element(&TGameForm::MessageLife)},
      {"MenuGlow", Element(&TGameForm::MenuGlow)},
  };
  return fields;
}

// %g keeps six significant digits and drops trailing zeros: 100.0 prints as "100", 12.5 as "12.5",
// and 1234567.0 as "1.23457e+06".
std::string Pixels(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

THeadless::THeadless() {
  // No display needed: SDL draws into memory, and the renderer stays in software.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // The final 1 overwrites a value already in the environment. Both variables must be set before
  // Application.Initialize, since SDL reads them when it picks its drivers.
  setenv("SDL_RENDER_DRIVER", "software", 1);
  // Installed ahead of Initialize and the guarded calls, so error texts from start-up are
  // collected too. The lambda holds this, which is why the destructor has to remove it.
  Application.ShowError = [this](const std::string& text) { Errors.push_back(text); };
  Application.Initialize();
  // Players count from 1 and the lists from 0, so player 2's pulses go to Rumbles[1]. Only the
  // duration is kept.
  Pads.Rumble = [this](int player, int32_t, const TGamepads::TPulse& pulse) {
    Rumbles[static_cast<std::size_t>(player - 1)].push_back(pulse.DurationMs);
  };
  // Form stays empty if the construction does not complete. The constructor then ends early, and
  // the public methods test Form for that case before they use it.
  Application.Guard([this] { Form = std::make_unique<TGameForm>(Input.FrameClock(), Pads.Keyboard()); });
  if (!Form) return;
  // The input is tied to the form and its timer before FormCreate runs, so the handler already
  // finds it connected.
  Input.Attach(*Form, *Form->DXTimer);
  Application.Guard([this] { Form->FormCreate(Form.get()); });
  Sound.Record = true;
  Sound.LoadOptions();
}

// The form goes first, while the pads and the application are still there for its teardown. The
// error callback is removed last, so errors raised on the way still land in Errors, and no pointer
// to this object is left behind.
THeadless::~THeadless() {
  Form.reset();
  Application.Gamepads.CloseAll();
  Application.ShowError = nullptr;
}

void THeadless::Frames(int count) {
  if (!Form) return;
  // What a network game leaves undone when it ends is played alone.
  if (Net) count = Net->RunSteps(count, [this] { Turn(); });
  // IsClosed is checked before each turn, so a form that closes on turn 3 of 10 gets no further
  // turns. A count of zero or less plays nothing.
  for (int i = 0; i < count && !Form->IsClosed(); ++i) Turn();
}

// Plays one frame by moving the manual clock one timer interval and then running the timer's idle
// step. Form must exist, which Frames makes sure of.
void THeadless::Turn() {
  // The interval is 0 while the frame cap is off; the minimum of 1 still moves the clock then, so
  // time never stands still between frames.
  Clock.Advance(std::max<uint32_t>(Form->DXTimer->Interval, 1));
  Application.Guard([this] { Form->DXTimer->Idle(true); });
}

// A key has two effects: its held state in Keys.Down and the event sent through Input. The state
// is set first, so a handler that looks at it sees the key as down. Codes beyond the bitset's size
// skip the state but still send the event.
void THeadless::KeyDown(uint16_t key, TShiftState shift) {
  if (key < Keys.Down.size()) Keys.Down.set(key);
  if (Form) Application.Guard([&] { Input.KeyDown(key, shift); });
}

void THeadless::KeyUp(uint16_t key, TShiftState shift) {
  if (key < Keys.Down.size()) Keys.Down.reset(key);
  if (Form) Application.Guard([&] { Input.KeyUp(key, shift); });
}

// No turn runs between press and release, so Keys.Down is clear again by the next frame. A key
// that must be held during frames needs KeyDown, Frames and then KeyUp.
void THeadless::Key(uint16_t key, TShiftState shift) {
  KeyDown(key, shift);
  KeyUp(key, shift);
}

// Sends characters only: no key events are made and Keys.Down is untouched.
void THeadless::Type(const std::string& text) {
  if (Form) Application.Guard([&] { Input.Text(text); });
}

void THeadless::Click(int x, int y) {
  if (Form) Application.Guard([&] { Input.Click(x, y); });
}

// Turn makes no such call itself, so pad events wait until this is called.
void THeadless::PumpPads() {
  if (Form) Application.Guard([this] { Application.Gamepads.Pump(Input); });
}

// Keys.Active changes before the form hears of it. Keys.Down is left alone, so keys held at that
// moment stay marked as held.
void THeadless::Focus(bool gained) {
  Keys.Active = gained;
  if (Form) Application.Guard([&] { Input.Focus(gained); });
}

// Resolves a name in a fixed order: network fields, pads, single values, then array elements.
// Whatever matches none of them ends in the exception at the bottom.
std::string THeadless::Print(const std::string& name) const {
  if (!Form) throw std::runtime_error("the game did not start");
  if (name.rfind("Net.", 0) == 0) return NetField(Net, name);
  for (int player = 1; player <= TGamepads::PlayerCount; ++player) {
    const std::string pad = "Pad" + std::to_string(player) + ".";
    if (name == pad + "Connected") return Text(Pads.Connected(player));
    if (name == pad + "Rumbles") {
      std::string durations;
      // Pulses of 100 and 250 ms print as "100 250", and no pulses as an empty string. Reading
      // does not clear the list, so it grows over the whole run.
      for (uint32_t ms : Rumbles[static_cast<std::size_t>(player - 1)])
        durations += (durations.empty() ? "" : " ") + std::to_string(ms);
      return durations;
    }
  }
  if (auto scalar = ScalarFields().find(name); scalar != ScalarFields().end())
    return scalar->second(*Form);
  const auto open = name.find('[');
  if (open != std::string::npos && name.back() == ']') {
    const auto array = ArrayFields().find(name.substr(0, open));
    // For "MenuGlow[2]" open is 8 and the size 11, so one character from position 9 is taken: "2".
    // The closing bracket lies after the opening one, so the length cannot go below zero;
    // "MenuGlow[]" gives empty digits and is refused as unknown.
    const std::string digits = name.substr(open + 1, name.size() - open - 2);
    if (array != ArrayFields().end() && !digits.empty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        digits.size() < 4)
      return array->second(*Form, std::stoul(digits));
  }
  throw std::runtime_error("unknown field '" + name + "'");
}

// Writes one line per child of the engine, in the engine's order, for example "TSprite X=12.5 Y=40
// Width=16 Height=16 Dead=0".
std::vector<std::string> THeadless::SpriteLines() const {
  std::vector<std::string> lines;
  if (!Form) return lines;
  for (TSprite* sprite : Form->DXSpriteEngine->Engine.Children()) {
    std::string line;
    auto add = [&line](const char* field, const std::string& value) {
      line += std::string(" ") + field + "=" + value;
    };
    auto box = [&] {
      add("X", Pixels(sprite->X));
      add("Y", Pixels(sprite->Y));
      add("Width", Text(int64_t{sprite->Width}));
      add("Height", Text(int64_t{sprite->Height}));
    };
    if (auto* ship = dynamic_cast<TSpriteBasic*>(sprite)) {
      // The type name is assigned, not appended, so it must come before the first add or it would
      // wipe the fields. A ship class other than the two tested here prints under the base name.
      line = dynamic_cast<TMies*>(ship) ? "TMies" : dynamic_cast<TEnemy*>(ship) ? "TEnemy" : "TSpriteBasic";
      add("PosX", Text(int64_t{ship->PosX}));
      add("PosY", Text(int64_t{ship->PosY}));
      box();
      add("Heading", Text(int64_t{ship->Heading}));
      add("Speed", Text(int64_t{ship->Speed}));
      add("HitPoints", Text(int64_t{ship->HitPoints}));
      add("DeathTimer", Text(int64_t{ship->DeathTimer}));
    } else if (auto* shot = dynamic_cast<TSpriteAmmo*>(sprite)) {
      line = dynamic_cast<TAmmo*>(shot) ? "TAmmo" : "TSpriteAmmo";
      add("PosX", Text(int64_t{shot->PosX}));
      add("PosY", Text(int64_t{shot->PosY}));
      box();
      add("Heading", Text(int64_t{shot->Heading}));
    } else if (auto* object = dynamic_cast<TSpriteObject*>(sprite)) {
      line = dynamic_cast<TAsteroid*>(object) ? "TAsteroid" : "TSpriteObject";
      add("PosX", Text(int64_t{object->PosX}));
      add("PosY", Text(int64_t{object->PosY}));
      box();
    } else {
      line = "TSprite";
      box();
    }
    // Sprites marked dead but still among the children are listed as well, with Dead=1.
    add("Dead", Text(sprite->Deaded()));
    lines.push_back(line);
  }
  return lines;
}

// Each start's Sound is an index into the Sounds table, which supplies the printed name.
std::vector<std::string> THeadless::SoundLines() {
  std::vector<std::string> lines;
  for (const TSoundStart& start : Sound.TakeStarts())
    lines.push_back(std::string("SOUND ") + Sounds[start.Sound].Name + " " + std::to_string(start.Pan));
  return lines;
}

// False covers three cases: no form, no surface, or a bitmap that could not be saved.
bool THeadless::Shot(const std::string& path) const {
  if (!Form) return false;
  TDirectDrawSurface* surface = Form->DXDraw->Surface();
  return surface != nullptr && surface->SaveBitmap(path);
}
