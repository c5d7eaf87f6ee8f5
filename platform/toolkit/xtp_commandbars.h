// Command bars: the frame's set of bars (CXTPCommandBars) with its menu
// bar, toolbars docked along the frame's sides in rows, pop-up bars (drop-
// down menus and context menus tracked modally), and the controls on them
// (buttons, pop-ups with their own bar, labels, custom windows; combo boxes
// and edits in xtp_controls_edit.h).
//
// A click on an enabled button sends WM_COMMAND with its id to the bars'
// site (the frame), which routes it as any command. At idle every bar
// updates its controls through CCmdUI with the site as the target: a
// command without a handler is disabled. Drop-down bars are updated the
// same way just before they show.
#pragma once

#include <vector>

#include "base/collections.h"
#include "toolkit/xtp_paint.h"
#include "ui/frame.h"

class CXTPCommandBars;
class CXTPCommandBar;
class CXTPToolBar;
class CXTPMenuBar;
class CXTPPopupBar;
class CXTPControls;
class CXTPDockBar;
class CXTPStatusBar;

namespace ko::xtp {
void TrackFromBar(CXTPCommandBar* bar, CXTPControlPopup* popup);
UINT TrackPopup(CXTPPopupBar* popup, UINT flags, int x, int y, LPCRECT exclude, CWnd* owner, HMENU menu);
}  // namespace ko::xtp

enum XTPControlType {
  xtpControlError = 0,
  xtpControlButton = 1,
  xtpControlPopup = 2,
  xtpControlButtonPopup = 3,
  xtpControlSplitButtonPopup = 4,
  xtpControlComboBox = 5,
  xtpControlEdit = 6,
  xtpControlCustom = 7,
  xtpControlLabel = 8,
  xtpControlCheckBox = 9,
  xtpControlGallery = 10,
  xtpControlRadioButton = 11,
};

enum XTPButtonStyle {
  xtpButtonAutomatic = 0,
  xtpButtonCaption = 1,
  xtpButtonIcon = 2,
  xtpButtonIconAndCaption = 3,
  xtpButtonIconAndCaptionBelow = 4,
  xtpButtonCaptionAndDescription = 5,
};

// Control flags (CXTPControl::SetFlags).
enum XTPControlFlags {
  xtpFlagRightAlign = 0x01,
  xtpFlagSkipFocus = 0x02,
  xtpFlagLeftPopup = 0x04,
  xtpFlagManualUpdate = 0x08,
  xtpFlagNoMovable = 0x10,
  xtpFlagControlStretched = 0x20,
  xtpFlagShowPopupBarTip = 0x40,
  xtpFlagWrapRow = 0x80,
};

// Why a control is hidden (several at once); xtpHideWrap marks the controls
// that did not fit on their bar (they show in its overflow pop-up).
enum XTPControlHideFlags {
  xtpNoHide = 0x00,
  xtpHideGeneric = 0x01,
  xtpHideWrap = 0x02,
  xtpHideDockingPosition = 0x04,
  xtpHideScroll = 0x08,
  xtpHideCustomize = 0x10,
  xtpHideExpand = 0x20,
  xtpHideDocTemplate = 0x40,
};

// Bar docking flags (CXTPCommandBar::EnableDocking and SetFlags).
enum XTPToolBarFlags {
  xtpFlagAlignTop = 0x01,
  xtpFlagAlignBottom = 0x02,
  xtpFlagAlignLeft = 0x04,
  xtpFlagAlignRight = 0x08,
  xtpFlagAlignAny = 0x0F,
  xtpFlagFloating = 0x10,
  xtpFlagHideWrap = 0x20,
  xtpFlagStretched = 0x40,
  xtpFlagStretchedShared = 0x80,
  xtpFlagSmartLayout = 0x100,
};

// Keys a bar handles while it tracks (ProcessSpecialKey).
enum XTPSpecialKey {
  xtpKeyNext = 0,
  xtpKeyPrev = 1,
  xtpKeyBack = 2,
  xtpKeyPopup = 3,
  xtpKeyEscape = 4,
  xtpKeyReturn = 5,
  xtpKeyHome = 6,
  xtpKeyEnd = 7,
};

// ---- Controls ----

