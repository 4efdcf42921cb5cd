// The sound building blocks: oscillators, noise, the low-pass, envelopes, levels, WAV files.
#include "assets/sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace synth {

namespace {

// Builds sounds as arrays of doubles and saves them. Tone and Noise generate, MixInto layers parts
// and Envelope shapes them; sums may pass full scale on the way, since nothing is limited before
// WriteWav clamps. MatchLevel therefore belongs after the mixing and shaping, and before the
// writing. Times become sample counts by rounding here, so 0.05 s is 2205 samples, and they must
// not be negative because the result is unsigned.
std::size_t Length(double seconds) { return static_cast<std::size_t>(std::lround(seconds * Rate)); }

// A fixed pseudo-random sequence (xorshift), the same on every machine.
struct Random {
  // Must start nonzero: from 0 the shifts yield 0 for ever, and Next would return -1 each time.
  uint32_t State;
  double Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    // Dividing by 2^31 maps the 32-bit state to -1 up to just below 1.
    return static_cast<double>(State) / 2147483648.0 - 1.0;
  }
};

void PutLittleEndian(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

}  // namespace

Samples Silence(double seconds) { return Samples(Length(seconds), 0.0); }

void MixInto(Samples& into, const Samples& part, double at, double gain) {
  const std::size_t start = Length(at);
  if (into.size() < start + part.size()) into.resize(start + part.size(), 0.0);
  for (std::size_t i = 0; i < part.size(); ++i) into[start + i] += gain * part[i];
}

Samples Tone(double seconds, double startHz, double endHz, double brightness) {
  Samples sound(Length(seconds));
  // Both frequencies must be positive. Equal steps of t multiply the pitch equally: from 1500 to
  // 450 Hz the halfway point is about 822 Hz.
  const double ratio = std::log(endHz / startHz);
  double phase = 0.0;
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(sound.size());
    // The phase is summed step by step, so the wave stays continuous while the frequency moves.
    phase += 2.0 * std::numbers::pi * startHz * std::exp(ratio * t) / Rate;
    // Odd harmonics at 1/n, kept well below half the rate: a square with its edges rounded.
    double value = std::sin(phase);
    const double frequency = startHz * std::exp(ratio * t);
    // The limit is 11025 Hz and follows the glide: at 1500 Hz the harmonics 3, 5 and 7 sound, and
    // 9 joins once the pitch falls below 1225.
    for (int n = 3; n <= 9 && n * frequency < Rate / 4.0; n += 2)
      value += brightness * std::sin(n * phase) / n;
    sound[i] = value / (1.0 + brightness * 0.5);
  }
  return sound;
}

Samples Noise(double seconds, double startCutoffHz, double endCutoffHz, uint32_t seed) {
  Samples sound(Length(seconds));
  Random random{seed};
  const double ratio = std::log(endCutoffHz / startCutoffHz);
  double low = 0.0;
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(sound.size());
    const double cutoff = startCutoffHz * std::exp(ratio * t);
    // The share of the way `low` moves toward each new value: about 0.57 at 6000 Hz but 0.02 at
    // 150 Hz, which dulls and quietens the noise.
    const double smoothing = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / Rate);
    low += smoothing * (random.Next() - low);
    sound[i] = low;
  }
  return sound;
}

void Envelope(Samples& sound, double attackSeconds) {
  // At least one sample, so the division below is never by zero.
  const double attack = std::max(1.0, attackSeconds * Rate);
  const double decayPerSample = std::log(1000.0) / static_cast<double>(sound.size());
  for (std::size_t i = 0; i < sound.size(); ++i) {
    const double rise = std::min(1.0, static_cast<double>(i) / attack);
    sound[i] *= rise * std::exp(-decayPerSample * static_cast<double>(i));
  }
}

void FadeOut(Samples& sound, double seconds) {
  const std::size_t length = std::min(sound.size(), Length(seconds));
  for (std::size_t i = 0; i < length; ++i)
    sound[sound.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(length);
}

void MatchLevel(Samples& sound, double rmsDecibels) {
  const std::size_t window = Length(0.05);
  double loudest = 0.0;
  for (std::size_t start = 0; start < sound.size(); start += window / 4) {
    const std::size_t end = std::min(sound.size(), start + window);
    double sum = 0.0;
    for (std::size_t i = start; i < end; ++i) sum += sound[i] * sound[i];
    // Dividing by the full window even at the end counts a short sound as if silence followed it.
    loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
  }
  // Silence has no level to match, and the gain would divide by zero.
  if (loudest <= 0.0) return;
  const double gain = std::pow(10.0, rmsDecibels / 20.0) / loudest;
  for (double& value : sound) value *= gain;
}

void WriteWav(const Samples& sound, const std::string& path) {
  std::string data;
  for (double value : sound) {
    const long sample = std::clamp(std::lround(value * 32767.0), -32767L, 32767L);
    PutLittleEndian(data, static_cast<uint32_t>(sample) & 0xffff, 2);
  }
  std::string bytes = "RIFF";
  // The size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data header make 36.
  PutLittleEndian(bytes, static_cast<uint32_t>(36 + data.size()), 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);        // format chunk size
  PutLittleEndian(bytes, 1, 2);         // PCM
  PutLittleEndian(bytes, 1, 2);         // mono
  PutLittleEndian(bytes, Rate, 4);
  PutLittleEndian(bytes, Rate * 2, 4);  // bytes a second
  PutLittleEndian(bytes, 2, 2);         // bytes a frame
  PutLittleEndian(bytes, 16, 2);        // bits a sample
  bytes += "data";
  PutLittleEndian(bytes, static_cast<uint32_t>(data.size()), 4);
  bytes += data;
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open or write leaves the stream in error, so this one check covers them too.
  if (!file.flush()) throw std::runtime_error("cannot write " + path);
}

}  // namespace synth
