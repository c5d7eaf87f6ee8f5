// The dialog manager: dialog windows from templates, DefDlgProc, keyboard
// navigation (IsDialogMessage), EndDialog and the modal dialog loop.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/cp950.h"
#include "ui/ctl_internal.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/modal.h"

namespace ko {
namespace {

const char kInfoProp[] = "ko.dialog.info";

struct DialogInfo {
  HFONT font = nullptr;
  bool ownsFont = false;
  int baseX = 8;
  int baseY = 16;
  UINT defId = 0;
  HWND savedFocus = nullptr;
  INT_PTR result = 0;
  bool ended = false;
  UINT templateId = 0;
  HMENU menu = nullptr;
  HWND disabledOwner = nullptr;
};

DialogInfo* InfoOf(HWND hwnd) { return static_cast<DialogInfo*>(::GetProp(hwnd, kInfoProp)); }

DialogInfo* EnsureInfo(HWND hwnd) {
  DialogInfo* info = InfoOf(hwnd);
  if (!info) {
    info = new DialogInfo;
    LONG units = ::GetDialogBaseUnits();
    info->baseX = LOWORD(units);
    info->baseY = HIWORD(units);
    ::SetProp(hwnd, kInfoProp, info);
  }
  return info;
}

UINT ScriptMessage() {
  static UINT msg = ::RegisterWindowMessage("ko.dialog.script");
  return msg;
}

DWORD StyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_STYLE)); }
DWORD ExStyleOf(HWND h) { return DWORD(::GetWindowLong(h, GWL_EXSTYLE)); }
bool VisibleEnabled(HWND h) { return (StyleOf(h) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }
UINT DlgCode(HWND h, MSG* m = nullptr) {
  return UINT(::SendMessage(h, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m)));
}

// Focus to a control, selecting an edit's text as the dialog manager does.
void FocusControl(HWND control) {
  if (DlgCode(control) & DLGC_HASSETSEL) ::SendMessage(control, EM_SETSEL, 0, -1);
  ::SetFocus(control);
}

HWND FindDefButton(HWND dialog) {
  for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (DlgCode(c) & DLGC_DEFPUSHBUTTON) return c;
    if ((ExStyleOf(c) & WS_EX_CONTROLPARENT) && ::GetWindow(c, GW_CHILD))
      if (HWND d = FindDefButton(c)) return d;
  }
  return nullptr;
}