class CXTPControl : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPControl)
 public:
  CXTPControl();
  ~CXTPControl() override;

  virtual XTPControlType GetType() const { return m_controlType; }
  void SetType(XTPControlType type) { m_controlType = type; }

  int GetID() const { return m_nId; }
  void SetID(int nId);
  CString GetCaption() const { return m_strCaption; }
  void SetCaption(LPCTSTR lpszCaption);
  void SetCaption(UINT nIDString);
  CString GetTooltip() const { return m_strTooltip; }
  void SetTooltip(LPCTSTR lpszTooltip) { m_strTooltip = lpszTooltip; }
  CString GetDescription() const { return m_strDescription; }
  void SetDescription(LPCTSTR lpszDescription) { m_strDescription = lpszDescription; }
  CString GetShortcutText() const { return m_strShortcutText; }
  void SetShortcutText(LPCTSTR lpszShortcutText) { m_strShortcutText = lpszShortcutText; }
  CString GetParameter() const { return m_strParameter; }
  void SetParameter(LPCTSTR lpszParameter) { m_strParameter = lpszParameter; }

  BOOL GetEnabled() const { return m_bEnabled; }
  virtual void SetEnabled(BOOL bEnabled);
  BOOL GetChecked() const { return m_bChecked; }
  virtual void SetChecked(BOOL bChecked);
  BOOL GetPressed() const { return m_bPressed; }
  void SetPressed(BOOL bPressed);
  BOOL GetSelected() const { return m_bSelected; }
  virtual BOOL OnSetSelected(int bSelected);

  // Visible: no hide flag set. SetVisible sets or clears xtpHideGeneric.
  BOOL IsVisible(DWORD dwSkipFlags = 0) const { return (m_dwHideFlags & ~dwSkipFlags) == 0; }
  void SetVisible(BOOL bVisible);
  DWORD GetHideFlags() const { return m_dwHideFlags; }
  void SetHideFlags(DWORD dwFlags);
  BOOL SetHideFlag(XTPControlHideFlags dwFlag, BOOL bSet);
  BOOL GetBeginGroup() const { return m_bBeginGroup; }
  virtual void SetBeginGroup(BOOL bBeginGroup);
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlags) { m_dwFlags = dwFlags; }
  XTPButtonStyle GetStyle() const { return m_buttonStyle; }
  void SetStyle(XTPButtonStyle buttonStyle);
  int GetIconId() const { return m_nIconId > 0 ? m_nIconId : m_nId; }
  void SetIconId(int nId);
  DWORD_PTR GetTag() const { return m_nTag; }
  void SetTag(DWORD_PTR nTag) { m_nTag = nTag; }
  BOOL IsTemporary() const { return m_bTemporary; }
  void SetItemDefault(BOOL bDefault) { m_bDefaultItem = bDefault; }
  BOOL IsItemDefault() const { return m_bDefaultItem; }
  // Width of a control that has one of its own (combo, edit, custom); 0: natural.
  virtual void SetWidth(int nWidth);
  int GetWidth() const { return m_nWidth; }
  void SetHeight(int nHeight) { m_nHeight = nHeight; }
  int GetHeight() const { return m_nHeight; }
  void SetCustomIcon(HICON hIcon);

  CXTPCommandBar* GetParent() const { return m_pParent; }
  CXTPControls* GetControls() const { return m_pControls; }
  int GetIndex() const;
  CRect GetRect() const { return m_rcControl; }
  // Places the control on its bar (controls with a window move it there).
  virtual void SetRect(CRect rcControl) { m_rcControl = rcControl; }
  BOOL IsFocused() const;
  // Gives the control the keyboard (its window takes the focus) or takes it
  // back (the focus returns where it was, else to the site).
  void SetFocused(BOOL bFocused);
  CXTPImageManagerIcon* GetImage(int nWidth = 16) const;
  CXTPCommandBars* GetCommandBars() const;

  // Drawing and size, through the paint manager.
  virtual void Draw(CDC* pDC);
  virtual CSize GetSize(CDC* pDC);
  virtual void RedrawParent(BOOL bAnimate = TRUE);
  // Hot tracking, clicks and keys.
  virtual void OnMouseMove(CPoint point);
  virtual void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0));
  virtual void OnLButtonUp(CPoint point);
  virtual BOOL OnLButtonDown(CPoint point) { return FALSE; }
  virtual BOOL OnRButtonDown(CPoint point) { return FALSE; }
  // Runs the control: CBN_XTP_EXECUTE to the site, then (unless a
  // handler answered non-zero) WM_COMMAND with the id.
  virtual void OnExecute();
  // WM_NOTIFY (NMXTPCONTROL) with a code to the site; the handler's result.
  LRESULT NotifySite(UINT nCode);
  virtual BOOL OnHookKeyDown(UINT nChar, LPARAM lParam) { return FALSE; }
  // The control's window got or lost the keyboard focus.
  virtual void OnSetFocus(CWnd* pOldWnd) {}
  virtual void OnKillFocus() {}
  virtual BOOL IsFocusable() const { return FALSE; }
  virtual void OnCalcDynamicSize(DWORD dwMode) {}
  // The position within its bar changed.
  virtual void OnRecalcLayout() {}
  // Copies everything of another control (and of its sub-bar with bRecursive).
  virtual void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE);
  virtual CXTPControl* Clone(BOOL bRecursive = FALSE);
  virtual void OnRemoved() {}
  virtual void OnAdded() {}

 protected:
  // The window that takes the focus for the control (edits and combos).
  virtual HWND GetFocusHwnd() const { return nullptr; }
  // Where the focus goes back to when the control lets it go.
  HWND m_hwndFocusReturn = nullptr;

  friend class CXTPControls;
  friend class CXTPCommandBar;
  friend class CXTPToolBar;
  friend class CXTPPaintManager;

  XTPControlType m_controlType = xtpControlButton;
  int m_nId = 0;
  int m_nIconId = 0;
  CString m_strCaption;
  CString m_strTooltip;
  CString m_strDescription;
  CString m_strShortcutText;
  CString m_strParameter;
  BOOL m_bEnabled = TRUE;
  BOOL m_bChecked = FALSE;
  BOOL m_bPressed = FALSE;
  BOOL m_bSelected = FALSE;
  DWORD m_dwHideFlags = 0;
  BOOL m_bBeginGroup = FALSE;
  DWORD m_dwFlags = 0;
  XTPButtonStyle m_buttonStyle = xtpButtonAutomatic;
  DWORD_PTR m_nTag = 0;
  BOOL m_bTemporary = FALSE;
  BOOL m_bDefaultItem = FALSE;
  int m_nWidth = 0;
  int m_nHeight = 0;
  HICON m_hCustomIcon = nullptr;
  CRect m_rcControl;
  CXTPCommandBar* m_pParent = nullptr;
  CXTPControls* m_pControls = nullptr;
};

