// Saving and restoring the whole game: the sprites with their places in the engine's lists, every
// row of the form's table, the controls screen, the sound choice, the pads and the computer pilots.
#include "snapshot/GameState.h"

#include <algorithm>

#include "shell/FormFields.h"
#include "shell/FormState.h"
#include "shell/GameForm.h"
#include "snapshot/Archive.h"
#include "sound/SoundBoard.h"

namespace {

// Every row is state but this machine's own lines, which the shared game never sees; the shared
// game leaves this machine's whole view out.
bool Kept(const TFormField& row, TSnapshotScope scope) {
  // Save, Load and FirstDifference share this filter. The bytes carry no row names, so the three
  // must skip the same rows, or each later value would be read into the wrong field.
  if (scope == TSnapshotScope::Shared && row.Lifetime == TLifetime::Display) return false;
  return row.Name != "LocalLines";
}

// Returns the scope the archive holds. While saving, that is the one passed in; while loading or
// comparing, Field overwrites `number` with the stored byte, and the argument is only a starting
// value.
template <typename Archive>
TSnapshotScope ScopePart(Archive& a, TSnapshotScope scope) {
  auto number = static_cast<uint8_t>(scope);
  a.Field([] { return "scope"; }, number);
  // Checked before the cast, so no value outside the enumeration leaves this function.
  if (number > static_cast<uint8_t>(TSnapshotScope::Shared)) throw TSnapshotError("not a snapshot's scope");
  return static_cast<TSnapshotScope>(number);
}

// Far beyond any round: a count past it is no snapshot of this game.
constexpr uint32_t MostSprites = 1u << 20;
constexpr uint32_t MostPlans = 1u << 16;  // a pilot's decisions waiting to be acted on

// The result is the class's index in SpriteClasses(), and it is what the snapshot stores. The
// order of that table is therefore part of the layout.
std::size_t ClassOf(const TSprite& sprite) {
  const auto& classes = SpriteClasses();
  for (std::size_t tag = 0; tag < classes.size(); ++tag)
    if (classes[tag].Is(sprite)) return tag;
  throw TSnapshotError("a sprite of a class snapshots do not know");
}

// Where the row offers ReadInto, the text goes into the caller's string, whose storage can be used
// again from one call to the next; otherwise Read returns a new string.
void ReadText(const TGameForm& form, const TFieldAccess& access, std::size_t part, std::string& into) {
  if (access.ReadInto) access.ReadInto(form, part, into);
  else into = access.Read(form, part);
}

std::string PartName(const TFormField& row, std::size_t part) { return row.Name + row.Access.Parts[part]; }

// The parts kept beside the form's table, walked the same way by saving, restoring and comparing.
template <typename Archive>
void ControlsPart(Archive& a, TControlsScreen& screen, TBindings& bindings) {
  a.Field([] { return "ControlsScreen.Open"; }, screen.Open);
  a.Field([] { return "ControlsScreen.Cursor"; }, screen.Cursor);
  a.Field([] { return "ControlsScreen.Waiting"; }, screen.Waiting);
  a.Field([] { return "ControlsScreen.Notice"; }, screen.Notice);
  // The names come out as Bindings[control][i], the inner index being added by Elements.
  for (std::size_t control = 0; control < bindings.size(); ++control)
    Elements(a, [&] { return "Bindings[" + std::to_string(control) + "]"; }, bindings[control]);
}

template <typename Archive>
void SoundPart(Archive& a, TSoundOptions& choice) {
  a.Field([] { return "Sound.On"; }, choice.On);
  a.Field([] { return "Sound.VolumePercent"; }, choice.VolumePercent);
}

// `kept` is not const because the same walk fills it on loading; the saving archive only reads it.
template <typename Archive>
void PadsPart(Archive& a, TGamepads::TKept& kept) {
  for (std::size_t seat = 0; seat < kept.Seats.size(); ++seat) {
    TGamepads::TKeptSeat& s = kept.Seats[seat];
    const std::string pad = "Pad" + std::to_string(seat + 1) + ".";
    a.Field([&] { return pad + "Taken"; }, s.Taken);
    a.Field([&] { return pad + "Device"; }, s.Device);
    a.Field([&] { return pad + "Buttons"; }, s.Controls.Buttons);
    Elements(a, [&] { return pad + "Axes"; }, s.Controls.Axes);
    a.Field([&] { return pad + "Actions"; }, s.Actions);
  }
  a.Field([] { return "Pads.PlayerOneStates"; }, kept.PlayerOneStates);
  a.Field([] { return "Pads.KeysDown"; }, kept.KeysDown);
}

// A pilot's level, checked on the way back in.
template <typename Archive>
void Level(Archive& a, const std::string& name, TPilotLevel& level) {
  // The level travels as a byte and is checked before it is assigned, so a bad snapshot leaves
  // `level` as it was. While saving, the same value is simply put back.
  auto number = static_cast<uint8_t>(level);
  a.Field([&] { return name; }, number);
  if (number > static_cast<uint8_t>(TPilotLevel::Hard)) throw TSnapshotError("not a pilot's level");
  level = static_cast<TPilotLevel>(number);
}

// The rules a pilot flies by, checked on the way back in.
template <typename Archive>
void Rules(Archive& a, const std::string& name, TPilotRules& rules) {
  auto number = static_cast<uint8_t>(rules);
  a.Field([&] { return name; }, number);
  // Bounded on both sides: a number below First is refused as well as one above CurrentPilotRules.
  if (number < static_cast<uint8_t>(TPilotRules::First) || number > static_cast<uint8_t>(CurrentPilotRules))
    throw TSnapshotError("not a pilot's rules");
  rules = static_cast<TPilotRules>(number);
}

template <typename Archive>
void PilotsPart(Archive& a, TPilots::TKept& kept) {
  for (std::size_t p = 0; p < kept.Flying.size(); ++p) {
    const std::string pilot = "Pilot" + std::to_string(p + 1) + ".";
    TPilotChoice& choice = kept.Chosen[p];
    Level(a, pilot + "Chosen", choice.Level);
    // The optional seed is stored as a flag and a number that are both always present, which keeps
    // the layout the same either way. A chosen seed of 0 is stored as true and 0, no seed as false
    // and 0, so the two stay apart.
    bool seeded = choice.Seed.has_value();
    uint32_t seed = choice.Seed.value_or(0);
    a.Field([&] { return pilot + "Seeded"; }, seeded);
    a.Field([&] { return pilot + "Seed"; }, seed);
    choice.Seed = seeded ? std::optional<uint32_t>(seed) : std::nullopt;
    a.Field([&] { return pilot + "RoundSeed"; }, kept.RoundSeeds[p]);
    Rules(a, pilot + "RoundRules", kept.RoundRules[p]);
    Rules(a, pilot + "ChosenRules", choice.Rules);
    a.Field([&] { return pilot + "Decided"; }, kept.Decided[p]);
    a.Field([&] { return pilot + "Flying"; }, kept.Flying[p]);
    // A pilot that is not flying has no more bytes. On loading, the flag has just been read from
    // the snapshot, so the reader skips exactly what the writer left out, and kept.Pilots[p] keeps
    // its earlier contents.
    if (!kept.Flying[p]) continue;
    TPilot::TKept& flying = kept.Pilots[p];
    Level(a, pilot + "Level", flying.Level);
    Rules(a, pilot + "Rules", flying.Rules);
    a.Field([&] { return pilot + "Random"; }, flying.Random);
    a.Field([&] { return pilot + "AimError"; }, flying.AimError);
    a.Field([&] { return pilot + "FramesSeen"; }, flying.FramesSeen);
    auto pending = static_cast<uint32_t>(flying.Pending.size());
    a.Field([&] { return pilot + "Pending"; }, pending);
    // Tested before the resize, so that a damaged count cannot ask for a huge buffer. Saving
    // passes here too and raises the same error for a longer queue.
    if (pending > MostPlans) throw TSnapshotError("a pilot's plans run too far ahead");
    flying.Pending.resize(pending);
    for (std::size_t i = 0; i < pending; ++i)
      a.Field([&] { return pilot + "Pending[" + std::to_string(i) + "]"; }, flying.Pending[i]);
  }
  a.Field([] { return "Pilots.PlayerOneSteered"; }, kept.PlayerOneSteered);
  a.Field([] { return "Pilots.ScreenBefore"; }, kept.ScreenBefore);
}

}  // namespace