void SetDefId(HWND dialog, DialogInfo* info, UINT id) {
  HWND fresh = ::GetDlgItem(dialog, int(id));
  UINT oldId = info->defId;
  info->defId = id;
  UINT code = 0;
  if (fresh && !((code = DlgCode(fresh)) & (DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON))) return;
  HWND old = ::GetDlgItem(dialog, int(oldId));
  if (!old || !(DlgCode(old) & DLGC_DEFPUSHBUTTON)) old = FindDefButton(dialog);
  if (old && old != fresh) ::SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (fresh && (code & DLGC_UNDEFPUSHBUTTON)) ::SendMessage(fresh, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The default button follows the focus among push buttons.
void SetDefButton(HWND dialog, DialogInfo* info, HWND fresh) {
  HWND old = ::GetDlgItem(dialog, int(info->defId));
  UINT code = 0;
  if (fresh && !((code = DlgCode(fresh)) & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON))) {
    fresh = old;
    code = fresh ? DlgCode(fresh) : 0;
  }
  if (!old || !(DlgCode(old) & DLGC_DEFPUSHBUTTON)) old = FindDefButton(dialog);
  if (old && old != fresh) ::SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  if (fresh && (code & DLGC_UNDEFPUSHBUTTON)) ::SendMessage(fresh, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void SaveFocus(HWND dialog) {
  HWND focus = ::GetFocus();
  if (!focus || !::IsChild(dialog, focus)) return;
  if (DialogInfo* info = InfoOf(dialog)) info->savedFocus = focus;
}

void RestoreFocus(HWND dialog, bool justActivate) {
  if (::IsIconic(dialog)) return;
  DialogInfo* info = InfoOf(dialog);
  if (!info || info->ended) return;
  if (!::IsWindow(info->savedFocus) || info->savedFocus == dialog || !::IsChild(dialog, info->savedFocus)) {
    if (justActivate) return;
    info->savedFocus = ::GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (!info->savedFocus) info->savedFocus = ::GetNextDlgGroupItem(dialog, nullptr, FALSE);
    if (!::IsWindow(info->savedFocus)) return;
  }
  HWND target = info->savedFocus;
  info->savedFocus = nullptr;
  if (justActivate) ::SetFocus(target);
  else FocusControl(target);
}

// Children in dialog order, descending into visible, enabled control parents.
void Flatten(HWND parent, std::vector<HWND>& out) {
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if ((ExStyleOf(c) & WS_EX_CONTROLPARENT) && VisibleEnabled(c) && ::GetWindow(c, GW_CHILD)) Flatten(c, out);
    else out.push_back(c);
  }
}

HWND NextTabItem(HWND main, HWND dialog, HWND control, BOOL previous) {
  UINT step = previous ? GW_HWNDPREV : GW_HWNDNEXT;
  HWND first = nullptr;
  if (!control) {
    first = ::GetWindow(dialog, GW_CHILD);
    if (previous) first = ::GetWindow(first, GW_HWNDLAST);
  } else if (::IsChild(main, control)) {
    first = ::GetWindow(control, step);
    if (!first) {
      if (::GetParent(control) != main) first = ::GetWindow(::GetParent(control), step);
      else first = ::GetWindow(control, previous ? GW_HWNDLAST : GW_HWNDFIRST);
    }
  }
  while (first) {
    DWORD style = StyleOf(first), ex = ExStyleOf(first);
    if ((ex & WS_EX_CONTROLPARENT) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
      if (HWND r = NextTabItem(main, first, nullptr, previous)) return r;
    } else if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
      return first;
    }
    first = ::GetWindow(first, step);
  }
  HWND result = nullptr;
  if (control) {
    for (HWND parent = ::GetParent(control); parent && parent != main; parent = ::GetParent(parent)) {
      result = NextTabItem(main, ::GetParent(parent), parent, previous);
      if (result) break;
    }
    if (!result) result = NextTabItem(main, main, nullptr, previous);
  }
  return result ? result : control;
}

// The dialog whose keyboard handling applies: child dialogs (DS_CONTROL)
// hand it to the dialog around them.
HWND MessageDestination(HWND dialog) {
  while (StyleOf(dialog) & DS_CONTROL) {
    HWND parent = ::GetParent(dialog);
    if (!parent || !IsDialogWindow(parent)) break;
    dialog = parent;
  }
  return dialog;
}

bool IsAccelerator(HWND hwnd, HWND dialog, WPARAM ch) {
  uint32_t want = uint32_t(ch);
  if (want >= 'a' && want <= 'z') want = want - 'a' + 'A';
  HWND control = hwnd;
  do {
    HWND next = nullptr;
    DWORD style = StyleOf(control);
    if ((style & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE) {
      UINT code = DlgCode(control);
      if (code & (DLGC_BUTTON | DLGC_STATIC)) {
        std::string text = ctl::WindowText(control);
        uint32_t m = text.empty() ? 0 : ctl::Mnemonic(text);
        if (m && m == want) {
          if ((code & DLGC_STATIC) || (style & BS_TYPEMASK) == BS_GROUPBOX) {
            ::SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), 1);
            ::SendMessage(dialog, WM_NEXTDLGCTL, 0, 0);
          } else {
            ::SendMessage(control, BM_CLICK, 0, 0);
          }
          return true;
        }
      }
      next = ::GetWindow(control, GW_CHILD);
    }
    if (!next) next = ::GetWindow(control, GW_HWNDNEXT);
    while (!next && control) {
      control = ::GetParent(control);
      if (control == dialog) {
        if (hwnd == dialog) {
          next = hwnd;
          break;
        }
        next = ::GetWindow(dialog, GW_CHILD);
      } else {
        next = ::GetWindow(control, GW_HWNDNEXT);
      }
    }
    control = next;
  } while (control && control != hwnd);
  return false;
}

