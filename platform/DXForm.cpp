// The game's window and its key routing: key preview, Tab and clicks to the edit box, focus loss.
#include "platform/DXForm.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <iterator>

#include "platform/Edit.h"
#include "base/Errors.h"

TDXForm::TDXForm() = default;

TDXForm::~TDXForm() {
  if (Window) SDL_DestroyWindow(Window);
}

void TDXForm::CreateWindow(const std::string& caption, int left, int top, int clientWidth,
                           int clientHeight) {
  // Resizable so the picture can be enlarged; shown only when the message loop starts.
  Window = SDL_CreateWindow(caption.c_str(), left, top, clientWidth, clientHeight,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!Window) throw Exception(std::string("The window cannot be created: ") + SDL_GetError());
}

void TDXForm::SetIcon(const unsigned char* png, std::size_t size) {
  if (!Window) return;
  SDL_Surface* icon = IMG_Load_RW(SDL_RWFromConstMem(png, static_cast<int>(size)), 1);
  if (!icon) {
    std::fprintf(stderr, "Vantor: the window's icon cannot be read: %s\n", IMG_GetError());
    return;
  }
  // SDL keeps its own copy.
  SDL_SetWindowIcon(Window, icon);
  SDL_FreeSurface(icon);
}

void TDXForm::Show() {
  if (Window) SDL_ShowWindow(Window);
}

void TDXForm::SetClientSize(int width, int height) {
  if (Window) SDL_SetWindowSize(Window, width, height);
}

void TDXForm::SetBorderStyle(TBorderStyle style) {
  Border = style;
  if (!Window) return;
  SDL_SetWindowBordered(Window, style == bsNone ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowResizable(Window, style == bsNone ? SDL_FALSE : SDL_TRUE);
}

void TDXForm::SavePlacement() {
  if (!Window) return;
  SDL_GetWindowPosition(Window, &PlacedLeft, &PlacedTop);
  SDL_GetWindowSize(Window, &PlacedWidth, &PlacedHeight);
  HasPlacement = true;
}

void TDXForm::RestorePlacement() {
  if (!Window || !HasPlacement) return;
  // The remembered placement is a plain window's, so full screen is left before it is applied.
  if (SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN) SDL_SetWindowFullscreen(Window, 0);
  SDL_SetWindowSize(Window, PlacedWidth, PlacedHeight);
  SDL_SetWindowPosition(Window, PlacedLeft, PlacedTop);
  HasPlacement = false;
}

void TDXForm::AddControl(TEdit* edit) {
  if (ControlCount == static_cast<int>(std::size(Controls)))
    throw Exception("The form holds no more edit boxes");
  Controls[ControlCount++] = edit;
}

TEdit* TDXForm::FocusedEdit() const {
  for (int i = 0; i < ControlCount; ++i)
    if (Controls[i]->Focused() && Controls[i]->Visible()) return Controls[i];
  return nullptr;
}

void TDXForm::FocusControl(TEdit* edit) {
  for (int i = 0; i < ControlCount; ++i)
    if (Controls[i] != edit) Controls[i]->KillFocus();
  edit->SetFocus();
}

void TDXForm::DispatchKeyDown(uint16_t key, TShiftState shift) {
  KeyTaken = false;
  if (OnKeyDown) OnKeyDown(this, key, shift);
  if (KeyTaken) return;
  if (key == vk::Tab) {
    // Tab moves the focus and is not typed into the box.
    for (int i = 0; i < ControlCount; ++i)
      if (Controls[i]->Visible()) {
        FocusControl(Controls[i]);
        break;
      }
    return;
  }
  // A handler that clears the key keeps it from the box.
  if (key == 0) return;
  if (TEdit* edit = FocusedEdit()) edit->KeyDown(key, shift);
}

void TDXForm::DispatchKeyUp(uint16_t key, TShiftState shift) {
  if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TDXForm::DispatchText(const std::string& text) {
  if (OnText && OnText(text)) return;
  if (TEdit* edit = FocusedEdit()) edit->InsertText(text);
}

void TDXForm::DispatchClick(int x, int y) {
  for (int i = 0; i < ControlCount; ++i) {
    TEdit* edit = Controls[i];
    if (edit->Visible() && x >= edit->Left && x < edit->Left + edit->Width && y >= edit->Top &&
        y < edit->Top + edit->Height) {
      FocusControl(edit);
      return;
    }
  }
}

void TDXForm::DispatchFocus(bool gained) {
  if (!gained && OnDeactivate) OnDeactivate();
}
