// Message boxes.
#include "ui/msgbox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/module.h"
#include "base/thread.h"
#include "ui/ctl_internal.h"
#include "ui/dialog.h"
#include "ui/modal.h"
#include "ui/wnd.h"

namespace ko {
namespace {

struct BoxButton {
  int id;
  const char* text;
};

std::vector<BoxButton> ButtonsOf(UINT type) {
  static const BoxButton ok{IDOK, "確定"}, cancel{IDCANCEL, "取消"}, abort{IDABORT, "中止(&A)"},
      retry{IDRETRY, "重試(&R)"}, ignore{IDIGNORE, "略過(&I)"}, yes{IDYES, "是(&Y)"}, no{IDNO, "否(&N)"},
      tryAgain{IDTRYAGAIN, "再試一次(&T)"}, cont{IDCONTINUE, "繼續(&C)"}, help{IDHELP, "說明"};
  std::vector<BoxButton> b;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: b = {ok, cancel}; break;
    case MB_ABORTRETRYIGNORE: b = {abort, retry, ignore}; break;
    case MB_YESNOCANCEL: b = {yes, no, cancel}; break;
    case MB_YESNO: b = {yes, no}; break;
    case MB_RETRYCANCEL: b = {retry, cancel}; break;
    case MB_CANCELTRYCONTINUE: b = {cancel, tryAgain, cont}; break;
    default: b = {ok}; break;
  }
  if (type & MB_HELP) b.push_back(help);
  return b;
}

int DefaultIndex(UINT type, size_t count) {
  size_t i = (type & MB_DEFMASK) >> 8;
  return int(i < count ? i : 0);
}

struct BoxParams {
  std::string text;
  std::string caption;
  UINT type = 0;
  HWND owner = nullptr;
};

const char kParamsProp[] = "ko.msgbox.params";

LPCTSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
  }
}

