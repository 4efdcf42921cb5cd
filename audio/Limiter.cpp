// The peak limiter: instant attack, so no sample ever passes the ceiling; smooth release.
#include "audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Per sample at 44100 Hz: the reduction moves 1/4410 of the way back, a time constant of 0.1 s.
constexpr float Release = 1.0f / 4410.0f;
}  // namespace

void TLimiter::Process(int16_t* samples, std::size_t frames, float gain) {
  for (std::size_t frame = 0; frame < frames; ++frame) {
    int16_t* pair = samples + 2 * frame;
    const float peak = static_cast<float>(std::max(std::abs(int32_t{pair[0]}), std::abs(int32_t{pair[1]}))) * gain;
    const float allowed = peak > Ceiling ? Ceiling / peak : 1.0f;
    if (allowed < Reduction) Reduction = allowed;
    else Reduction += (allowed - Reduction) * Release;
    const float scale = gain * Reduction;
    for (int side = 0; side < 2; ++side) {
      const float value = std::trunc(static_cast<float>(pair[side]) * scale);
      pair[side] = static_cast<int16_t>(std::clamp(value, float{-Ceiling}, float{Ceiling}));
    }
  }
}
