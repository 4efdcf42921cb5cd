// The main form: owner of every component and of all game state, and the frame loop.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/Bindings.h"
#include "controls/ControlsScreen.h"
#include "platform/Clock.h"
#include "platform/DXDraw.h"
#include "platform/DXForm.h"
#include "platform/DXInput.h"
#include "shell/DXPlay.h"
#include "shell/LocalLines.h"
#include "shell/OverScreen.h"
#include "shell/PlayerKeys.h"
#include "platform/DXTimer.h"
#include "platform/Edit.h"
#include "platform/ImageList.h"
#include "spritelayer/Sprite.h"
#include "tuning/ShipParams.h"

enum : uint8_t { ssPlaying = 0, ssMainMenu = 1, ssWon = 2, ssLost = 3 };

class TGameForm : public TDXForm {
 public:
  // Creates the window and the components from the design data, hooks up the events, fills the
  // image list, and lets the display initialise itself. FormCreate is not run here.
  TGameForm(TClock& clock, const TKeyboard& keyboard);
  ~TGameForm() override;

  // Components, in the form's order.
  std::unique_ptr<TDXDraw> DXDraw;
  std::unique_ptr<TDXImageList> DXImageList;
  std::unique_ptr<TDXSpriteEngine> DXSpriteEngine;
  std::unique_ptr<TDXTimer> DXTimer;
  std::unique_ptr<TDXInput> Input;
  std::unique_ptr<TEdit> code;
  std::unique_ptr<TDXPlay> DXPlay;

  // The fields, grouped by when they start afresh. Each has a row in the form's table
  // (shell/FormState.cpp), which says how `print` names it and whether the checksum, a replay's
  // round start and the starts of a round and a network session take it.

  // The game's settings: every start keeps them; a network session plays on the host's.
  int32_t ShipSize = 0, MaxFps = 0;
  ShipParams XWingParams, TieFigParams, TieDefParams;
  bool AsteroidsOn = false, AsteroidBounce = false;
  int32_t AsteroidMax = 0;

  // Kept from round to round; a network session starts them afresh.
  bool FrameLimit = false;
  bool ReloadShipParams = false;
  int32_t AsteroidCount = 0;
  int32_t PlayerOneX = 0, PlayerOneY = 0, PlayerTwoX = 0, PlayerTwoY = 0;  // hundredths of a pixel
  bool P2Accelerate = false, P2Brake = false, P2TurnLeft = false, P2TurnRight = false,
       P2Fire = false;
  int8_t MenuCursor = 0;
  std::array<int8_t, 4> MenuGlow{};
  std::string ConsoleProperty, ConsoleSubject, ConsoleValue;
  int32_t MessageClock = 0;
  int8_t MessageCount = 0;
  std::array<std::string, 20> MessageText;
  std::array<int32_t, 20> MessageStart{}, MessageLife{};

  // StartGame starts these afresh.
  // Squadron table: leaders publish their state to their wingmen.
  std::array<int32_t, 50> LeaderX{}, LeaderY{}, LeaderHeading{};
  std::array<bool, 50> LeaderFiring{}, LeaderDead{};
  std::array<int32_t, 50> LeaderVelX{}, LeaderVelY{};
  int32_t SquadronCount = 0, GameFrame = 0;
  uint8_t EnemiesAlive = 0, ShipsAlive = 0;
  bool PlayerOneTaken = false;

  // The screen the frame loop runs; each start sets it itself.
  uint8_t ScreenState = 0;

  // This machine's view: nothing resets it.
  bool ShowStats = false;
  // Design-time outer size of the window, frame and title bar included; the menu and the end
  // screens lay out from it. The picture is scaled to the window, so it never changes.
  const int32_t Width = 648;
  const int32_t Height = 507;
  // "gamelogic.txt" asked for a full-screen start; a save writes the request back. Only the
  // settings files read it, so it has no row in the table.
  bool FullScreenLine = false;

  // The clock the timer runs on and the asteroids are seeded from.
  TClock& Clock;

  // Frame loop (shell/GameForm.cpp).
  void FormCreate(TObject* sender);
  void DXDrawInitialize(TObject* sender);
  void DXDrawFinalize(TObject* sender);
  void DXTimerTimer(TObject* sender, int lagCount);
  void ShowMainMenu();
  void PlayingFrame();
  // The round's picture as it stands, drawn and shown without running a frame (a network game
  // whose correction took back the frames on screen while the game is paused). Drawing may change
  // the state; the caller saves and restores it around the call.
  void RedrawPlaying();
  // The round's picture onto the back surface: sprites, statistics, message log, local lines.
  void DrawPlaying();
  void DrawStatistics();
  // 1000 div MaxFps, or 0 (no cap) while MaxFps is below 1.
  uint32_t CappedInterval() const;

  // Round start and end screens (shell/Round.cpp).
  void StartGame();
  void RunWonScreen();
  void RunLostScreen();

