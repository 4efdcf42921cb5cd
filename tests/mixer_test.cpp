// The sound device's parts: the limiter, the built-in sounds' levels and headroom, and the real
// mixer playing through SDL's disk audio driver into a file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "Fixture.h"
#include "audio/Limiter.h"
#include "audio/Mixer.h"
#include "audio/SoundFiles.h"
#include "sound/SoundCatalogue.h"

namespace {

std::vector<int16_t> Stereo(int16_t left, int16_t right, std::size_t frames) {
  std::vector<int16_t> samples;
  for (std::size_t i = 0; i < frames; ++i) samples.insert(samples.end(), {left, right});
  return samples;
}

TEST(Limiter, ScalesQuietMixesExactlyAndHoldsLoudOnesBelowTheCeiling) {
  TLimiter limiter;
  std::vector<int16_t> quiet = Stereo(1000, -2000, 100);
  limiter.Process(quiet.data(), 100, 8.0f);
  EXPECT_EQ(quiet, Stereo(8000, -16000, 100));

  // A full-scale square: every sample at the ceiling, none past it.
  std::vector<int16_t> loud;
  for (int i = 0; i < 4410; ++i) loud.insert(loud.end(), {int16_t(i % 100 < 50 ? 32767 : -32768), 20000});
  limiter.Process(loud.data(), 4410, 8.0f);
  int16_t loudest = 0;
  for (int16_t sample : loud) loudest = std::max<int16_t>(loudest, static_cast<int16_t>(std::abs(sample)));
  EXPECT_EQ(loudest, TLimiter::Ceiling);

  // Half a second of silence later the gain is all but back.
  std::vector<int16_t> silence = Stereo(0, 0, 22050);
  limiter.Process(silence.data(), 22050, 8.0f);
  std::vector<int16_t> after = Stereo(1000, 1000, 1);
  limiter.Process(after.data(), 1, 8.0f);
  EXPECT_GE(after[0], 7900);
}

struct WavLevels {
  bool Valid = false;
  double Seconds = 0;
  int32_t Peak = 0;
  double LoudestRmsDecibels = -200;  // the loudest 50 ms
};

WavLevels Measure(std::span<const unsigned char> file) {
  WavLevels levels;
  auto word = [&](std::size_t at) { return file[at] | file[at + 1] << 8; };
  if (file.size() < 44 || std::string(file.begin(), file.begin() + 4) != "RIFF" || word(22) != 1 ||
      word(24) != 44100 || word(34) != 16)
    return levels;
  std::vector<int32_t> samples;
  for (std::size_t at = 44; at + 1 < file.size(); at += 2) samples.push_back(static_cast<int16_t>(word(at)));
  levels.Valid = true;
  levels.Seconds = static_cast<double>(samples.size()) / 44100;
  const std::size_t window = 2205;
  for (std::size_t start = 0; start < samples.size(); start += window / 4) {
    double sum = 0;
    for (std::size_t i = start; i < std::min(samples.size(), start + window); ++i) {
      sum += double(samples[i]) * samples[i];
      levels.Peak = std::max(levels.Peak, std::abs(samples[i]));
    }
    levels.LoudestRmsDecibels = std::max(levels.LoudestRmsDecibels, 10 * std::log10(sum / window / 32767.0 / 32767.0));
  }
  return levels;
}

TEST(SoundFiles, ShortLevelMatchedAndTogetherWithinTheHeadroom) {
  int64_t everyVoiceAtItsPeak = 0;
  for (std::size_t sound = 0; sound < SoundCount; ++sound) {
    const WavLevels levels = Measure(SoundFile(sound));
    ASSERT_TRUE(levels.Valid) << Sounds[sound].Name << ": 16-bit mono at 44100 Hz";
    EXPECT_LE(levels.Seconds, 1.5) << Sounds[sound].Name;
    EXPECT_GE(levels.LoudestRmsDecibels, -21) << Sounds[sound].Name;
    EXPECT_LE(levels.LoudestRmsDecibels, -14) << Sounds[sound].Name;
    everyVoiceAtItsPeak += int64_t{levels.Peak} * Sounds[sound].Voices;
  }
  EXPECT_LE(everyVoiceAtItsPeak, int64_t{32767} * TMixer::Headroom);
  EXPECT_GE(TotalVoices(), 16);
}

// The mixer plays into a file through SDL's disk driver; each case is about a quarter second.
struct DiskAudio {
  TempGameFolder Folder;
  std::string File = (Folder.Path / "out.raw").string();
  DiskAudio() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", File.c_str(), 1);
  }
  ~DiskAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // Left and right peaks of what was written, from the given stereo frame on.
  std::pair<int, int> Peaks(std::size_t fromFrame = 0) const {
    const std::string bytes = Folder.Read("out.raw");
    int peaks[2] = {0, 0};
    for (std::size_t at = fromFrame * 4; at + 1 < bytes.size(); at += 2) {
      const int16_t sample = static_cast<int16_t>(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
      int& peak = peaks[(at / 2) % 2];
      peak = std::max(peak, std::abs(int{sample}));
    }
    return {peaks[0], peaks[1]};
  }
};

// Until the audio thread has mixed that many more buffers, however busy the machine.
void PlayFor(TMixer& mixer, uint64_t buffers) {
  const uint64_t until = mixer.BuffersMixed() + buffers;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (mixer.BuffersMixed() < until && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(Mixer, PlaysPannedAtTheVolumeAndStaysSilentWithoutSounds) {
  const std::size_t explosion = static_cast<std::size_t>(TGameEvent::Explosion);
  struct Case {
    bool Start;
    int32_t Pan, Volume;
    bool LeftSounds, RightSounds;
  };
  const Case cases[] = {{false, 0, 100, false, false},
                        {true, -100, 100, true, false},
                        {true, 100, 100, false, true},
                        {true, 0, 100, true, true},
                        {true, 0, 0, false, false}};
  for (const Case& c : cases) {
    DiskAudio disk;
    {
      std::unique_ptr<TMixer> mixer = TMixer::Open();
      ASSERT_TRUE(mixer) << "the disk driver opens";
      mixer->SetVolume(c.Volume);
      if (c.Start) mixer->Start(explosion, c.Pan, {});
      PlayFor(*mixer, 8);
    }
    const auto [left, right] = disk.Peaks();
    EXPECT_EQ(left > 1000, c.LeftSounds) << "pan " << c.Pan << " volume " << c.Volume << ": " << left;
    EXPECT_EQ(right > 1000, c.RightSounds) << "pan " << c.Pan << " volume " << c.Volume << ": " << right;
    EXPECT_LE(std::max(left, right), TLimiter::Ceiling);
  }
}

// A network game's correction cuts a sound its undone frame started: faded out within a buffer, while
// a cut naming another start leaves it playing.
TEST(Mixer, ACutStartFadesOutAndOtherCutsLeaveItPlaying) {
  const std::size_t explosion = static_cast<std::size_t>(TGameEvent::Explosion);
  constexpr std::size_t BufferFrames = 1024;
  const TSoundKey started{7, 9};
  const std::pair<TSoundKey, bool> cuts[] = {{started, false}, {TSoundKey{7, 10}, true}, {TSoundKey{8, 9}, true}};
  for (const auto& [cut, playsOn] : cuts) {
    DiskAudio disk;
    {
      std::unique_ptr<TMixer> mixer = TMixer::Open();
      ASSERT_TRUE(mixer);
      mixer->Start(explosion, 0, started);
      PlayFor(*mixer, 2);
      mixer->Cut(cut);
      PlayFor(*mixer, 6);
    }
    // Past the buffer the cut came in and the next one, which holds the fade.
    const auto [left, right] = disk.Peaks(5 * BufferFrames);
    EXPECT_EQ(std::max(left, right) > 1000, playsOn) << "cut " << cut.Frame << "/" << cut.Slot;
  }
}

}  // namespace
