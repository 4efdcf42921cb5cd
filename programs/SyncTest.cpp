// synctest N: each frame checked by restoring the state of N frames back and running them again.
#include "programs/SyncTest.h"

#include <utility>

#include "programs/Headless.h"
#include "shell/GameForm.h"

TSyncTest::TSyncTest(THeadless& game)
    : State(*game.Form, game.Input, &game.Sound, &game.Pads, &game.Pilots), Game(game), Tap(game.Input.Taps.size()) {
  game.Input.Taps.push_back([this](const TInputEvent& event) { Delivered(event); });
}

// The hub keeps its taps in place: this one is left doing nothing.
TSyncTest::~TSyncTest() { Game.Input.Taps[Tap] = [](const TInputEvent&) {}; }

void TSyncTest::SetDepth(int frames) {
  Depth = frames;
  for (TKept& kept : Kept) Spare.push_back(std::move(kept.Snapshot));
  Kept.clear();
  EventsDropped += Events.size();
  Events.clear();
}

void TSyncTest::Delivered(const TInputEvent& event) {
  if (Again.Running || Depth == 0 || !Found.empty()) return;
  std::optional<std::string> name;
  if (Screenshots && TScreenshots::Takes(event)) name = Screenshots->LastName;
  Events.push_back({event, std::move(name)});
  if (event.Kind != TInputEvent::Frame) return;
  ++FramesSeen;
  Check();
}

void TSyncTest::Check() {
  TKept now{{}, EventsDropped + Events.size()};
  if (!Spare.empty()) {
    now.Snapshot = std::move(Spare.back());
    Spare.pop_back();
  }
  State.Save(now.Snapshot);
  Kept.push_back(std::move(now));
  if (Kept.size() <= static_cast<std::size_t>(Depth)) return;

  const TKept& from = Kept.front();
  State.Load(from.Snapshot);
  RunAgain(static_cast<std::size_t>(from.EventsBefore - EventsDropped));
  State.Save(Again.State);
  const std::string difference = FirstDifference(Kept.back().Snapshot, Again.State);
  if (!difference.empty()) {
    Found = "synctest " + std::to_string(Depth) + ": frame " + std::to_string(FramesSeen) + " (GameFrame " +
            std::to_string(Game.Form->GameFrame) + ") ran again from " + std::to_string(Depth) +
            " frames back differs: " + difference;
    // Go on from the state the frames first reached.
    State.Load(Kept.back().Snapshot);
  }

  Spare.push_back(std::move(Kept.front().Snapshot));
  Kept.pop_front();
  const uint64_t keep = Kept.front().EventsBefore;
  while (EventsDropped < keep) {
    Events.pop_front();
    ++EventsDropped;
  }
}

// The events once more, without a sound, a rumble or an error box of their own: the first run has
// had them.
void TSyncTest::RunAgain(std::size_t from) {
  Again.Running = true;
  const bool recording = Game.Sound.Record;
  Game.Sound.Record = false;
  auto rumble = std::move(Game.Pads.Rumble);
  Game.Pads.Rumble = nullptr;
  const bool writing = Screenshots && Screenshots->WriteFiles;
  if (Screenshots) Screenshots->WriteFiles = false;
  for (std::size_t i = from; i < Events.size(); ++i) {
    if (Events[i].ScreenshotName) Screenshots->NextName = Events[i].ScreenshotName;
    try {
      Game.Input.Deliver(Events[i].Event);
    } catch (...) {
      // The first run showed this error already.
    }
  }
  if (Screenshots) Screenshots->WriteFiles = writing;
  Game.Pads.Rumble = std::move(rumble);
  Game.Sound.Record = recording;
  Again.Running = false;
}
