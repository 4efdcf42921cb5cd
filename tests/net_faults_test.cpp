// Faults of a network game, with one side in this process and the other a script driver or a
// hand-made peer: divergence caught by the checksum, what one player does alone, a killed guest, a
// host that never answers, a second guest, garbage, replays, guests of other versions, a hostile host, a
// stuck peer, and a correction that takes back the other player's shots.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "Fixture.h"
#include "SurfaceProbe.h"
#include "net/transport/Link.h"
#include "net/Session.h"
#include "net/SharedState.h"
#include "programs/PadScript.h"
#include "replay/NetRecorder.h"
#include "replay/ReplayLines.h"
#include "replay/ReplayReader.h"
#include "shell/FunctionKeys.h"
#include "shell/GameEvents.h"
#include "sound/SoundCatalogue.h"
#include "sound/SoundOutput.h"
#include "support/NetTesting.h"

namespace {

using namespace std::chrono_literals;
using nettest::TChild;
using nettest::TPlayerFolder;

// The headless game in this process, hosting or joining.
struct TLocalPlayer {
  uint16_t Port;
  GameFixture Fixture;
  THeadless& Game;
  std::unique_ptr<TNetSession> Session;
  // `gameLogic`: this player's own "gamelogic.txt", when not the defaults.
  explicit TLocalPlayer(TNetOptions options, const std::string& gameLogic = "")
      : Port(options.Port), Game((gameLogic.empty() ? void() : Fixture.Folder.Write("gamelogic.txt", gameLogic), Fixture.Start())) {
    Session = std::make_unique<TNetSession>(Fixture.Form(), Game.Input, Game.Keys, Game.Pads, &Game.Sound, options);
    Game.Net = Session.get();
  }
  ~TLocalPlayer() { Game.Net = nullptr; }
  static TNetOptions Host(uint16_t port) {
    TNetOptions options;
    options.Name = "Ann";
    options.Port = port;
    return options;
  }
};

// A script driver joining on 127.0.0.1 with the host's code.
struct TRemoteGuest {
  TPlayerFolder Folder{"guest"};
  std::unique_ptr<TChild> Process;
  TRemoteGuest(const TLocalPlayer& host, const std::string& script, const std::string& name = "Bob") {
    Folder.Write("script.txt", script);
    Process = std::make_unique<TChild>(
        std::vector<std::string>{VANTOR_SCRIPT_BINARY, "--join",
                                 "127.0.0.1:" + std::to_string(host.Port) + "/" + host.Session->JoinCode(), "--name", name,
                                 "script.txt"},
        Folder.Path, "out.txt");
  }
  std::string Output() const { return Folder.Read("out.txt"); }
};

TEST(NetFaults, ASettingChangedBehindTheChecksumsBackIsCaughtOnBothSides) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  TRemoteGuest guest(host, "frames 200\nprint Net.Connected ScreenState MessageText[0]\n");
  ASSERT_TRUE(host.Session->WaitForStart(20000));
  host.Fixture.Form().XWingParams.MaxSpeed += 1;
  host.Game.Frames(100);
  EXPECT_FALSE(host.Session->Live());
  EXPECT_EQ(host.Fixture.Form().MessageText[0], "Out of sync at frame 30");
  EXPECT_EQ(host.Fixture.Form().ScreenState, 1);
  ASSERT_EQ(guest.Process->Wait(30s), 0);
  EXPECT_EQ(guest.Output(), "Net.Connected=0\nScreenState=1\nMessageText[0]=Out of sync at frame 30\n");
}

