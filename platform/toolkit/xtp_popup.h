// The pop-up (notification) control: a small top-most window, by default at
// the bottom-right corner of the work area, that paints its items
// (rectangles with text, colours, fonts, icons; some of them links or
// buttons), expands, stays for its show delay, collapses and closes. It
// tells the window given to Show with XTPWM_POPUPCONTROL_NOTIFY:
// XTP_PCN_ITEMCLICK (lParam the item) when a link or button item is
// clicked, XTP_PCN_STATECHANGED (lParam the control) at each change of
// state (expanding, shown, collapsing, closed).
//
// Expanding and collapsing each take the animate delay, whatever the
// animation; the show delay (0: until closed) runs while the mouse is not
// over the control, and a mouse over a collapsing control expands it again.
// The frames of an animation are not drawn (the states and their times are
// kept); the transparency is recorded.
//
// The owner may delete the control from its handler of the closed state:
// the control touches nothing of itself after that notice.
#pragma once

#include <vector>

#include "toolkit/xtp_paint.h"
#include "ui/wnd.h"

class CXTPPopupControl;
class CXTPPopupPaintManager;

#define XTPWM_POPUPCONTROL_NOTIFY (WM_USER + 9037)
#define XTP_PCN_ITEMCLICK 1
#define XTP_PCN_STATECHANGED 2

enum XTPPopupState {
  xtpPopupStateClosed = 0,
  xtpPopupStateExpanding = 1,
  xtpPopupStateShow = 2,
  xtpPopupStateCollapsing = 3,
};

enum XTPPopupAnimation {
  xtpPopupAnimationNone = 0,
  xtpPopupAnimationFade = 1,
  xtpPopupAnimationSlide = 2,
  xtpPopupAnimationUnfold = 3,
};

// Theme numbers. Every theme paints plainly here; the number is kept.
enum XTPPopupTheme {
  xtpPopupThemeOffice2000 = 0,
  xtpPopupThemeOfficeXP = 1,
  xtpPopupThemeOffice2003 = 2,
  xtpPopupThemeMSN = 3,
  xtpPopupThemeCustom = 4,
};

// The icons of an item by state.
enum XTPPopupItemIcon {
  xtpPopupItemIconNormal = 1,
  xtpPopupItemIconSelected = 2,
  xtpPopupItemIconPressed = 4,
};

class CXTPPopupItem : public CCmdTarget {
  DECLARE_DYNAMIC(CXTPPopupItem)
 public:
  // A rectangle in the control's client area, a caption (the wide caption
  // stands in when the caption is empty), and fill and border colours
  // ((COLORREF)-1: none).
  CXTPPopupItem(LPRECT rcItem = nullptr, LPCTSTR lpszCaption = nullptr, COLORREF clrBackground = COLORREF(-1),
                COLORREF clrBorder = COLORREF(-1), const wchar_t* lpszCaptionW = nullptr);
  ~CXTPPopupItem() override;

  CXTPPopupControl* GetPopupControl() const { return m_pControl; }
  int GetIndex() const { return m_nIndex; }
  int GetID() const { return m_nID; }
  void SetID(int nID) { m_nID = nID; }
  CRect GetRect() const { return m_rcItem; }
  void SetRect(CRect rcItem);
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  void SetTextColor(COLORREF clrText);
  COLORREF GetTextColor() const { return m_clrText; }
  COLORREF GetBackgroundColor() const { return m_clrBackground; }
  COLORREF GetBorderColor() const { return m_clrBorder; }
  // A font of the item's own (a copy); without one the theme's.
  void SetTextFont(CFont* pFont);
  void SetTextFont(PLOGFONT pLogFont);
  // The font the item draws with (bold applied): its own, else the theme's.
  CFont* GetTextFont();
  void SetBold(BOOL bBold);
  BOOL IsBold() const { return m_bBold; }
  // DrawText flags (DT_*).
  void SetTextAlignment(int nAlign);
  int GetTextAlignment() const { return m_nAlign; }
  void SetHyperLink(BOOL bHyperLink = TRUE);
  BOOL IsHyperLink() const { return m_bHyperLink; }
  void SetButton(BOOL bButton = TRUE);
  BOOL IsButton() const { return m_bButton; }
  // The item keeps a copy of the icon.
  void SetIcon(HICON hIcon, XTPPopupItemIcon itemIcon = xtpPopupItemIconNormal);
  HICON GetIcon(XTPPopupItemIcon itemIcon = xtpPopupItemIconNormal) const;
  void SetIconIndex(int nIndex) { m_nIconIndex = nIndex; }
  int GetIconIndex() const { return m_nIconIndex; }
  // The rectangle's height becomes that of the caption laid out in its
  // width with the item's font and alignment.
  void CalculateHeight();
  // The mouse is over this link or button / holds it down.
  BOOL IsSelected() const;
  BOOL IsPressed() const;
  void RedrawControl();

