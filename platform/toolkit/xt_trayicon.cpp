// The notification-area model and CXTTrayIcon.
#include "toolkit/xt_trayicon.h"

#include <algorithm>

#include "base/module.h"
#include "ui/gdi.h"
#include "ui/menu.h"

// ---- The notification area ----

namespace ko {
namespace {

std::mutex& AreaLock() {
  static std::mutex m;
  return m;
}

std::vector<TrayIconEntry>& Area() {
  static std::vector<TrayIconEntry> icons;
  return icons;
}

std::vector<TrayIconEntry>::iterator FindLocked(HWND hwnd, UINT id) {
  return std::find_if(Area().begin(), Area().end(),
                      [&](const TrayIconEntry& e) { return e.hwnd == hwnd && e.id == id; });
}

}  // namespace

std::vector<TrayIconEntry> NotificationArea::Icons() {
  std::lock_guard<std::mutex> lock(AreaLock());
  return Area();
}

bool NotificationArea::Find(HWND hwnd, UINT id, TrayIconEntry* entry) {
  std::lock_guard<std::mutex> lock(AreaLock());
  auto it = FindLocked(hwnd, id);
  if (it == Area().end()) return false;
  if (entry) *entry = *it;
  return true;
}

bool NotificationArea::Add(const TrayIconEntry& entry) {
  if (!entry.hwnd || !::IsWindow(entry.hwnd)) return false;
  std::lock_guard<std::mutex> lock(AreaLock());
  if (FindLocked(entry.hwnd, entry.id) != Area().end()) return false;
  Area().push_back(entry);
  return true;
}

bool NotificationArea::Modify(HWND hwnd, UINT id, const std::function<void(TrayIconEntry&)>& change) {
  std::lock_guard<std::mutex> lock(AreaLock());
  auto it = FindLocked(hwnd, id);
  if (it == Area().end()) return false;
  change(*it);
  return true;
}

bool NotificationArea::Remove(HWND hwnd, UINT id) {
  std::lock_guard<std::mutex> lock(AreaLock());
  auto it = FindLocked(hwnd, id);
  if (it == Area().end()) return false;
  Area().erase(it);
  return true;
}

bool NotificationArea::MouseAction(HWND hwnd, UINT id, UINT mouseMessage) {
  TrayIconEntry e;
  if (!Find(hwnd, id, &e) || e.hidden || !e.callbackMessage) return false;
  return ::PostMessage(hwnd, e.callbackMessage, WPARAM(id), LPARAM(mouseMessage)) != FALSE;
}

bool NotificationArea::ClickBalloon(HWND hwnd, UINT id) {
  UINT callback = 0;
  bool shown = Modify(hwnd, id, [&](TrayIconEntry& e) {
    if (!e.balloonShown) return;
    e.balloonShown = false;
    callback = e.callbackMessage;
  });
  if (!shown || !callback) return false;
  return ::PostMessage(hwnd, callback, WPARAM(id), LPARAM(NIN_BALLOONUSERCLICK)) != FALSE;
}

}  // namespace ko

// ---- CXTTrayIcon ----

IMPLEMENT_DYNAMIC(CXTTrayIcon, CWnd)

CXTTrayIcon::CXTTrayIcon() = default;

CXTTrayIcon::~CXTTrayIcon() {
  if (m_hWnd) DestroyWindow();
  ClearAnimationIcons();
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

HICON CXTTrayIcon::LoadTrayIcon(LPCTSTR name) const {
  HINSTANCE inst = AfxFindResourceHandle(name, MAKEINTRESOURCE(RT_GROUP_ICON));
  return static_cast<HICON>(::LoadImage(inst, name, IMAGE_ICON, 16, 16, 0));
}

BOOL CXTTrayIcon::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, UINT nIconID, UINT uMenuID, UINT uDefMenuItemID,
                         bool bDefMenuItemByPos) {
  HICON icon = LoadTrayIcon(MAKEINTRESOURCE(nIconID));
  if (!icon) return FALSE;
  if (m_hWnd) DestroyWindow();
  if (!CreateEx(0, AfxRegisterWndClass(0), lpszCaption ? lpszCaption : "", WS_POPUP, CRect(0, 0, 0, 0), nullptr,
                0)) {
    ::DestroyIcon(icon);
    return FALSE;
  }
  m_uID = nIconID;
  m_hWndNotify = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  m_uMenuID = uMenuID;
  m_uDefaultMenuItem = uDefMenuItemID;
  m_bDefaultByPos = bDefMenuItemByPos;
  m_strTip = lpszCaption ? lpszCaption : "";
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  m_hIcon = icon;
  m_bHidden = FALSE;
  return AddIcon();
}

BOOL CXTTrayIcon::AddIcon() {
  if (!m_hWnd) return FALSE;
  if (m_bAdded) return TRUE;
  ko::TrayIconEntry e;
  e.hwnd = m_hWnd;
  e.id = m_uID;
  e.callbackMessage = m_uCallbackMessage;
  e.icon = m_hIcon;
  e.tip = m_strTip;
  m_bAdded = ko::NotificationArea::Add(e);
  m_bHidden = FALSE;
  return m_bAdded;
}

