// Helpers for the sprite tests: a started round in the headless game, and the sprites of a class.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "Fixture.h"
#include "sprites/Ammo.h"
#include "sprites/Asteroid.h"
#include "sprites/Enemy.h"
#include "sprites/Mies.h"

template <typename T>
std::vector<T*> SpritesOf(const TSpriteEngine& engine) {
  std::vector<T*> found;
  for (TSprite* sprite : engine.Children()) {
    if (auto* match = dynamic_cast<T*>(sprite)) found.push_back(match);
  }
  return found;
}

// The default settings (ShipSize 2: ships 50 x 50), a round started, frames run one by one.
struct RoundFixture {
  GameFixture Game;
  TGameForm* Form = nullptr;

  RoundFixture() {
    Game.Start();
    Form = &Game.Form();
    EXPECT_TRUE(Game.Game->Errors.empty());
    Form->StartGame();
  }
  THeadless& Headless() { return *Game.Game; }
  TSpriteEngine& Engine() { return Form->DXSpriteEngine->Engine; }
  TMies& Player(bool one) {
    for (TMies* ship : SpritesOf<TMies>(Engine())) {
      if (ship->IsPlayerOne == one) return *ship;
    }
    throw std::runtime_error("no such player ship");
  }
  TMies& PlayerOne() { return Player(true); }
  TMies& PlayerTwo() { return Player(false); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Form->PlayingFrame();
  }
  // Puts a sprite's box with its top-left at pixel (x, y), as if drawn there.
  template <typename T>
  static T& PlaceAt(T& sprite, int x, int y) {
    sprite.PosX = x * 100;
    sprite.PosY = y * 100;
    sprite.X = x;
    sprite.Y = y;
    return sprite;
  }
  // A shot standing still with its box at pixel (x, y): it hits what it stands on in the next frame.
  TAmmo* ShotAt(int x, int y, bool byPlayer) {
    auto* shot = new TAmmo(&Engine());
    PlaceAt(*shot, x, y);
    shot->ArenaWidth = 64000;
    shot->ArenaHeight = 48000;
    shot->ByPlayer = byPlayer;
    return shot;
  }
  TEnemy* EnemyAt(int x, int y) { return &PlaceAt(*new TEnemy(&Engine()), x, y); }
  // A ship type's picture looked up by name.
  TPictureCollectionItem* Picture(const char* name) { return Form->DXImageList->FindImage(name); }
};
