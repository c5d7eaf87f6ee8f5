// Program start and end for the window system, screen composition and
// window snapshots.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "backend/backend.h"
#include "backend/x11.h"
#include "ipc/window_link.h"
#include "ui/ctl_commctrl.h"
#include "ui/modal.h"
#include "ui/monitors.h"
#include "ui/tooltip.h"
#include "ui/wm_internal.h"

namespace ko {
bool PostQuitToThread(DWORD tid, int exitCode);

namespace {
DWORD g_mainThread = 0;
}

cairo_surface_t* ComposeScreen() {
  Backend& b = CurrentBackend();
  RECT screen = b.ScreenRect();
  int w = std::max(1, int(screen.right - screen.left)), h = std::max(1, int(screen.bottom - screen.top));
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  // Desktop: Windows 10's default background colour.
  cairo_set_source_rgb(cr, 0, 120 / 255.0, 215 / 255.0);
  cairo_paint(cr);
  std::vector<HWND> tops;
  {
    wm::Guard g(wm::Lock());
    tops = wm::Desktop()->children;
  }
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (!IsWindowVisible(*it)) continue;
    cairo_surface_t* s = b.Surface(*it);
    if (!s) continue;
    RECT r;
    GetWindowRect(*it, &r);
    cairo_surface_flush(s);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, s, r.left - screen.left, r.top - screen.top);
    cairo_rectangle(cr, r.left - screen.left, r.top - screen.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  // The overlay is an XOR layer.
  cairo_surface_t* overlay = b.ScreenOverlay();
  cairo_surface_flush(overlay);
  cairo_surface_flush(out);
  int ow = cairo_image_surface_get_width(overlay), oh = cairo_image_surface_get_height(overlay);
  int ostride = cairo_image_surface_get_stride(overlay), stride = cairo_image_surface_get_stride(out);
  unsigned char* od = cairo_image_surface_get_data(overlay);
  unsigned char* d = cairo_image_surface_get_data(out);
  for (int y = 0; y < std::min(h, oh); ++y) {
    auto* src = reinterpret_cast<uint32_t*>(od + y * ostride);
    auto* dst = reinterpret_cast<uint32_t*>(d + y * stride);
    for (int x = 0; x < std::min(w, ow); ++x) dst[x] = 0xFF000000u | ((dst[x] ^ src[x]) & 0x00FFFFFFu);
  }
  cairo_surface_mark_dirty(out);
  return out;
}

std::string SnapshotFileName(HWND hwnd) {
  char text[512] = {};
  InternalGetWindowText(hwnd, text, sizeof(text));
  std::string base = text;
  if (base.empty()) {
    char cls[256] = {};
    GetClassName(hwnd, cls, sizeof(cls));
    base = cls;
  }
  std::string safe;
  for (unsigned char c : base) {
    if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' ||
        c == '|' || c == 0x7F)
      safe += '_';
    else
      safe += char(c);
  }
  while (!safe.empty() && (safe.back() == ' ' || safe.back() == '.')) safe.pop_back();
  while (!safe.empty() && (safe.front() == ' ' || safe.front() == '.')) safe.erase(safe.begin());
  if (safe.size() > 120) {
    // Cut at a character boundary.
    size_t n = 120;
    while (n > 0 && (static_cast<unsigned char>(safe[n]) & 0xC0) == 0x80) --n;
    safe.resize(n);
  }
  if (safe.empty()) safe = "window";
  char handle[32];
  std::snprintf(handle, sizeof(handle), "-%08llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(hwnd)));
  return safe + handle + ".png";
}

int SnapshotWindows(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  int count = 0;
  std::vector<HWND> tops;
  {
    wm::Guard g(wm::Lock());
    tops = wm::Desktop()->children;
  }
  for (HWND h : tops) {
    if (!IsWindowVisible(h)) continue;
    cairo_surface_t* s = CurrentBackend().Surface(h);
    if (!s) continue;
    cairo_surface_flush(s);
    std::string path = (std::filesystem::path(dir) / SnapshotFileName(h)).string();
    if (cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS) ++count;
  }
  return count;
}

bool InitPlatform() {
  g_mainThread = CurrentThreadId();
  wm::MyQueue();
  InstallThreadMessageLoop();
  RegisterToolTipClass();
  InitCommonControls();  // the dialog and control classes
  EnableSessionAtoms();
  // The user's other processes (a second copy of the program) find our
  // windows and hand them commands.
  if (!PublishWindows()) std::fprintf(stderr, "ko: other copies of the program will not find this one\n");
  const char* headless = std::getenv("KO_HEADLESS");
  const char* display = std::getenv("DISPLAY");
  if (display && *display && !(headless && *headless && std::string(headless) != "0")) {
    std::string error;
    if (!InstallX11Backend(display, &error))
      std::fprintf(stderr, "ko: %s; windows stay headless\n", error.c_str());
  }
  CurrentBackend();
  if (const char* exitAfter = std::getenv("KO_EXIT_AFTER_MS")) {
    char* end = nullptr;
    long ms = std::strtol(exitAfter, &end, 10);
    if (end && *end == '\0' && ms >= 0) {
      DWORD tid = g_mainThread;
      std::thread([tid, ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        PostQuitToThread(tid, 0);
      }).detach();
    }
  }
  return true;
}

void ShutdownPlatform() {
  if (const char* dir = std::getenv("KO_SNAPSHOT_DIR"); dir && *dir) SnapshotWindows(dir);
  // The display connection closes while the window system is still there.
  if (std::string(CurrentBackend().Name()) == "x11") SetBackend(CreateHeadlessBackend());
}

}  // namespace ko
