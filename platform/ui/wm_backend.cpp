// The window layer's calls into the backend.
#include "backend/backend.h"
#include "ui/wm_internal.h"

namespace ko::wm {

void BackendCreate(HWND hwnd) {
  RECT r;
  bool visible;
  {
    Guard g(Lock());
    Window* w = Find(hwnd);
    if (!w) return;
    r = ScreenWindowRect(w);
    visible = (w->style & WS_VISIBLE) != 0;
  }
  CurrentBackend().CreateWindow(hwnd, r);
  if (visible) CurrentBackend().ShowWindow(hwnd, true);
}

void BackendDestroy(HWND hwnd) { CurrentBackend().DestroyWindow(hwnd); }
void BackendShow(HWND hwnd, bool show) { CurrentBackend().ShowWindow(hwnd, show); }
void BackendMove(HWND hwnd, const RECT& screenRect) { CurrentBackend().MoveWindow(hwnd, screenRect); }
void BackendSetText(HWND hwnd, const std::string& text) { CurrentBackend().SetTitle(hwnd, text); }
cairo_surface_t* BackendSurface(HWND topLevel) { return CurrentBackend().Surface(topLevel); }
void BackendSetCursor(HCURSOR cursor) { CurrentBackend().SetCursor(cursor); }

void NotifyDisplayChanged() {
  RECT virt{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
  virt.right = virt.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
  virt.bottom = virt.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
  CurrentBackend().DisplayChanged(virt);
}

}  // namespace ko::wm
