// The toolkit's pager (a window that shows a part of one child taller or
// wider than itself, with scroll buttons at its ends) and its menu list box
// (items of an icon and lines of text, as the entries of a menu).
#pragma once

#include <vector>

#include "ui/ctl_commctrl.h"
#include "ui/ctl_listbox.h"
#include "ui/wnd.h"

#ifndef PGN_FIRST
#define PGN_FIRST (0U - 900U)
#define PGN_SCROLL (PGN_FIRST - 1)
#define PGN_CALCSIZE (PGN_FIRST - 2)
#define PGS_VERT 0x00000000
#define PGS_HORZ 0x00000001
#define PGF_CALCWIDTH 1
#define PGF_CALCHEIGHT 2
#define PGF_SCROLLUP 1
#define PGF_SCROLLDOWN 2
#define PGF_SCROLLLEFT 4
#define PGF_SCROLLRIGHT 8
struct NMPGCALCSIZE {
  NMHDR hdr;
  DWORD dwFlag;
  int iWidth;
  int iHeight;
};
typedef NMPGCALCSIZE* LPNMPGCALCSIZE;
struct NMPGSCROLL {
  NMHDR hdr;
  WORD fwKeys;
  RECT rcParent;
  int iDir;
  int iXpos;
  int iYpos;
  int iScroll;
};
typedef NMPGSCROLL* LPNMPGSCROLL;
#endif

// The child's notices reach the pager's parent. The child's length along the pager's direction comes from the parent
// (PGN_CALCSIZE, starting from the child's own size). A button press scrolls
// by the amount the parent leaves in PGN_SCROLL (by default 20 pixels).
class CXTPagerCtrl : public CWnd {
  DECLARE_DYNAMIC(CXTPagerCtrl)
 public:
  CXTPagerCtrl() = default;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void SetChild(HWND hwndChild);
  HWND GetChild() const { return m_hwndChild; }
  void SetButtonSize(int iButtonSize);
  int GetButtonSize() const { return m_nButtonSize; }
  void SetBorder(int iBorder);
  int GetBorder() const { return m_nBorder; }
  void SetPos(int iPos);
  int GetPos() const { return m_nPos; }
  // Asks the parent for the child's size again and lays the child out.
  void RecalcSize();
  // The scroll buttons (empty when not needed), client coordinates.
  CRect GetButtonRect(BOOL bDownOrRight) const;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);

 protected:
  bool Vertical() const { return (GetStyle() & PGS_HORZ) == 0; }
  int Visible() const;  // the length shown between the buttons
  int MaxPos() const;
  void Layout();
  // The part between the buttons; the child lives in it.
  class CPageView : public CWnd {
   public:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  };
  CPageView m_view;
  HWND m_hwndChild = nullptr;
  int m_nButtonSize = 12;
  int m_nBorder = 0;
  int m_nPos = 0;
  int m_nChildLength = 0;
  DECLARE_MESSAGE_MAP()
};

// A list box whose items each show an icon beside lines of text (lines
// separated by '\n'); the list keeps a copy of each icon.
class CXTMenuListBox : public CListBox {
  DECLARE_DYNAMIC(CXTMenuListBox)
 public:
  CXTMenuListBox() = default;
  ~CXTMenuListBox() override;

  // A visible child list box that draws its items.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override;
  int AddMenuItem(LPCTSTR lpszText, HICON hIcon, DWORD_PTR dwData = 0);
  HICON GetItemIcon(int nIndex) const;

  void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void ClearIcons();
  std::vector<HICON> m_icons;  // by item
};