// What one player does on their own machine, or a failure there, never splits the game: both
// machines go on in the same state, or the session ends the same way for both. The host is this
// process; the guest a script driver that prints and then plays on (alone once the host leaves).
TEST(NetFaults, WhatOnePlayerDoesAloneNeverSplitsTheGame) {
  struct TCase {
    const char* Name;
    std::string GuestName;
    std::function<void(TLocalPlayer& host)> Host;  // plays at least as many steps as the guest's prints need
    std::string GuestScript;
    std::string GuestOutput;
  };
  auto press = [](THeadless& game, uint16_t key) {
    game.KeyDown(key);
    game.Frames(1);
    game.KeyUp(key);
  };
  auto openConsole = [](THeadless& game) {
    game.Key(vk::Insert);
    game.Key(vk::Tab);
  };
  const TCase cases[] = {
      {"a guest named like a shared line", "Only the host can do that",
       [](TLocalPlayer& host) {
         host.Game.Frames(130);
         EXPECT_TRUE(host.Session->Live());
         const TLocalLines& lines = host.Fixture.Form().LocalLines;
         EXPECT_EQ(lines.Text(0), "Only the host can do that") << "the guest's name";
         for (int line = 1; line < lines.Count(); ++line)
           EXPECT_NE(lines.Text(static_cast<std::size_t>(line)), "Only the host can do that") << "the guest's notice";
         EXPECT_EQ(host.Game.Print("MessageCount"), "0");
       },
       "key Escape\nframes 100\nprint Net.Connected MessageCount LocalLines[0] LocalLines[1]\nframes 1000\n",
       "Net.Connected=1\nMessageCount=0\nLocalLines[0]=Only the host can do that\nLocalLines[1]=Ann\n"},
      {"the sound keys held down on both machines", "Bob",
       [](TLocalPlayer& host) {
         for (int repeat = 0; repeat < 25; ++repeat) host.Game.KeyDown(vk::F7);
         host.Game.KeyUp(vk::F7);
         host.Game.Frames(130);
         EXPECT_TRUE(host.Session->Live());
         EXPECT_EQ(host.Game.Print("LocalLines[0]"), "Volume 100%");
         EXPECT_EQ(host.Game.Print("MessageCount"), "0");
       },
       "key Escape\nframes 5\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\n"
       "keydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\n"
       "keydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeydown F6\nkeyup F6\nframes 100\n"
       "print Net.Connected MessageCount MessageText[0] LocalLines[0] LocalLines[19]\nframes 1000\n",
       "Net.Connected=1\nMessageCount=0\nMessageText[0]=\nLocalLines[0]=Volume 0%\n"
       "LocalLines[19]=Volume 80%\n"},
      {"a console typo on the host", "Bob",
       [&](TLocalPlayer& host) {
         openConsole(host.Game);
         for (const char* line : {"x wing", "max speed", "abc"}) {
           host.Game.Type(line);
           host.Game.Key(vk::Return);
         }
         host.Game.Key(vk::Return);  // applies the three lines
         host.Game.Frames(10);
         press(host.Game, vk::F1);  // the game runs on with the console open
         host.Game.Frames(110);
         EXPECT_TRUE(host.Game.Errors.empty()) << "no error box during a network game";
         EXPECT_TRUE(host.Session->Live());
         EXPECT_EQ(host.Game.Print("MessageText[0]"), "'abc' is not a valid integer value.");
       },
       "frames 100\nprint Net.Connected MessageText[0] code.Visible DXTimer.Enabled\nframes 1000\n",
       "Net.Connected=1\nMessageText[0]='abc' is not a valid integer value.\ncode.Visible=1\nDXTimer.Enabled=1\n"},
      {"a save that fails on the host", "Bob",
       [&](TLocalPlayer& host) {
         // The new file is written beside the old one first; a folder in its place refuses it.
         std::filesystem::create_directory(host.Fixture.Folder.Path / "gamelogic.txt.tmp");
         openConsole(host.Game);
         for (const char* line : {"game logic", "save"}) {
           host.Game.Type(line);
           host.Game.Key(vk::Return);
         }
         host.Game.Key(vk::Insert);
         host.Game.Frames(120);
         EXPECT_TRUE(host.Session->Live());
         EXPECT_EQ(host.Game.Print("LocalLines[0]"), "I/O error 21.") << "the failure is the host's own line";
         EXPECT_EQ(host.Game.Print("MessageCount"), "0");
         EXPECT_EQ(host.Game.Print("code.Visible"), "0");
         EXPECT_EQ(host.Game.Print("DXTimer.Enabled"), "1");
       },
       "frames 100\nprint Net.Connected MessageCount code.Visible DXTimer.Enabled\nframes 1000\n",
       "Net.Connected=1\nMessageCount=0\ncode.Visible=0\nDXTimer.Enabled=1\n"},
      {"Alt+Enter into the focused console box on both machines", "Bob",
       [&](TLocalPlayer& host) {
         openConsole(host.Game);
         host.Game.Type("game logic");
         host.Game.Key(vk::Return, ssAlt);
         host.Game.Frames(10);
         press(host.Game, vk::F1);
         host.Game.Frames(110);
         EXPECT_TRUE(host.Session->Live());
         EXPECT_EQ(host.Game.Print("ConsoleSubject"), "");
         EXPECT_EQ(host.Game.Print("code.Text"), "game logic");
         EXPECT_EQ(host.Game.Print("DXDraw.FullScreen"), "1");
       },
       "frames 20\nkey Alt+Return\nframes 80\nprint Net.Connected ConsoleSubject code.Text DXDraw.FullScreen\nframes 1000\n",
       "Net.Connected=1\nConsoleSubject=\ncode.Text=game logic\nDXDraw.FullScreen=1\n"},
      {"the host's exit", "Bob",
       [&](TLocalPlayer& host) {
         press(host.Game, vk::Up);  // from the first entry round to the last, Exit
         host.Game.Frames(5);
         press(host.Game, vk::Return);
         host.Game.Frames(20);
         EXPECT_TRUE(host.Fixture.Form().IsClosed());
       },
       "frames 60\nprint Net.Connected ScreenState Closed MessageText[0]\n",
       "Net.Connected=0\nScreenState=1\nClosed=0\nMessageText[0]=Ann left the game\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const uint16_t port = nettest::FreeUdpPort();
    auto host = std::make_unique<TLocalPlayer>(TLocalPlayer::Host(port));
    TRemoteGuest guest(*host, c.GuestScript, c.GuestName);
    ASSERT_TRUE(host->Session->WaitForStart(20000));
    c.Host(*host);
    host.reset();  // the guest plays its last frames alone
    ASSERT_EQ(guest.Process->Wait(60s), 0);
    EXPECT_EQ(guest.Output(), c.GuestOutput);
  }
}

TEST(NetPlayRoles, TheGuestPlaysOnTheHostsSettingsOnlyTheHostTunesAndTheGuestsFilesStayAsTheyWere) {
  const uint16_t port = nettest::FreeUdpPort();
  TPlayerFolder hostFolder("host");
  // The host sets its frame cap to 30 through the console and saves.
  hostFolder.Write("script.txt",
                   "frames 5\nkey Insert\nkey Tab\ntype game logic\nkey Return\ntype max fps\nkey Return\n"
                   "type 30\nkey Return\nkey Return\nframes 10\nkey Insert\nkey Tab\ntype game logic\nkey Return\n"
                   "type save\nkey Return\nkey Insert\nframes 10\nprint MaxFps MessageText[0] MessageText[1]\nframes 100\n");
  TChild hostProcess({VANTOR_SCRIPT_BINARY, "--host", std::to_string(port), "--no-upnp", "--name", "Ann", "script.txt"},
                     hostFolder.Path, "out.txt");
  TNetOptions options;
  options.Role = TNetOptions::Guest;
  options.HostName = "127.0.0.1";
  options.Port = port;
  options.Name = "Bob";
  options.JoinCode = nettest::JoinCodeIn(hostFolder.Path / "out.txt");
  TLocalPlayer guest(options, "2\r\n50\r\n");
  ASSERT_TRUE(guest.Session->WaitForStart(20000));
  TGameForm& form = guest.Fixture.Form();
  EXPECT_EQ(form.MaxFps, 60) << "the host's settings";
  EXPECT_EQ(form.LocalLines.Text(0), "Ann") << "this machine's own line";
  guest.Game.Key(vk::Escape);
  guest.Game.Key(vk::Insert);
  guest.Game.Frames(10);
  EXPECT_EQ(form.LocalLines.Text(0), "Only the host can do that") << "this machine's own line";
  EXPECT_EQ(std::count(form.MessageText.begin(), form.MessageText.end(), "Only the host can do that"), 0);
  EXPECT_FALSE(form.code->Visible());
  guest.Game.Frames(20);
  EXPECT_EQ(form.MaxFps, 30) << "the host's console runs here too";
  guest.Game.Frames(400);
  EXPECT_FALSE(guest.Session->Live());
  EXPECT_EQ(form.MessageText[0], "Ann left the game");
  EXPECT_EQ(form.MaxFps, 50) << "the guest's own settings come back";
  EXPECT_EQ(guest.Fixture.Folder.Read("gamelogic.txt"), "2\r\n50\r\n");
  ASSERT_EQ(hostProcess.Wait(30s), 0);
  EXPECT_EQ(nettest::AfterWaitingLines(hostFolder.Read("out.txt"), port),
            "MaxFps=30\nMessageText[0]=Max FPS set to: 30\nMessageText[1]=\n");
  EXPECT_EQ(hostFolder.Read("gamelogic.txt"), "2\r\n30\r\n");
}

// The guest's script ends in the middle of a round: the host is back at its menu, which shows that
// the guest left, in this machine's own column, and that it waits again.
TEST(NetFaults, AGuestThatLeavesIsShownOnTheHostsMenu) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  TRemoteGuest guest(host, "frames 40\n");
  ASSERT_TRUE(host.Session->WaitForStart(20000));
  TGameForm& form = host.Fixture.Form();
  host.Game.KeyDown(vk::Return);
  host.Game.Frames(1);
  host.Game.KeyUp(vk::Return);
  bool played = false;
  for (const nettest::TDeadline deadline(60s); host.Session->Live() && !deadline.Passed();) {
    host.Game.Frames(1);
    played = played || form.ScreenState == ssPlaying;
  }
  ASSERT_FALSE(host.Session->Live());
  ASSERT_EQ(guest.Process->Wait(30s), 0);
  EXPECT_TRUE(played) << "the guest left in the middle of a round";
  host.Game.Frames(1);
  ASSERT_EQ(form.ScreenState, ssMainMenu);
  EXPECT_EQ(form.LocalLines.Text(0), "Bob left the game");
  bool waits = false;
  for (std::size_t line = 1; line < static_cast<std::size_t>(form.LocalLines.Count()); ++line)
    waits = waits || form.LocalLines.Text(line) == "Waiting for a player on port " + std::to_string(port);
  EXPECT_TRUE(waits) << "the host says it waits again";
  EXPECT_EQ(form.MessageText[0], "Bob left the game") << "the next round's log has it too, as ever";
  // The newest line, in the message log's blue, at the bottom of the column right of the log.
  EXPECT_TRUE(AnyPixel(form, Bluish, {330, 460, 640, 478}));
  EXPECT_FALSE(AnyPixel(form, NonBlack, {0, 460, 330, 478})) << "the log's column stays empty";
}