class CXTPControlButton : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlButton)
 public:
  CXTPControlButton();
};

class CXTPControlLabel : public CXTPControl {
  DECLARE_DYNCREATE(CXTPControlLabel)
 public:
  CXTPControlLabel();
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override {}
  BOOL OnSetSelected(int) override { return FALSE; }
};

// A label of the command bars (not clickable).
class CXTPControlStatic : public CXTPControlLabel {
  DECLARE_DYNCREATE(CXTPControlStatic)
 public:
  CXTPControlStatic() = default;
};

class CXTPControlCheckBox : public CXTPControlButton {
  DECLARE_DYNCREATE(CXTPControlCheckBox)
 public:
  CXTPControlCheckBox();
};

// A control that opens its own bar (a drop-down menu).
class CXTPControlPopup : public CXTPControlButton {
  DECLARE_DYNCREATE(CXTPControlPopup)
 public:
  CXTPControlPopup();
  ~CXTPControlPopup() override;

  static CXTPControlPopup* AFX_CDECL CreateControlPopup(XTPControlType controlType);

  CXTPCommandBar* GetCommandBar() const { return m_pCommandBar; }
  // Takes over the bar (its reference).
  void SetCommandBar(CXTPCommandBar* pBar);
  // A pop-up bar with the items of a menu (HMENU), sub-menus as pop-ups.
  void SetCommandBar(CMenu* pMenu);
  BOOL GetPopuped() const { return m_bPopup; }
  virtual BOOL OnSetPopup(BOOL bPopup);

  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override;
  void OnExecute() override {}
  void OnMouseMove(CPoint point) override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  void OnRemoved() override;

 protected:
  CXTPCommandBar* m_pCommandBar = nullptr;
  BOOL m_bPopup = FALSE;
};

// Hosts a window as a control (its window is shown at the control's place).
class CXTPControlCustom : public CXTPControlButton {
  DECLARE_DYNCREATE(CXTPControlCustom)
 public:
  CXTPControlCustom();
  ~CXTPControlCustom() override;

  static CXTPControlCustom* AFX_CDECL CreateControlCustom(CWnd* pWndChild);
  void SetControl(CWnd* pWnd);
  CWnd* GetControl() const { return CWnd::FromHandle(m_hwndControl); }
  void SetBorders(int cxRBorder, int cyTBorder, int cxLBorder, int cyBBorder);
  // 0: the window shows as it is; 1: its size is kept and it is centred.
  void SetVerticalPositionOption(int nOption) { m_nVerticalOption = nOption; }

  CSize GetSize(CDC* pDC) override;
  void Draw(CDC* pDC) override;
  void OnRecalcLayout() override;
  void SetEnabled(BOOL bEnabled) override;
  void Copy(CXTPControl* pControl, BOOL bRecursive = FALSE) override;
  void OnRemoved() override;
  void OnClick(BOOL bKeyboard = FALSE, CPoint pt = CPoint(0, 0)) override {}

 protected:
  HWND m_hwndControl = nullptr;
  CSize m_szControl;
  CRect m_rcBorders;
  int m_nVerticalOption = 0;
};

