// One ship type's tunable parameters, in the line order of its settings file.
#pragma once
#include <cstdint>

struct ShipParams {
  int32_t MaxSpeed = 0;    // whole step units
  int32_t Accelerate = 0;  // 120ths of a step unit per move step
  int32_t Brake = 0;       // 120ths of a step unit per move step
  int32_t TurnStep = 0;    // 256ths of a turn per turn step, at least 1
  int32_t ReloadTime = 0;  // frames between two shots
  int32_t HitPoints = 0;
};

// The fields in that order with the names the game shows them by, for code that treats each alike.
struct TShipParamField {
  const char* Name;
  int32_t ShipParams::*Field;
};
constexpr TShipParamField ShipParamFields[] = {
    {"MaxSpeed", &ShipParams::MaxSpeed}, {"Accelerate", &ShipParams::Accelerate},
    {"Brake", &ShipParams::Brake},       {"TurnStep", &ShipParams::TurnStep},
    {"ReloadTime", &ShipParams::ReloadTime}, {"HitPoints", &ShipParams::HitPoints}};