HFONT CreateTemplateFont(const DialogFont& f, UINT dpi) {
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(f.pointSize, int(dpi), 72);
  lf.lfWeight = f.weight ? f.weight : FW_NORMAL;
  lf.lfItalic = f.italic ? 1 : 0;
  lf.lfCharSet = f.charset;
  utf8_copy(lf.lfFaceName, LF_FACESIZE, f.face);
  return ::CreateFontIndirect(&lf);
}

SIZE BaseUnitsOf(HFONT font) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font);
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE ext{};
  ::GetTextExtentPoint32(dc, kAlphabet, 52, &ext);
  TEXTMETRIC tm{};
  ::GetTextMetrics(dc, &tm);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
  return DialogBaseUnitsFromMetrics(ext.cx, tm.tmHeight);
}

// Images named by the templates of SS_ICON and SS_BITMAP statics and of
// BS_ICON and BS_BITMAP buttons.
void LoadItemImage(HWND control, const DialogItemTemplate& item, HINSTANCE instance) {
  if (item.text.empty() || (!item.text.isOrdinal && item.className != "Static")) return;
  std::string cls = ctl::AsciiLower(item.className);
  LPCTSTR name = item.text.AsResourceName();
  if (cls == "static") {
    DWORD type = item.style & SS_TYPEMASK;
    if (type == SS_ICON) {
      HICON icon = ::LoadIcon(instance, name);
      if (!icon && instance) icon = ::LoadIcon(nullptr, name);
      if (icon) ::SendMessage(control, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    } else if (type == SS_BITMAP) {
      HBITMAP bmp = ::LoadBitmap(instance, name);
      if (bmp) ::SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
    }
  } else if (cls == "button") {
    if (item.style & BS_ICON) {
      if (HICON icon = ::LoadIcon(instance, name)) ::SendMessage(control, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    } else if (item.style & BS_BITMAP) {
      if (HBITMAP bmp = ::LoadBitmap(instance, name)) ::SendMessage(control, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bmp));
    }
  }
}

bool CreateControls(HWND dialog, const DialogTemplate& t, HINSTANCE instance, DialogInfo* info) {
  HWND defButton = nullptr;
  for (const DialogItemTemplate& item : t.items) {
    std::string text = item.text.isOrdinal ? std::string() : item.text.name;
    int x = MulDiv(item.x, info->baseX, 4), y = MulDiv(item.y, info->baseY, 8);
    int cx = MulDiv(item.cx, info->baseX, 4), cy = MulDiv(item.cy, info->baseY, 8);
    HWND control = ::CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), text.c_str(),
                                    item.style | WS_CHILD, x, y, cx, cy, dialog,
                                    reinterpret_cast<HMENU>(UINT_PTR(item.id)), instance,
                                    item.creationData.empty() ? nullptr : const_cast<char*>(item.creationData.data()));
    if (!control) {
      if (t.style & DS_NOFAILCREATE) continue;
      return false;
    }
    if (info->font) ::SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(info->font), 0);
    LoadItemImage(control, item, instance);
    if (DlgCode(control) & DLGC_DEFPUSHBUTTON) {
      if (defButton) ::SendMessage(defButton, BM_SETSTYLE, BS_PUSHBUTTON, FALSE);
      defButton = control;
      info->defId = UINT(::GetDlgCtrlID(control));
    }
  }
  return true;
}

}  // namespace

bool IsDialogWindow(HWND hwnd) { return hwnd && InfoOf(hwnd) != nullptr; }

UINT DialogTemplateId(HWND dialog) {
  DialogInfo* info = InfoOf(dialog);
  return info ? info->templateId : 0;
}