TEST(NetFaults, AGuestKilledMidRoundLeavesTheHostWaitingThenAloneAtTheMenu) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  TRemoteGuest guest(host, "keydown Up\nframes 100000\n");
  ASSERT_TRUE(host.Session->WaitForStart(20000));
  host.Game.KeyDown(vk::Return);
  host.Game.Frames(1);
  host.Game.KeyUp(vk::Return);
  host.Game.Frames(60);
  ASSERT_EQ(host.Fixture.Form().ScreenState, 0);
  guest.Process->Kill(SIGKILL);
  std::set<std::string> notices;
  const auto deadline = std::chrono::steady_clock::now() + 40s;
  while (host.Session->Live() && std::chrono::steady_clock::now() < deadline) {
    // The host's timer goes on ticking in real time.
    host.Game.Clock.Advance(16);
    host.Game.Form->DXTimer->Idle(true);
    host.Session->Service();
    if (const std::string notice = host.Session->WaitingNotice(); !notice.empty()) notices.insert(notice);
    std::this_thread::sleep_for(5ms);
  }
  // Counted down from the fifteen seconds a silent player is waited for.
  EXPECT_EQ(notices.count("Waiting for Bob: 14 s"), 1u);
  EXPECT_EQ(notices.count("Waiting for Bob: 1 s"), 1u);
  EXPECT_EQ(notices.count("Waiting for Bob: 15 s"), 0u) << "shown after a second";
  EXPECT_FALSE(host.Session->Live());
  EXPECT_EQ(host.Fixture.Form().MessageText[0], "Bob left the game");
  EXPECT_EQ(host.Fixture.Form().ScreenState, 1);
  // The host plays on alone: a round starts from its menu.
  host.Game.KeyDown(vk::Return);
  host.Game.Frames(1);
  host.Game.KeyUp(vk::Return);
  host.Game.Frames(5);
  EXPECT_EQ(host.Fixture.Form().ScreenState, 0);
  EXPECT_EQ(host.Fixture.Form().GameFrame, 5);
}

TEST(NetFaults, AHostThatNeverAnswersIsReportedAndTheGuestPlaysAlone) {
  // A bound port that swallows everything.
  const int silent = nettest::BoundUdpSocket();
  ASSERT_GE(silent, 0);
  const uint16_t port = nettest::PortOf(silent);

  TNetOptions options;
  options.Role = TNetOptions::Guest;
  options.HostName = "127.0.0.1";
  options.Port = port;
  options.Name = "Bob";
  TLocalPlayer guest(options);
  EXPECT_FALSE(guest.Session->WaitForStart(20000));
  ASSERT_EQ(guest.Game.Errors.size(), 1u);
  EXPECT_EQ(guest.Game.Errors[0], "Cannot reach the host at 127.0.0.1:" + std::to_string(port) + ".");
  guest.Game.Frames(3);
  EXPECT_EQ(guest.Game.Print("Net.Connected"), "0");
  EXPECT_EQ(guest.Fixture.Form().ScreenState, 1);
  ::close(silent);
}

TEST(NetFaults, ASecondGuestIsRefusedWithAReasonAndTheFirstPlaysOn) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  TRemoteGuest first(host, "frames 100000\n");
  ASSERT_TRUE(host.Session->WaitForStart(20000));
  TRemoteGuest second(host, "print Net.Connected\n", "Cy");
  for (const nettest::TDeadline deadline(60s);
       second.Output().find("Net.Connected") == std::string::npos && !deadline.Passed();)
    host.Game.Frames(1);
  EXPECT_EQ(second.Process->Wait(30s), 0);
  EXPECT_EQ(second.Output(), "error: The host at 127.0.0.1:" + std::to_string(port) +
                                 " refused: This game already has a guest.\nNet.Connected=0\n");
  const int framesBefore = std::stoi(host.Game.Print("Net.Frame"));
  host.Game.Frames(100);
  EXPECT_TRUE(host.Session->Live());
  EXPECT_EQ(std::stoi(host.Game.Print("Net.Frame")), framesBefore + 100);
}

// After the refusals the seat is still free: a player with the code joins and plays.
void ExpectThePlayerWithTheCodeJoins(TLocalPlayer& host) {
  EXPECT_FALSE(host.Session->Live());
  TRemoteGuest guest(host, "frames 30\nprint Net.Connected\n");
  ASSERT_TRUE(host.Session->WaitForStart(20000));
  host.Game.Frames(30);
  ASSERT_EQ(guest.Process->Wait(30s), 0);
  EXPECT_EQ(guest.Output(), "Net.Connected=1\n");
}

