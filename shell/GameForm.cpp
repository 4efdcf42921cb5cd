// The main form: its components and start-up, the frame timer's dispatch, the playing frame and the
// statistics overlay.
#include "shell/GameForm.h"

#include "assets/Icon.h"
#include "assets/Pictures.h"
#include "base/Int32.h"

// Builds the form's components, routes their events to the form's methods, and runs every timer
// tick from then on. The constructor must finish before FormCreate, which sizes the window from
// the display and then enters the main menu. From there ScreenState decides what a tick does: a
// menu, an end screen, or a playing frame that moves, draws, counts and presents. The display's
// own events start and stop the timer.
TGameForm* GameForm = nullptr;

TGameForm::TGameForm(TClock& clock, const TKeyboard& keyboard) : Clock(clock) {
  CreateWindow("Vantor by Tarsel&Ombrik v0.2", 192, 106, 640, 480);
  GiveWindowIcon(*this);

  DXDraw = std::make_unique<TDXDraw>(*this);
  DXImageList = std::make_unique<TDXImageList>(*DXDraw);
  DXSpriteEngine = std::make_unique<TDXSpriteEngine>(*DXDraw);
  DXTimer = std::make_unique<TDXTimer>(clock);
  Input = std::make_unique<TDXInput>(keyboard, PlayerOneKeys);
  code = std::make_unique<TEdit>();
  DXPlay = std::make_unique<TDXPlay>();

  DXTimer->Interval = 10;
  DXTimer->ActiveOnly = true;
  DXTimer->OnTimer = [this](TObject* sender, int lagCount) { DXTimerTimer(sender, lagCount); };

  code->OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    codeKeyDown(sender, key, shift);
  };
  AddControl(code.get());
  DXDraw->AddOverlay(code.get());

  OnKeyDown = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    FormKeyDown(sender, key, shift);
  };
  OnKeyUp = [this](TObject* sender, uint16_t& key, TShiftState shift) {
    FormKeyUp(sender, key, shift);
  };
  OnDeactivate = [this] { FormDeactivate(); };
  OnText = [this](const std::string& text) {
    NetworkScreenTook = NetworkScreen && NetworkScreen->IsOpen();
    if (!NetworkScreenTook) return false;
    NetworkScreen->Text(text);
    DrawNetworkScreen();
    return true;
  };
  DXPlay->OnAddPlayer = [this](TObject* sender, TDXPlayPlayer& player) {
    DXPlayAddPlayer(sender, player);
  };

  // These handlers are set before InitializeDisplay below, so events raised while the display
  // starts already reach the form.
  DXDraw->OnInitialize = [this](TObject* sender) { DXDrawInitialize(sender); };
  DXDraw->OnFinalize = [this](TObject* sender) { DXDrawFinalize(sender); };
  DXDraw->OnSurfaceCreated = [this] {
    DXImageList->RestoreAll();
    DXSpriteEngine->SurfaceChanged();
  };
  DXDraw->OnSurfaceReleased = [this] {
    DXImageList->ReleaseAll();
    DXSpriteEngine->SurfaceChanged();
  };

  LoadPictures(*DXImageList);
  GameForm = this;
  try {
    DXDraw->InitializeDisplay();
  } catch (...) {
    // A constructor that throws never gets its destructor run, so the global pointer has to be
    // cleared here or it would dangle.
    GameForm = nullptr;
    throw;
  }
}

TGameForm::~TGameForm() {
  GameForm = nullptr;
  // Release the display while everything its events reach still exists, then stop the events.
  DXDraw->FinalizeDisplay();
  DXDraw->OnInitialize = nullptr;
  DXDraw->OnFinalize = nullptr;
  DXDraw->OnSurfaceCreated = nullptr;
  DXDraw->OnSurfaceReleased = nullptr;
  // The engine and the image list were both built on *DXDraw, so they must go before it.
  DXSpriteEngine.reset();
  DXImageList.reset();
  DXDraw.reset();
}