// The form and the pointed-to parts are referred to, not copied, so they must outlive this object.
TGameState::TGameState(TGameForm& form, TInputHub&, TSoundBoard* sounds, TGamepads* pads, TPilots* pilots,
                       TSnapshotScope scope)
    : Form(form), Sounds(sounds), Pads(pads), Pilots(pilots), Scope(scope) {}

// The order of the steps here is the layout: Load and FirstDifference must walk the same parts in
// the same order. The bytes are cut to their true length only by Finish at the end, so after an
// exception `into` holds no usable snapshot.
void TGameState::Save(TSnapshot& into) {
  TSaveArchive out(into.Bytes);
  ScopePart(out, Scope);

  const TSpriteEngine& engine = Form.DXSpriteEngine->Engine;
  const std::vector<TSprite*>& children = engine.Children();
  out.Put(static_cast<uint32_t>(children.size()));
  for (const TSprite* sprite : children) {
    const std::size_t tag = ClassOf(*sprite);
    // The tag goes ahead of the sprite's own data because Load must know the class before it can
    // pick or create an object to read into.
    out.Put(static_cast<uint8_t>(tag));
    out.Put(engine.CreationNumber(*sprite));
    out.Put(sprite->Deaded());
    SpriteClasses()[tag].Save(out, *sprite, *Form.DXImageList);
  }
  // Children keep creation order, so a drawn sprite's place among them is found by its number.
  for (const TSprite* sprite : engine.DrawList()) {
    // The binary search needs the children in rising creation number. With children numbered 4, 7
    // and 9, the drawn sprite 7 is stored as place 1. The length of the draw list is not written:
    // Load takes one place for each child, so both lists must be equally long.
    const auto place = std::lower_bound(children.begin(), children.end(), engine.CreationNumber(*sprite),
                                        [&](const TSprite* child, uint64_t order) { return engine.CreationNumber(*child) < order; });
    out.Put(static_cast<uint32_t>(place - children.begin()));
  }
  // Stored so that sprites created after a restore get the same numbers as those created after the
  // save.
  out.Put(engine.NextCreationNumber());

  for (const TFormField& row : FormFields()) {
    if (!Kept(row, Scope)) continue;
    for (std::size_t part = 0; part < row.Access.Parts.size(); ++part) {
      if (row.Access.Text) {
        ReadText(Form, row.Access, part, Text);
        out.Put(Text);
      } else {
        // Load and FirstDifference take this back as an int64_t, so Number's result must have that
        // width whatever the field's own type is.
        out.Put(row.Access.Number(Form, part));
      }
    }
  }

  if (Scope == TSnapshotScope::Whole) ControlsPart(out, Form.ControlsScreen, Form.Bindings);
  // The flag tells the reader whether a sound part follows, so the bytes can be walked whether or
  // not the reading side has a sound board. The pads and the pilots below work the same way.
  out.Put(Sounds != nullptr);
  if (Sounds) {
    TSoundOptions choice = Sounds->Options();
    SoundPart(out, choice);
  }
  out.Put(Pads != nullptr);
  if (Pads) {
    Pads->Keep(PadState);
    PadsPart(out, PadState);
  }
  out.Put(Pilots != nullptr);
  if (Pilots) {
    Pilots->Keep(PilotState);
    PilotsPart(out, PilotState);
  }
  out.Finish();
}

