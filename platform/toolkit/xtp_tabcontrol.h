// The toolkit's tab manager and tab control: a strip of tab items (caption,
// image, a window shown while the item is selected, visibility, data) drawn
// by a tab paint manager, and the control window that holds it.
//
// A click on an item goes through the virtual OnItemClick; by default it
// selects the item, asking the owner first (TCN_SELCHANGING, a non-zero
// answer refuses) and telling it after (TCN_SELCHANGE). Selecting from the
// program (SetSelectedItem, SetCurSel) tells nobody.
//
// Plain drawing: the appearance, colour style, Luna switch and navigation
// button flags are kept; the position (top or bottom; left and right draw
// as top), the font and the colour set are used.
#pragma once

#include <memory>
#include <vector>

#include "base/cstring.h"
#include "ui/gdi.h"
#include "ui/wnd.h"

class CXTPTabManager;
class CXTPTabManagerItem;

enum XTPTabPosition {
  xtpTabPositionTop = 0,
  xtpTabPositionLeft = 1,
  xtpTabPositionBottom = 2,
  xtpTabPositionRight = 3,
};

enum XTPTabLayoutStyle {
  xtpTabLayoutAutoSize = 0,
  xtpTabLayoutSizeToFit = 1,
  xtpTabLayoutFixed = 2,
  xtpTabLayoutCompressed = 3,
};

// The ids of the navigation buttons and their flags.
enum XTPTabNavigateButton {
  xtpTabNavigateButtonLeft = 0,
  xtpTabNavigateButtonRight = 1,
  xtpTabNavigateButtonClose = 2,
};
enum XTPTabNavigateButtonFlags {
  xtpTabNavigateButtonNone = 0,
  xtpTabNavigateButtonAutomatic = 1,
  xtpTabNavigateButtonAlways = 2,
};

class CXTPTabManagerItem : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPTabManagerItem)
 public:
  CXTPTabManagerItem();
  ~CXTPTabManagerItem() override;

  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  CString GetTooltip() const { return m_strToolTip; }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strToolTip = lpszTooltip ? lpszTooltip : ""; }
  // The window shown while the item is selected (may be null).
  HWND GetHandle() const { return m_hWnd; }
  void SetHandle(HWND hWnd);
  int GetImageIndex() const { return m_nImage; }
  void SetImageIndex(int nImage);
  DWORD_PTR GetData() const { return m_dwData; }
  void SetData(DWORD_PTR dwData) { m_dwData = dwData; }
  // A hidden item takes no place in the strip; when it was selected the
  // next visible one is selected.
  BOOL IsVisible() const { return m_bVisible; }
  void SetVisible(BOOL bVisible);
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetEnabled(BOOL bEnabled);
  BOOL IsSelected() const;
  BOOL IsHighlighted() const;
  BOOL IsPressed() const;
  int GetIndex() const { return m_nIndex; }
  // In the control's client area; empty while hidden.
  CRect GetRect() const { return m_rcItem; }
  CXTPTabManager* GetTabManager() const { return m_pTabManager; }
  void Select();
  void Remove();

 protected:
  friend class CXTPTabManager;
  CXTPTabManager* m_pTabManager = nullptr;
  CString m_strCaption;
  CString m_strToolTip;
  HWND m_hWnd = nullptr;
  int m_nImage = -1;
  DWORD_PTR m_dwData = 0;
  BOOL m_bVisible = TRUE;
  BOOL m_bEnabled = TRUE;
  int m_nIndex = -1;
  CRect m_rcItem;
};

class CXTPTabManagerNavigateButton {
 public:
  explicit CXTPTabManagerNavigateButton(UINT nID) : m_nID(nID) {}
  UINT GetID() const { return m_nID; }
  void SetFlags(XTPTabNavigateButtonFlags dwFlags) { m_dwFlags = dwFlags; }
  XTPTabNavigateButtonFlags GetFlags() const { return m_dwFlags; }

 private:
  UINT m_nID;
  XTPTabNavigateButtonFlags m_dwFlags = xtpTabNavigateButtonAutomatic;
};

// The colours the items are drawn with.
struct CXTPTabColorSet {
  COLORREF m_clrHeaderFace = ::GetSysColor(COLOR_BTNFACE);
  COLORREF m_clrButtonNormal = ::GetSysColor(COLOR_BTNFACE);
  COLORREF m_clrButtonSelected = ::GetSysColor(COLOR_WINDOW);
  COLORREF m_clrButtonHighlighted = RGB(230, 236, 248);
  COLORREF m_clrButtonPressed = RGB(200, 212, 236);
  COLORREF m_clrFrameBorder = ::GetSysColor(COLOR_BTNSHADOW);
  COLORREF m_clrText = ::GetSysColor(COLOR_BTNTEXT);
  COLORREF m_clrTextDisabled = ::GetSysColor(COLOR_GRAYTEXT);
};

class CXTPTabPaintManager : public CCmdTarget {
 public:
  CXTPTabPaintManager();
  ~CXTPTabPaintManager() override;