void TGameForm::FormCreate(TObject*) {
  SetClientSize(DXDraw->Display.Width, DXDraw->Display.Height);
  ScreenState = ssMainMenu;
  FrameLimit = true;
  LoadControls();
  LoadSettings();
  ShowMainMenu();
}

void TGameForm::DXDrawInitialize(TObject*) { DXTimer->SetEnabled(true); }

void TGameForm::DXDrawFinalize(TObject*) { DXTimer->SetEnabled(false); }

void TGameForm::DXTimerTimer(TObject*, int) {
  // Looked up afresh each tick because it depends on the screen: player one's own bindings apply
  // only while playing, and a changed binding counts from the next tick.
  Input->KeyAssigns = KeyTable();
  switch (ScreenState) {
    case ssMainMenu: RunMainMenu(); break;
    case ssWon: RunWonScreen(); break;
    case ssLost: RunLostScreen(); break;
    // The two screens behind the menu's middle entries are left out, and nothing enters them.
    case 4:
    case 5: break;
    default: PlayingFrame(); break;
  }
  // Only a network game runs frames under the open screen; it stays on top of them.
  if (ControlsScreen.Open) DrawControls();
  if (NetworkScreen && NetworkScreen->IsOpen()) DrawNetworkScreen();
}

void TGameForm::ShowMainMenu() {
  ScreenState = ssMainMenu;
  DXTimer->Interval = 100;
}

void TGameForm::PlayingFrame() {
  // Without a surface the whole frame is skipped, not just its drawing: no sprite moves and
  // GameFrame stands still.
  if (!DXDraw->SurfaceReady()) return;
  Input->UpdateStates();
  TSpriteEngine& engine = DXSpriteEngine->Engine;
  engine.MoveAll(1);
  engine.RemoveDead();
  DrawPlaying();
  GameFrame = WrapAdd(GameFrame, 1);
  // Runs after the drawing and sees the advanced GameFrame, so what it changes in the engine first
  // shows in the next frame's picture.
  RunWaveSchedule();
  DXDraw->PresentFrame();
}

// Repaints the current moment without moving sprites or advancing GameFrame, so it may be called
// between ticks.
void TGameForm::RedrawPlaying() {
  if (!DXDraw->SurfaceReady() || ScreenState != ssPlaying) return;
  DrawPlaying();
  DXDraw->PresentFrame();
}

// Paints back to front, the text over the sprites, and leaves presenting to the caller.
void TGameForm::DrawPlaying() {
  DXDraw->FillSurface(0);
  DXSpriteEngine->Engine.DrawAll();
  if (ShowStats) DrawStatistics();
  DrawMessageLog();
  LocalLines.Draw(*DXDraw);
}

void TGameForm::DrawStatistics() {
  TCanvas& canvas = DXDraw->TextCanvas();
  canvas.Brush.Style = bsClear;
  canvas.Font.Color = clYellow;
  canvas.Font.Size = 10;
  DXDraw->WriteText(10, 10, "FPS " + std::to_string(DXTimer->MeasuredFps));
  // Each row has a fixed height, so with the cap off this one stays blank and the others keep
  // their places.
  if (FrameLimit) DXDraw->WriteText(10, 25, "MaxFPS " + std::to_string(MaxFps));
  DXDraw->WriteText(10, 40, "Bits " + std::to_string(DXDraw->Display.BitCount()));
  if (NetworkPlayer != 0) DXDraw->WriteText(10, 55, "Delay " + std::to_string(NetworkDelay));
  DXDraw->ReleaseCanvas();
}

uint32_t TGameForm::CappedInterval() const {
  if (MaxFps < 1) return 0;  // no usable cap: run uncapped rather than divide by it
  // Whole milliseconds, rounded down: a MaxFps of 60 gives 16, slightly faster than asked, and
  // anything above 1000 gives 0, the same as uncapped.
  return static_cast<uint32_t>(1000 / MaxFps);
}
