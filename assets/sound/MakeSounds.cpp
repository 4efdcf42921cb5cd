// Makes the game's ten sounds and writes them as WAV files into a folder (the build embeds
// assets/sounds/*.wav). Run: vantor-synth <folder>, or build the target vantor-sounds, which
// writes into the source tree.
#include <cstdio>
#include <exception>
#include <string>

#include "assets/sound/Synth.h"

namespace {

using namespace synth;

// A note that rings like a small bell: the tone and a quieter octave, fading over its length.
Samples Bell(double seconds, double hz, double brightness) {
  Samples note = Tone(seconds, hz, hz, brightness);
  MixInto(note, Tone(seconds, 2 * hz, 2 * hz), 0, 0.3);
  Envelope(note, 0.004);
  return note;
}

Samples PlayerShot() {
  Samples sound = Tone(0.12, 1500, 450, 0.3);
  MixInto(sound, Noise(0.12, 6000, 2000, 11), 0, 0.15);
  Envelope(sound, 0.002);
  return sound;
}

Samples EnemyShot() {
  Samples sound = Tone(0.15, 520, 180, 0.8);
  Envelope(sound, 0.003);
  return sound;
}

Samples Hit() {
  Samples sound = Tone(0.09, 320, 220);
  MixInto(sound, Noise(0.09, 4000, 800, 23), 0, 0.6);
  Envelope(sound, 0.001);
  return sound;
}

Samples Explosion() {
  Samples sound = Noise(0.7, 3000, 150, 37);
  MixInto(sound, Tone(0.7, 90, 35), 0, 0.7);
  Envelope(sound, 0.005);
  return sound;
}

Samples ShipLost() {
  Samples sound = Noise(1.1, 2500, 100, 41);
  MixInto(sound, Tone(1.1, 400, 60, 0.4), 0, 0.5);
  MixInto(sound, Tone(1.1, 70, 30), 0, 0.6);
  Envelope(sound, 0.005);
  return sound;
}

Samples Warning() {
  Samples sound = Silence(0.9);
  const double pitches[] = {880, 660, 880};
  for (int beep = 0; beep < 3; ++beep) {
    Samples note = Tone(0.22, pitches[beep], pitches[beep], 0.5);
    Envelope(note, 0.01);
    MixInto(sound, note, 0.3 * beep);
  }
  return sound;
}

Samples Won() {
  Samples sound = Silence(1.2);
  const double pitches[] = {523.25, 659.26, 783.99, 1046.5};  // C E G C, rising
  for (int note = 0; note < 4; ++note) MixInto(sound, Bell(0.8, pitches[note], 0.1), 0.12 * note);
  return sound;
}

Samples Lost() {
  Samples sound = Silence(1.4);
  const double pitches[] = {392.0, 311.13, 261.63};  // G E-flat C, falling
  for (int note = 0; note < 3; ++note) MixInto(sound, Bell(0.85, pitches[note], 0.3), 0.25 * note);
  return sound;
}

Samples MenuMove() {
  Samples sound = Tone(0.05, 1320, 1320);
  Envelope(sound, 0.002);
  return sound;
}

Samples MenuConfirm() {
  Samples first = Tone(0.08, 660, 660, 0.2);
  Envelope(first, 0.002);
  Samples second = Tone(0.13, 990, 990, 0.2);
  Envelope(second, 0.002);
  Samples sound = first;
  MixInto(sound, second, 0.07);
  return sound;
}

// Each sound with its level: the loudest 50 ms at this RMS, in dB below full scale. The frequent
// shots and the menu's blips sit lower so that the rarer events carry over them.
struct Recipe {
  const char* Name;
  Samples (*Make)();
  double RmsDecibels;
};
const Recipe Recipes[] = {
    {"player-shot", PlayerShot, -19}, {"enemy-shot", EnemyShot, -20}, {"hit", Hit, -18},
    {"explosion", Explosion, -15},    {"ship-lost", ShipLost, -15},   {"warning", Warning, -17},
    {"won", Won, -16},                {"lost", Lost, -16},            {"menu-move", MenuMove, -20},
    {"menu-confirm", MenuConfirm, -18},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vantor-synth FOLDER\n");
    return 2;
  }
  try {
    for (const Recipe& recipe : Recipes) {
      Samples sound = recipe.Make();
      MatchLevel(sound, recipe.RmsDecibels);
      FadeOut(sound, 0.005);
      const std::string path = std::string(argv[1]) + "/" + recipe.Name + ".wav";
      WriteWav(sound, path);
      std::printf("%s\n", path.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vantor-synth: %s\n", error.what());
    return 1;
  }
  return 0;
}