// A stranger reaches the port first: without the code, then guessing. The host refuses it with a
// reason each time and, after five wrong codes, ignores it even with the right one; the player
// given the code joins all the same.
TEST(NetFaults, AStrangerWhoReachesThePortFirstIsRefusedThenShutOutAndThePlayerWithTheCodeJoins) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  const int stranger = nettest::BoundUdpSocket(0x7F000002);
  ASSERT_GE(stranger, 0);
  const sockaddr_in to = nettest::Loopback(port);
  // What the stranger hears back: the host's refusal, or "nothing" once the host has dropped it.
  auto ask = [&](const TJoinAsk& join) -> std::string {
    const uint32_t droppedBefore = host.Session->DroppedPackets();
    ::sendto(stranger, join.Request().data(), join.Request().size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    for (const nettest::TDeadline deadline(30s); !deadline.Passed();) {
      host.Session->Service();
      uint8_t answer[512];
      const ssize_t got = ::recv(stranger, answer, sizeof answer, MSG_DONTWAIT);
      if (got > 0) {
        const auto outcome = join.Read(answer, static_cast<std::size_t>(got));
        return !outcome ? "unreadable" : outcome->Seal ? "answered" : outcome->Refusal;
      }
      if (host.Session->DroppedPackets() > droppedBefore) return "nothing";
      std::this_thread::sleep_for(1ms);
    }
    return "no word";
  };
  EXPECT_EQ(ask(TJoinAsk(std::nullopt)), "This game needs its join code");
  for (int guess = 0; guess < 5; ++guess) {
    std::string code = NewJoinCode();
    while (code == host.Session->JoinCode()) code = NewJoinCode();
    EXPECT_EQ(ask(TJoinAsk(code)), "Wrong join code") << guess;
  }
  EXPECT_EQ(ask(TJoinAsk(host.Session->JoinCode())), "nothing") << "shut out, even with the code";
  ::close(stranger);
  // The host's player was told, on this machine alone (at the menu, in the log).
  const TGameForm& form = host.Fixture.Form();
  std::vector<std::string> lines(form.MessageText.begin(), form.MessageText.end());
  for (int i = 0; i < form.LocalLines.Count(); ++i) lines.push_back(form.LocalLines.Text(i));
  for (const char* line : {"A player at 127.0.0.2 tried to join without the join code",
                           "A player at 127.0.0.2 tried 5 wrong join codes and is ignored for a minute"})
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  ExpectThePlayerWithTheCodeJoins(host);
}

// A peer made by hand from the transport, the join and the codec, saying whatever the test wants.
struct TRoguePeer {
  std::unique_ptr<TLink> Link = TLink::Open();
  TJoinAsk Ask;
  uint16_t Port;
  int Peer = -1;
  bool Joined = false;
  explicit TRoguePeer(const TLocalPlayer& host) : Ask(host.Session->JoinCode()), Port(host.Port) {
    Link->OnDatagram = [this](uint32_t address, uint16_t port, const uint8_t* data, std::size_t size) {
      if (std::optional<TJoinAsk::TOutcome> outcome = Ask.Read(data, size); outcome && outcome->Seal && !Joined) {
        Joined = true;
        Link->Seal(address, port, std::move(outcome->Seal));
        Link->Connect(address, port);
      }
      return IsJoinDatagram(data, size);
    };
  }
  void SendBytes(const std::vector<uint8_t>& bytes) { Link->Send(Peer, bytes, true); }
  void Send(const TPacket& packet) { SendBytes(EncodePacket(packet)); }
  // Services both ends until the rogue has received a packet; nullopt if none comes.
  std::optional<TPacket> Receive(TLocalPlayer& host) {
    for (const nettest::TDeadline deadline(30s); !deadline.Passed();) {
      host.Session->Service();
      const TLink::TEvent event = Link->Poll(2);
      if (event.Kind == TLink::TEvent::Connected) Peer = event.Peer;
      if (event.Kind == TLink::TEvent::Received) return DecodePacket(event.Bytes.data(), event.Bytes.size()).Packet;
      if (event.Kind == TLink::TEvent::Connected) Link->Flush();
    }
    return std::nullopt;
  }
  // Joins with the host's code and connects.
  bool Connect(TLocalPlayer& host) {
    int turn = 0;
    for (const nettest::TDeadline deadline(30s); Peer < 0 && !deadline.Passed(); ++turn) {
      if (!Joined && turn % 100 == 0) Link->SendDatagram(0x7F000001, Port, Ask.Request());
      host.Session->Service();
      const TLink::TEvent event = Link->Poll(2);
      if (event.Kind == TLink::TEvent::Connected) Peer = event.Peer;
    }
    return Peer >= 0;
  }
};

// The round trip the guest's join measured sets the input delay where the window of guesses alone
// would not cover the way: the host's own delay on a short line, more on a long one, within bounds.
TEST(NetFaults, TheHostTakesTheInputDelayFromTheGuestsRoundTripWhenTheWindowAloneWouldNotCoverIt) {
  const struct {
    uint16_t RoundTripMs;
    uint8_t Delay;
  } cases[] = {{0, DefaultDelay}, {150, DefaultDelay}, {350, 6}, {500, 11}, {UINT16_MAX, MaxNetDelay}};
  for (const auto& c : cases) {
    const uint16_t port = nettest::FreeUdpPort();
    TLocalPlayer host(TLocalPlayer::Host(port));
    TRoguePeer rogue(host);
    ASSERT_TRUE(rogue.Connect(host));
    rogue.Send(THello{ProtocolVersion, "Rogue", c.RoundTripMs});
    const auto welcome = rogue.Receive(host);
    ASSERT_TRUE(welcome && std::holds_alternative<TWelcome>(*welcome));
    EXPECT_EQ(std::get<TWelcome>(*welcome).Delay, c.Delay) << c.RoundTripMs << " ms";
    EXPECT_EQ(host.Game.Print("Net.Delay"), std::to_string(c.Delay));
  }
}

