// The kept turned copies of a picture: found by what they depend on, dropped least recently used
// first when a picture's copies outgrow their budget.
#include "pixels/TurnedCopies.h"

std::size_t TTurnKeyHash::operator()(const TTurnKey& key) const {
  // Every field mixed in with a multiply and a shift: cheap, and no two headings of a sprite
  // share a bucket.
  uint64_t hash = 0;
  const auto mix = [&hash](uint64_t value) {
    hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  };
  mix(static_cast<uint32_t>(key.AreaLeft) | uint64_t{static_cast<uint32_t>(key.AreaTop)} << 32);
  mix(static_cast<uint32_t>(key.AreaWidth) | uint64_t{static_cast<uint32_t>(key.AreaHeight)} << 32);
  mix(static_cast<uint32_t>(key.Width) | uint64_t{static_cast<uint32_t>(key.Height)} << 32);
  mix(static_cast<uint32_t>(key.Angle));
  mix(key.CenterXBits);
  mix(key.CenterYBits);
  return static_cast<std::size_t>(hash);
}

const TTurnedCopy* TTurnedCopies::Find(const TTurnKey& key) {
  ++Clock;
  const auto found = Index.find(key);
  if (found == Index.end()) return nullptr;
  ByUse.splice(ByUse.begin(), ByUse, found->second);
  found->second->LastUse = Clock;
  return &found->second->Copy;
}

bool TTurnedCopies::ShouldCopy(const TTurnKey& key, std::size_t bytes) {
  const auto note = Noted.find(key);
  if (note == Noted.end()) {
    AddNote(key);
    return false;
  }
  // Room comes from the least recently used end. Were a copy there used since the note, the
  // copies in use would not all fit: this one would only push out another, to be pushed out in
  // turn before it is used again.
  std::size_t room = Budget > Kept ? Budget - Kept : 0;
  for (auto entry = ByUse.rbegin(); room < bytes && entry != ByUse.rend(); ++entry) {
    if (entry->LastUse > note->second.At) {
      note->second.At = Clock;
      return false;
    }
    room += entry->Copy.Bytes();
  }
  Noted.erase(note);
  return true;
}

void TTurnedCopies::AddNote(const TTurnKey& key) {
  if (NoteSlots.size() < NotedDraws) {
    NoteSlots.push_back(key);
  } else {
    // The oldest note gives way, unless it was taken back or noted again since.
    const auto oldest = Noted.find(NoteSlots[NextSlot]);
    if (oldest != Noted.end() && oldest->second.Slot == NextSlot) Noted.erase(oldest);
    NoteSlots[NextSlot] = key;
  }
  Noted[key] = Note{NextSlot, Clock};
  NextSlot = (NextSlot + 1) % NotedDraws;
}

const TTurnedCopy& TTurnedCopies::Keep(const TTurnKey& key, TTurnedCopy copy) {
  if (const auto found = Index.find(key); found != Index.end()) {
    Kept -= found->second->Copy.Bytes();
    ByUse.erase(found->second);
    Index.erase(found);
  }
  Kept += copy.Bytes();
  ByUse.push_front(Entry{key, std::move(copy), Clock});
  Index.emplace(key, ByUse.begin());
  // The copy just kept stays even alone over the budget: it is drawn right away.
  while (Kept > Budget && ByUse.size() > 1) {
    Kept -= ByUse.back().Copy.Bytes();
    Index.erase(ByUse.back().Key);
    ByUse.pop_back();
  }
  return ByUse.front().Copy;
}

void TTurnedCopies::Clear() {
  Index.clear();
  ByUse.clear();
  Kept = 0;
  Noted.clear();
  NoteSlots.clear();
  NextSlot = 0;
}
