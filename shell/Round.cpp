// A round's start and its two end screens, "You Won" and "You Lost".
#include "shell/FormState.h"
#include "shell/GameEvents.h"
#include "shell/GameForm.h"
#include "sprites/Mies.h"

namespace {

// The end screens differ only in their state, their line and how far left the line starts.
struct EndScreen {
  uint8_t State;
  TGameEvent Entered;
  const char* Text;
  int LeftOfCentre;  // pixels
};
constexpr EndScreen WonScreen{ssWon, TGameEvent::Won, "You Won", 70};
constexpr EndScreen LostScreen{ssLost, TGameEvent::Lost, "You Lost", 72};

void RunEndScreen(TGameForm& form, const EndScreen& screen) {
  if (form.ScreenState != screen.State) RaiseGameEvent({screen.Entered});
  form.ScreenState = screen.State;
  TDXDraw& draw = *form.DXDraw;
  if (!draw.SurfaceReady()) return;
  draw.FillSurface(0);
  TCanvas& canvas = draw.TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clYellow;
  canvas.Font.Size = 20;
  draw.WriteText(form.Width / 2 - screen.LeftOfCentre, form.Height / 2 - 15, screen.Text);
  canvas.Font.Size = 10;
  draw.WriteText(form.Width / 2 - 50, form.Height / 2 + 15, "Press Enter");
  draw.ReleaseCanvas();
  draw.PresentFrame();
  form.Input->UpdateStates();
  if (form.Input->InputStates.Contains(InputButton2)) form.ShowMainMenu();
}

}  // namespace

void TGameForm::StartGame() {
  ScreenState = ssPlaying;
  DXSpriteEngine->Engine.ClearSprites();
  // The round's own fields start afresh; settings and what the menu, console and log hold stay.
  ResetFields(*this, TLifetime::Round);
  ShipsAlive = 2;
  // The round runs capped whatever FrameLimit holds; F3 can lift the cap again.
  DXTimer->Interval = CappedInterval();
  // The engine owns its sprites; the first ship created takes the player-one role.
  new TMies(&DXSpriteEngine->Engine);
  new TMies(&DXSpriteEngine->Engine);
}

void TGameForm::RunWonScreen() { RunEndScreen(*this, WonScreen); }

void TGameForm::RunLostScreen() { RunEndScreen(*this, LostScreen); }