LONG DialogBaseUnits(HWND dialog) {
  DialogInfo* info = InfoOf(dialog);
  if (!info) return ::GetDialogBaseUnits();
  return MAKELONG(info->baseX, info->baseY);
}

void PostDialogScript(HWND dialog) { ::PostMessage(dialog, ScriptMessage(), 0, 0); }

HWND CreateDialogFromTemplate(const DialogTemplate& t, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM param,
                              CWnd* wnd, UINT templateId) {
  ctl::RegisterClasses();
  UINT dpi = ::GetDpiForSystem();
  HFONT font = nullptr;
  SIZE base{LOWORD(::GetDialogBaseUnits()), HIWORD(::GetDialogBaseUnits())};
  if (t.hasFont) {
    font = CreateTemplateFont(t.font, dpi);
    if (font) base = BaseUnitsOf(font);
  } else if (dpi != 96) {
    base.cx = MulDiv(base.cx, int(dpi), 96);
    base.cy = MulDiv(base.cy, int(dpi), 96);
  }
  HMENU menu = nullptr;
  if (!t.menu.empty() && !(t.style & WS_CHILD)) menu = ::LoadMenu(instance, t.menu.AsResourceName());

  DWORD style = t.style;
  DWORD exStyle = t.exStyle;
  if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
  if (style & DS_CONTROL) exStyle |= WS_EX_CONTROLPARENT;
  RECT rc{0, 0, MulDiv(t.cx, int(base.cx), 4), MulDiv(t.cy, int(base.cy), 8)};
  ::AdjustWindowRectEx(&rc, style, menu != nullptr, exStyle);
  POINT pos{rc.left, rc.top};
  SIZE size{rc.right - rc.left, rc.bottom - rc.top};
  HWND owner = parent;
  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  bool haveMonitor = false;
  if (style & DS_CENTER) {
    HMONITOR mon = ::MonitorFromWindow(owner ? owner : ::GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY);
    ::GetMonitorInfo(mon, &mi);
    haveMonitor = true;
    pos.x = (mi.rcWork.left + mi.rcWork.right - size.cx) / 2;
    pos.y = (mi.rcWork.top + mi.rcWork.bottom - size.cy) / 2;
  } else if (style & DS_CENTERMOUSE) {
    ::GetCursorPos(&pos);
    pos.x -= size.cx / 2;
    pos.y -= size.cy / 2;
  } else {
    pos.x += MulDiv(t.x, int(base.cx), 4);
    pos.y += MulDiv(t.y, int(base.cy), 8);
    if (!(style & (WS_CHILD | DS_ABSALIGN)) && owner) ::ClientToScreen(owner, &pos);
  }
  if (!(style & WS_CHILD)) {
    if (!haveMonitor) {
      RECT r{pos.x, pos.y, pos.x + size.cx, pos.y + size.cy};
      ::GetMonitorInfo(::MonitorFromRect(&r, MONITOR_DEFAULTTOPRIMARY), &mi);
    }
    int dx = pos.x + size.cx - mi.rcWork.right, dy = pos.y + size.cy - mi.rcWork.bottom;
    if (dx > 0) pos.x -= dx;
    if (dy > 0) pos.y -= dy;
    pos.x = std::max<int>(pos.x, mi.rcWork.left);
    pos.y = std::max<int>(pos.y, mi.rcWork.top);
  }

  const char* className = t.windowClass.empty() ? WC_DIALOG : t.windowClass.AsResourceName();
  DWORD createStyle = style & ~DWORD(WS_VISIBLE);
  HWND hwnd = nullptr;
  if (wnd) {
    if (wnd->CreateEx(exStyle, className, t.caption.c_str(), createStyle, pos.x, pos.y, size.cx, size.cy, owner, menu,
                      nullptr))
      hwnd = wnd->m_hWnd;
  } else {
    hwnd = ::CreateWindowEx(exStyle, className, t.caption.c_str(), createStyle, pos.x, pos.y, size.cx, size.cy, owner,
                            menu, instance, nullptr);
  }
  if (!hwnd) {
    if (font) ::DeleteObject(font);
    if (menu) ::DestroyMenu(menu);
    return nullptr;
  }
  DialogInfo* info = EnsureInfo(hwnd);
  info->font = font;
  info->ownsFont = font != nullptr;
  info->baseX = int(base.cx);
  info->baseY = int(base.cy);
  info->menu = menu;
  info->templateId = templateId;
  ::SetWindowLongPtr(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  if (proc && font) ::SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  if (!CreateControls(hwnd, t, instance, info)) {
    ::DestroyWindow(hwnd);
    return nullptr;
  }
  if (proc) {
    HWND focus = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (!focus) focus = ::GetNextDlgGroupItem(hwnd, nullptr, FALSE);
    if (::SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param) && ::IsWindow(hwnd) &&
        (!(style & DS_CONTROL) || (style & WS_VISIBLE))) {
      focus = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
      if (!focus) focus = ::GetNextDlgGroupItem(hwnd, nullptr, FALSE);
      if (focus) FocusControl(focus);
      else if (!(style & WS_CHILD)) ::SetFocus(hwnd);
    }
    if (!::IsWindow(hwnd)) return nullptr;
    // The focus set so far is where the dialog returns when it is activated.
    SaveFocus(hwnd);
  }
  if ((style & WS_VISIBLE) && !(StyleOf(hwnd) & WS_VISIBLE) && !(InfoOf(hwnd) && InfoOf(hwnd)->ended)) {
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(hwnd);
  }
  return ::IsWindow(hwnd) ? hwnd : nullptr;
}

