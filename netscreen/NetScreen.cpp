// The network screen's keys and rows.
#include "netscreen/NetScreen.h"

#include <stdexcept>

#include "netscreen/JoinAddress.h"

namespace {

// Keeps the state of the network screen, turns keys into moves between views or calls on Actions,
// and builds the rows to draw. Key sends each key to the view in Current, and Show makes every
// change of view, so the search runs only while the join view is up. Answers from Actions land in
// Notice, which Rows puts last. Rows asks for a fresh status each time, so only the cursor, the
// fields and the chosen game are remembered here.
const char* const EntryTitles[] = {"Join a game", "Host a game", "Your name", "In a network game"};

// What the fields take from typing: printable ASCII (addresses and names travel as such).
std::string Printable(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c >= 32 && c < 127) kept += c;
  return kept;
}

void Append(std::string& field, const std::string& text, std::size_t most) {
  field += Printable(text);
  // Cuts the end, so what was already in the field stays: 30 bytes plus "abcd" with a limit of 32
  // keeps "ab". Only ASCII gets in, so no character is split.
  if (field.size() > most) field.resize(most);
}

bool IsPaste(uint16_t key, TShiftState shift) {
  return (key == 'V' && (shift & ssCtrl)) || (key == vk::Insert && (shift & ssShift));
}

TOverRow Row(const std::string& text, bool chosen) { return {text, chosen ? TOverRow::Chosen : TOverRow::Plain}; }

}  // namespace

std::string TFoundGame::Line() const {
  return Name + "'s game, " + Address + ":" + std::to_string(Port) + (Full ? ", full" : "");
}

void TNetScreen::Open() {
  Shown = true;
  Cursor = JoinEntry;
  // Cleared before Show, as in Take. Typed is left alone, so an address from an earlier visit is
  // still in the field.
  Notice.clear();
  Show(Entries);
}

void TNetScreen::Close() {
  Shown = false;
  if (Actions) Actions->Searching(false);
}

void TNetScreen::Show(TView view) {
  Current = view;
  // Each view starts with the focus on its field, not in the list of games.
  InList = false;
  if (Actions) Actions->Searching(view == JoinView);
}

// Returns true only when the key closed the screen.
bool TNetScreen::Key(uint16_t key, TShiftState shift) {
  if (key == vk::F11 || key == vk::Escape) {
    Close();
    return true;
  }
  // The key handlers below use Actions without testing it, so they must not be reached without
  // one.
  if (!Actions) return false;
  switch (Current) {
    case Entries:
      // Adding EntryCount before subtracting keeps the remainder from going negative: with four
      // entries, Up from 0 gives 3, and Down from 3 gives 0.
      if (key == vk::Up) Cursor = static_cast<uint8_t>((Cursor + EntryCount - 1) % EntryCount);
      else if (key == vk::Down) Cursor = static_cast<uint8_t>((Cursor + 1) % EntryCount);
      else if (key == vk::Return) Take();
      break;
    case JoinView: JoinKey(key, shift); break;
    case NameView: NameKey(key, shift); break;
    case HostView:
    case GameView:
      if (key == vk::Up) Show(Entries);
      else if (key == vk::Return) {
        // Must come before Show, which changes Current. With nothing to stop or leave, Enter still
        // works and the answer says so.
        Say(Current == HostView ? Actions->StopHosting() : Actions->Leave());
        Show(Entries);
      }
      break;
  }
  return false;
}

void TNetScreen::Take() {
  // Cleared first, because showing the join view may start a search whose failure is reported in
  // Notice.
  Notice.clear();
  switch (Cursor) {
    case JoinEntry: Show(JoinView); break;
    case HostEntry:
      // Choosing this entry starts hosting at once. If that fails, the view opens all the same,
      // with the reason as its notice.
      if (!Actions->Status().Hosting) Say(Actions->Host());
      Show(HostView);
      break;
    case NameEntry:
      NewName = Actions->Status().Name;
      Show(NameView);
      break;
    default: Show(GameView); break;
  }
}

void TNetScreen::JoinKey(uint16_t key, TShiftState shift) {
  const std::vector<TFoundGame> found = Actions->Status().Found;
  if (InList) {
    // The list may have changed since the last key, so the choice is looked up again by address
    // and port rather than kept as an index.
    const std::size_t at = ChosenIndex(found);
    // The game chosen went quiet: the key goes nowhere, and the field is focused again.
    if (at == found.size() || (key == vk::Up && at == 0)) InList = false;
    else if (key == vk::Up) Chosen = found[at - 1].Key();
    else if (key == vk::Down && at + 1 < found.size()) Chosen = found[at + 1].Key();
    else if (key == vk::Return) {
      const TFoundGame& game = found[at];
      Say(Actions->Join(game.Address, game.Port, game.Code.empty() ? std::nullopt : std::optional(game.Code)));
    }
    return;
  }
  if (IsPaste(key, shift)) {
    // The limit applies to the whole field, so a paste of allowed length can still be cut when
    // text is already there.
    Append(Typed, PastedText(Actions->Clipboard()), MaxFieldBytes);
  } else if (key == vk::Back && !Typed.empty()) {
    Typed.pop_back();
  } else if (key == vk::Up) {
    Show(Entries);
  } else if (key == vk::Down && !found.empty()) {
    InList = true;
    Chosen = found.front().Key();
  } else if (key == vk::Return) {
    try {
      const TJoinAddress address = ParseJoinAddress(Typed);
      Say(Actions->Join(address.Host, address.Port, address.Code));
    } catch (const std::invalid_argument& error) {
      // Typed is kept, so the player can correct the address instead of entering it again.
      Notice = error.what();
    }
  }
}