TEST(NetFaults, GarbageAndOverreachingPacketsAreDroppedAndCountedAndHalvesThatComeAgainTakenOnce) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  TRoguePeer rogue(host);
  ASSERT_TRUE(rogue.Connect(host));
  rogue.Send(THello{ProtocolVersion, "Rogue", 0});
  const auto welcome = rogue.Receive(host);
  ASSERT_TRUE(welcome && std::holds_alternative<TWelcome>(*welcome));
  ASSERT_TRUE(host.Session->Live());
  // The guest's first half is of the step the welcome's delay names.
  const uint32_t first = std::get<TWelcome>(*welcome).Delay;

  std::vector<uint8_t> wrongVersion = EncodePacket(TChecksumPacket{30, 1});
  wrongVersion[2] = ProtocolVersion + 1;
  TStep frameHalf;
  frameHalf.Frame = true;
  TStep eventHalf;
  eventHalf.Events.resize(1);
  eventHalf.Events[0].Kind = TInputEvent::KeyDown;
  eventHalf.Events[0].Key = vk::Escape;
  const std::vector<std::vector<uint8_t>> dropped = {
      {},                                                  // empty
      {0xde, 0xad, 0xbe, 0xef},                            // not ours
      {'V', 'N', ProtocolVersion, 4, 3, 0},                // truncated half
      std::vector<uint8_t>(MaxPacketBytes, 0x55),          // as big as may be, and nonsense
      wrongVersion,
      EncodePacket(TInputPacket{first, 0, {frameHalf}}),          // a guest may not run frames
      EncodePacket(TInputPacket{first, 0, {TStep{}, eventHalf}}), // nor send the host's keys
      EncodePacket(TInputPacket{first + 8, 0, {TStep{}}}),    // a step ahead of its turn
      EncodePacket(TChecksumPacket{7, 1}),                 // not a checksum frame
      EncodePacket(THello{ProtocolVersion, "Again", 0}),      // a hello once welcomed
      EncodePacket(TWelcome{"Me", 2, {}}),                 // a guest does not welcome
  };
  for (const auto& bytes : dropped) rogue.SendBytes(bytes);
  rogue.Send(TInputPacket{first, 0, {TStep{}}});
  rogue.Send(TInputPacket{first, 0, {TStep{}}});  // again, as a lost packet's halves come: taken once
  rogue.Send(TInputPacket{first, first + 1000, {}});  // says it has halves we never made
  rogue.Link->Flush();
  // Raw datagrams at the host's port never reach the game: the transport drops them unread.
  const int raw = ::socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in address = nettest::Loopback(port);
  for (int i = 0; i < 50; ++i) {
    const uint8_t junk[8] = {static_cast<uint8_t>(i), 1, 2, 3, 0xff, 0, 7, static_cast<uint8_t>(i * 7)};
    // Some empty, which the network library reads as no datagram at all.
    ::sendto(raw, junk, i % 10 == 0 ? 0 : sizeof junk, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  ::close(raw);
  // The raw datagrams count too: the transport read none of them.
  const uint32_t expected = static_cast<uint32_t>(dropped.size() + 1 + 50);
  for (const nettest::TDeadline deadline(30s); host.Session->DroppedPackets() < expected && !deadline.Passed();) {
    host.Session->Service();
    rogue.Link->Poll(1);
  }
  EXPECT_EQ(host.Session->DroppedPackets(), expected);
  EXPECT_TRUE(host.Session->Live());
  EXPECT_EQ(host.Fixture.Form().ScreenState, 1) << "the rogue's Escape must not have run";
}

// The join's first bytes stay in every version, so a guest of another one hears why it is refused.
// A guest of a later version asks by a join datagram with its own number; one of an older version
// connects with the library's own handshake, unsealed, as those versions did. Both are told why in
// words their version reads, the host's player hears of it, and the seat stays free.
std::optional<std::string> LaterGuestHears(TLocalPlayer& host, uint8_t version) {
  const std::unique_ptr<TLink> later = TLink::Open();
  const TJoinAsk ask(host.Session->JoinCode());
  std::optional<std::string> reason;
  later->OnDatagram = [&](uint32_t, uint16_t, const uint8_t* data, std::size_t size) {
    if (const auto outcome = ask.Read(data, size)) reason = outcome->Refusal;
    return true;
  };
  std::vector<uint8_t> request = ask.Request();
  request[2] = version;
  later->SendDatagram(0x7F000001, host.Port, request);
  for (const nettest::TDeadline deadline(30s); !reason && !deadline.Passed();) {
    host.Session->Service();
    later->Poll(2);
  }
  return reason;
}

// A guest of an older version, asking to connect to 127.0.0.1:`port` as those versions did.
ENetHost* OlderGuest(uint16_t port, uint8_t version) {
  ENetHost* older = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetAddress address{};
  address.host = ENET_HOST_TO_NET_32(0x7F000001);
  address.port = port;
  enet_host_connect(older, &address, 2, version);
  return older;
}

std::optional<std::string> OlderGuestHears(TLocalPlayer& host, uint8_t version) {
  ENetHost* older = OlderGuest(host.Port, version);
  std::optional<std::string> heard;
  for (const nettest::TDeadline deadline(30s); !heard && !deadline.Passed();) {
    host.Session->Service();
    ENetEvent event;
    while (!heard && enet_host_service(older, &event, 1) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) {
        const uint8_t hello[] = {'V', 'N', version, 1, 3, 'O', 'l', 'd'};
        enet_peer_send(event.peer, 0, enet_packet_create(hello, sizeof hello, ENET_PACKET_FLAG_RELIABLE));
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        // A refusal in that version's envelope: magic, its number, the refusal's kind, the reason.
        const std::vector<uint8_t> bytes(event.packet->data, event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        const std::vector<uint8_t> head = {'V', 'N', version, 3};
        heard = bytes.size() >= 5 && std::equal(head.begin(), head.end(), bytes.begin()) && bytes[4] == bytes.size() - 5
                    ? std::string(bytes.begin() + 5, bytes.end())
                    : "unreadable";
        // Those versions left at once, saying so, and their place at the host is free again.
        enet_peer_disconnect_now(event.peer, 0);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        heard = "no reason";
      }
    }
  }
  enet_host_destroy(older);
  return heard;
}

TEST(NetFaults, GuestsOfOtherVersionsAreToldWhyInTheirOwnWordsAndTheSeatStaysFree) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  const struct {
    uint8_t Version;
    std::optional<std::string> (*Hears)(TLocalPlayer&, uint8_t);
  } guests[] = {{ProtocolVersion + 1, LaterGuestHears}, {3, OlderGuestHears}, {2, OlderGuestHears}, {1, OlderGuestHears}};
  for (const auto& guest : guests) {
    EXPECT_EQ(guest.Hears(host, guest.Version), VersionMismatch(guest.Version)) << int{guest.Version};
    EXPECT_EQ(VersionMismatch(guest.Version), "Version mismatch: the host plays version " + std::to_string(ProtocolVersion) +
                                                  ", the guest version " + std::to_string(guest.Version));
  }
  const auto& log = host.Fixture.Form().MessageText;
  EXPECT_EQ(std::count(log.begin(), log.end(), "A player at 127.0.0.1 plays another version"), 4);
  ExpectThePlayerWithTheCodeJoins(host);
}

