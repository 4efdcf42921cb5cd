// Where the sound board's started sounds go: the mixer in the window game; nothing headless.
#pragma once
#include <cstddef>
#include <cstdint>

class TSoundOutput {
 public:
  virtual ~TSoundOutput() = default;
  // Called by the sound board when a frame closes, once for each sound it starts: the index into
  // Sounds and the pan, -100 (left) to 100 (right). Must return at once, whatever audio is doing.
  virtual void Start(std::size_t sound, int32_t pan) = 0;
  // Called by the sound board at start-up and on F5, F6 and F7: 0 (silent) to 100 percent.
  virtual void SetVolume(int32_t percent) = 0;
};
