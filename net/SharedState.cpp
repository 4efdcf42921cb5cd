// Taking and applying the host's settings, and the common starting point of a session.
#include "net/SharedState.h"

#include "shell/GameForm.h"

namespace {

// Each of the host's settings beside the form's field it comes from, handed to `copy`.
template <typename Form, typename Settings, typename Copy>
void EachSetting(Form& form, Settings& settings, Copy copy) {
  copy(form.ShipSize, settings.ShipSize);
  copy(form.MaxFps, settings.MaxFps);
  copy(form.XWingParams, settings.XWing);
  copy(form.TieFigParams, settings.TieFig);
  copy(form.TieDefParams, settings.TieDef);
  copy(form.AsteroidsOn, settings.AsteroidsOn);
  copy(form.AsteroidBounce, settings.AsteroidBounce);
  copy(form.AsteroidMax, settings.AsteroidMax);
}

}  // namespace

TNetSettings SettingsOf(const TGameForm& form) {
  TNetSettings settings;
  EachSetting(form, settings, [](const auto& field, auto& setting) { setting = field; });
  return settings;
}

void ApplySettings(TGameForm& form, const TNetSettings& settings) {
  EachSetting(form, settings, [](auto& field, const auto& setting) { field = setting; });
}

void StartShared(TGameForm& form, const TKeyboard& frameKeyboard, const TNetSettings& settings) {
  ApplySettings(form, settings);
  form.DXSpriteEngine->Engine.ClearSprites();
  form.FrameLimit = true;
  form.MessageClock = 0;
  form.ConsoleSubject.clear();
  form.ConsoleProperty.clear();
  form.ConsoleValue.clear();
  form.PlayerOneX = form.PlayerOneY = form.PlayerTwoX = form.PlayerTwoY = 0;
  form.LeaderX.fill(0);
  form.LeaderY.fill(0);
  form.LeaderHeading.fill(0);
  form.LeaderFiring.fill(false);
  form.LeaderDead.fill(false);
  form.LeaderVelX.fill(0);
  form.LeaderVelY.fill(0);
  form.SquadronCount = form.GameFrame = 0;
  form.EnemiesAlive = form.ShipsAlive = 0;
  form.P2Accelerate = form.P2Brake = form.P2TurnLeft = form.P2TurnRight = form.P2Fire = false;
  form.PlayerOneTaken = form.ReloadShipParams = false;
  form.AsteroidCount = 0;
  form.MessageCount = 0;
  form.MessageText.fill({});
  form.MessageStart.fill(0);
  form.MessageLife.fill(0);
  form.MenuCursor = 0;
  form.MenuGlow.fill(0);
  form.code->Text.clear();
  form.code->Caret = 0;
  form.code->SetVisible(false);
  // The input's states follow key transitions; a fresh component forgets this machine's history.
  form.ReplaceKeyboard(frameKeyboard);
  form.ShowMainMenu();
  form.DXTimer->SetEnabled(true);
}