  // Main menu (shell/MainMenu.cpp).
  void RunMainMenu();

  // Message log (shell/MessageLog.cpp).
  void AddMessage(const std::string& text, int32_t life);
  void RemoveMessage(const std::string& text);
  void DrawMessageLog();
  void DXPlayAddPlayer(TObject* sender, TDXPlayPlayer& player);

  // Keyboard and display controls (shell/Keys.cpp).
  void FormKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void FormKeyUp(TObject* sender, uint16_t& key, TShiftState shift);
  // The window lost the keyboard focus: player two's flags are cleared.
  void FormDeactivate();
  void SwitchFullScreen();
  void NextColourDepth();
  // The full-screen steps shared by Alt+Enter and the full-screen start.
  void EnterFullScreen();

  // Enemy waves (shell/WaveSchedule.cpp).
  void RunWaveSchedule();

  // Settings files (shell/Settings.cpp).
  void LoadSettings();
  void SaveSettings();

  // Tuning console (shell/Console.cpp).
  void codeKeyDown(TObject* sender, uint16_t& key, TShiftState shift);
  void ApplyConsoleCommand();

  // The player's key bindings and the controls screen (shell/Controls.cpp). Started from
  // "controls.txt" at creation; the defaults are the keys the game always had.
  TBindings Bindings = DefaultBindings;
  TControlsScreen ControlsScreen;
  // The pads' fixed layout in words while a pad is seated, shown on the controls screen.
  std::vector<std::string> PadLayoutLines;
  // Reads "controls.txt", posting a line for each line it could not read.
  void LoadControls();
  // The key table the input samples on the current screen: player one's bindings while playing,
  // the fixed keys on the menu and the end screens.
  TKeyAssigns KeyTable() const;
  void OpenControls();
  void ControlsKeyDown(uint16_t key, TShiftState shift);
  // Closing lets go of player two's keys (a key rebound while held sends no key-up to its control),
  // resumes the game and saves the bindings.
  void CloseControls();
  void DrawControls();

  // The network screen over the game (shell/NetworkScreen.cpp), owned by whoever plays network
  // games; none: F11 does nothing.
  TOverScreen* NetworkScreen = nullptr;
  void OpenNetworkScreen();
  void NetworkScreenKeyDown(uint16_t key, TShiftState shift);
  void CloseNetworkScreen();
  // Draws the screen's panel over the last picture and presents it (also between frames, as what
  // it shows changes while the game is paused).
  void DrawNetworkScreen();
  // The last key or typed text went to the network screen (or opened it), which is no part of the
  // game: a recording leaves it out, so that a replay never opens the screen or joins a game.
  bool NetworkScreenTook = false;
  // Whether a screen of this machine's own (controls, network) is open and takes the keys.
  bool ScreenOverOpen() const { return ControlsScreen.Open || (NetworkScreen && NetworkScreen->IsOpen()); }

  // What the services around the game (pads, sound, replays, the network session) do to it,
  // beside posting a line (AddMessage), going to the menu (ShowMainMenu), starting a round
  // (StartGame), closing, and setting the whole state a replay or a shared game starts from
  // (shell/Services.cpp).
  void HoldPlayerTwo(TShipControl control, bool held);
  void SetPlayerTwoControls(TShipControls held);
  bool Paused() const;
  void SetPaused(bool paused);
  // Whether the frames go on while another window has the keyboard focus.
  bool PlaysInBackground() const;
  void PlayInBackground(bool play);
  // A fresh input component on `keyboard`, with the same key table and foreground rule: the input
  // states forget every key seen so far.
  void ReplaceKeyboard(const TKeyboard& keyboard);
  // The main menu, unpaused, the console closed and player two's controls let go.
  void ReturnToMenuUnpaused();
  // A joining player, as the network-session component reports one.
  void AnnouncePlayer(const std::string& name);
  // A line that belongs to this machine alone (sound keys, screenshots, pads, local errors): the
  // message log as ever outside a network game, and at the main menu, which draws no log, the local
  // lines beside it as well until a round's log shows it; in a network game only the local lines,
  // which the shared game and its checksum never see.
  void PostLocalLine(const std::string& text, int32_t life);
  TLocalLines LocalLines;
  // The player whose ship this machine flies in a network game (1 the host, 2 the guest); 0 in a
  // game of one machine.
  int32_t NetworkPlayer = 0;
  // The input delay a network game runs on, in frames, which F2 shows; 0 in a game of one machine.
  int32_t NetworkDelay = 0;
  // The menu's exit entry: closes the window, or calls OnExit when one is set (a network guest,
  // whose game ends with the host's).
  void ExitGame();
  std::function<void()> OnExit;
  // A line of yellow text on black over the last presented picture, presented at once; nothing
  // while the display cannot be drawn on. The next frame's clearing removes it.
  void ShowOverPicture(int x, int y, const std::string& text);
};

extern TGameForm* GameForm;