  virtual void Draw(CDC* pDC);

 protected:
  friend class CXTPPopupControl;
  friend class CXTPPopupPaintManager;
  void RebuildFont();

  CXTPPopupControl* m_pControl = nullptr;
  int m_nIndex = -1;
  int m_nID = 0;
  CRect m_rcItem;
  CString m_strCaption;
  COLORREF m_clrBackground;
  COLORREF m_clrBorder;
  COLORREF m_clrText = RGB(0, 0, 0);
  BOOL m_bTextColorSet = FALSE;
  BOOL m_bOwnFont = FALSE;
  LOGFONT m_lfText{};
  CFont m_fntText;  // what GetTextFont gives: own or theme font, bold applied
  BOOL m_bBold = FALSE;
  int m_nAlign = DT_LEFT | DT_WORDBREAK;
  BOOL m_bHyperLink = FALSE;
  BOOL m_bButton = FALSE;
  HICON m_hIcon = nullptr;
  HICON m_hIconSelected = nullptr;
  HICON m_hIconPressed = nullptr;
  int m_nIconIndex = -1;
};

// The look of the control: a plain background with a frame, and the items'
// fills, borders, icons and texts (links in the link colour, underlined
// under the mouse).
class CXTPPopupPaintManager : public CCmdTarget {
 public:
  CXTPPopupPaintManager();
  ~CXTPPopupPaintManager() override;
  virtual void RefreshMetrics();
  virtual void DrawBackground(CDC* pDC, CXTPPopupControl* pControl, CRect rcClient);
  virtual void DrawItem(CDC* pDC, CXTPPopupItem* pItem);
  CFont* GetTextFont() { return &m_fntText; }
  COLORREF m_clrText = RGB(0, 0, 0);
  COLORREF m_clrHyperLink = RGB(0, 0, 255);
  COLORREF m_clrHyperLinkHot = RGB(255, 0, 0);
  COLORREF m_clrBackground = RGB(255, 255, 255);
  COLORREF m_clrFrame = RGB(0, 0, 0);

 protected:
  CFont m_fntText;
};

class CXTPPopupControl : public CWnd {
  DECLARE_DYNAMIC(CXTPPopupControl)
 public:
  CXTPPopupControl();
  ~CXTPPopupControl() override;

  // Items (the control owns them; they paint in order). AddItem gives the
  // item back, or null for a null item.
  CXTPPopupItem* AddItem(CXTPPopupItem* pItem);
  void RemoveItem(CXTPPopupItem* pItem);
  void RemoveItem(int nIndex);
  void RemoveAllItems();
  int GetItemCount() const { return int(m_arrItems.size()); }
  CXTPPopupItem* GetItem(int nIndex) const;
  // The topmost item at a client point.
  CXTPPopupItem* HitTest(CPoint pt) const;

  // Takes over the paint manager (null: a plain one).
  void SetTheme(CXTPPopupPaintManager* pPaintManager);
  // A new plain paint manager, the number kept.
  void SetTheme(XTPPopupTheme theme);
  XTPPopupTheme GetTheme() const { return m_theme; }
  CXTPPopupPaintManager* GetPaintManager() const { return m_pPaintManager; }
  void RedrawControl();

