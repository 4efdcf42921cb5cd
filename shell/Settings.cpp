// Reading the four settings files at start-up and writing two of them back for the console.
#include <string>
#include <vector>

#include "base/Errors.h"
#include "shell/GameForm.h"
#include "tuning/Convert.h"
#include "tuning/SettingsFile.h"

namespace {

constexpr int GameLogicLines = 3;
constexpr int ShipFileLines = 6;

// One integer line of a settings file; `lineNumber` counts from 1.
int32_t ReadInteger(const std::vector<std::string>& lines, int lineNumber) {
  return StrToInt(lines[static_cast<std::size_t>(lineNumber - 1)]);
}

// An integer the game divides by: a value below 1 stops the start-up here, before it is stored.
int32_t ReadDivisor(const std::vector<std::string>& lines, int lineNumber, const std::string& fileName,
                    const std::string& fieldName) {
  const int32_t value = ReadInteger(lines, lineNumber);
  if (value < 1)
    throw EConvertError(fileName + ", line " + std::to_string(lineNumber) + ": " + fieldName +
                        " " + IntToStr(value) + " is below the smallest allowed value 1");
  return value;
}

// A ship file: the six lines in record order, each field stored as soon as it has converted.
void ReadShipFile(const std::string& fileName, ShipParams& params) {
  const std::vector<std::string> lines = ReadSettingsLines(fileName, ShipFileLines);
  params.MaxSpeed = ReadInteger(lines, 1);
  params.Accelerate = ReadInteger(lines, 2);
  params.Brake = ReadInteger(lines, 3);
  params.TurnStep = ReadDivisor(lines, 4, fileName, "TurnStep");
  params.ReloadTime = ReadInteger(lines, 5);
  params.HitPoints = ReadInteger(lines, 6);
}

}  // namespace

void TGameForm::LoadSettings() {
  const std::vector<std::string> gameLogic = ReadSettingsLines("gamelogic.txt", GameLogicLines);
  ShipSize = ReadDivisor(gameLogic, 1, "gamelogic.txt", "ShipSize");
  MaxFps = ReadDivisor(gameLogic, 2, "gamelogic.txt", "MaxFps");
  // Only the exact word counts: case and blanks matter.
  if (gameLogic[2] == "yes") {
    FullScreenLine = true;
    DXDraw->FinalizeDisplay();
    EnterFullScreen();
    DXDraw->InitializeDisplay();
  }
  ReadShipFile("x_wing.txt", XWingParams);
  ReadShipFile("tiefig.txt", TieFigParams);
  ReadShipFile("tiedef.txt", TieDefParams);
}

void TGameForm::SaveSettings() {
  std::vector<std::string> gameLogic = {IntToStr(ShipSize), IntToStr(MaxFps)};
  // A full-screen start chosen in the file survives the save.
  if (FullScreenLine) gameLogic.push_back("yes");
  WriteSettingsLines("gamelogic.txt", gameLogic);
  WriteSettingsLines("x_wing.txt",
                     {IntToStr(XWingParams.MaxSpeed), IntToStr(XWingParams.Accelerate),
                      IntToStr(XWingParams.Brake), IntToStr(XWingParams.TurnStep),
                      IntToStr(XWingParams.ReloadTime), IntToStr(XWingParams.HitPoints)});
}