// The host's keys between frames hold, on both machines, the keys the round's replay gives them:
// the frame's before, with those pressed and let go since. They held none before, so that a
// console's Return that ended the round left the end screen live and went to the menu in the
// replay.
TEST(NetFaults, EventsOfANetworkRoundHoldTheKeysItsReplayGivesThem) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  TNetRecorder recorder(host.Fixture.Form(), host.Game.Input, host.Game.Clock);
  host.Session->Recording = &recorder;
  TRemoteGuest guest(host, "frames 30\n");
  ASSERT_TRUE(host.Session->WaitForStart(20000));
  struct TRan {
    TInputEvent::TKind Kind;
    uint16_t Key;
    std::string Held;
    bool operator==(const TRan&) const = default;
  };
  std::vector<TRan> live;
  host.Game.Input.Taps.push_back([&](const TInputEvent& event) {
    if (event.Kind != TInputEvent::Frame && !host.Game.Input.Rerun && host.Fixture.Form().ScreenState == ssPlaying)
      live.push_back({event.Kind, event.Key, HeldKeysText(event.Held)});
  });
  // Up held as the round begins: the round's first events hold it too, which the recording's key
  // lines alone do not say.
  host.Game.Frames(2);
  host.Game.KeyDown(vk::Up);
  host.Game.KeyDown(vk::Return);
  host.Game.Frames(1);
  host.Game.KeyUp(vk::Return);
  host.Game.Frames(3);
  // Keys pressed between frames, some together, one held over frames, and typed text between.
  for (const auto& [key, down, frames] : std::vector<std::tuple<uint16_t, bool, int>>{
           {vk::Down, true, 4}, {vk::Left, true, 0}, {vk::Space, true, 2}, {vk::Space, false, 0}, {vk::Down, false, 5},
           {vk::Return, true, 0}, {vk::Return, false, 3}, {vk::Left, false, 0}, {vk::Up, false, 4}}) {
    down ? host.Game.KeyDown(key) : host.Game.KeyUp(key);
    host.Game.Type("x");
    host.Game.Frames(frames);
  }
  host.Game.Key(vk::Escape);
  host.Game.Frames(6);
  ASSERT_EQ(host.Fixture.Form().ScreenState, ssMainMenu);
  host.Session->Recording = nullptr;

  std::vector<std::filesystem::path> replays;
  for (const auto& entry : std::filesystem::directory_iterator("replays")) replays.push_back(entry.path());
  ASSERT_EQ(replays.size(), 1u);
  const TReplay replay = ReadReplayFile(replays.front().string());
  TReplaySteps steps(replay);
  std::vector<TRan> replayed;
  // The replay's events up to the Escape that ended the round, which the game ran at the menu.
  for (std::optional<TReplayStep> step; (step = steps.Next()) && !(step->Event.Kind == TInputEvent::KeyDown && step->Event.Key == vk::Escape);)
    if (step->Event.Kind != TInputEvent::Frame) replayed.push_back({step->Event.Kind, step->Event.Key, HeldKeysText(step->Event.Held)});
  ASSERT_EQ(live.size(), 19u);
  EXPECT_TRUE(replayed == live);
  for (std::size_t i = 0; i < std::min(live.size(), replayed.size()); ++i)
    EXPECT_EQ(replayed[i].Held, live[i].Held) << "event " << i << " of kind " << int{live[i].Kind} << ", key " << live[i].Key;
  ASSERT_EQ(guest.Process->Wait(30s), 0);
}

// Connection requests in the older versions' handshake, forged from many endpoints at once: two
// are answered, none with more bytes than it sent, and the rest are dropped and counted.
TEST(NetFaults, AFloodOfOlderConnectionRequestsGetsLittleBack) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  // The request, as the library sends it, caught on a plain socket.
  const int catcher = nettest::BoundUdpSocket();
  sockaddr_in caught{};
  socklen_t caughtSize = sizeof caught;
  ::getsockname(catcher, reinterpret_cast<sockaddr*>(&caught), &caughtSize);
  ENetHost* older = OlderGuest(ntohs(caught.sin_port), 3);
  ENetEvent event;
  enet_host_service(older, &event, 0);
  uint8_t request[256];
  ssize_t requestBytes = -1;
  for (const nettest::TDeadline deadline(5s); requestBytes <= 0 && !deadline.Passed();)
    requestBytes = ::recv(catcher, request, sizeof request, MSG_DONTWAIT);
  enet_host_destroy(older);
  ::close(catcher);
  ASSERT_GT(requestBytes, 0);

  constexpr int Senders = 30;
  std::vector<int> senders;
  const sockaddr_in to = nettest::Loopback(port);
  for (int i = 0; i < Senders; ++i) {
    senders.push_back(nettest::BoundUdpSocket());
    ::sendto(senders.back(), request, static_cast<std::size_t>(requestBytes), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
  std::set<int> answered;
  std::size_t largest = 0;
  auto listen = [&] {
    for (const int sender : senders) {
      uint8_t answer[1500];
      for (ssize_t got; (got = ::recv(sender, answer, sizeof answer, MSG_DONTWAIT)) > 0;) {
        answered.insert(sender);
        largest = std::max(largest, static_cast<std::size_t>(got));
      }
    }
  };
  for (const nettest::TDeadline deadline(10s); host.Session->DroppedPackets() < Senders - 2 && !deadline.Passed();) {
    host.Session->Service();
    listen();
  }
  // What the two being answered get while the library waits for them.
  for (const nettest::TDeadline deadline(1s); !deadline.Passed();) {
    host.Session->Service();
    listen();
    std::this_thread::sleep_for(5ms);
  }
  for (const int sender : senders) ::close(sender);
  EXPECT_EQ(host.Session->DroppedPackets(), Senders - 2u);
  EXPECT_EQ(answered.size(), 2u);
  EXPECT_LE(largest, static_cast<std::size_t>(requestBytes));
  EXPECT_FALSE(host.Session->Live());
}

// Services the host while the rogue only pings, as a peer does whose halves never come, until the
// session ends or `until` says stop; the host's timer ticks in real time.
void StallWith(TLocalPlayer& host, TRoguePeer& rogue, const std::function<bool()>& until) {
  auto lastPing = std::chrono::steady_clock::now();
  const auto deadline = lastPing + 20s;
  while (host.Session->Live() && !until() && std::chrono::steady_clock::now() < deadline) {
    host.Game.Clock.Advance(16);
    host.Game.Form->DXTimer->Idle(true);
    host.Session->Service();
    if (std::chrono::steady_clock::now() - lastPing > 200ms) {
      lastPing = std::chrono::steady_clock::now();
      rogue.Send(TPing{});
      rogue.Link->Flush();
    }
    rogue.Link->Poll(2);
  }
}

TEST(NetFaults, AStuckGuestThatStillPingsEndsTheSessionAfterFiveSecondsOrAtOnceWithEscape) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  for (const bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "waited out");
    TRoguePeer rogue(host);
    ASSERT_TRUE(rogue.Connect(host));
    rogue.Send(THello{ProtocolVersion, "Rogue", 0});
    ASSERT_TRUE(rogue.Receive(host));
    ASSERT_TRUE(host.Session->Live());
    StallWith(host, rogue, [&] { return escape && !host.Session->WaitingNotice().empty(); });
    if (escape) {
      ASSERT_TRUE(host.Session->Live());
      host.Game.Key(vk::Escape);
      host.Session->Service();
    }
    EXPECT_FALSE(host.Session->Live());
    EXPECT_EQ(host.Fixture.Form().MessageText[0], escape ? "You left the game" : "Rogue's game stopped answering");
    EXPECT_EQ(host.Fixture.Form().ScreenState, 1);
  }
}

