// The sounds the frame loop has started and the audio thread has yet to play: a fixed ring with one
// writer and one reader that never wait for each other.
#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "sound/SoundBoard.h"

class TStartQueue {
 public:
  // The frame loop; false (the start dropped) when the audio thread has fallen a ring behind.
  bool Push(const TSoundStart& start) {
    const uint32_t tail = Tail.load(std::memory_order_relaxed);
    if (tail - Head.load(std::memory_order_acquire) == Size) return false;
    Slots[tail % Size] = start;
    Tail.store(tail + 1, std::memory_order_release);
    return true;
  }
  // The audio thread; false when nothing is waiting.
  bool Pop(TSoundStart& start) {
    const uint32_t head = Head.load(std::memory_order_relaxed);
    if (head == Tail.load(std::memory_order_acquire)) return false;
    start = Slots[head % Size];
    Head.store(head + 1, std::memory_order_release);
    return true;
  }

 private:
  // Ten sounds a frame at most; several frames fit in one audio buffer when the cap is lifted.
  static constexpr uint32_t Size = 128;
  std::array<TSoundStart, Size> Slots{};
  // Counters that only grow (and wrap, as unsigned); their difference is the fill.
  std::atomic<uint32_t> Head{0}, Tail{0};
};
