// Seams through which later parts of the window system plug into the
// default window behaviour.
#pragma once

#include "ui/user32.h"

namespace ko {

// Non-client parts that DefWindowProc(WM_NCPAINT) leaves to others: the menu
// bar of a top-level window and the standard scroll bars. Rectangles are in
// window coordinates of the window DC. Unset parts are filled flat.
struct NonClientPainters {
  void (*menuBar)(HWND hwnd, HDC hdc, const RECT& bar) = nullptr;
  void (*scrollBars)(HWND hwnd, HDC hdc, const RECT* vertical, const RECT* horizontal) = nullptr;
};
void SetNonClientPainters(const NonClientPainters& painters);

// Default processing that later parts add to DefWindowProc (the standard
// scroll bars of windows, the menu bar): DefWindowProc asks the hook first
// and returns *result when the hook took the message.
using DefWindowProcHook = bool (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
void SetDefWindowProcHook(DefWindowProcHook hook);

}  // namespace ko