TEST(NetFaults, AHostileHostCannotReachTheGuestsScreenFilesOrPadsAndIsLeftOnceStuck) {
  const uint16_t port = nettest::FreeUdpPort();
  const std::unique_ptr<TLink> rogue = TLink::Listen(port, 2);
  // The guest was given this host's address and code: the host's keys are the rogue's own.
  TJoinGate gate("MAL2345");
  rogue->OnDatagram = [&](uint32_t address, uint16_t from, const uint8_t* data, std::size_t size) {
    if (!IsJoinDatagram(data, size)) return false;
    TJoinGate::TReply reply = gate.Offer({address, from}, data, size, false, TJoinClock::now());
    if (reply.Seal) rogue->Seal(address, from, std::move(reply.Seal));
    rogue->SendDatagram(address, from, reply.Datagram);
    return true;
  };
  TNetOptions options;
  options.Role = TNetOptions::Guest;
  options.HostName = "127.0.0.1";
  options.Port = port;
  options.Name = "Bob";
  options.JoinCode = gate.Code();
  TLocalPlayer guest(options);
  int peer = -1;
  bool helloHeard = false;
  for (const nettest::TDeadline deadline(30s); !helloHeard && !deadline.Passed();) {
    guest.Session->Service();
    const TLink::TEvent event = rogue->Poll(2);
    if (event.Kind == TLink::TEvent::Connected) peer = event.Peer;
    if (event.Kind == TLink::TEvent::Received)
      helloHeard = std::holds_alternative<THello>(*DecodePacket(event.Bytes.data(), event.Bytes.size()).Packet);
  }
  ASSERT_TRUE(helloHeard);
  auto send = [&](const TPacket& packet) {
    rogue->Send(peer, EncodePacket(packet), !std::holds_alternative<TPing>(packet));
    rogue->Flush();
  };
  send(TWelcome{"Mal", 2, SettingsOf(guest.Fixture.Form())});
  ASSERT_TRUE(guest.Session->WaitForStart(5000));

  // Each a half of the first step the host owes, carrying what only the guest's machine may do.
  auto halfWith = [](std::vector<TInputEvent> events) {
    TStep half;
    half.Frame = true;
    half.Events = std::move(events);
    return TInputPacket{2, 0, {std::move(half)}};
  };
  const TInputEvent screenshot{.Kind = TInputEvent::KeyDown, .Key = vk::F12};
  TInputEvent pad{.Kind = TInputEvent::Pad};
  pad.PadEvent.Kind = TPadEvent::Connected;
  const TInputPacket hostile[] = {
      halfWith(std::vector<TInputEvent>(MaxStepEvents, screenshot)),
      halfWith({{.Kind = TInputEvent::KeyDown, .Key = vk::Return, .Shift = ssAlt}}),
      halfWith({{.Kind = TInputEvent::KeyUp, .Key = vk::F4}}),
      halfWith({{.Kind = TInputEvent::KeyDown, .Key = vk::Escape}, pad}),
      halfWith({{.Kind = TInputEvent::Focus}}),
  };
  for (const TInputPacket& packet : hostile) send(packet);
  auto lastPing = std::chrono::steady_clock::now();
  const auto deadline = lastPing + 20s;
  while (guest.Session->Live() && std::chrono::steady_clock::now() < deadline) {
    guest.Session->Service();
    if (std::chrono::steady_clock::now() - lastPing > 200ms) {
      lastPing = std::chrono::steady_clock::now();
      send(TPing{});
    }
    rogue->Poll(2);
  }
  EXPECT_EQ(guest.Session->DroppedPackets(), std::size(hostile));
  EXPECT_FALSE(guest.Session->Live());
  EXPECT_EQ(guest.Fixture.Form().MessageText[0], "Mal's game stopped answering");
  EXPECT_EQ(guest.Fixture.Form().LocalLines.Count(), 2) << "only the host's name and, at the menu, the notice; no screenshot was taken";
  EXPECT_FALSE(guest.Fixture.Form().DXDraw->Options.Contains(doFullScreen));
  EXPECT_EQ(guest.Game.Print("Pad1.Connected"), "0");
}

TEST(NetFaults, InANetworkGameOnlyThisMachinesOwnShipRumblesItsPads) {
  GameFixture fixture;
  THeadless& game = fixture.Start();
  RunPadCommand(game, "1 connect");
  const struct {
    int32_t NetworkPlayer;
    int32_t HitShip;
    std::string Rumbles;  // pad one's
  } cases[] = {
      {0, 1, "150"}, {0, 2, ""},   // alone: each player's own pad
      {2, 1, ""},    {2, 2, "150"},  // the guest's pads fly player two
      {1, 1, "150"}, {1, 2, ""},
  };
  for (const auto& c : cases) {
    game.Rumbles = {};
    fixture.Form().NetworkPlayer = c.NetworkPlayer;
    RaiseGameEvent({.Event = TGameEvent::Hit, .CentreX = 10, .ArenaWidth = 640, .Player = c.HitShip});
    EXPECT_EQ(game.Print("Pad1.Rumbles"), c.Rumbles) << c.NetworkPlayer << " " << c.HitShip;
  }
  fixture.Form().NetworkPlayer = 0;
}

