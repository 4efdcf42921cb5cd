// The built-in sound files, in the order of Sounds.
#include "audio/SoundFiles.h"

#include "sound/SoundCatalogue.h"

#define VANTOR_SOUND(stem)                   \
  extern const unsigned char Sound_##stem[]; \
  extern const std::size_t Sound_##stem##_size;
VANTOR_SOUND(player_shot)
VANTOR_SOUND(enemy_shot)
VANTOR_SOUND(hit)
VANTOR_SOUND(explosion)
VANTOR_SOUND(ship_lost)
VANTOR_SOUND(warning)
VANTOR_SOUND(won)
VANTOR_SOUND(lost)
VANTOR_SOUND(menu_move)
VANTOR_SOUND(menu_confirm)
#undef VANTOR_SOUND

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
static_assert(std::size(Files) == SoundCount);

}  // namespace

std::span<const unsigned char> SoundFile(std::size_t sound) {
  if (sound >= SoundCount) return {};
  return {Files[sound].Bytes, Files[sound].Size};
}
