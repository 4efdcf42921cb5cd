// Snapshots: the whole state of a running game between two frames, saved into plain bytes and
// restored exactly, so the frames that follow are the ones that followed the save.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pads/Gamepads.h"
#include "pilots/Pilots.h"
#include "snapshot/SpriteClasses.h"
#include "spritelayer/Sprite.h"

class TGameForm;
class TInputHub;
class TSoundBoard;
struct TFormField;

// The whole state of a running game between two frames, as plain bytes (indices, no pointers).
struct TSnapshot {
  std::vector<uint8_t> Bytes;
};

// What a snapshot takes: everything on this machine, or only the game both machines of a network
// game share.
enum class TSnapshotScope : uint8_t {
  // For running every event again (synctest, a replay's jumps): this machine's view too.
  Whole,
  // For running again only the events both machines share (a rollback): without this machine's
  // view, which its own keys change and nothing runs again, the form's Display rows (statistics,
  // colour depth, full screen, the edit box's place) and the controls screen with the bindings.
  // The sound choice, the pads and the pilots are this machine's as well in a network game: give
  // no sound board, pads or pilots.
  Shared,
};

class TGameState {
 public:
  // The sound board, the pads and the computer pilots where the game has them, else null. The hub
  // keeps nothing between frames: each frame puts its held keys and clock values in place before
  // it runs.
  TGameState(TGameForm& form, TInputHub& hub, TSoundBoard* sounds, TGamepads* pads, TPilots* pilots = nullptr,
             TSnapshotScope scope = TSnapshotScope::Whole);
  TGameState(const TGameState&) = delete;
  TGameState& operator=(const TGameState&) = delete;

  // Reuses into's buffer: no allocation once warmed up.
  void Save(TSnapshot& into);
  // The frames that follow are identical to those that followed the save. Raises TSnapshotError
  // on bytes that are not a snapshot of this game and scope.
  void Load(const TSnapshot& from);

  // Tests only: a form field (its name as `print` shows it) that Load leaves as it stands, so a
  // check can be shown to find it.
  std::string LeftOut;

 private:
  TGameForm& Form;
  TSoundBoard* Sounds;
  TGamepads* Pads;
  TPilots* Pilots;
  TSnapshotScope Scope;
  // Buffers kept from one call to the next.
  std::string Text, Current;
  std::vector<TSpriteEngine::TRestored> Children;
  std::vector<uint32_t> DrawOrder;
  std::array<std::vector<TSprite*>, SpriteClassCount> Pool;  // the sprites Load may reuse, by class
  TGamepads::TKept PadState;
  TPilots::TKept PilotState;
};

// The first difference between two snapshots as "FIELD: A against B" (the form field's name as
// `print` shows it, or the sprite's index, class and member), empty when they are equal.
std::string FirstDifference(const TSnapshot& a, const TSnapshot& b);
