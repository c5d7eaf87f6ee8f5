// The headless backend: surfaces in memory, nothing on a display.
#include <algorithm>
#include <map>
#include <mutex>

#include "backend/backend.h"
#include "ui/user32.h"

namespace ko {
namespace {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend() { m_screen = RECT{0, 0, 1920, 1080}; }
  ~HeadlessBackend() override {
    for (auto& [h, w] : m_windows)
      if (w.surface) cairo_surface_destroy(w.surface);
    if (m_overlay) cairo_surface_destroy(m_overlay);
  }
  const char* Name() const override { return "headless"; }

  void CreateWindow(HWND hwnd, const RECT& rect) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto& w = m_windows[hwnd];
    if (w.surface) cairo_surface_destroy(w.surface);
    w.rect = rect;
    w.surface = NewSurface(rect);
  }

  void DestroyWindow(HWND hwnd) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return;
    if (it->second.surface) cairo_surface_destroy(it->second.surface);
    m_windows.erase(it);
  }

  void ShowWindow(HWND hwnd, bool show) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end()) it->second.visible = show;
  }

  void MoveWindow(HWND hwnd, const RECT& rect) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return;
    Win& w = it->second;
    bool resized = rect.right - rect.left != w.rect.right - w.rect.left || rect.bottom - rect.top != w.rect.bottom - w.rect.top;
    w.rect = rect;
    if (!resized) return;
    cairo_surface_t* fresh = NewSurface(rect);
    if (w.surface) {
      cairo_t* cr = cairo_create(fresh);
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(cr, w.surface, 0, 0);
      cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(w.surface), cairo_image_surface_get_height(w.surface));
      cairo_fill(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(w.surface);
    }
    w.surface = fresh;
  }

  void SetTitle(HWND hwnd, const std::string& title) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    if (it != m_windows.end()) it->second.title = title;
  }

  cairo_surface_t* Surface(HWND hwnd) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.surface;
  }

  void Invalidate(HWND, const RECT&) override {}
  void Present(HWND) override {}
  void SetCapture(HWND) override {}
  void SetCursor(HCURSOR) override {}

  cairo_surface_t* ScreenOverlay() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_overlay) m_overlay = NewOverlay();
    return m_overlay;
  }

  RECT ScreenRect() override {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_screen;
  }

  void DisplayChanged(const RECT& virtualScreen) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (EqualRect(&virtualScreen, &m_screen)) return;
    m_screen = virtualScreen;
    if (m_overlay) {
      cairo_surface_destroy(m_overlay);
      m_overlay = nullptr;
    }
  }

 private:
  struct Win {
    RECT rect{};
    cairo_surface_t* surface = nullptr;
    bool visible = false;
    std::string title;
  };

  static cairo_surface_t* NewSurface(const RECT& rect) {
    int w = std::max(1, int(rect.right - rect.left)), h = std::max(1, int(rect.bottom - rect.top));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Unpainted pixels are opaque white.
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
  }

  cairo_surface_t* NewOverlay() {
    int w = std::max(1, int(m_screen.right - m_screen.left)), h = std::max(1, int(m_screen.bottom - m_screen.top));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
  }

  std::mutex m_mutex;
  std::map<HWND, Win> m_windows;
  cairo_surface_t* m_overlay = nullptr;
  RECT m_screen{};
};

std::mutex g_backendMutex;
std::unique_ptr<Backend> g_backend;

}  // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

Backend& CurrentBackend() {
  std::lock_guard<std::mutex> lock(g_backendMutex);
  if (!g_backend) g_backend = CreateHeadlessBackend();
  return *g_backend;
}

void SetBackend(std::unique_ptr<Backend> backend) {
  std::lock_guard<std::mutex> lock(g_backendMutex);
  g_backend = std::move(backend);
}

}  // namespace ko