namespace {

void RunScript(HWND hwnd) {
  ModalScript* script = GetModalScript();
  if (!script) return;
  if (!::IsWindowVisible(hwnd)) {
    ::ShowWindow(hwnd, SW_SHOWNORMAL);
    ::UpdateWindow(hwnd);
  }
  UINT id = DialogTemplateId(hwnd);
  if (script->OnDialog(id, hwnd)) return;
  std::string what = "dialog " + std::to_string(id) + " \"" + ctl::WindowText(hwnd) + "\"";
  script->Unhandled(what);
  // The default answer: IDCANCEL, also for the class library's modal loop.
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (wnd && (wnd->m_nFlags & WF_CONTINUEMODAL)) wnd->EndModalLoop(IDCANCEL);
  ::EndDialog(hwnd, IDCANCEL);
}

LRESULT DefDialogDefault(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogInfo* info = InfoOf(hwnd);
  if (msg == ScriptMessage()) {
    RunScript(hwnd);
    return 0;
  }
  switch (msg) {
    case WM_ERASEBKGND: {
      HDC hdc = reinterpret_cast<HDC>(wParam);
      HBRUSH brush = reinterpret_cast<HBRUSH>(::SendMessage(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      if (!brush) brush = reinterpret_cast<HBRUSH>(::DefWindowProc(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      if (brush) {
        RECT rc;
        ::GetClientRect(hwnd, &rc);
        ::FillRect(hdc, &rc, brush);
      }
      return 1;
    }
    case WM_NCDESTROY:
      if (info) {
        ::RemoveProp(hwnd, kInfoProp);
        if (info->ownsFont && info->font) ::DeleteObject(info->font);
        if (info->disabledOwner && ::IsWindow(info->disabledOwner)) ::EnableWindow(info->disabledOwner, TRUE);
        delete info;
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(hwnd);
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam)) RestoreFocus(hwnd, true);
      else SaveFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(hwnd, false);
      return 0;
    case DM_SETDEFID:
      if (info && !info->ended) SetDefId(hwnd, info, UINT(wParam));
      return 1;
    case DM_GETDEFID:
      if (info && !info->ended) {
        if (info->defId) return MAKELONG(info->defId, DC_HASDEFID);
        if (HWND def = FindDefButton(hwnd)) return MAKELONG(::GetDlgCtrlID(def), DC_HASDEFID);
      }
      return 0;
    case WM_NEXTDLGCTL: {
      if (!info) return 0;
      HWND dest = reinterpret_cast<HWND>(wParam);
      if (!lParam) dest = ::GetNextDlgTabItem(hwnd, ::GetFocus(), BOOL(wParam));
      if (dest) FocusControl(dest);
      SetDefButton(hwnd, info, dest);
      return 0;
    }
    case WM_ENTERMENULOOP:
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: {
      // A click elsewhere closes an open combo box list.
      if (HWND focus = ::GetFocus()) {
        if (!::SendMessage(focus, CB_SHOWDROPDOWN, FALSE, 0)) {
          HWND p = ::GetParent(focus);
          if (p) {
            char cls[32] = {};
            ::GetClassName(p, cls, sizeof(cls));
            if (ctl::AsciiLower(cls) == "combobox") ::SendMessage(p, CB_SHOWDROPDOWN, FALSE, 0);
          }
        }
      }
      return ::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_GETFONT:
      return info ? reinterpret_cast<LRESULT>(info->font) : 0;
    case WM_SETFONT:
      if (info) info->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_CLOSE: {
      HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
      if (cancel && !::IsWindowEnabled(cancel)) return 0;
      ::PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

}  // namespace ko

using ko::DialogInfo;

LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) ko::EnsureInfo(hwnd);
  auto proc = reinterpret_cast<DLGPROC>(::GetWindowLongPtr(hwnd, DWLP_DLGPROC));
  if (proc) {
    ::SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
    INT_PTR r = proc(hwnd, msg, wParam, lParam);
    if (r || !::IsWindow(hwnd)) {
      switch (msg) {
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_QUERYDRAGICON:
        case WM_INITDIALOG:
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
          return r;
        default:
          return ::IsWindow(hwnd) ? ::GetWindowLongPtr(hwnd, DWLP_MSGRESULT) : 0;
      }
    }
  }
  return ko::DefDialogDefault(hwnd, msg, wParam, lParam);
}

namespace ko::ctl {

void RegisterDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
  wc.lpfnWndProc = DefDlgProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = WC_DIALOG;
  ::RegisterClass(&wc);
}

}  // namespace ko::ctl

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc, LPARAM param) {
  if (!t) return nullptr;
  return ko::CreateDialogFromTemplate(*t, instance, parent, proc, param, nullptr, 0);
}

HWND CreateDialogIndirect(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc) {
  return CreateDialogIndirectParam(instance, t, parent, proc, 0);
}

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  ko::DialogTemplate t;
  if (!ko::LoadDialogTemplate(instance, name, &t)) return nullptr;
  UINT id = IS_INTRESOURCE(name) ? UINT(reinterpret_cast<ULONG_PTR>(name)) : 0;
  return ko::CreateDialogFromTemplate(t, instance, parent, proc, param, nullptr, id);
}

HWND CreateDialog(HINSTANCE instance, LPCTSTR name, HWND parent, DLGPROC proc) {
  return CreateDialogParam(instance, name, parent, proc, 0);
}

namespace {

HWND ModalOwner(HWND owner) {
  while (owner && (::GetWindowLong(owner, GWL_STYLE) & (WS_POPUP | WS_CHILD)) == WS_CHILD) {
    HWND parent = ::GetParent(owner);
    if (!parent || parent == ::GetDesktopWindow()) break;
    owner = parent;
  }
  return owner;
}

INT_PTR RunDialogBox(HWND hwnd, HWND owner) {
  DialogInfo* info = ko::InfoOf(hwnd);
  if (!info) return -1;
  bool firstEmpty = true;
  if (!info->ended) ko::PostDialogScript(hwnd);
  while (!info->ended) {
    MSG m;
    if (!::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (firstEmpty) {
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
        firstEmpty = false;
        continue;
      }
      if (!(::GetWindowLong(hwnd, GWL_STYLE) & DS_NOIDLEMSG) && owner)
        ::SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(hwnd));
      ko::ThreadIdle(0);
      if (info->ended || !::IsWindow(hwnd)) break;
      if (::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) continue;
      if (!ko::RunModalWaitHook(hwnd)) {
        ::EndDialog(hwnd, -1);
        break;
      }
      if (!::PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE)) ::WaitMessage();
      continue;
    }
    if (m.message == WM_QUIT) {
      ::PostQuitMessage(int(m.wParam));
      break;
    }
    if (!::IsWindow(hwnd) || !::IsDialogMessage(hwnd, &m)) {
      ::TranslateMessage(&m);
      ::DispatchMessage(&m);
    }
    if (!::IsWindow(hwnd)) return 0;
    if (firstEmpty && m.message == WM_TIMER) {
      ::ShowWindow(hwnd, SW_SHOWNORMAL);
      firstEmpty = false;
    }
  }
  INT_PTR result = ::IsWindow(hwnd) ? info->result : 0;
  if (::IsWindow(hwnd)) ::DestroyWindow(hwnd);
  return result;
}

INT_PTR DialogBoxFrom(const ko::DialogTemplate& t, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM param,
                      UINT id, CWnd* wnd = nullptr) {
  HWND owner = ModalOwner(parent);
  HWND disabled = nullptr;
  if (owner && ::IsWindowEnabled(owner)) {
    disabled = owner;
    ::EnableWindow(owner, FALSE);
    if (HWND cap = ::GetCapture()) ::SendMessage(cap, WM_CANCELMODE, 0, 0);
  }
  ko::DialogTemplate modal = t;
  modal.style &= ~DWORD(WS_VISIBLE);
  HWND hwnd = ko::CreateDialogFromTemplate(modal, instance, owner, proc, param, wnd, id);
  if (!hwnd) {
    if (disabled) ::EnableWindow(disabled, TRUE);
    return -1;
  }
  if (DialogInfo* info = ko::InfoOf(hwnd)) info->disabledOwner = disabled;
  return RunDialogBox(hwnd, owner);
}

}  // namespace

