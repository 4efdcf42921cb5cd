// The tuning console: three typed lines (subject, property, value) and the commands they make.
#include <string>

#include "base/Errors.h"
#include "platform/Application.h"
#include "shell/GameForm.h"
#include "tuning/Convert.h"

namespace {

constexpr int32_t ConfirmationLife = 1000;
constexpr int32_t SaveFailureLife = 500;  // frames

// An integer the game divides by: a value below 1 is refused like a value that does not convert.
int32_t ReadDivisor(const std::string& value, const std::string& settingName) {
  const int32_t number = StrToInt(value);
  if (number < 1) throw EConvertError(settingName + " must be at least 1");
  return number;
}

// One command: the lower-cased subject and property it answers to, and what it does with the
// value as typed. It returns the confirmation for the message log, or an empty text.
struct ConsoleCommand {
  const char* Subject;
  const char* Property;
  std::string (*Apply)(TGameForm& form, const std::string& value);
};

const ConsoleCommand Commands[] = {
    {"game logic", "max fps",
     [](TGameForm& form, const std::string& value) {
       form.MaxFps = ReadDivisor(value, "Max FPS");
       if (form.FrameLimit) form.DXTimer->Interval = form.CappedInterval();
       return "Max FPS set to: " + IntToStr(form.MaxFps);
     }},
    {"game logic", "ship size",
     [](TGameForm& form, const std::string& value) {
       form.ShipSize = ReadDivisor(value, "Ship size");
       return "Shipsize set to: " + IntToStr(form.ShipSize);
     }},
    {"game logic", "load",
     [](TGameForm& form, const std::string&) {
       form.ReloadShipParams = true;
       return std::string();
     }},
    {"game logic", "save",
     [](TGameForm& form, const std::string&) {
       if (form.NetworkPlayer == 0) {
         form.SaveSettings();
         return std::string();
       }
       // In a network game only the host writes, so a failure is its own line, and the command
       // completes on both machines alike.
       try {
         form.SaveSettings();
       } catch (const std::exception& error) {
         form.PostLocalLine(ErrorBoxText(error.what()), SaveFailureLife);
       }
       return std::string();
     }},
    {"asteroid", "are",
     [](TGameForm& form, const std::string& value) {
       form.AsteroidsOn = StrToBool(value);
       return std::string();
     }},
    {"asteroid", "bounce",
     [](TGameForm& form, const std::string& value) {
       form.AsteroidBounce = StrToBool(value);
       return std::string();
     }},
    {"asteroid", "max",
     [](TGameForm& form, const std::string& value) {
       form.AsteroidMax = StrToInt(value);
       return std::string();
     }},
};

// The player ships' parameters: stored from the value and confirmed with the value as typed.
// A parameter the game divides by names itself for the refusal of values below 1.
struct XWingSetting {
  const char* Property;
  int32_t ShipParams::*Field;
  const char* Confirmation;
  const char* DivisorName;
};

const XWingSetting XWingSettings[] = {
    {"max speed", &ShipParams::MaxSpeed, "X-wing Max speed: ", nullptr},
    {"accelerate", &ShipParams::Accelerate, "X-wing Accelerate: ", nullptr},
    {"brake", &ShipParams::Brake, "X-wing Brake: ", nullptr},
    {"turning", &ShipParams::TurnStep, "X-wing Turning: ", "X-wing turning"},
    {"reload time", &ShipParams::ReloadTime, "X-wing Reload time: ", nullptr},
};

}  // namespace

void TGameForm::codeKeyDown(TObject*, uint16_t& key, TShiftState) {
  if (key == vk::Return) {
    DXDraw->FillSurface(0);
    DXSpriteEngine->Engine.DrawAll();
    if (!ConsoleValue.empty() || LowerCaseAscii(ConsoleProperty) == "load") ApplyConsoleCommand();

    // The box's text fills the first line not yet entered.
    for (std::string* line : {&ConsoleSubject, &ConsoleProperty, &ConsoleValue}) {
      if (line->empty()) {
        *line = code->Text;
        break;
      }
    }
    code->Text.clear();
    code->Caret = 0;

    TCanvas& canvas = DXDraw->TextCanvas();
    canvas.Brush.Style = bsClear;
    canvas.Font.Color = clYellow;
    canvas.Font.Size = 10;
    DXDraw->WriteText(10, 10, ConsoleSubject);
    DXDraw->WriteText(10, 25, ConsoleProperty);
    DXDraw->WriteText(10, 40, ConsoleValue);
    DXDraw->ReleaseCanvas();
  }
  if (key == vk::Insert) {
    ConsoleValue = code->Text;
    ApplyConsoleCommand();
  }
  DXDraw->PresentFrame();
}

void TGameForm::ApplyConsoleCommand() {
  const std::string subject = LowerCaseAscii(ConsoleSubject);
  const std::string property = LowerCaseAscii(ConsoleProperty);
  std::string confirmation;
  for (const ConsoleCommand& command : Commands)
    if (subject == command.Subject && property == command.Property)
      confirmation = command.Apply(*this, ConsoleValue);
  for (const XWingSetting& setting : XWingSettings)
    if (subject == "x wing" && property == setting.Property) {
      XWingParams.*setting.Field = setting.DivisorName ? ReadDivisor(ConsoleValue, setting.DivisorName)
                                                       : StrToInt(ConsoleValue);
      confirmation = setting.Confirmation + ConsoleValue;
    }

  if (!confirmation.empty()) AddMessage(confirmation, ConfirmationLife);
  ConsoleSubject.clear();
  ConsoleProperty.clear();
  ConsoleValue.clear();
  code->SetVisible(false);
  DXTimer->SetEnabled(true);
}
