// The built-in sound files, in the order of Sounds.
#include "audio/SoundFiles.h"

#include "base/Embedded.h"
#include "sound/SoundCatalogue.h"

// Gathers the embedded sound files into one table and hands them out by index as views of the
// bytes, without copying. The index is the sound's place in Sounds, so the table must keep that
// order.
VANTOR_EMBEDDED(Sound_player_shot);
VANTOR_EMBEDDED(Sound_enemy_shot);
VANTOR_EMBEDDED(Sound_hit);
VANTOR_EMBEDDED(Sound_explosion);
VANTOR_EMBEDDED(Sound_ship_lost);
VANTOR_EMBEDDED(Sound_warning);
VANTOR_EMBEDDED(Sound_won);
VANTOR_EMBEDDED(Sound_lost);
VANTOR_EMBEDDED(Sound_menu_move);
VANTOR_EMBEDDED(Sound_menu_confirm);

namespace {

struct FileEntry {
  const unsigned char* Bytes;
  const std::size_t& Size;
};
const FileEntry Files[] = {
    {Sound_player_shot, Sound_player_shot_size}, {Sound_enemy_shot, Sound_enemy_shot_size},
    {Sound_hit, Sound_hit_size},                 {Sound_explosion, Sound_explosion_size},
    {Sound_ship_lost, Sound_ship_lost_size},     {Sound_warning, Sound_warning_size},
    {Sound_won, Sound_won_size},                 {Sound_lost, Sound_lost_size},
    {Sound_menu_move, Sound_menu_move_size},     {Sound_menu_confirm, Sound_menu_confirm_size},
};
// Catches a missing or extra entry, but not two entries swapped.
static_assert(std::size(Files) == SoundCount);

}  // namespace

std::span<const unsigned char> SoundFile(std::size_t sound) {
  // An index out of range yields an empty span instead of a read past the table.
  if (sound >= SoundCount) return {};
  return {Files[sound].Bytes, Files[sound].Size};
}