// The ordered controls of one bar.
class CXTPControls : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPControls)
 public:
  CXTPControls();
  ~CXTPControls() override;

  // A new control of a type; its caption from strParameter, else from the
  // string of its id (the part after "\n", else the whole string).
  CXTPControl* Add(XTPControlType controlType, int nId, LPCTSTR strParameter = nullptr, int nBefore = -1,
                   BOOL bTemporary = FALSE);
  // Adds a control made by the caller (the collection owns it).
  CXTPControl* Add(CXTPControl* pControl, int nId = 0, LPCTSTR strParameter = nullptr, int nBefore = -1,
                   BOOL bTemporary = FALSE);
  CXTPControl* AddClone(CXTPControl* pClone, int nBefore = -1, BOOL bRecursive = FALSE);
  CXTPControl* InsertAt(CXTPControl* pControl, int nBefore);
  void Remove(CXTPControl* pControl);
  void Remove(int nIndex);
  void RemoveAll();
  CXTPControl* SetControlType(int nIndex, XTPControlType type);
  CXTPControl* SetControlType(CXTPControl* pControl, XTPControlType type);

  int GetCount() const { return int(m_arrControls.size()); }
  CXTPControl* GetAt(int nIndex) const;
  int IndexOf(const CXTPControl* pControl) const;
  int GetVisibleCount() const;
  CXTPControl* GetVisibleAt(int nIndex) const;
  CXTPControl* GetFirst() const;
  void GetNext(CXTPControl*& pControl) const;
  // The first control of an id (and type, and visible, and also in the bars
  // of pop-ups with bRecursive); type xtpControlError matches any type.
  CXTPControl* FindControl(int nId) const;
  CXTPControl* FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const;
  void Copy(CXTPControls* pControls, BOOL bRecursive = FALSE);

  CXTPCommandBar* GetParent() const { return m_pParent; }
  void SetParent(CXTPCommandBar* pParent);
  void SetCommandBars(CXTPCommandBars* pCommandBars) { m_pCommandBars = pCommandBars; }
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }

 protected:
  std::vector<CXTPControl*> m_arrControls;
  CXTPCommandBar* m_pParent = nullptr;
  CXTPCommandBars* m_pCommandBars = nullptr;
};

// ---- Bars ----

class CXTPCommandBar : public CWnd {
  DECLARE_DYNCREATE(CXTPCommandBar)
 public:
  CXTPCommandBar();
  ~CXTPCommandBar() override;

  CXTPControls* GetControls() const { return m_pControls; }
  void SetControls(CXTPControls* pControls);
  CXTPControl* GetControl(int nIndex) const;
  int GetControlCount() const;
  CXTPControl* FindControl(int nId) const;
  CXTPControl* FindControl(XTPControlType type, int nId, BOOL bVisible, BOOL bRecursive) const;