BOOL CXTTrayIcon::RemoveIcon() {
  if (!m_bAdded) return FALSE;
  m_bAdded = false;
  return ko::NotificationArea::Remove(m_hWnd, m_uID);
}

BOOL CXTTrayIcon::HideIcon() {
  if (!m_bAdded) return FALSE;
  m_bHidden = TRUE;
  return ko::NotificationArea::Modify(m_hWnd, m_uID, [](ko::TrayIconEntry& e) {
    e.hidden = true;
    e.balloonShown = false;
  });
}

BOOL CXTTrayIcon::ShowIcon() {
  if (!m_bAdded) return AddIcon();
  m_bHidden = FALSE;
  return ko::NotificationArea::Modify(m_hWnd, m_uID, [](ko::TrayIconEntry& e) { e.hidden = false; });
}

void CXTTrayIcon::ShowFrame(HICON icon, const CString& tip) {
  if (!m_bAdded) return;
  ko::NotificationArea::Modify(m_hWnd, m_uID, [&](ko::TrayIconEntry& e) {
    e.icon = icon;
    e.tip = tip;
  });
}

BOOL CXTTrayIcon::SetIcon(HICON hIcon) {
  HICON copy = hIcon ? ::CopyIcon(hIcon) : nullptr;
  if (hIcon && !copy) return FALSE;
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  m_hIcon = copy;
  if (!IsAnimating()) ShowFrame(m_hIcon, m_strTip);
  return TRUE;
}

BOOL CXTTrayIcon::SetIcon(UINT nIDResource) { return SetIcon(MAKEINTRESOURCE(nIDResource)); }

BOOL CXTTrayIcon::SetIcon(LPCTSTR lpszResourceName) {
  HICON icon = LoadTrayIcon(lpszResourceName);
  if (!icon) return FALSE;
  BOOL ok = SetIcon(icon);
  ::DestroyIcon(icon);
  return ok;
}

BOOL CXTTrayIcon::SetTooltipText(LPCTSTR lpszTipText) {
  m_strTip = lpszTipText ? lpszTipText : "";
  if (!IsAnimating() || m_arrAnimTips.empty())
    return !m_bAdded || ko::NotificationArea::Modify(m_hWnd, m_uID, [&](ko::TrayIconEntry& e) { e.tip = m_strTip; });
  return TRUE;
}

BOOL CXTTrayIcon::SetTooltipText(UINT nID) {
  CString text;
  if (!text.LoadString(nID)) return FALSE;
  return SetTooltipText(text);
}

BOOL CXTTrayIcon::SetDefaultMenuItem(UINT uItem, bool bByPos) {
  m_uDefaultMenuItem = uItem;
  m_bDefaultByPos = bByPos;
  return TRUE;
}

BOOL CXTTrayIcon::SetNotificationWnd(CWnd* pNotifyWnd) {
  if (pNotifyWnd && !::IsWindow(pNotifyWnd->GetSafeHwnd())) return FALSE;
  m_hWndNotify = pNotifyWnd ? pNotifyWnd->GetSafeHwnd() : nullptr;
  return TRUE;
}

CWnd* CXTTrayIcon::GetNotificationWnd() const { return m_hWndNotify ? CWnd::FromHandle(m_hWndNotify) : nullptr; }

void CXTTrayIcon::ClearAnimationIcons() {
  for (HICON icon : m_arrAnimIcons) ::DestroyIcon(icon);
  m_arrAnimIcons.clear();
  m_arrAnimTips.clear();
  m_nAnimFrame = 0;
}

BOOL CXTTrayIcon::SetAnimationIcons(const UINT* lpIDArray, int nIDCount, const CString* lpStrTipArray) {
  if (!lpIDArray || nIDCount <= 0) return FALSE;
  std::vector<HICON> icons;
  for (int i = 0; i < nIDCount; ++i) {
    HICON icon = LoadTrayIcon(MAKEINTRESOURCE(lpIDArray[i]));
    if (!icon) {
      for (HICON loaded : icons) ::DestroyIcon(loaded);
      return FALSE;
    }
    icons.push_back(icon);
  }
  BOOL running = IsAnimating();
  if (running) StopAnimation();
  ClearAnimationIcons();
  m_arrAnimIcons = std::move(icons);
  if (lpStrTipArray) m_arrAnimTips.assign(lpStrTipArray, lpStrTipArray + nIDCount);
  return TRUE;
}

void CXTTrayIcon::StartAnimation(UINT uElapse) {
  if (!m_hWnd || m_arrAnimIcons.empty()) return;
  if (m_uAnimTimer) KillTimer(m_uAnimTimer);
  m_nAnimFrame = 0;
  ShowFrame(m_arrAnimIcons[0], m_arrAnimTips.empty() ? m_strTip : m_arrAnimTips[0]);
  m_uAnimTimer = SetTimer(TID_ANIMATE, std::max(uElapse, 1u), nullptr);
}

