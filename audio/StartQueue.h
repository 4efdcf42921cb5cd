// The sounds the frame loop has started or cut and the audio thread has yet to act on: a fixed ring
// with one writer and one reader that never wait for each other.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sound/SoundBoard.h"
#include "sound/SoundOutput.h"

// A start, or a cut of the start with that key.
struct TQueuedSound {
  TSoundStart Start{};
  TSoundKey Key;
  bool Cut = false;
};

class TStartQueue {
 public:
  // The frame loop; false (the start dropped) when the audio thread has fallen a ring behind.
  bool Push(const TQueuedSound& start) {
    const uint32_t tail = Tail.load(std::memory_order_relaxed);
    if (tail - Head.load(std::memory_order_acquire) == Size) return false;
    Slots[tail % Size] = start;
    Tail.store(tail + 1, std::memory_order_release);
    return true;
  }
  // The audio thread; false when nothing is waiting.
  bool Pop(TQueuedSound& start) {
    const uint32_t head = Head.load(std::memory_order_relaxed);
    if (head == Tail.load(std::memory_order_acquire)) return false;
    start = Slots[head % Size];
    Head.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  // Ten sounds a frame at most; several frames fit in one audio buffer when the cap is lifted.
  static constexpr uint32_t Size = 128;
  std::array<TQueuedSound, Size> Slots{};
  // Counters that only grow (and wrap, as unsigned); their difference is the fill.
  std::atomic<uint32_t> Head{0}, Tail{0};
};
