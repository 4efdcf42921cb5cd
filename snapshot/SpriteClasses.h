// The sprite classes a snapshot knows: each one's tag, how it is created, and its members saved,
// restored and compared.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TSprite;
class TSpriteEngine;
class TDXImageList;
class TSaveArchive;
class TLoadArchive;
class TDiffArchive;

struct TSpriteClass {
  const char* Name;
  bool (*Is)(const TSprite& sprite);
  // A fresh sprite of the class in the engine; its members are then restored.
  TSprite* (*Create)(TSpriteEngine& engine);
  void (*Save)(TSaveArchive& archive, const TSprite& sprite, const TDXImageList& images);
  void (*Load)(TLoadArchive& archive, TSprite& sprite, const TDXImageList& images);
  // Compares one sprite's members in two snapshots; `prefix` names the sprite.
  void (*Compare)(TDiffArchive& archive, const std::string& prefix);
};

constexpr std::size_t SpriteClassCount = 4;
// Every class a running game creates; a snapshot stores a sprite's place in this table as its tag.
const std::array<TSpriteClass, SpriteClassCount>& SpriteClasses();