  virtual void RefreshMetrics();
  void SetAppearance(int nAppearance) { m_nAppearance = nAppearance; }
  int GetAppearance() const { return m_nAppearance; }
  void SetColor(int nColor) { m_nColor = nColor; }
  int GetColor() const { return m_nColor; }
  void SetLayout(XTPTabLayoutStyle layout) { m_layout = layout; }
  XTPTabLayoutStyle GetLayout() const { return m_layout; }
  void SetPosition(XTPTabPosition position) { m_position = position; }
  XTPTabPosition GetPosition() const { return m_position; }
  // The items' font (bUseStandardFont: back to the default).
  void SetFontIndirect(LOGFONT* pLogFont, BOOL bUseStandardFont = FALSE);
  CFont* GetFont() { return &m_fntNormal; }
  CXTPTabColorSet* GetColorSet() { return &m_colorSet; }

  // Item and header geometry.
  virtual int GetItemHeight();
  virtual int GetItemWidth(CDC* pDC, CXTPTabManagerItem* pItem);
  virtual void DrawTabControl(CXTPTabManager* pTabManager, CDC* pDC, CRect rcControl);
  virtual void DrawItem(CDC* pDC, CXTPTabManagerItem* pItem);

  CRect m_rcHeaderMargin{0, 0, 0, 0};
  CRect m_rcButtonMargin{0, 0, 0, 0};
  BOOL m_bDisableLunaColors = TRUE;
  BOOL m_bHotTracking = TRUE;
  BOOL m_bBoldSelected = FALSE;
  int m_nItemGap = 0;

 protected:
  int m_nAppearance = 0;
  int m_nColor = 0;
  XTPTabLayoutStyle m_layout = xtpTabLayoutAutoSize;
  XTPTabPosition m_position = xtpTabPositionTop;
  CFont m_fntNormal;
  CXTPTabColorSet m_colorSet;
  int m_nItemHeight = 0;
};

// The strip of items, without a window.
class CXTPTabManager {
 public:
  CXTPTabManager();
  virtual ~CXTPTabManager();

  // Inserts an item at nItem (clamped to the count); the manager owns it.
  CXTPTabManagerItem* InsertItem(int nItem, LPCTSTR lpszItem, HWND hwndChild = nullptr, int nImage = -1);
  CXTPTabManagerItem* AddItem(int nItem, CXTPTabManagerItem* pItem);
  void DeleteItem(int nItem);
  void DeleteAllItems();
  int GetItemCount() const { return int(m_arrItems.size()); }
  CXTPTabManagerItem* GetItem(int nIndex) const;
  CXTPTabManagerItem* FindItemByHandle(HWND hwnd) const;
  CXTPTabManagerItem* GetSelectedItem() const { return m_pSelected; }
  virtual void SetSelectedItem(CXTPTabManagerItem* pItem);
  int GetCurSel() const { return m_pSelected ? m_pSelected->GetIndex() : -1; }
  void SetCurSel(int nIndex) { SetSelectedItem(GetItem(nIndex)); }
  CXTPTabManagerItem* HitTest(CPoint point) const;

  CXTPTabPaintManager* GetPaintManager() const { return m_pPaintManager.get(); }
  // Takes over a paint manager.
  void SetPaintManager(CXTPTabPaintManager* pPaintManager);
  CXTPTabManagerNavigateButton* FindNavigateButton(UINT nID);

  // The strip and the area under (or above) it.
  CRect GetHeaderRect() const { return m_rcHeader; }
  CRect GetClientRect() const { return m_rcClient; }
  // Places the items in a control rectangle.
  virtual void Reposition();

  // A click on an item; selects it by default, asking and telling the owner.
  virtual void OnItemClick(CXTPTabManagerItem* pItem);

  // For the items.
  virtual void RedrawControl() {}
  virtual CRect GetControlRect() const { return CRect(0, 0, 0, 0); }
  virtual void OnItemsChanged();
  virtual BOOL NotifyOwner(UINT code) { (void)code; return FALSE; }
  CXTPTabManagerItem* GetHighlighted() const { return m_pHighlighted; }
  CXTPTabManagerItem* GetPressed() const { return m_pPressed; }

 protected:
  void Renumber();
  void ShowSelectedWindow();
  std::vector<CXTPTabManagerItem*> m_arrItems;
  CXTPTabManagerItem* m_pSelected = nullptr;
  CXTPTabManagerItem* m_pHighlighted = nullptr;
  CXTPTabManagerItem* m_pPressed = nullptr;
  std::unique_ptr<CXTPTabPaintManager> m_pPaintManager;
  std::vector<CXTPTabManagerNavigateButton> m_arrNavigateButtons;
  CRect m_rcHeader;
  CRect m_rcClient;
};

class CXTPTabControl : public CWnd, public CXTPTabManager {
  DECLARE_DYNAMIC(CXTPTabControl)
 public:
  CXTPTabControl();
  ~CXTPTabControl() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  using CWnd::GetClientRect;
  using CXTPTabManager::GetClientRect;

  void RedrawControl() override;
  CRect GetControlRect() const override;
  BOOL NotifyOwner(UINT code) override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnCaptureChanged(CWnd* pWnd);

 protected:
  DECLARE_MESSAGE_MAP()
};