  XTPBarType GetType() const { return m_barType; }
  XTPBarPosition GetPosition() const { return m_barPosition; }
  virtual BOOL SetPosition(XTPBarPosition barPosition);
  UINT GetBarID() const { return m_nBarID; }
  void SetBarID(UINT nID) { m_nBarID = nID; }
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR lpszTitle);

  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  void SetCommandBars(CXTPCommandBars* pCommandBars);
  // The window that receives the bar's commands and is the target of its
  // command UI: the command bars' site, else the owner, else the parent.
  CWnd* GetSite() const;
  void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }

  virtual BOOL IsVisible() const;
  virtual void SetVisible(BOOL bVisible);
  DWORD GetFlags() const { return m_dwFlags; }
  void SetFlags(DWORD dwFlagsAdd, DWORD dwFlagsRemove = 0);
  void EnableDocking(DWORD dwFlags = xtpFlagAlignAny | xtpFlagFloating | xtpFlagHideWrap);
  DWORD GetBarStyle() const { return m_dwStyle; }
  void SetBarStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  void ModifyBarStyle(DWORD dwRemove, DWORD dwAdd, BOOL bRedraw = TRUE);
  BOOL IsCloseable() const { return m_bCloseable; }
  void SetCloseable(BOOL bCloseable) { m_bCloseable = bCloseable; }
  BOOL IsCustomizable() const { return m_bCustomizable; }
  void EnableCustomization(BOOL bEnable = TRUE) { m_bCustomizable = bEnable; }
  BOOL IsContextMenuPresent() const { return m_bContextMenuPresent; }
  void SetContextMenuPresent(BOOL bPresent) { m_bContextMenuPresent = bPresent; }
  BOOL IsTextBelowIcons() const { return m_bTextBelowIcons; }
  void ShowTextBelowIcons(BOOL bTextBelow = TRUE);
  CSize GetIconSize() const;
  void SetIconSize(CSize size);
  CSize GetButtonSize() const;
  void SetButtonSize(CSize size);
  // A font of the bar's own (copied), else the paint manager's.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont();
  CXTPPaintManager* GetPaintManager() const;
  // The bar keeps (and deletes) a paint manager of its own.
  void SetPaintManager(CXTPPaintManager* pPaintManager);
  CXTPImageManager* GetImageManager() const;
  void SetImageManager(CXTPImageManager* pImageManager);

  // Buttons from command ids (0: a separator before the next one).
  virtual BOOL SetButtons(const UINT* pButtons, int nCount);
  // Buttons from a toolbar resource; its bitmap strip gives their icons.
  virtual BOOL LoadToolBar(UINT nIDResource, BOOL bLoadIcons = TRUE);

  // Layout and drawing.
  virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
  virtual void OnRecalcLayout();
  void DelayLayout();
  void RedrawBar();
  void Redraw(LPCRECT lpRect = nullptr, BOOL bAnimate = TRUE);
  virtual void DrawCommandBar(CDC* pDC, CRect rcClipBox);
  CXTPControl* HitTest(CPoint point) const;

  // Hot control, tracking and keys.
  int GetSelected() const { return m_nSelected; }
  CXTPControl* GetSelectedControl() const { return GetControl(m_nSelected); }
  virtual BOOL SetSelected(int nSelected, BOOL bKeyboard = FALSE);
  BOOL IsTrackingMode() const { return m_bTracking; }
  virtual BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE);
  virtual int OnHookKeyDown(UINT nChar, LPARAM lParam);
  virtual BOOL ProcessSpecialKey(XTPSpecialKey key);
  virtual BOOL OnHookMessage(HWND hWnd, UINT nMessage, WPARAM& wParam, LPARAM& lParam, LRESULT& lResult) {
    return FALSE;
  }
  // Closes the pop-up bars that hang from this bar.
  void ClosePopups();
  // Tracking ends (a pop-up bar closes).
  virtual void OnTrackLost();
  CXTPControlPopup* GetOpenPopup() const;

  // Command UI of the controls through the site's routing.
  virtual void OnUpdateCmdUI();
  virtual void UpdateControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  void PostNcDestroy() override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

  // Reference count: a pop-up bar may be shared by controls (Clone).
  DWORD InternalAddRef() { return ++m_dwRef; }
  DWORD InternalRelease();

 protected:
  friend class CXTPCommandBars;
  friend class CXTPControl;
  friend class CXTPControlPopup;
  friend class CXTPDockBar;
  friend class CXTPControls;
  friend void ko::xtp::TrackFromBar(CXTPCommandBar*, CXTPControlPopup*);
  friend UINT ko::xtp::TrackPopup(CXTPPopupBar*, UINT, int, int, LPCRECT, CWnd*, HMENU);
  // Lays the controls out for a length along the bar; returns the bar size.
  virtual CSize LayoutControls(CDC* pDC, int nLength, BOOL bHorz, BOOL bCommit);
  void Track(CPoint point);

  CXTPControls* m_pControls = nullptr;
  XTPBarType m_barType = xtpBarTypeNormal;
  XTPBarPosition m_barPosition = xtpBarTop;
  UINT m_nBarID = 0;
  CString m_strTitle;
  CXTPCommandBars* m_pCommandBars = nullptr;
  CWnd* m_pOwner = nullptr;
  BOOL m_bVisible = TRUE;
  DWORD m_dwFlags = 0;
  DWORD m_dwStyle = 0;
  BOOL m_bCloseable = TRUE;
  BOOL m_bCustomizable = TRUE;
  BOOL m_bContextMenuPresent = TRUE;
  BOOL m_bTextBelowIcons = FALSE;
  CSize m_szIcons;
  CSize m_szButtons;
  CFont m_fontBar;
  BOOL m_bOwnFont = FALSE;
  CXTPPaintManager* m_pPaintManager = nullptr;
  CXTPImageManager* m_pImageManager = nullptr;
  int m_nSelected = -1;
  int m_nPressed = -1;
  BOOL m_bTracking = FALSE;
  BOOL m_bTrackingMouse = FALSE;
  DWORD m_dwRef = 1;
  BOOL m_bLayoutDirty = TRUE;
  CSize m_szLayout;

  DECLARE_MESSAGE_MAP()
};

class CXTPToolBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPToolBar)
 public:
  CXTPToolBar();
  ~CXTPToolBar() override;

  // A toolbar of its own (not docked by command bars), e.g. in a dialog.
  virtual BOOL CreateToolBar(DWORD dwStyle, CWnd* pParentWnd, UINT nID = AFX_IDW_TOOLBAR);
  // Size of the bar for a length along it (mode LM_HORZ and the rest).
  virtual CSize CalcDockingLayout(int nLength, DWORD dwMode, int nWidth = 0);
  BOOL IsBuiltIn() const { return m_bBuiltIn; }
  void SetBuiltIn(BOOL bBuiltIn) { m_bBuiltIn = bBuiltIn; }
  CXTPDockBar* GetDockBar() const { return m_pDockBar; }
  BOOL SetPosition(XTPBarPosition barPosition) override;
  void SetVisible(BOOL bVisible) override;

  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

 protected:
  friend class CXTPDockBar;
  friend class CXTPCommandBars;
  CXTPDockBar* m_pDockBar = nullptr;
  BOOL m_bBuiltIn = TRUE;
  int m_nRow = 0;
  int m_nOffset = 0;
  DECLARE_MESSAGE_MAP()
};

// The menu bar: the top-level items of a menu as pop-up controls.
class CXTPMenuBar : public CXTPToolBar {
  DECLARE_DYNCREATE(CXTPMenuBar)
 public:
  CXTPMenuBar();
  ~CXTPMenuBar() override;

  // Loads the menu resource (its pop-ups with their items).
  BOOL LoadMenuBar(UINT nIDResource);
  // The top-level items of a menu (HMENU) as the bar's controls; with
  // bRemoveControls the old ones go first.
  BOOL LoadMenu(CMenu* pMenu, BOOL bRemoveControls = TRUE);
  HMENU GetLoadedMenu() const { return m_hMenuLoaded; }
  UINT GetCurrentMenuResource() const { return m_nIDResource; }
  void RefreshMenu() { OnRecalcLayout(); }

 protected:
  friend class CXTPCommandBars;
  UINT m_nIDResource = 0;
  HMENU m_hMenuLoaded = nullptr;
};

// A bar shown as a pop-up window: a drop-down menu or a context menu.
class CXTPPopupBar : public CXTPCommandBar {
  DECLARE_DYNCREATE(CXTPPopupBar)
 public:
  CXTPPopupBar();
  ~CXTPPopupBar() override;

  static CXTPPopupBar* AFX_CDECL CreatePopupBar(CXTPCommandBars* pCommandBars);

  // Shows the bar at a screen point (kept out of rcExclude), or below its
  // control; TRUE when it shows.
  virtual BOOL Popup(int x, int y, LPCRECT rcExclude);
  virtual BOOL Popup(CXTPControlPopup* pControlPopup, BOOL bSelectFirst = FALSE);
  // Places (and sizes) the window again; a size of 0 is the natural one.
  virtual void UpdateLocation(CSize sz);
  CXTPControlPopup* GetControlPopup() const { return m_pControlPopup; }
  void SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
  BOOL IsPopuped() const { return m_hWnd && IsWindowVisible(); }
  void SetPopupToolBar(BOOL bToolBarType) { m_bToolBarType = bToolBarType; }
  // A width of the bar's own (0: its natural width).
  void SetWidth(int nWidth) { m_nMRUWidth = nWidth; }
  int GetWidth() const { return m_nMRUWidth; }

  BOOL SetTrackingMode(int bMode, BOOL bSelectFirst = TRUE, BOOL bKeyboard = FALSE) override;
  BOOL ProcessSpecialKey(XTPSpecialKey key) override;

 protected:
  friend class CXTPControlPopup;
  friend class CXTPCommandBars;
  friend UINT ko::xtp::TrackPopup(CXTPPopupBar*, UINT, int, int, LPCRECT, CWnd*, HMENU);
  CXTPControlPopup* m_pControlPopup = nullptr;
  CPoint m_ptPopup;
  CRect m_rcExclude;
  BOOL m_bToolBarType = FALSE;
  BOOL m_bNoNotify = FALSE;
  int m_nMRUWidth = 0;
  DECLARE_MESSAGE_MAP()
};

// One side of the site on which toolbars dock in rows.
class CXTPDockBar : public CWnd {
  friend class CXTPCommandBars;

 public:
  CXTPDockBar(CXTPCommandBars* pCommandBars, XTPBarPosition position);
  ~CXTPDockBar() override;

  XTPBarPosition GetPosition() const { return m_position; }
  // Docks a bar in the row its rectangle lies in (a new last row without one).
  void DockCommandBar(CXTPToolBar* pBar, LPCRECT lpRect = nullptr);
  void RemoveCommandBar(CXTPToolBar* pBar);
  BOOL Contains(const CXTPToolBar* pBar) const;
  int GetRowCount() const { return int(m_rows.size()); }

  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  void PostNcDestroy() override;

 protected:
  CXTPCommandBars* m_pCommandBars;
  XTPBarPosition m_position;
  std::vector<std::vector<CXTPToolBar*>> m_rows;
  DECLARE_MESSAGE_MAP()
};

