// Building blocks of the game's sounds: a sample buffer, oscillators, noise, a filter, envelopes,
// level matching and the WAV writer. Pure arithmetic, so every run writes the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int Rate = 44100;  // samples a second, as the mixer plays them

// A mono sound, full scale at +-1.
using Samples = std::vector<double>;

Samples Silence(double seconds);
// Adds `part` into `into` starting `at` seconds in, growing `into` as needed.
void MixInto(Samples& into, const Samples& part, double at, double gain = 1.0);

// A tone whose frequency glides exponentially from `startHz` to `endHz`; `brightness` 0 is a
// sine, 1 adds odd harmonics towards a soft square.
Samples Tone(double seconds, double startHz, double endHz, double brightness = 0.0);
// White noise from a fixed seed, through a one-pole low-pass whose cutoff glides.
Samples Noise(double seconds, double startCutoffHz, double endCutoffHz, uint32_t seed);

// Shapes the level: a linear attack, then an exponential decay reaching -60 dB at the end.
void Envelope(Samples& sound, double attackSeconds);
// Fades the last milliseconds to exact silence, so nothing clicks when a voice ends.
void FadeOut(Samples& sound, double seconds);

// Scales the sound so that its loudest 50 ms have the given RMS level (dB below full scale).
void MatchLevel(Samples& sound, double rmsDecibels);

// Writes the sound as a 16-bit mono WAV file at Rate; raises on failure.
void WriteWav(const Samples& sound, const std::string& path);

}  // namespace synth
