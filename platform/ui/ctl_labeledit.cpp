// The in-place label editor of the tree and list views: an edit over the
// label that keeps Enter and Esc for itself and ends on them or when it
// loses the focus.
#include <map>

#include "ui/ctl_internal.h"

namespace ko::ctl {
namespace {

struct Editor {
  WNDPROC old = nullptr;
  std::function<void(bool save)> done;
  bool ending = false;
};

std::map<HWND, Editor>& Editors() {
  static auto* m = new std::map<HWND, Editor>;
  return *m;
}

void Finish(HWND edit, bool save) {
  auto it = Editors().find(edit);
  if (it == Editors().end() || it->second.ending) return;
  it->second.ending = true;
  auto done = it->second.done;
  done(save);
}

LRESULT CALLBACK EditorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Editors().find(hwnd);
  if (it == Editors().end()) return ::DefWindowProc(hwnd, msg, wParam, lParam);
  WNDPROC old = it->second.old;
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
        Finish(hwnd, wParam == VK_RETURN);
        return 0;
      }
      break;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 0x1B) return 0;
      break;
    case WM_KILLFOCUS:
      ::CallWindowProc(old, hwnd, msg, wParam, lParam);
      Finish(hwnd, true);
      return 0;
    case WM_NCDESTROY: {
      LRESULT r = ::CallWindowProc(old, hwnd, msg, wParam, lParam);
      Editors().erase(hwnd);
      return r;
    }
  }
  return ::CallWindowProc(old, hwnd, msg, wParam, lParam);
}

}  // namespace

HWND StartLabelEdit(HWND owner, const RECT& rect, const std::string& text, HFONT font,
                    std::function<void(bool save)> done) {
  HWND edit = ::CreateWindowEx(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, rect.left,
                               rect.top, rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
  if (!edit) return nullptr;
  ::SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Editor e;
  e.done = std::move(done);
  e.old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorProc)));
  Editors()[edit] = std::move(e);
  ::SendMessage(edit, EM_SETSEL, 0, -1);
  ::ShowWindow(edit, SW_SHOW);
  ::SetFocus(edit);
  return edit;
}

}  // namespace ko::ctl