void CXTTrayIcon::StopAnimation() {
  if (m_uAnimTimer && m_hWnd) KillTimer(m_uAnimTimer);
  m_uAnimTimer = 0;
  m_nAnimFrame = 0;
  ShowFrame(m_hIcon, m_strTip);
}

BOOL CXTTrayIcon::ShowBalloonTip(LPCTSTR lpszInfo, LPCTSTR lpszInfoTitle, DWORD dwInfoFlags, UINT uTimeout) {
  if (!m_bAdded) return FALSE;
  CString text = lpszInfo ? lpszInfo : "";
  CString title = lpszInfoTitle ? lpszInfoTitle : "";
  bool wasShown = false;
  ko::NotificationArea::Modify(m_hWnd, m_uID, [&](ko::TrayIconEntry& e) {
    wasShown = e.balloonShown;
    e.balloonShown = !text.IsEmpty() && !e.hidden;
    e.balloonText = text;
    e.balloonTitle = title;
    e.balloonFlags = dwInfoFlags;
    e.balloonTimeoutSec = uTimeout;
  });
  KillTimer(TID_BALLOON);
  if (text.IsEmpty()) {
    if (wasShown) PostMessage(m_uCallbackMessage, m_uID, NIN_BALLOONHIDE);
    return TRUE;
  }
  if (m_bHidden) return FALSE;
  PostMessage(m_uCallbackMessage, m_uID, NIN_BALLOONSHOW);
  SetTimer(TID_BALLOON, std::max(uTimeout, 1u) * 1000, nullptr);
  return TRUE;
}

void CXTTrayIcon::OnTrayTimer(UINT_PTR id) {
  if (id == TID_ANIMATE && !m_arrAnimIcons.empty()) {
    m_nAnimFrame = (m_nAnimFrame + 1) % m_arrAnimIcons.size();
    ShowFrame(m_arrAnimIcons[m_nAnimFrame], m_arrAnimTips.empty() ? m_strTip : m_arrAnimTips[m_nAnimFrame]);
  } else if (id == TID_BALLOON) {
    KillTimer(TID_BALLOON);
    bool shown = false;
    ko::NotificationArea::Modify(m_hWnd, m_uID, [&](ko::TrayIconEntry& e) {
      shown = e.balloonShown;
      e.balloonShown = false;
    });
    if (shown) PostMessage(m_uCallbackMessage, m_uID, NIN_BALLOONTIMEOUT);
  }
}

UINT CXTTrayIcon::DefaultCommand(CMenu* pPopup) const {
  if (!m_bDefaultByPos) return m_uDefaultMenuItem;
  return pPopup ? pPopup->GetMenuItemID(int(m_uDefaultMenuItem)) : 0;
}

void CXTTrayIcon::ShowContextMenu() {
  CMenu menu;
  if (!m_uMenuID || !menu.LoadMenu(m_uMenuID)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (m_uDefaultMenuItem || m_bDefaultByPos) popup->SetDefaultItem(m_uDefaultMenuItem, m_bDefaultByPos);
  CWnd* owner = GetNotificationWnd();
  if (!owner) return;
  POINT pt{0, 0};
  ::GetCursorPos(&pt);
  owner->SetForegroundWindow();
  popup->TrackPopupMenu(TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_BOTTOMALIGN, pt.x, pt.y, owner);
  owner->PostMessage(WM_NULL, 0, 0);
}

LRESULT CXTTrayIcon::OnTrayNotification(WPARAM wParam, LPARAM lParam) {
  if (UINT(wParam) != m_uID) return 0;
  // The owner first; a non-zero answer ends it.
  if (m_hWndNotify && ::IsWindow(m_hWndNotify)) {
    if (LRESULT r = ::SendMessage(m_hWndNotify, m_uCallbackMessage, wParam, lParam)) return r;
  }
  switch (UINT(LOWORD(lParam))) {
    case WM_RBUTTONUP:
      ShowContextMenu();
      return 1;
    case WM_LBUTTONDBLCLK: {
      CWnd* owner = GetNotificationWnd();
      if (!owner) return 0;
      CMenu menu;
      UINT cmd = m_uDefaultMenuItem;
      if (m_bDefaultByPos) {
        if (!m_uMenuID || !menu.LoadMenu(m_uMenuID)) return 0;
        cmd = DefaultCommand(menu.GetSubMenu(0));
      }
      if (!cmd || cmd == UINT(-1)) return 0;
      owner->SetForegroundWindow();
      owner->SendMessage(WM_COMMAND, cmd, 0);
      return 1;
    }
    default:
      return 0;
  }
}

LRESULT CXTTrayIcon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == m_uCallbackMessage) return OnTrayNotification(wParam, lParam);
  if (message == WM_TIMER && (wParam == TID_ANIMATE || wParam == TID_BALLOON)) {
    OnTrayTimer(wParam);
    return 0;
  }
  if (message == WM_DESTROY) {
    if (m_uAnimTimer) KillTimer(m_uAnimTimer);
    m_uAnimTimer = 0;
    KillTimer(TID_BALLOON);
    RemoveIcon();
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
