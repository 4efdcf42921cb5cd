// The game side of sound: which sound each game event starts and where it is panned, one start per
// sound in a frame, the player's F5/F6/F7 choice and its file, and the record the script driver
// prints. No device here: the sounds go to a TSoundOutput, when there is one.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/GameEvents.h"
#include "sound/SoundCatalogue.h"
#include "sound/SoundOptions.h"

class TInputHub;
class TSoundOutput;

struct TSoundStart {
  std::size_t Sound;  // index into Sounds
  int32_t Pan;        // -100 (left) to 100 (right)
};

class TSoundBoard : public TGameEventListener {
 public:
  // Listens to the game's events and taps the hub: each delivered frame closes its batch of
  // sounds, and delivered F5, F6 and F7 key-downs change the choice. Lives while the hub delivers.
  explicit TSoundBoard(TInputHub& hub);
  ~TSoundBoard() override;
  TSoundBoard(const TSoundBoard&) = delete;
  TSoundBoard& operator=(const TSoundBoard&) = delete;

  // Called once the form exists: reads "options.txt" from the working directory; a file that is
  // there but unusable is reported in the message log.
  void LoadOptions();
  // A replay's recorded choice, taken without a message and not saved; called before its round
  // starts.
  void PutBack(const TSoundOptions& choice);
  // Where started sounds go from now on; none keeps the game silent. Called at start-up.
  void SetOutput(TSoundOutput* output);
  TSoundOutput* CurrentOutput() const { return Output; }

  // Whether started sounds are kept for TakeStarts (the headless game).
  bool Record = false;

  // The sounds started since the previous call, in order.
  std::vector<TSoundStart> TakeStarts();
  const TSoundOptions& Options() const { return Choice; }

  // Starts the sounds of the frame that has just run: each sound once (a per-ship sound once for
  // each ship), at the pan of its first event in the frame. The frame tap calls it.
  void EndFrame();

  // A network game is about to run its last `frames` frames again with corrected input: each
  // frame closed from here on is compared with what it started the first time. A sound started
  // again plays on, once; one the first run did not start starts now.
  void BeginRerun(uint32_t frames);
  // The frames have been run again: whatever the undone frames started and the new run did not
  // (also from frames it did not reach) is cut.
  void EndRerun();
  // The most frames a correction can take back.
  static constexpr uint32_t KeptFrames = 16;

  void GameEvent(const TGameEventInfo& info) override;

 private:
  TSoundOptions Choice;
  TSoundOutput* Output = nullptr;
  // Who a sound can be started for in one frame: nobody in particular (or an enemy), player one,
  // player two.
  static constexpr std::size_t Owners = 3;
  // The frame's batch: each sound at most once per owner, in the order of its first event.
  std::array<TSoundStart, SoundCount * Owners> Batch{};
  std::array<std::size_t, SoundCount * Owners> BatchSlot{};  // sound * Owners + owner, by place in Batch
  std::size_t BatchSize = 0;
  std::array<bool, SoundCount * Owners> InBatch{};
  std::vector<TSoundStart> Recorded;
  // What each of the last KeptFrames frames started, by owner slot; frames are counted as closed.
  struct TStarted {
    std::size_t Slot;
    TSoundStart Start;
  };
  std::array<std::vector<TStarted>, KeptFrames> History;
  uint32_t FramesClosed = 0;
  uint32_t RerunEnd = 0;  // frames closed before the correction; those below it are run again
  bool Rerunning = false;

  void StartSound(std::size_t slot, const TSoundStart& start);
  // Compares the closing frame's batch with what the frame started the first time.
  void CloseRerunFrame(std::vector<TStarted>& first);

  bool Audible() const { return Choice.On && Choice.VolumePercent > 0; }
  // Tells the output the volume the choice gives.
  void SendVolume();
  void ControlKey(uint16_t key);
};