// Values go into the game as they are read, not after a full check, so a TSnapshotError raised
// midway leaves the game partly restored.
void TGameState::Load(const TSnapshot& from) {
  TLoadArchive archive(from.Bytes);
  TByteReader& in = archive.Reader;
  // Compared before anything is changed: the two scopes hold different rows, so a snapshot of the
  // other one could not be read in step.
  if (ScopePart(archive, Scope) != Scope) throw TSnapshotError("a snapshot of the other scope");

  // Sprites first: creating one touches the form's counts, which the rows below put back.
  TSpriteEngine& engine = Form.DXSpriteEngine->Engine;
  const auto& classes = SpriteClasses();
  // The sprites now in the engine are sorted by class, so that their objects can be filled again
  // instead of creating new ones.
  for (auto& pool : Pool) pool.clear();
  for (TSprite* sprite : engine.Children()) {
    for (std::size_t tag = 0; tag < classes.size(); ++tag)
      if (classes[tag].Is(*sprite)) Pool[tag].push_back(sprite);
  }
  uint32_t count = 0;
  in.Take(count);
  if (count > MostSprites) throw TSnapshotError("too many sprites");
  Children.clear();
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t tag = 0;
    TSpriteEngine::TRestored restored{nullptr, 0, false};
    in.Take(tag);
    in.Take(restored.Order);
    in.Take(restored.Dead);
    if (tag >= classes.size()) throw TSnapshotError("a sprite of a class snapshots do not know");
    std::vector<TSprite*>& pool = Pool[tag];
    // With 5 live sprites of a class and 7 in the snapshot, 5 objects are reused and 2 created.
    // Popping the sprite makes sure that no object stands for two children.
    if (pool.empty()) {
      restored.Sprite = classes[tag].Create(engine);
    } else {
      restored.Sprite = pool.back();
      pool.pop_back();
    }
    classes[tag].Load(archive, *restored.Sprite, *Form.DXImageList);
    Children.push_back(restored);
  }
  DrawOrder.resize(count);
  for (uint32_t& place : DrawOrder) {
    in.Take(place);
    // A place is an index into Children, so it must be below `count` before the engine gets it.
    if (place >= count) throw TSnapshotError("a drawn sprite that is no child");
  }
  uint64_t nextOrder = 0;
  in.Take(nextOrder);
  // Called once all sprites are loaded, with the children, their drawing order and the next
  // creation number together.
  engine.Restore(Children, DrawOrder, nextOrder);

  // Each value is written only where it differs, so a component's writer runs only for a change.
  for (const TFormField& row : FormFields()) {
    if (!Kept(row, Scope)) continue;
    const TFieldAccess& access = row.Access;
    // A row that cannot be written, or is named by LeftOut, still has its bytes taken below; only
    // the writing is skipped, so the rows after it stay in step.
    const bool restored = (access.Write || access.SetNumber) && row.Name != LeftOut;
    for (std::size_t part = 0; part < access.Parts.size(); ++part) {
      if (access.Text) {
        in.Take(Text);
        if (!restored) continue;
        ReadText(Form, access, part, Current);
        if (Current != Text) access.Write(Form, part, Text);
      } else {
        int64_t value = 0;
        in.Take(value);
        if (!restored || access.Number(Form, part) == value) continue;
        // SetNumber takes the number as it is; a row with only Write gets it as text through
        // FieldText.
        if (access.SetNumber) access.SetNumber(Form, part, value);
        else access.Write(Form, part, FieldText(value));
      }
    }
  }

  if (Scope == TSnapshotScope::Whole) ControlsPart(archive, Form.ControlsScreen, Form.Bindings);
  bool hadSounds = false;
  in.Take(hadSounds);
  if (hadSounds) {
    TSoundOptions choice;
    SoundPart(archive, choice);
    // The choice is read even without a sound board, to move past its bytes, and PutBack runs only
    // when it differs from the current options.
    if (Sounds && !(choice == Sounds->Options())) Sounds->PutBack(choice);
  }
  bool hadPads = false;
  in.Take(hadPads);
  if (hadPads) {
    PadsPart(archive, PadState);
    if (Pads) Pads->PutKept(PadState);
  }
  bool hadPilots = false;
  in.Take(hadPilots);
  if (hadPilots) {
    PilotsPart(archive, PilotState);
    if (Pilots) Pilots->PutKept(PilotState);
  }
  // Bytes left over mean that the writer's layout was longer than this one, even though each part
  // could be read.
  if (!in.AtEnd()) throw TSnapshotError("the snapshot goes on past its end");
}

