// The network screen's view, which knows nothing of the network and builds everywhere (the browser
// too): its entries (join, host, your name, the game in progress), what is
// chosen, the join and name fields, and what each key does. It shows what the network play it
// drives reports, and asks it to join, host, leave or rename; without one (the browser) it only
// says that network games need the desktop game.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/OverScreen.h"

// A game found on this network, as the join view lists it.
struct TFoundGame {
  std::string Name;
  std::string Address;  // "A.B.C.D"
  uint16_t Port = 0;
  bool Full = false;    // it has its guest
  std::string Code;     // its join code, as its answer gave it; empty when none is needed
  // "Ann's game, 192.168.1.20:7217", and ", full".
  std::string Line() const;
  std::string Key() const { return Address + ":" + std::to_string(Port); }
};

// What the network play reports to the screen.
struct TNetStatus {
  std::string Name;                      // the name the other player sees
  std::vector<TFoundGame> Found;         // sorted by name
  bool Hosting = false;
  uint16_t Port = 0;                     // hosting on
  std::vector<std::string> HostLines;    // what the other player needs, as it becomes known
  bool Joining = false;                  // a join from the screen waits for its answer
  bool InGame = false;
  std::string OtherPlayer;               // the guest who joined, or the host played with
  uint32_t RoundTripMs = 0;
};

class TNetActions {
 public:
  virtual ~TNetActions() = default;
  virtual TNetStatus Status() const = 0;
  // Each answer says what happened, for the screen's notice line (empty: nothing to say).
  virtual std::string Join(const std::string& host, uint16_t port, const std::optional<std::string>& code) = 0;
  virtual std::string Host() = 0;
  virtual std::string StopHosting() = 0;
  virtual std::string Leave() = 0;
  virtual std::string Rename(const std::string& name) = 0;
  // Whether the join view shows, so that the network is searched for games.
  virtual void Searching(bool on) = 0;
  virtual std::string Clipboard() = 0;
};

inline constexpr const char* DesktopOnlyLine = "Network games need the desktop game";
// The longest name the name field takes: as long as a name may travel (net/Packet.h's MaxNameBytes).
constexpr std::size_t MostNameBytes = 32;

class TNetScreen : public TOverScreen {
 public:
  enum TView : uint8_t { Entries, JoinView, HostView, NameView, GameView };
  // The entries, top to bottom.
  enum TEntry : uint8_t { JoinEntry, HostEntry, NameEntry, GameEntry, EntryCount };

  // None: network games cannot be played here.
  TNetActions* Actions = nullptr;

  bool IsOpen() const override { return Shown; }
  void Open() override;
  bool Key(uint16_t key, TShiftState shift) override;
  void Text(const std::string& text) override;
  std::vector<TOverRow> Rows() const override;

  TView View() const { return Current; }
  const std::string& Field() const { return Typed; }
  // The last answer to a key, or a join's outcome reported later.
  std::string Notice;
  // A join from the screen failed, or a session ended: said on the screen if it is open.
  void Tell(const std::string& line) { Notice = line; }
  // Closes the screen from outside (a join from it succeeded).
  void Close();
  // Chooses an entry and takes it, as Enter does (the game started at the screen, hosting).
  void Choose(TEntry entry) {
    Cursor = entry;
    Take();
  }

 private:
  bool Shown = false;
  TView Current = Entries;
  uint8_t Cursor = JoinEntry;
  std::string Typed;    // the join field
  std::string NewName;  // the name field
  bool InList = false;
  // The game chosen in the list, by its address: the list is refreshed under the choice.
  std::string Chosen;
  std::size_t ChosenIndex(const std::vector<TFoundGame>& found) const;
  void Show(TView view);
  void Take();
  void JoinKey(uint16_t key, TShiftState shift);
  void NameKey(uint16_t key, TShiftState shift);
  void Say(const std::string& answer) {
    if (!answer.empty()) Notice = answer;
  }
};
