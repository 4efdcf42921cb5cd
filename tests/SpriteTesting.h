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
  // A ship type's picture looked up by name.
  TPictureCollectionItem* Picture(const char* name) { return Form->DXImageList->FindImage(name); }
};
