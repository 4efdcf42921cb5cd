// What each game sprite class is to the collision scans, and what a shot's scan can act on.
#pragma once
#include "spritelayer/SpriteGrid.h"

// Each class names its kind once, in its constructor; subclasses keep it.
enum TSpriteKind : TCollisionKind { PlayerShipKind = 1, EnemyShipKind, ShotKind, RockKind };
static_assert(RockKind < CollisionKindCount);

// Only shots scan. A shot's Collided acts on the other side's ships alone: two shots pass through
// each other, and rocks are scenery. Indexed by the shot's ByPlayer.
constexpr TCollisionKinds ShotTargets[2] = {KindMask(PlayerShipKind), KindMask(EnemyShipKind)};