INT_PTR ko::DialogBoxFromTemplate(const DialogTemplate& t, HINSTANCE instance, HWND parent, DLGPROC proc, LPARAM param,
                                  CWnd* wnd, UINT templateId) {
  return DialogBoxFrom(t, instance, parent, proc, param, templateId, wnd);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc, LPARAM param) {
  if (!t) return -1;
  return DialogBoxFrom(*t, instance, parent, proc, param, 0);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  ko::DialogTemplate t;
  if (!ko::LoadDialogTemplate(instance, name, &t)) return -1;
  UINT id = IS_INTRESOURCE(name) ? UINT(reinterpret_cast<ULONG_PTR>(name)) : 0;
  return DialogBoxFrom(t, instance, parent, proc, param, id);
}

INT_PTR DialogBox(HINSTANCE instance, LPCTSTR name, HWND parent, DLGPROC proc) {
  return DialogBoxParam(instance, name, parent, proc, 0);
}

BOOL EndDialog(HWND hwnd, INT_PTR result) {
  DialogInfo* info = ko::InfoOf(hwnd);
  if (!info) return FALSE;
  info->result = result;
  info->ended = true;
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  if (info->disabledOwner && ::IsWindow(info->disabledOwner)) {
    ::EnableWindow(info->disabledOwner, TRUE);
    info->disabledOwner = nullptr;
  }
  if (::IsChild(hwnd, ::GetFocus())) ::SetFocus(hwnd);
  bool wasActive = ::GetActiveWindow() == hwnd;
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  if (wasActive && owner && ::IsWindowEnabled(owner)) ::SetActiveWindow(owner);
  ::PostMessage(hwnd, WM_NULL, 0, 0);
  return TRUE;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (dialog == control) control = nullptr;
  if (control && !::IsChild(dialog, control)) return nullptr;
  return ko::NextTabItem(dialog, dialog, control, previous);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (control == dialog) control = nullptr;
  std::vector<HWND> all;
  ko::Flatten(dialog, all);
  if (all.empty()) return nullptr;
  if (!control) {
    for (HWND h : all)
      if (ko::VisibleEnabled(h)) return h;
    return nullptr;
  }
  auto it = std::find(all.begin(), all.end(), control);
  if (it == all.end()) return nullptr;
  size_t index = size_t(it - all.begin());
  // The group: from the nearest WS_GROUP at or before the control to the
  // next WS_GROUP after it.
  size_t start = index;
  while (start > 0 && !(ko::StyleOf(all[start]) & WS_GROUP)) --start;
  size_t end = index + 1;
  while (end < all.size() && !(ko::StyleOf(all[end]) & WS_GROUP)) ++end;
  size_t count = end - start;
  for (size_t k = 1; k < count; ++k) {
    size_t pos = previous ? start + (index - start + count - k) % count : start + (index - start + k) % count;
    if (ko::VisibleEnabled(all[pos])) return all[pos];
  }
  return control;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  if (!rect) return FALSE;
  LONG units = ko::DialogBaseUnits(dialog);
  ko::MapDialogUnits(rect, LOWORD(units), HIWORD(units));
  return TRUE;
}

BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
  if (!dialog || !msg) return FALSE;
  if (dialog != msg->hwnd && !::IsChild(dialog, msg->hwnd)) return FALSE;
  dialog = ko::MessageDestination(dialog);
  switch (msg->message) {
    case WM_KEYDOWN: {
      UINT code = ko::DlgCode(msg->hwnd, msg);
      if (code & DLGC_WANTMESSAGE) break;
      switch (msg->wParam) {
        case VK_TAB:
          if (!(code & DLGC_WANTTAB)) {
            ::SendMessage(dialog, WM_NEXTDLGCTL, ::GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
            return TRUE;
          }
          break;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_LEFT:
        case VK_UP:
          if (!(code & DLGC_WANTARROWS)) {
            BOOL previous = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND next = ::GetNextDlgGroupItem(dialog, msg->hwnd, previous);
            if (next && ko::DlgCode(next, msg) == (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
              ::SetFocus(next);
              if ((ko::StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                  ::SendMessage(next, BM_GETCHECK, 0, 0) != BST_CHECKED)
                ::SendMessage(next, BM_CLICK, 1, 0);
            } else {
              ::SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
            }
            return TRUE;
          }
          break;
        case VK_CANCEL:
        case VK_ESCAPE:
          ::SendMessage(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
          return TRUE;
        case VK_EXECUTE:
        case VK_RETURN: {
          HWND focus = ::GetFocus();
          DWORD dw;
          if (::IsChild(dialog, focus) && (ko::DlgCode(focus) & DLGC_DEFPUSHBUTTON)) {
            ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
          } else if (HIWORD(dw = DWORD(::SendMessage(dialog, DM_GETDEFID, 0, 0))) == DC_HASDEFID) {
            HWND def = ::GetDlgItem(dialog, LOWORD(dw));
            if (!def || ::IsWindowEnabled(def))
              ::SendMessage(dialog, WM_COMMAND, MAKEWPARAM(LOWORD(dw), BN_CLICKED), reinterpret_cast<LPARAM>(def));
          } else {
            ::SendMessage(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
          }
          return TRUE;
        }
      }
      break;
    }
    case WM_CHAR: {
      UINT code = ko::DlgCode(msg->hwnd, msg);
      if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) break;
      if (msg->wParam == '\t' && (code & DLGC_WANTTAB)) break;
      if (ko::IsAccelerator(msg->hwnd, dialog, msg->wParam)) return TRUE;
      break;
    }
    case WM_SYSCHAR:
      if (ko::IsAccelerator(msg->hwnd, dialog, msg->wParam)) return TRUE;
      break;
  }
  ::TranslateMessage(msg);
  ::DispatchMessage(msg);
  return TRUE;
}
