// Presenters of top-level windows. The window layer keeps one surface per
// top-level window (its whole window rectangle, frame included); a backend
// owns those surfaces and shows them. The headless backend keeps them in
// memory; the X11 backend (backend/x11.h) puts them on a display.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "base/wintypes.h"

namespace ko {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;

  // Top-level windows; rectangles are in screen coordinates.
  virtual void CreateWindow(HWND hwnd, const RECT& rect) = 0;
  virtual void DestroyWindow(HWND hwnd) = 0;
  virtual void ShowWindow(HWND hwnd, bool show) = 0;
  // Moves and resizes; a new size gets a new surface that keeps the old pixels at the top left.
  virtual void MoveWindow(HWND hwnd, const RECT& rect) = 0;
  virtual void SetTitle(HWND hwnd, const std::string& title) = 0;
  // ARGB32 surface of a top-level window; nullptr for unknown windows.
  virtual cairo_surface_t* Surface(HWND hwnd) = 0;
  // Pixels of a window changed (surface coordinates); shown at the next Present.
  // hwnd nullptr: the screen overlay changed (screen coordinates).
  virtual void Invalidate(HWND hwnd, const RECT& rect) = 0;
  virtual void Present(HWND hwnd) = 0;

  virtual void SetCapture(HWND hwnd) = 0;
  virtual void SetCursor(HCURSOR cursor) = 0;

  // The screen overlay (screen DC drawing such as split bars and trackers):
  // an XOR layer over the whole virtual screen, black where nothing is drawn.
  virtual cairo_surface_t* ScreenOverlay() = 0;
  virtual RECT ScreenRect() = 0;
  // The monitors changed: the overlay follows the virtual screen.
  virtual void DisplayChanged(const RECT& virtualScreen) = 0;
};

// The backend in use (headless until another is installed).
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);

std::unique_ptr<Backend> CreateHeadlessBackend();

// The screen as it would be shown: the desktop colour, the visible top-level
// windows bottom to top, and the overlay XORed on top. The caller destroys it.
cairo_surface_t* ComposeScreen();

// Program start and end: picks the backend, applies KO_EXIT_AFTER_MS, and at
// the end writes KO_SNAPSHOT_DIR snapshots of the visible top-level windows.
bool InitPlatform();
void ShutdownPlatform();
// Writes a PNG of each visible top-level window into `dir`; returns how many.
int SnapshotWindows(const std::string& dir);
// File name of a window's snapshot: its text (or class) and handle, made safe.
std::string SnapshotFileName(HWND hwnd);

}  // namespace ko
