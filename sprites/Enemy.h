// Enemy ship: a squadron leader (defender) or a wingman (fighter) flying in a V or hunting.
#pragma once
#include <cstdint>

#include "sprites/Sprites.h"

class TEnemy : public TSpriteBasic {
 public:
  explicit TEnemy(TSpriteEngine* parent);
  int32_t Kind = 0;           // 0 fighter, 1 defender
  int32_t FormationSlot = 0;  // 0 leader; 1, 3 left of it, 2, 4 right, 3 and 4 twice as far
  int32_t Squadron = 0;       // 0..5, index into the squadron table
  int32_t AimTimer = 0;       // pursuit steps since the aim was worked out
  float AimAngle = 0;         // degrees clockwise from up
  int32_t AimHeading = 0;     // 256ths of a turn
  void ReadControls() override;
  void Render() override;
};

enum TAxis { AxisX, AxisY };
// The slot's place relative to a leader with the given heading, hundredths of a pixel.
int32_t FormationOffset(const TEnemy& enemy, int32_t heading, TAxis axis);