// ---- The command bars of a site ----

// Options that only shape the toolkit's look here are recorded.
class CXTPCommandBarsOptions : public CCmdTarget {
 public:
  BOOL bAlwaysShowFullMenus = TRUE;
  BOOL bShowFullAfterDelay = TRUE;
  BOOL bToolBarScreenTips = TRUE;
  BOOL bToolBarAccelTips = FALSE;
  BOOL bLargeIcons = FALSE;
  BOOL bShowExpandButtonAlways = TRUE;
  BOOL bDirtyState = FALSE;
  BOOL bShowTextBelowIcons = FALSE;
  BOOL bSyncFloatingBars = TRUE;
  BOOL bDblClickFloat = FALSE;
  BOOL bShowPopupBarToolTips = FALSE;
  BOOL bAutoHideUnusedPopups = FALSE;
  BOOL bDisableCommandIfNoHandler = TRUE;
  int keyboardCuesShow = 0;
  int keyboardCuesUse = 0;
  CSize szIcons;
  CSize szLargeIcons;
  CSize szPopupIcons;
  void ShowKeyboardCues(int keyboardCues) { keyboardCuesShow = keyboardCues; }
  void UseKeyboardCues(int keyboardCues) { keyboardCuesUse = keyboardCues; }
};

class CXTPToolTipContext : public CCmdTarget {
 public:
  void SetStyle(int style) { m_nStyle = style; }
  int GetStyle() const { return m_nStyle; }
  void ShowTitleAndDescription(BOOL bShow = TRUE, int nIcon = 0) {
    m_bShowTitleAndDescription = bShow;
    m_nTitleIcon = nIcon;
  }
  void ShowImage(BOOL bShow, int nImageBase = 0) { m_bShowImage = bShow; }
  void SetMargin(CRect rc) { m_rcMargin = rc; }
  void SetMaxTipWidth(int nWidth) { m_nMaxTipWidth = nWidth; }
  void SetFont(CFont* pFont);
  void SetDelayTime(DWORD dwDuration, int iTime) {}

  int m_nStyle = 0;
  BOOL m_bShowTitleAndDescription = FALSE;
  int m_nTitleIcon = 0;
  BOOL m_bShowImage = FALSE;
  CRect m_rcMargin;
  int m_nMaxTipWidth = 0;
  LOGFONT m_lf{};
};

class CXTPCommandBars : public CCmdTarget {
  DECLARE_DYNCREATE(CXTPCommandBars)
 public:
  CXTPCommandBars();
  ~CXTPCommandBars() override;

  static CXTPCommandBars* AFX_CDECL CreateCommandBars();

  // The site: the frame (or dialog) whose sides hold the bars and which
  // receives their commands.
  void SetSite(CWnd* pSite);
  CWnd* GetSite() const { return m_pSite; }
  // Makes the four dock bars of the site.
  void EnableDocking();

  // A new toolbar of the class, docked at a side (or floating/none).
  CXTPToolBar* Add(LPCTSTR strName, XTPBarPosition xtpBarPosition,
                   CRuntimeClass* pToolbarClass = RUNTIME_CLASS(CXTPToolBar));
  // The menu bar (made when missing) loaded from a menu resource.
  CXTPMenuBar* SetMenu(LPCTSTR strName, UINT nID);
  CXTPMenuBar* GetMenuBar() const { return m_pMenuBar; }
  int GetCount() const { return int(m_arrBars.size()); }
  CXTPToolBar* GetAt(int nIndex) const;
  CXTPToolBar* GetToolBar(UINT nBarID) const;
  void Remove(CXTPToolBar* pToolBar);
  void RemoveAll();
  CXTPControl* FindControl(XTPControlType type, UINT nId, BOOL bVisible, BOOL bRecursive) const;
  BOOL DockCommandBar(CXTPToolBar* pBar, LPRECT lpRect, CXTPDockBar* pDockBar);
  BOOL DockCommandBar(CXTPToolBar* pBar, XTPBarPosition xtpBarPosition);
  CXTPDockBar* GetDockBar(XTPBarPosition barPosition) const;
  void RecalcFrameLayout(BOOL bDelay = FALSE);
  void RedrawCommandBars();
  void UpdateCommandBars() const;

  // The status bar of the site (set by CXTPStatusBar when it is made on them).
  CXTPStatusBar* GetStatusBar() const { return m_pStatusBar; }
  void SetStatusBar(CXTPStatusBar* pStatusBar) { m_pStatusBar = pStatusBar; }

