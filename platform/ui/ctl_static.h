// The static control ("Static": text, icons, bitmaps, frames and etched
// lines; SS_NOTIFY clicks) and CStatic.
#pragma once

#include "ui/ctl_commctrl.h"
#include "ui/wnd.h"


class CStatic : public CWnd {
  DECLARE_DYNAMIC(CStatic)
 public:
  CStatic() = default;

  virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID = 0xffff);

  HICON SetIcon(HICON hIcon) { return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_SETICON, reinterpret_cast<WPARAM>(hIcon), 0)); }
  HICON GetIcon() const { return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_GETICON, 0, 0)); }
  HBITMAP SetBitmap(HBITMAP hBitmap) {
    return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_SETIMAGE, 0, reinterpret_cast<LPARAM>(hBitmap)));
  }
  HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(::SendMessage(m_hWnd, STM_GETIMAGE, 0, 0)); }
  HCURSOR SetCursor(HCURSOR hCursor) {
    return reinterpret_cast<HCURSOR>(::SendMessage(m_hWnd, STM_SETIMAGE, 2, reinterpret_cast<LPARAM>(hCursor)));
  }
  HCURSOR GetCursor() { return reinterpret_cast<HCURSOR>(::SendMessage(m_hWnd, STM_GETIMAGE, 2, 0)); }

  // Owner-drawn statics (SS_OWNERDRAW) draw here; WM_DRAWITEM is reflected.
  virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

 protected:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