std::size_t TNetScreen::ChosenIndex(const std::vector<TFoundGame>& found) const {
  for (std::size_t at = 0; at < found.size(); ++at)
    if (found[at].Key() == Chosen) return at;
  // The size of the list stands for "not found"; callers must compare before indexing.
  return found.size();
}

void TNetScreen::NameKey(uint16_t key, TShiftState shift) {
  if (IsPaste(key, shift)) Append(NewName, PastedText(Actions->Clipboard()), MostNameBytes);
  else if (key == vk::Back && !NewName.empty()) NewName.pop_back();
  else if (key == vk::Up) Show(Entries);
  else if (key == vk::Return) {
    Say(Actions->Rename(NewName));
    Show(Entries);
  }
}

void TNetScreen::Text(const std::string& text) {
  // Text typed while a game in the list is chosen is ignored, as it is in the views without a
  // field.
  if (Current == JoinView && !InList) Append(Typed, text, MaxFieldBytes);
  else if (Current == NameView) Append(NewName, text, MostNameBytes);
}

std::vector<TOverRow> TNetScreen::Rows() const {
  std::vector<TOverRow> rows;
  if (!Actions) {
    rows.push_back({"Network games: Escape or F11 closes", TOverRow::Title});
    rows.push_back(Row(DesktopOnlyLine, false));
    return rows;
  }
  // Taken once, so that all rows of one drawing agree with each other.
  const TNetStatus status = Actions->Status();
  switch (Current) {
    case Entries:
      rows.push_back({"Network games: Up and Down choose, Enter takes, Escape or F11 closes", TOverRow::Title});
      for (uint8_t entry = 0; entry < EntryCount; ++entry) {
        // EntryTitles is indexed by TEntry, so the two must keep the same order and length.
        std::string text = EntryTitles[entry];
        if (entry == HostEntry && status.Hosting) text += " (hosting on port " + std::to_string(status.Port) + ")";
        if (entry == NameEntry) text += ": " + status.Name;
        if (entry == GameEntry && status.InGame) text += ": with " + status.OtherPlayer;
        rows.push_back(Row(text, entry == Cursor));
      }
      break;
    case JoinView:
      rows.push_back({"Join a game: type or paste (Ctrl+V) the host's address and code, Enter joins", TOverRow::Title});
      // The underscore marks the caret and moves out of sight while the list has the focus.
      rows.push_back(Row("Address: " + Typed + (InList ? "" : "_"), !InList));
      rows.push_back(Row("Games on this network (Down to choose):", false));
      if (status.Found.empty()) rows.push_back(Row("  none found yet", false));
      for (std::size_t game = 0; game < status.Found.size(); ++game)
        rows.push_back(Row(status.Found[game].Line(), InList && status.Found[game].Key() == Chosen));
      if (status.Joining) rows.push_back(Row("Joining...", false));
      break;
    case HostView:
      rows.push_back({"Host a game", TOverRow::Title});
      if (status.Hosting) {
        rows.push_back(Row("Hosting on port " + std::to_string(status.Port), false));
        for (const std::string& line : status.HostLines) rows.push_back(Row(line, false));
        rows.push_back(Row(status.InGame ? status.OtherPlayer + " joined" : "Waiting for a player", false));
        rows.push_back(Row("Stop hosting", true));
      } else {
        rows.push_back(Row("Not hosting", false));
      }
      break;
    case NameView:
      rows.push_back({"Your name: what the other player sees, Enter keeps it", TOverRow::Title});
      rows.push_back(Row("Name: " + NewName + "_", true));
      break;
    case GameView:
      rows.push_back({"In a network game", TOverRow::Title});
      if (status.InGame) {
        rows.push_back(Row("Playing with " + status.OtherPlayer, false));
        rows.push_back(Row("Round trip: " + std::to_string(status.RoundTripMs) + " ms", false));
        rows.push_back(Row("Leave the game", true));
      } else {
        rows.push_back(Row("Not in a network game", false));
      }
      break;
  }
  // Added after the switch, so a notice outlives a change of view and shows below whichever one is
  // current.
  if (!Notice.empty()) rows.push_back({Notice, TOverRow::Notice});
  return rows;
}
