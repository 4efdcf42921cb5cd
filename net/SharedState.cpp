// Taking and applying the host's settings, and the common starting point of a session.
#include "net/SharedState.h"

#include "shell/FormState.h"
#include "shell/GameForm.h"

namespace {

// Each of the host's settings beside the form's field it comes from, handed to `copy`: every
// field the form's table gives the setting lifetime, as the packet lays them out.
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
  ResetFields(form, TLifetime::Round);
  ResetFields(form, TLifetime::Session);
  // A session always starts capped, whatever either machine's F3 chose.
  form.FrameLimit = true;
  // The input's states follow key transitions; a fresh component forgets this machine's history.
  form.ReplaceKeyboard(frameKeyboard);
  form.ShowMainMenu();
  form.DXTimer->SetEnabled(true);
}