  CXTPImageManager* GetImageManager() const;
  // Takes over one reference of the image manager.
  void SetImageManager(CXTPImageManager* pImageManager);
  CXTPPaintManager* GetPaintManager() const;
  // Takes over the paint manager.
  void SetPaintManager(CXTPPaintManager* pPaintManager);
  void SetTheme(XTPPaintTheme paintTheme);
  CXTPCommandBarsOptions* GetCommandBarsOptions() { return &m_options; }
  CXTPToolTipContext* GetToolTipContext() { return &m_toolTipContext; }
  void SetQuickCustomizeMode(BOOL bMode) {}
  void EnableCustomization(BOOL bEnable) { m_bCustomizable = bEnable; }
  BOOL IsCustomizeMode() const { return FALSE; }

  // Bar state in the profile below lpszProfileName: for each bar its id,
  // visibility, side, row and offset.
  void SaveBarState(LPCTSTR lpszProfileName, BOOL bOnlyCustomized = FALSE);
  void LoadBarState(LPCTSTR lpszProfileName, BOOL bSilent = FALSE);

  // Pop-up menus: shows a menu (a pop-up HMENU, a CMenu or a bar) at a
  // screen point and tracks it modally. TPM_RETURNCMD returns the chosen
  // id instead of sending WM_COMMAND to the owner; TPM_NONOTIFY leaves out
  // the command UI updates. The test script answers first when there is one.
  static UINT AFX_CDECL TrackPopupMenu(CMenu* pMenu, UINT nFlags, int x, int y, CWnd* pWnd,
                                       LPCRECT rcExclude = nullptr, CWnd* pWndOwner = nullptr,
                                       CXTPCommandBars* pCommandBars = nullptr);
  static UINT AFX_CDECL TrackPopupMenu(CXTPPopupBar* pPopup, UINT nFlags, int x, int y, CWnd* pWnd,
                                       LPCRECT rcExclude = nullptr, CWnd* pWndOwner = nullptr);
  // Closes every pop-up bar (also of TrackPopupMenu) of this thread.
  void ClosePopups() const;

  BOOL PreTranslateFrameMessage(MSG* pMsg);

 protected:
  friend class CXTPCommandBar;
  friend class CXTPToolBar;
  CWnd* m_pSite = nullptr;
  std::vector<CXTPToolBar*> m_arrBars;
  CXTPMenuBar* m_pMenuBar = nullptr;
  CXTPDockBar* m_pDocks[4] = {nullptr, nullptr, nullptr, nullptr};
  CXTPStatusBar* m_pStatusBar = nullptr;
  CXTPImageManager* m_pImageManager = nullptr;
  CXTPPaintManager* m_pPaintManager = nullptr;
  CXTPCommandBarsOptions m_options;
  CXTPToolTipContext m_toolTipContext;
  BOOL m_bCustomizable = TRUE;
};

// ---- Frames with command bars ----

class CXTPCommandBarsSiteBase {
 public:
  virtual ~CXTPCommandBarsSiteBase();
  CXTPCommandBars* GetCommandBars() const { return m_pCommandBars; }
  // Makes the command bars of this site from the class (CXTPCommandBars
  // or one of the program's).
  BOOL InitCommandBars(CRuntimeClass* pCommandBarsClass = RUNTIME_CLASS(CXTPCommandBars));
  void LoadCommandBars(LPCTSTR lpszProfileName, BOOL bSilent = FALSE);
  void SaveCommandBars(LPCTSTR lpszProfileName);

 protected:
  virtual CWnd* GetSiteWnd() = 0;
  void DestroyCommandBars();
  CXTPCommandBars* m_pCommandBars = nullptr;
};

class CXTPFrameWnd : public CFrameWnd, public CXTPCommandBarsSiteBase {
  DECLARE_DYNCREATE(CXTPFrameWnd)
 public:
  CXTPFrameWnd();
  ~CXTPFrameWnd() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  afx_msg void OnDestroy();

 protected:
  CWnd* GetSiteWnd() override { return this; }
  DECLARE_MESSAGE_MAP()
};

class CXTPMDIFrameWnd;

// Watches the MDI client of a frame with command bars: the menu a child
// sets (WM_MDISETMENU) goes to the menu bar.
class CXTPMDIClientHook : public CWnd {
 public:
  CXTPMDIFrameWnd* m_pFrame = nullptr;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CXTPMDIFrameWnd : public CMDIFrameWnd, public CXTPCommandBarsSiteBase {
  DECLARE_DYNCREATE(CXTPMDIFrameWnd)
 public:
  CXTPMDIFrameWnd();
  ~CXTPMDIFrameWnd() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) override;
  afx_msg void OnDestroy();

 protected:
  CWnd* GetSiteWnd() override { return this; }
  CXTPMDIClientHook m_wndClientHook;
  DECLARE_MESSAGE_MAP()
};
