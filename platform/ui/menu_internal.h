// Menu objects shared by the menu functions, the popup windows and the menu
// bar.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "ui/menu.h"

namespace ko::menu {

struct Item {
  UINT type = MFT_STRING;  // MFT_*
  UINT state = 0;          // MFS_*
  UINT id = 0;
  HMENU sub = nullptr;
  std::string text;
  ULONG_PTR data = 0;
  HBITMAP bmpChecked = nullptr;
  HBITMAP bmpUnchecked = nullptr;
  HBITMAP bmpItem = nullptr;
  RECT rect{};  // laid out: in the popup's client area or the bar's window rectangle

  bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
  bool Disabled() const { return (state & (MF_GRAYED | MF_DISABLED)) != 0; }
};

struct Menu {
  bool popup = true;
  std::vector<Item> items;
  HWND window = nullptr;  // the window whose menu bar this is
};

std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;
// The menu behind a handle (Lock() held), or nullptr.
Menu* Find(HMENU menu);
// An item by position (MF_BYPOSITION) or command (searched depth first
// through the submenus). Lock() held.
bool Locate(HMENU menu, UINT item, UINT flags, HMENU* where, int* index);

// The font of menus.
HFONT MenuFont();
// Popup and bar tracking.
UINT TrackPopup(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude);
void TrackBar(HWND hwnd, int item, bool keyboard);
// The menu bar: its rectangle on the screen, the item at a point, its painting.
RECT BarRectScreen(HWND hwnd);
int BarItemAt(HWND hwnd, HMENU menu, POINT screen);
void PaintMenuBarNonClient_(HWND hwnd, HDC dc, const RECT& bar);
// Lays out a menu bar for a window of the given width; returns its height.
int LayoutBar(HMENU menu, int width);

}  // namespace ko::menu
