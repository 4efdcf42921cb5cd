// The picture catalogue: the thirteen built-in pictures with their names and colour keys, in the
// order of the image list.
#include "assets/Pictures.h"

#include <cstddef>

#include "base/Embedded.h"
#include "platform/ImageList.h"

// The BMP files of assets/pictures, built into the program.
VANTOR_EMBEDDED(Picture_mies);
VANTOR_EMBEDDED(Picture_ammo1);
VANTOR_EMBEDDED(Picture_tiefig);
VANTOR_EMBEDDED(Picture_asteroid);
VANTOR_EMBEDDED(Picture_rajahdys);
VANTOR_EMBEDDED(Picture_tiedef);
VANTOR_EMBEDDED(Picture_ammo2);
VANTOR_EMBEDDED(Picture_allmenu);
VANTOR_EMBEDDED(Picture_mainmenu);
VANTOR_EMBEDDED(Picture_stargame);
VANTOR_EMBEDDED(Picture_netgame);
VANTOR_EMBEDDED(Picture_options);
VANTOR_EMBEDDED(Picture_exit);

namespace {

// Size is a reference, so an entry copies neither the picture bytes nor their length: both must
// outlive the table.
struct CatalogueEntry {
  const char* Name;  // UTF-8
  const unsigned char* Bytes;
  const std::size_t& Size;
  bool Transparent;
  TColor TransparentColor;
};

// Row order is the order of the Add calls, so moving a row moves the picture in the image list.
// Only the name shown to the list carries umlauts ("räjähdys"); the symbols and BMP names stay
// ASCII. The rows keyed on clBlack with Transparent set are the ones DrawAll saves with blackKeyed
// true, so the two flags must change together. Where Transparent is false a colour is still
// passed.
const CatalogueEntry Catalogue[] = {
    {"mies", Picture_mies, Picture_mies_size, true, clBlack},
    {"ammo1", Picture_ammo1, Picture_ammo1_size, true, clFuchsia},
    {"tiefig", Picture_tiefig, Picture_tiefig_size, true, clBlack},
    {"asteroid", Picture_asteroid, Picture_asteroid_size, true, clBlack},
    {"räjähdys", Picture_rajahdys, Picture_rajahdys_size, true, clFuchsia},
    {"tiedef", Picture_tiedef, Picture_tiedef_size, true, clBlack},
    {"ammo2", Picture_ammo2, Picture_ammo2_size, false, clBlack},
    {"allmenu", Picture_allmenu, Picture_allmenu_size, false, clBlack},
    {"mainmenu", Picture_mainmenu, Picture_mainmenu_size, false, clBlack},
    {"stargame", Picture_stargame, Picture_stargame_size, false, clBlack},
    {"netgame", Picture_netgame, Picture_netgame_size, false, clBlack},
    {"options", Picture_options, Picture_options_size, false, clBlack},
    {"exit", Picture_exit, Picture_exit_size, false, clBlack},
};

}  // namespace

// Appends without clearing, so a second call on the same list adds every entry again.
void LoadPictures(TDXImageList& list) {
  for (const CatalogueEntry& entry : Catalogue) {
    list.Add(entry.Name, entry.Bytes, entry.Size, entry.Transparent, entry.TransparentColor);
  }
}