void Layout(HWND hwnd, BoxParams* p) {
  UINT dpi = ::GetDpiForSystem();
  auto px = [dpi](int v) { return MulDiv(v, int(dpi), 96); };
  HFONT font = reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT, 0, 0));
  std::vector<BoxButton> buttons = ButtonsOf(p->type);

  HWND iconWnd = ::GetDlgItem(hwnd, MSGBOX_IDICON);
  LPCTSTR iconName = IconOf(p->type);
  int iconSize = 0;
  if (iconName && iconWnd) {
    ::SendMessage(iconWnd, STM_SETICON, reinterpret_cast<WPARAM>(::LoadIcon(nullptr, iconName)), 0);
    iconSize = ::GetSystemMetrics(SM_CXICON);
  } else if (iconWnd) {
    ::ShowWindow(iconWnd, SW_HIDE);
  }

  MONITORINFO mi{};
  mi.cbSize = sizeof(mi);
  ::GetMonitorInfo(::MonitorFromWindow(p->owner ? p->owner : hwnd, MONITOR_DEFAULTTOPRIMARY), &mi);
  int maxText = std::max(px(200), int(mi.rcWork.right - mi.rcWork.left) * 3 / 5 - px(80));
  RECT textRect{0, 0, maxText, 0};
  HDC dc = ::GetDC(hwnd);
  HGDIOBJ old = ::SelectObject(dc, font ? font : ctl::DefaultFont());
  ::DrawText(dc, p->text.c_str(), int(p->text.size()), &textRect,
             DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
  int buttonWidth = px(75), buttonHeight = px(23);
  for (const BoxButton& b : buttons) {
    RECT r{0, 0, 0, 0};
    ::DrawText(dc, b.text, -1, &r, DT_CALCRECT | DT_SINGLELINE);
    buttonWidth = std::max<int>(buttonWidth, r.right + px(16));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);

  int margin = px(12), gap = px(8);
  int textW = textRect.right - textRect.left, textH = textRect.bottom - textRect.top;
  int textX = margin + (iconSize ? iconSize + px(12) : 0);
  int topH = std::max(textH, iconSize);
  int rowW = int(buttons.size()) * buttonWidth + int(buttons.size() - 1) * gap;
  int clientW = std::max(textX + textW + margin, rowW + 2 * margin);
  int buttonsTop = margin + topH + px(16);
  int clientH = buttonsTop + buttonHeight + margin;

  if (iconSize) ::SetWindowPos(iconWnd, nullptr, margin, margin, iconSize, iconSize, SWP_NOZORDER | SWP_NOACTIVATE);
  HWND textWnd = ::GetDlgItem(hwnd, MSGBOX_IDTEXT);
  ::SetWindowText(textWnd, p->text.c_str());
  ::SetWindowPos(textWnd, nullptr, textX, margin + (topH - textH) / 2, textW, textH, SWP_NOZORDER | SWP_NOACTIVATE);
  int x = (clientW - rowW) / 2;
  for (const BoxButton& b : buttons) {
    ::SetWindowPos(::GetDlgItem(hwnd, b.id), nullptr, x, buttonsTop, buttonWidth, buttonHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    x += buttonWidth + gap;
  }
  RECT wr{0, 0, clientW, clientH};
  ::AdjustWindowRectEx(&wr, DWORD(::GetWindowLong(hwnd, GWL_STYLE)), FALSE, DWORD(::GetWindowLong(hwnd, GWL_EXSTYLE)));
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  int left = (mi.rcWork.left + mi.rcWork.right - w) / 2, top = (mi.rcWork.top + mi.rcWork.bottom - h) / 2;
  ::SetWindowPos(hwnd, nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

bool HasCancel(UINT type) {
  UINT t = type & MB_TYPEMASK;
  return t == MB_OKCANCEL || t == MB_YESNOCANCEL || t == MB_RETRYCANCEL || t == MB_CANCELTRYCONTINUE;
}

INT_PTR CALLBACK MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG: {
      auto* p = reinterpret_cast<BoxParams*>(lParam);
      ::SetProp(hwnd, kParamsProp, p);
      Layout(hwnd, p);
      std::vector<BoxButton> buttons = ButtonsOf(p->type);
      HWND def = ::GetDlgItem(hwnd, buttons[size_t(DefaultIndex(p->type, buttons.size()))].id);
      ::SendMessage(hwnd, DM_SETDEFID, WPARAM(::GetDlgCtrlID(def)), 0);
      ::SetFocus(def);
      if (p->type & MB_SETFOREGROUND) ::SetForegroundWindow(hwnd);
      return FALSE;
    }
    case WM_COMMAND: {
      auto* p = static_cast<BoxParams*>(::GetProp(hwnd, kParamsProp));
      if (!p) return FALSE;
      int id = LOWORD(wParam);
      switch (id) {
        case IDCANCEL:
          if (HasCancel(p->type)) ::EndDialog(hwnd, IDCANCEL);
          else if ((p->type & MB_TYPEMASK) == MB_OK) ::EndDialog(hwnd, IDOK);
          return TRUE;
        case IDOK:
        case IDABORT:
        case IDRETRY:
        case IDIGNORE:
        case IDYES:
        case IDNO:
        case IDTRYAGAIN:
        case IDCONTINUE:
          ::EndDialog(hwnd, id);
          return TRUE;
        case IDHELP: {
          HELPINFO hi{};
          hi.cbSize = sizeof(hi);
          hi.iContextType = HELPINFO_WINDOW;
          hi.iCtrlId = 0;
          hi.hItemHandle = hwnd;
          ::GetCursorPos(&hi.MousePos);
          if (p->owner) ::SendMessage(p->owner, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
          return TRUE;
        }
      }
      return FALSE;
    }
    case WM_NCDESTROY:
      ::RemoveProp(hwnd, kParamsProp);
      return FALSE;
  }
  return FALSE;
}

DialogTemplate BoxTemplate(UINT type, const std::string& caption) {
  DialogTemplate t;
  t.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) t.exStyle |= WS_EX_TOPMOST;
  t.cx = 100;
  t.cy = 50;
  t.caption = caption;
  t.hasFont = true;
  t.font.pointSize = 9;
  t.font.charset = CHINESEBIG5_CHARSET;
  t.font.face = "新細明體";
  DialogItemTemplate icon;
  icon.style = WS_CHILD | WS_VISIBLE | SS_ICON;
  icon.id = MSGBOX_IDICON;
  icon.className = "Static";
  t.items.push_back(icon);
  DialogItemTemplate text;
  text.style = WS_CHILD | WS_VISIBLE | SS_NOPREFIX | ((type & MB_RIGHT) ? SS_RIGHT : SS_LEFT);
  text.id = MSGBOX_IDTEXT;
  text.className = "Static";
  t.items.push_back(text);
  std::vector<BoxButton> buttons = ButtonsOf(type);
  int def = DefaultIndex(type, buttons.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    DialogItemTemplate b;
    b.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (int(i) == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
              (i == 0 ? WS_GROUP : 0);
    b.id = DWORD(buttons[i].id);
    b.className = "Button";
    b.text.name = buttons[i].text;
    t.items.push_back(b);
  }
  return t;
}

CWnd* MainWnd() {
  CWinThread* thread = AfxGetThread();
  return thread ? thread->GetMainWnd() : nullptr;
}

std::string BuiltInPrompt(UINT id) {
  switch (id) {
    case 0xF110: return "Please enter an integer.";
    case 0xF111: return "Please enter a number.";
    case 0xF112: return "Please enter an integer between %1 and %2.";
    case 0xF113: return "Please enter a number between %1 and %2.";
    case 0xF114: return "Please enter no more than %1 characters.";
    case 0xF115: return "Please select a button.";
    case 0xF116: return "Please enter an integer between 0 and 255.";
    case 0xF117: return "Please enter a positive integer.";
    case 0xF118: return "Please enter a date and/or time.";
    case 0xF119: return "Please enter a currency.";
    default: return std::string();
  }
}

}  // namespace

int DefaultMessageBoxAnswer(UINT type) {
  std::vector<BoxButton> buttons = ButtonsOf(type);
  int id = buttons[size_t(DefaultIndex(type, buttons.size()))].id;
  return id == IDHELP ? buttons.front().id : id;
}

std::string PromptText(UINT id) {
  CString s;
  if (s.LoadString(id) && !s.IsEmpty()) return s.str();
  return BuiltInPrompt(id);
}

std::string AppTitle() {
  CString s;
  if (s.LoadString(0xE000) && !s.IsEmpty()) return s.str();
  return "ko";
}

int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type, UINT textId) {
  if (ModalScript* script = GetModalScript()) {
    int answer = 0;
    if (script->OnMessageBox(text, textId, type, &answer)) return answer;
    script->Unhandled("message box \"" + text + "\"");
    return DefaultMessageBoxAnswer(type);
  }
  ctl::RegisterClasses();
  BoxParams params;
  params.text = text;
  params.caption = caption.empty() ? AppTitle() : caption;
  params.type = type;
  params.owner = owner;
  // A task-modal box without an owner disables the thread's windows.
  std::vector<HWND> disabled;
  if (!owner && (type & MB_MODEMASK) == MB_TASKMODAL) {
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM l) -> BOOL {
          if (::IsWindowEnabled(h) && ::IsWindowVisible(h)) {
            reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&disabled));
    for (HWND h : disabled) ::EnableWindow(h, FALSE);
  }
  DialogTemplate t = BoxTemplate(type, params.caption);
  INT_PTR r = ::DialogBoxIndirectParam(nullptr, &t, owner, MessageBoxProc, reinterpret_cast<LPARAM>(&params));
  for (HWND h : disabled)
    if (::IsWindow(h)) ::EnableWindow(h, TRUE);
  return int(r);
}

}  // namespace ko

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  return ko::ShowMessageBox(owner, text ? text : "", caption ? caption : "錯誤", type, 0);
}

int MessageBoxEx(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type, WORD) {
  return MessageBox(owner, text, caption, type);
}

namespace {

UINT WithAppIcon(UINT type) {
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        type |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        type |= MB_ICONQUESTION;
        break;
    }
  }
  return type;
}

HWND AppOwner() {
  HWND h = ko::MainWnd()->GetSafeHwnd();
  if (h) h = ::GetLastActivePopup(h);
  if (!h) h = ::GetActiveWindow();
  return h;
}

}  // namespace

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT) {
  return ko::ShowMessageBox(AppOwner(), lpszText ? lpszText : "", std::string(), WithAppIcon(nType), 0);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) {
  return ko::ShowMessageBox(AppOwner(), ko::PromptText(nIDPrompt), std::string(), WithAppIcon(nType), nIDPrompt);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return ko::ShowMessageBox(m_hWnd, lpszText ? lpszText : "", lpszCaption ? lpszCaption : ko::AppTitle(), nType, 0);
}