  void SetPopupAnimation(XTPPopupAnimation popupAnimation) { m_popupAnimation = popupAnimation; }
  XTPPopupAnimation GetPopupAnimation() const { return m_popupAnimation; }
  void SetAnimateDelay(int nDelay) { m_nAnimateDelay = nDelay < 0 ? 0 : nDelay; }
  int GetAnimateDelay() const { return m_nAnimateDelay; }
  void SetShowDelay(int nShowDelay) { m_nShowDelay = nShowDelay < 0 ? 0 : nShowDelay; }
  int GetShowDelay() const { return m_nShowDelay; }
  void SetTransparency(BYTE bTransp) { m_nTransparency = bTransp; }
  BYTE GetTransparency() const { return m_nTransparency; }
  void SetPopupSize(CSize sz);
  CSize GetPopupSize() const { return m_szPopup; }
  // The position is the bottom-right corner (screen); until set, that of
  // the work area.
  void SetPopupPos(CPoint ptPopup);
  CPoint GetPopupPos() const;
  // The user may drag the control by any place that is not a link or a
  // button.
  void AllowMove(BOOL bAllowMove) { m_bAllowMove = bAllowMove; }
  BOOL IsMoveAllowed() const { return m_bAllowMove; }

  // Shows the control for a parent, which hears of its states and clicks.
  // Closed: the window is made (through Create) and expands. Already open:
  // a collapsing control expands again, a shown one starts its show delay
  // anew. FALSE when the window cannot be made.
  BOOL Show(CWnd* pParent);
  // Ends it at once: the window destroyed, then the closed state told.
  // Nothing when already closed.
  void Close();
  // Collapses it now, as when the show delay ends.
  void Hide();
  XTPPopupState GetPopupState() const { return m_popupState; }
  // Sets the state only; UpdateState tells it.
  void SetPopupState(XTPPopupState popupState) { m_popupState = popupState; }

  // Steps of the states; a derived control may change them. The control
  // runs the timer of the next step after each: expanding and collapsing
  // are followed, after the animate delay, by OnShow and Close.
  // Create makes the (hidden) window and clears what a previous showing
  // left (hover, pressed item, drag).
  virtual BOOL Create(CWnd* pParentWnd);
  virtual void OnExpanding(BOOL bUpdateCurrent);
  virtual void OnCollapsing();
  virtual void OnShow();
  // Tells the parent of the state; with bInit the window is shown (without
  // activation) at its place and size.
  virtual void UpdateState(BOOL bInit = FALSE);

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnDestroy();

 protected:
  friend class CXTPPopupItem;
  enum { TID_EXPANDING = 1, TID_SHOWDELAY = 2, TID_COLLAPSING = 3 };
  void Notify(WPARAM code, LPARAM lParam);
  void StartStep(UINT_PTR id, int ms);
  void StopTimers();
  void RestartShowDelay();
  CRect PopupRect() const;
  void SetHover(BOOL bHover);
  void SetSelected(CXTPPopupItem* pItem);

  std::vector<CXTPPopupItem*> m_arrItems;
  CXTPPopupPaintManager* m_pPaintManager = nullptr;
  XTPPopupTheme m_theme = xtpPopupThemeOffice2000;
  XTPPopupAnimation m_popupAnimation = xtpPopupAnimationNone;
  XTPPopupState m_popupState = xtpPopupStateClosed;
  int m_nAnimateDelay = 256;
  int m_nShowDelay = 5000;
  BYTE m_nTransparency = 255;
  CSize m_szPopup{170, 130};
  CPoint m_ptPopup;
  BOOL m_bPosSet = FALSE;
  BOOL m_bAllowMove = FALSE;
  HWND m_hwndParent = nullptr;
  CXTPPopupItem* m_pSelected = nullptr;
  CXTPPopupItem* m_pPressed = nullptr;
  BOOL m_bHover = FALSE;
  BOOL m_bDragging = FALSE;
  CPoint m_ptDrag;        // where the drag began, screen
  CPoint m_ptDragStart;   // the position then
  UINT_PTR m_nStepTimer = 0;
  DWORD m_dwStepStart = 0;  // tick at which the running step began
  DECLARE_MESSAGE_MAP()
};
