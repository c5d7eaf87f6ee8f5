// The tray icon: an icon in the notification area with a tooltip, balloon
// tips, an animation through a row of icons, and a menu on right click.
//
// The notification area itself is a model here (ko::NotificationArea): it
// holds what each icon shows and, for a mouse action over an icon, posts the
// icon's callback message to its window as the shell does (wParam the icon
// id, lParam the mouse message or NIN_* notice). Tests act through it.
//
// The tray icon's own (hidden) window gets the callback and calls
// OnTrayNotification, which first sends the same message to the
// notification window (the owner given to Create); a non-zero answer means
// the owner handled it. Otherwise the icon acts itself: a right button up
// opens sub-menu 0 of its menu at the cursor (its commands go to the owner
// as WM_COMMAND), a left double click sends the default menu item's command.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "base/cstring.h"
#include "ui/wnd.h"

// The callback message of the toolkit's tray icons.
#define XTWM_TRAYICON_NOTIFY (WM_USER + 9021)

#ifndef NIIF_NONE
#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_WARNING 0x00000002
#define NIIF_ERROR 0x00000003
#define NIIF_USER 0x00000004
#define NIIF_NOSOUND 0x00000010
#endif
#ifndef NIN_BALLOONSHOW
#define NIN_SELECT (WM_USER + 0)
#define NIN_KEYSELECT (WM_USER + 1)
#define NIN_BALLOONSHOW (WM_USER + 2)
#define NIN_BALLOONHIDE (WM_USER + 3)
#define NIN_BALLOONTIMEOUT (WM_USER + 4)
#define NIN_BALLOONUSERCLICK (WM_USER + 5)
#endif

namespace ko {

// One icon of the notification area as the user would see it.
struct TrayIconEntry {
  HWND hwnd = nullptr;  // the window that receives the callback
  UINT id = 0;
  UINT callbackMessage = 0;
  HICON icon = nullptr;  // as set by the owner of the icon (not a copy)
  CString tip;
  bool hidden = false;
  bool balloonShown = false;
  CString balloonTitle;
  CString balloonText;
  DWORD balloonFlags = 0;
  UINT balloonTimeoutSec = 0;
};

class NotificationArea {
 public:
  // Every icon, in the order added.
  static std::vector<TrayIconEntry> Icons();
  // The icon of a window and id; false when there is none.
  static bool Find(HWND hwnd, UINT id, TrayIconEntry* entry);
  // A mouse action over a shown icon (WM_LBUTTONUP, WM_RBUTTONUP,
  // WM_LBUTTONDBLCLK, ...): its callback message is posted. False when the
  // icon is missing or hidden.
  static bool MouseAction(HWND hwnd, UINT id, UINT mouseMessage);
  // A click on the icon's balloon: it goes, NIN_BALLOONUSERCLICK is posted.
  static bool ClickBalloon(HWND hwnd, UINT id);

  // For the tray icon class.
  static bool Add(const TrayIconEntry& entry);
  static bool Modify(HWND hwnd, UINT id, const std::function<void(TrayIconEntry&)>& change);
  static bool Remove(HWND hwnd, UINT id);
};

}  // namespace ko

class CXTTrayIcon : public CWnd {
  DECLARE_DYNAMIC(CXTTrayIcon)
 public:
  CXTTrayIcon();
  ~CXTTrayIcon() override;

  // Makes the icon's window and adds the icon (nIconID from the resources,
  // 16 by 16) with the tooltip. The owner hears of mouse actions; uMenuID
  // (0: none) gives the right-click menu (its sub-menu 0) and
  // uDefMenuItemID its default item, a command id or, with
  // bDefMenuItemByPos, a position. FALSE when the icon cannot be loaded or
  // the window made. Creating again replaces the earlier icon.
  virtual BOOL Create(LPCTSTR lpszCaption, CWnd* pParentWnd, UINT nIconID, UINT uMenuID = 0,
                      UINT uDefMenuItemID = 0, bool bDefMenuItemByPos = false);

  // The static icon (the icon keeps its own copy).
  BOOL SetIcon(HICON hIcon);
  BOOL SetIcon(UINT nIDResource);
  BOOL SetIcon(LPCTSTR lpszResourceName);
  HICON GetIcon() const { return m_hIcon; }
  BOOL SetTooltipText(LPCTSTR lpszTipText);
  BOOL SetTooltipText(UINT nID);
  CString GetTooltipText() const { return m_strTip; }
  BOOL SetDefaultMenuItem(UINT uItem, bool bByPos);
  void GetDefaultMenuItem(UINT& uItem, bool& bByPos) const {
    uItem = m_uDefaultMenuItem;
    bByPos = m_bDefaultByPos;
  }
  BOOL SetNotificationWnd(CWnd* pNotifyWnd);
  CWnd* GetNotificationWnd() const;
  UINT GetTrayIconID() const { return m_uID; }

  // The frames of the animation (resource ids, 16 by 16) and, optionally,
  // a tooltip for each. FALSE when an icon cannot be loaded (nothing
  // changes then).
  BOOL SetAnimationIcons(const UINT* lpIDArray, int nIDCount, const CString* lpStrTipArray = nullptr);
  // Shows the next frame every uElapse ms until stopped; the static icon
  // and tooltip come back when it stops.
  virtual void StartAnimation(UINT uElapse = 500);
  virtual void StopAnimation();
  BOOL IsAnimating() const { return m_uAnimTimer != 0; }

  // A balloon over the icon for uTimeout seconds; an empty text takes the
  // shown one away.
  BOOL ShowBalloonTip(LPCTSTR lpszInfo = nullptr, LPCTSTR lpszInfoTitle = nullptr, DWORD dwInfoFlags = NIIF_NONE,
                      UINT uTimeout = 10);

  BOOL AddIcon();
  BOOL RemoveIcon();
  BOOL HideIcon();
  BOOL ShowIcon();
  BOOL IsIconHidden() const { return m_bHidden; }

  // The callback from the notification area; see the top of this file.
  virtual LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  enum { TID_ANIMATE = 1, TID_BALLOON = 2 };
  HICON LoadTrayIcon(LPCTSTR name) const;
  void ShowFrame(HICON icon, const CString& tip);
  void ClearAnimationIcons();
  void OnTrayTimer(UINT_PTR id);
  void ShowContextMenu();
  UINT DefaultCommand(CMenu* pPopup) const;

  UINT m_uID = 1;
  UINT m_uCallbackMessage = XTWM_TRAYICON_NOTIFY;
  HWND m_hWndNotify = nullptr;
  HICON m_hIcon = nullptr;
  CString m_strTip;
  UINT m_uMenuID = 0;
  UINT m_uDefaultMenuItem = 0;
  bool m_bDefaultByPos = false;
  bool m_bAdded = false;
  BOOL m_bHidden = FALSE;
  std::vector<HICON> m_arrAnimIcons;
  std::vector<CString> m_arrAnimTips;
  size_t m_nAnimFrame = 0;
  UINT_PTR m_uAnimTimer = 0;
};
