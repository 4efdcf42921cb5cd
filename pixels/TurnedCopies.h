// Turned and scaled copies of a picture's patterns, kept so that a sprite drawn again at the same
// size and heading is copied instead of turned again: most sprites hold their heading for many
// frames, and a shot keeps its heading for life. A copy is made on a draw's second time, and only
// when it would push out no copy used since the first: a sprite going round through more headings
// than fit turns the ones that do not fit directly, instead of making copies that are pushed out
// unused.
#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// What a turned copy depends on. The place it is drawn at is not part of it: the centre point
// lies on whole pixels, so moving it only moves the copy.
struct TTurnKey {
  int AreaLeft, AreaTop, AreaWidth, AreaHeight;  // the pattern's area of the drawable copy
  int Width, Height;                             // the drawn size
  int Angle;                                     // 256ths of a turn, 0..255
  uint64_t CenterXBits, CenterYBits;             // the centre ratios, compared bit for bit
  bool operator==(const TTurnKey&) const = default;
};

struct TTurnKeyHash {
  std::size_t operator()(const TTurnKey& key) const;
};

// The columns [first, last) of a row.
using TSpan = std::pair<int32_t, int32_t>;

// A turned picture in the drawable copy's pixel format.
struct TTurnedCopy {
  int Left = 0, Top = 0;  // its corner relative to the centre point, in surface pixels
  int Width = 0, Height = 0;
  int BytesPerPixel = 0;
  std::unique_ptr<uint8_t[]> Pixels;  // rows of Width pixels, filled only where Spans say
  // Per row, the columns [first, last) where the picture lies; the rest is never drawn, and
  // within them only colour-key pixels are left out (for a keyed picture).
  std::vector<TSpan> Spans;
  std::size_t Bytes() const { return BytesFor(Width, Height, BytesPerPixel); }
  static std::size_t BytesFor(int width, int height, int bytesPerPixel) {
    return static_cast<std::size_t>(width) * height * bytesPerPixel +
           static_cast<std::size_t>(height) * sizeof(TSpan);
  }
};

class TTurnedCopies {
 public:
  // Bytes of copies kept for one picture: a ship at 50 x 50 in 32 bits turns into about 20 KB,
  // so some fifty headings of it, or every heading of a shot.
  static constexpr std::size_t Budget = std::size_t{1} << 20;
  // A larger copy is not kept: drawing it directly costs no more than filling it once.
  static constexpr std::size_t LargestCopy = std::size_t{128} << 10;

  // Draws without a copy that are remembered, to know a draw's second time.
  static constexpr std::size_t NotedDraws = 256;

  // The copy for the key, marked as just used; nullptr when none is kept. Called once a draw.
  const TTurnedCopy* Find(const TTurnKey& key);
  // Whether to make the copy, of `bytes`, for a draw that has none: the draw was noted lately,
  // and making room would push out no copy used since. Notes the draw when it is not copied.
  bool ShouldCopy(const TTurnKey& key, std::size_t bytes);
  // Keeps a copy (at most LargestCopy bytes), dropping the least recently used ones beyond the
  // budget.
  const TTurnedCopy& Keep(const TTurnKey& key, TTurnedCopy copy);
  // Drops every copy; the drawable copy they were made from is gone or rebuilt.
  void Clear();
  std::size_t BytesKept() const { return Kept; }

 private:
  struct Entry {
    TTurnKey Key;
    TTurnedCopy Copy;
    uint64_t LastUse;  // on Clock
  };
  struct Note {
    std::size_t Slot;
    uint64_t At;  // on Clock
  };
  void AddNote(const TTurnKey& key);

  uint64_t Clock = 0;      // counts draws
  std::list<Entry> ByUse;  // the most recently used first
  std::unordered_map<TTurnKey, std::list<Entry>::iterator, TTurnKeyHash> Index;
  std::size_t Kept = 0;
  // The noted draws in the order noted, overwritten round and round.
  std::vector<TTurnKey> NoteSlots;
  std::size_t NextSlot = 0;
  std::unordered_map<TTurnKey, Note, TTurnKeyHash> Noted;
};
