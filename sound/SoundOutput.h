// Where the sound board's started sounds go: the mixer in the window game; nothing headless.
#pragma once
#include <cstddef>
#include <cstdint>

// Names one started sound: the frame that started it (the board's count of frames) and its owner
// slot in that frame. A network game's correction names it again to cut it.
struct TSoundKey {
  uint32_t Frame = 0;
  uint32_t Slot = 0;
  bool operator==(const TSoundKey&) const = default;
};

class TSoundOutput {
 public:
  virtual ~TSoundOutput() = default;
  // Called by the sound board when a frame closes, once for each sound it starts: the index into
  // Sounds, the pan, -100 (left) to 100 (right), and the start's key. Must return at once,
  // whatever audio is doing.
  virtual void Start(std::size_t sound, int32_t pan, TSoundKey key) = 0;
  // A network game took back the frame that started this sound: it fades out within a few ms
  // (no click); nothing when it has ended already. Must return at once.
  virtual void Cut(TSoundKey key) = 0;
  // Called by the sound board at start-up and on F5, F6 and F7: 0 (silent) to 100 percent.
  virtual void SetVolume(int32_t percent) = 0;
};
