// The X11 presenter: each top-level window of the window system is an X
// window showing the window's surface (frame included, drawn by the window
// system; the window manager is asked not to decorate). X input becomes the
// window system's synthesised input; the window manager's close, minimise,
// maximise, moves and resizes become the matching window messages.
#pragma once

#include <string>

#include "base/wintypes.h"

namespace ko {

// Connects to `display` (nullptr: $DISPLAY), makes the X11 presenter the
// current backend and gives the window system the X screen's monitors and
// DPI. False (with the reason in `error`) when the display cannot be used;
// the backend is then unchanged.
bool InstallX11Backend(const char* display, std::string* error = nullptr);

// The X window of a top-level window; 0 when there is none or the current
// backend is not X11.
unsigned long X11WindowOf(HWND hwnd);

// Waits until the X server has handled every request sent so far.
bool X11Sync();

}  // namespace ko
