// The main menu: a title and four glowing entries, moved with player one's up and down keys.
#include <algorithm>

#include "shell/GameEvents.h"
#include "shell/GameForm.h"

namespace {

// A picture's rectangle, relative to the centre of the window's outer size, in pixels.
struct MenuPicture {
  const char* Name;
  int Top, Bottom;  // bottom exclusive
};
constexpr int PictureLeft = -61, PictureRight = 41;
constexpr MenuPicture Title{"mainmenu", -120, -96};

// The entries top to bottom, with what confirming each does (the middle two lead nowhere).
struct MenuEntry {
  MenuPicture Picture;
  void (TGameForm::*Confirm)();
};
const MenuEntry Entries[] = {
    {{"stargame", -62, -28}, &TGameForm::StartGame},
    {{"netgame", -28, 11}, nullptr},
    {{"options", 11, 51}, nullptr},
    {{"exit", 51, 86}, &TGameForm::ExitGame},
};
constexpr int EntryCount = 4;

constexpr int GlowFade = 16, GlowLight = 32, GlowMax = 64;

void DrawMenuPicture(TGameForm& form, const MenuPicture& picture, int alpha) {
  const int centreX = form.Width / 2, centreY = form.Height / 2;
  DrawImageAdditive(form.DXImageList->FindImage(picture.Name), form.DXDraw->Surface(),
                    centreX + PictureLeft, centreY + picture.Top, centreX + PictureRight,
                    centreY + picture.Bottom, 0, alpha);
}

}  // namespace

void TGameForm::RunMainMenu() {
  if (!DXDraw->SurfaceReady()) return;
  DXDraw->FillSurface(0);
  DrawMenuPicture(*this, Title, 256);

  for (int8_t& glow : MenuGlow) glow = static_cast<int8_t>(std::max(glow - GlowFade, 0));
  if (MenuCursor >= 0 && MenuCursor < EntryCount) {
    int8_t& selected = MenuGlow[static_cast<std::size_t>(MenuCursor)];
    selected = static_cast<int8_t>(std::min(selected + GlowLight, GlowMax));
  }
  for (int entry = 0; entry < EntryCount; ++entry)
    DrawMenuPicture(*this, Entries[entry].Picture, 64 + 2 * MenuGlow[static_cast<std::size_t>(entry)]);
  // This machine's own lines (nothing when none was posted), aged in menu frames.
  LocalLines.DrawAtMenu(*DXDraw);
  DXDraw->PresentFrame();

  Input->UpdateStates();
  const TInputStates& states = Input->InputStates;
  // Confirming acts on the entry as drawn; the cursor does not move in that frame.
  if (states.Contains(InputButton2)) {
    if (MenuCursor >= 0 && MenuCursor < EntryCount) {
      RaiseGameEvent({TGameEvent::MenuConfirm});
      const auto confirm = Entries[MenuCursor].Confirm;
      if (confirm) (this->*confirm)();
    }
    return;
  }
  int cursor = MenuCursor;
  if (states.Contains(InputDown)) ++cursor;
  if (states.Contains(InputUp)) --cursor;
  if (cursor >= EntryCount) cursor = 0;
  if (cursor <= -1) cursor = EntryCount - 1;
  if (cursor != MenuCursor) RaiseGameEvent({TGameEvent::MenuMove});
  MenuCursor = static_cast<int8_t>(cursor);
}