// Needs no form: the scope, the counts and the flags in the bytes steer the walk. A difference
// arrives as a thrown TFound and becomes the result, while a TSnapshotError from damaged bytes
// goes on to the caller.
std::string FirstDifference(const TSnapshot& a, const TSnapshot& b) {
  TDiffArchive d(a.Bytes, b.Bytes);
  try {
    // Whole is only a starting value, replaced by the stored scope. A Whole snapshot against a
    // Shared one ends here with "scope: 0 against 1".
    const TSnapshotScope scope = ScopePart(d, TSnapshotScope::Whole);
    const auto& classes = SpriteClasses();
    uint32_t count = 0;
    d.Field([] { return "sprite count"; }, count);
    for (uint32_t i = 0; i < count; ++i) {
      // The tags are taken from the two readers directly, not through Field, so that the message
      // can give class names instead of numbers.
      uint8_t tagA = 0, tagB = 0;
      d.A.Take(tagA);
      d.B.Take(tagB);
      const auto name = [&](uint8_t tag) { return tag < classes.size() ? std::string(classes[tag].Name) : "an unknown class"; };
      if (tagA != tagB) throw TDiffArchive::TFound{"sprite " + std::to_string(i) + ": " + name(tagA) + " against " + name(tagB)};
      // Both sides hold the same unknown tag, so there is no difference to report, but without the
      // class the length of its data is not known and the walk cannot go on.
      if (tagA >= classes.size()) throw TSnapshotError("a sprite of a class snapshots do not know");
      const std::string prefix = name(tagA) + " " + std::to_string(i) + ".";
      uint64_t order = 0;
      bool dead = false;
      d.Field([&] { return prefix + "CreationNumber"; }, order);
      d.Field([&] { return prefix + "Dead"; }, dead);
      classes[tagA].Compare(d, prefix);
    }
    for (uint32_t i = 0; i < count; ++i) {
      uint32_t place = 0;
      d.Field([&] { return "DrawList[" + std::to_string(i) + "]"; }, place);
    }
    uint64_t nextOrder = 0;
    d.Field([] { return "NextCreationNumber"; }, nextOrder);

    for (const TFormField& row : FormFields()) {
      if (!Kept(row, scope)) continue;
      for (std::size_t part = 0; part < row.Access.Parts.size(); ++part) {
        if (row.Access.Text) {
          std::string text;
          d.Field([&] { return PartName(row, part); }, text);
        } else {
          int64_t value = 0;
          d.Field([&] { return PartName(row, part); }, value);
        }
      }
    }

    if (scope == TSnapshotScope::Whole) {
      // Scratch values for Field to read into; the bindings' fixed size sets how many entries are
      // compared.
      TControlsScreen screen;
      TBindings bindings{};
      ControlsPart(d, screen, bindings);
    }
    bool hadSounds = false;
    d.Field([] { return "sound board"; }, hadSounds);
    if (hadSounds) {
      TSoundOptions choice;
      SoundPart(d, choice);
    }
    bool hadPads = false;
    d.Field([] { return "pads"; }, hadPads);
    if (hadPads) {
      TGamepads::TKept kept;
      PadsPart(d, kept);
    }
    bool hadPilots = false;
    d.Field([] { return "pilots"; }, hadPilots);
    if (hadPilots) {
      TPilots::TKept kept;
      PilotsPart(d, kept);
    }
    // Reached when all walked parts agree; bytes left in either snapshot are still reported, here
    // without values.
    if (!d.A.AtEnd() || !d.B.AtEnd()) return "the snapshots' lengths";
  } catch (const TDiffArchive::TFound& found) {
    return found.Text;
  }
  return "";
}
