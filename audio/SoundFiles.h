// The WAV files of assets/sounds, built into the program: one for each entry of Sounds.
#pragma once
#include <cstddef>
#include <span>

std::span<const unsigned char> SoundFile(std::size_t sound);
