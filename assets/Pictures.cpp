// The picture catalogue: the thirteen built-in pictures with their names and colour keys, in the
// order of the image list.
#include "assets/Pictures.h"

#include <cstddef>

#include "platform/ImageList.h"

// The BMP files of assets/pictures, built into the program.
#define VANTOR_PICTURE(stem)                   \
  extern const unsigned char Picture_##stem[]; \
  extern const std::size_t Picture_##stem##_size;
VANTOR_PICTURE(mies)
VANTOR_PICTURE(ammo1)
VANTOR_PICTURE(tiefig)
VANTOR_PICTURE(asteroid)
VANTOR_PICTURE(rajahdys)
VANTOR_PICTURE(tiedef)
VANTOR_PICTURE(ammo2)
VANTOR_PICTURE(allmenu)
VANTOR_PICTURE(mainmenu)
VANTOR_PICTURE(stargame)
VANTOR_PICTURE(netgame)
VANTOR_PICTURE(options)
VANTOR_PICTURE(exit)
#undef VANTOR_PICTURE

namespace {

struct CatalogueEntry {
  const char* Name;  // UTF-8
  const unsigned char* Bytes;
  const std::size_t& Size;
  bool Transparent;
  TColor TransparentColor;
};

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

void LoadPictures(TDXImageList& list) {
  for (const CatalogueEntry& entry : Catalogue) {
    list.Add(entry.Name, entry.Bytes, entry.Size, entry.Transparent, entry.TransparentColor);
  }
}