TEST(NetPads, PadsPluggedInBeforeDriveTheShipAndComeBackAsTheyAreWhenTheSessionEnds) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  THeadless& game = host.Game;
  TGameForm& form = host.Fixture.Form();
  auto pad = [&](const std::string& command) { RunPadCommand(game, command); };
  pad("1 connect");
  pad("2 connect");
  pad("2 button a down");
  ASSERT_TRUE(form.P2Fire);
  TRemoteGuest guest(host, "frames 150\n");
  ASSERT_TRUE(host.Session->WaitForStart(20000));

  // Seated before the session, player one's pad confirms the menu and turns this machine's ship.
  pad("1 button b down");
  game.Frames(2);
  pad("1 button b up");
  pad("1 button dpright down");
  game.Frames(10);
  ASSERT_EQ(form.ScreenState, ssPlaying);
  EXPECT_EQ(game.SpriteLines()[0].find("Heading=0 "), std::string::npos) << game.SpriteLines()[0];

  // Meanwhile player two's pad lets go and leaves, and another is plugged in.
  pad("1 button dpright up");
  pad("2 button a up");
  pad("2 disconnect");
  pad("3 connect");
  for (const nettest::TDeadline deadline(60s); host.Session->Live() && !deadline.Passed();) game.Frames(1);
  ASSERT_FALSE(host.Session->Live());
  EXPECT_EQ(form.LocalLines.Text(0), "Bob left the game");

  // Afterwards the pads are seated as they are: player one's steers the menu, the new one plays
  // player two, and the fire the old one held before does not come back with a key's release.
  EXPECT_EQ(game.Print("Pad1.Connected") + game.Print("Pad2.Connected"), "11");
  game.Key('Q');
  EXPECT_FALSE(form.P2Fire);
  ASSERT_EQ(form.ScreenState, ssMainMenu);
  const auto cursor = form.MenuCursor;
  pad("1 button dpdown down");
  game.Frames(1);
  pad("1 button dpdown up");
  EXPECT_NE(form.MenuCursor, cursor);
  pad("3 button a down");
  EXPECT_TRUE(form.P2Fire);
  ASSERT_EQ(guest.Process->Wait(30s), 0);
}

// The starts and cuts of player two's shots that reach the sound device.
struct TShotSounds : TSoundOutput {
  std::vector<TSoundKey> Started, Cuts;
  static constexpr uint32_t PlayerTwoShot = static_cast<uint32_t>(TGameEvent::PlayerShot) * 3 + 2;  // its owner slot
  void Start(std::size_t, int32_t, TSoundKey key) override {
    if (key.Slot == PlayerTwoShot) Started.push_back(key);
  }
  void Cut(TSoundKey key) override { Cuts.push_back(key); }
  void SetVolume(int32_t) override {}
};

// The guest holds fire, then lets go while its halves are late: the host runs on guessing it still
// fires, and its shots sound at once. The true halves take them back: each is cut, none is
// started again, and the frames run again make no other sound of player two's. A display key
// pressed meanwhile stays as pressed.
TEST(NetCorrection, ShotsOnAGuessThatTurnsOutWrongAreCutAndNotHeardAgain) {
  const uint16_t port = nettest::FreeUdpPort();
  TLocalPlayer host(TLocalPlayer::Host(port));
  host.Fixture.Form().XWingParams.ReloadTime = 2;  // a shot every few frames of the guess
  TShotSounds sounds;
  host.Game.Sound.SetOutput(&sounds);
  TRoguePeer rogue(host);
  ASSERT_TRUE(rogue.Connect(host));
  rogue.Send(THello{ProtocolVersion, "Rogue", 0});
  const auto welcome = rogue.Receive(host);
  ASSERT_TRUE(welcome && std::holds_alternative<TWelcome>(*welcome));
  ASSERT_TRUE(host.Session->Live());
  uint32_t next = std::get<TWelcome>(*welcome).Delay;  // the guest's next half
  auto send = [&](int steps, uint8_t controls) {
    TStep half;
    half.Controls = controls;
    for (int i = 0; i < steps; ++i) rogue.Send(TInputPacket{next++, 0, {half}});
    rogue.Link->Flush();
  };
  // The guest's halves for the next steps, then the host runs them.
  auto play = [&](int steps, uint8_t controls) {
    send(steps, controls);
    host.Game.Frames(steps);
    while (rogue.Link->Poll(0).Kind != TLink::TEvent::None) {
    }
  };
  host.Game.KeyDown(vk::Return);
  play(2, 0);
  host.Game.KeyUp(vk::Return);
  play(5, 0);
  ASSERT_EQ(host.Fixture.Form().ScreenState, ssPlaying);
  for (int i = 0; i < 4; ++i) play(5, ControlFire);
  ASSERT_FALSE(sounds.Started.empty()) << "player two fires";
  sounds.Started.clear();
  ASSERT_EQ(host.Session->Rollbacks(), 0u);

  // The guest's halves stop coming: the host runs a window of steps on the guess, and its player
  // turns the statistics on meanwhile.
  const bool statistics = host.Fixture.Form().ShowStats;
  for (uint32_t tick = 0; tick < 3 * TRollback::Window; ++tick) {
    host.Game.Clock.Advance(host.Game.Form->DXTimer->Interval);
    host.Game.Form->DXTimer->Idle(true);
    host.Session->Service();
    if (tick == TRollback::Window / 2) host.Game.Key(KeyStatistics);
  }
  const std::vector<TSoundKey> guessed = sounds.Started;
  ASSERT_GE(guessed.size(), 2u) << "shots on the guess";
  sounds.Started.clear();
  send(TRollback::Window, 0);
  // Until the true halves have come in and been corrected for, however busy the machine.
  for (const nettest::TDeadline deadline(30s); host.Session->Rollbacks() == 0 && !deadline.Passed();) {
    host.Session->Service();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(host.Session->Rollbacks(), 1u);
  EXPECT_EQ(sounds.Cuts, guessed);
  EXPECT_TRUE(sounds.Started.empty());
  EXPECT_NE(host.Fixture.Form().ShowStats, statistics) << "this machine's own key is not taken back";
  host.Game.Sound.SetOutput(nullptr);
}

}  // namespace
