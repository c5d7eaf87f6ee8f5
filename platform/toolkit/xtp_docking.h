// Docking panes: windows docked along the sides of a site (a frame) around
// its client area, tabbed together, floating in mini frames, auto-hidden
// in side strips or closed.
//
// The layout is a tree: splitter containers (side by side or one above
// the other) hold tabbed containers, other splitters and, once, the client
// (the site's client area). A pane docked at the frame's edge wraps the
// tree; one docked by a neighbour splits the neighbour's place. Docked
// containers keep their docking size; whatever holds the client takes the
// rest. The manager's window, the last child of the site, lays the tree
// out when the site repositions its bars (WM_SIZEPARENT) and hands the
// client's rectangle on.
//
// The site hears of the panes through XTPWM_DOCKINGPANE_NOTIFY:
// XTP_DPN_SHOWWINDOW (lParam the pane) when a pane without a window shows,
// so that the site attaches one; XTP_DPN_ACTION (lParam an
// XTP_DOCKINGPANE_ACTION) around what the user does (floating, closing,
// docking; a "-ing" action may be cancelled); XTP_DPN_CLOSEPANE when a
// pane is closed. Calls of the program change panes without notices.
//
// Plain drawing: captions with close and pin buttons, tabs, side strips.
// Dragging panes to dock them (the docking context and its stickers) and
// dragging splitters are not part of it.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/xtp_paint.h"
#include "toolkit/xtp_tabcontrol.h"
#include "ui/frame.h"

class CXTPDockingPane;
class CXTPDockingPaneBase;
class CXTPDockingPaneManager;
class CXTPDockingPaneLayout;
class CXTPDockingPaneTabbedContainer;
class CXTPDockingPaneSplitterContainer;
class CXTPDockingPaneMiniWnd;
class CXTPDockingPaneAutoHidePanel;
class CXTPDockingPaneAutoHideWnd;
class CXTPDockingPanePaintManager;

enum XTPDockingPaneDirection {
  xtpPaneDockLeft = 0,
  xtpPaneDockRight = 1,
  xtpPaneDockTop = 2,
  xtpPaneDockBottom = 3,
};

enum XTPDockingPaneType {
  xtpPaneTypeDockingPane = 0,
  xtpPaneTypeTabbedContainer = 1,
  xtpPaneTypeSplitterContainer = 2,
  xtpPaneTypeMiniWnd = 3,
  xtpPaneTypeClient = 4,
  xtpPaneTypeAutoHidePanel = 5,
};

enum XTPDockingPaneAction {
  xtpPaneActionFloating = 0,
  xtpPaneActionFloated = 1,
  xtpPaneActionClosing = 2,
  xtpPaneActionClosed = 3,
  xtpPaneActionDocking = 4,
  xtpPaneActionDocked = 5,
  xtpPaneActionAttaching = 6,
  xtpPaneActionAttached = 7,
  xtpPaneActionPinning = 8,
  xtpPaneActionPinned = 9,
  xtpPaneActionCollapsing = 10,
  xtpPaneActionCollapsed = 11,
  xtpPaneActionExpanding = 12,
  xtpPaneActionExpanded = 13,
  xtpPaneActionActivated = 14,
  xtpPaneActionDeactivated = 15,
};

// Pane options (CXTPDockingPane::SetOptions).
enum XTPDockingPaneOptions {
  xtpPaneNoCloseable = 0x01,
  xtpPaneNoHideable = 0x02,
  xtpPaneNoFloatable = 0x04,
  xtpPaneNoCaption = 0x08,
  xtpPaneHasMenuButton = 0x10,
};

enum XTPDockingPanePaintTheme {
  xtpPaneThemeDefault = 0,
  xtpPaneThemeOffice2003 = 4,
};

#define XTPWM_DOCKINGPANE_NOTIFY (WM_USER + 9901)
#define XTP_DPN_SHOWWINDOW 1
#define XTP_DPN_RCLICK 2
#define XTP_DPN_CLOSEPANE 3
#define XTP_DPN_ACTION 4

// Caption buttons (their ids are the toolkit's strings for them).
#define XTP_IDS_DOCKINGPANE_AUTOHIDE 9900
#define XTP_IDS_DOCKINGPANE_CLOSE 9901
#define XTP_IDS_DOCKINGPANE_MAXIMIZE 9907
#define XTP_IDS_DOCKINGPANE_RESTORE 9908
#define XTP_IDS_DOCKINGPANE_MENU 9909

struct XTP_DOCKINGPANE_ACTION {
  explicit XTP_DOCKINGPANE_ACTION(XTPDockingPaneAction a = xtpPaneActionFloating) : action(a) {}
  XTPDockingPaneAction action;
  CXTPDockingPane* pPane = nullptr;
  CXTPDockingPaneBase* pDockContainer = nullptr;  // the container the action is about
  CXTPDockingPaneBase* pNeighbour = nullptr;
  XTPDockingPaneDirection dockDirection = xtpPaneDockLeft;
  BOOL bCancel = FALSE;  // set by the site to refuse a "-ing" action
};

// ---- Bases ----

class CXTPDockingPaneBase {
 public:
  CXTPDockingPaneBase(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout);
  virtual ~CXTPDockingPaneBase();

  XTPDockingPaneType GetType() const { return m_type; }
  CXTPDockingPaneBase* GetContainer() const { return m_pParentContainer; }
  CXTPDockingPaneLayout* GetLayout() const { return m_pLayout; }
  CXTPDockingPaneManager* GetDockingPaneManager() const;
  // Lays itself out in a rectangle of the parent (the site, a mini frame).
  virtual void OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam);
  virtual BOOL IsEmpty() const { return FALSE; }
  // A child container came or went.
  virtual void OnChildContainerChanged(CXTPDockingPaneBase* pContainer) {}
  // The rectangle it took at the last layout (in the parent's client area).
  CRect GetPaneWindowRect() const { return m_rcWindow; }
  // Whether the client lies in it.
  virtual BOOL ContainsClient() const { return FALSE; }

  // The size it has docked (width beside the client, height above or below it).
  CSize m_szDocking;

 protected:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneLayout;
  friend class CXTPDockingPaneSplitterContainer;
  XTPDockingPaneType m_type;
  CXTPDockingPaneLayout* m_pLayout;
  CXTPDockingPaneBase* m_pParentContainer = nullptr;
  CRect m_rcWindow;
};

// The caption buttons of a container.
class CXTPDockingPaneCaptionButton {
 public:
  CXTPDockingPaneCaptionButton(int nID, CXTPDockingPaneBase* pPane) : m_nID(nID), m_pPane(pPane) {}
  int GetID() const { return m_nID; }
  CRect GetRect() const { return m_rcButton; }
  CXTPDockingPaneBase* GetPane() const { return m_pPane; }
  BOOL IsPressed() const { return m_bPressed; }
  // The mouse is over it.
  BOOL IsSelected() const { return m_bSelected; }
  // Bit 1: the pane is docked (the pin points down).
  DWORD GetState() const { return m_dwState; }

  int m_nID;
  CXTPDockingPaneBase* m_pPane;
  CRect m_rcButton;
  BOOL m_bPressed = FALSE;
  BOOL m_bSelected = FALSE;
  DWORD m_dwState = 0;
};

// ---- The pane ----

class CXTPDockingPane : public CCmdTarget, public CXTPDockingPaneBase {
  DECLARE_DYNAMIC(CXTPDockingPane)
 public:
  explicit CXTPDockingPane(CXTPDockingPaneLayout* pLayout);
  ~CXTPDockingPane() override;

  int GetID() const { return m_nID; }
  void SetID(int nID) { m_nID = nID; }
  CString GetTitle() const { return m_strTitle; }
  void SetTitle(LPCTSTR lpszTitle);
  CString GetTabCaption() const { return m_strTabCaption.IsEmpty() ? m_strTitle : m_strTabCaption; }
  void SetTabCaption(LPCTSTR lpszCaption);
  int GetIconID() const { return m_nIconID < 0 ? m_nID : m_nIconID; }
  void SetIconID(int nID) { m_nIconID = nID; }
  DWORD GetOptions() const { return m_dwOptions; }
  void SetOptions(DWORD dwOptions) { m_dwOptions = dwOptions; }
  DWORD_PTR GetPaneData() const { return m_dwData; }
  void SetPaneData(DWORD_PTR dwData) { m_dwData = dwData; }

  // The pane's window (moved into the pane, shown while it is).
  void Attach(CWnd* pWnd);
  void Detach();
  HWND GetHwndChild() const { return m_hwndChild; }
  CWnd* GetChild() const { return CWnd::FromHandle(m_hwndChild); }

  BOOL IsClosed() const;
  BOOL IsHidden() const;
  BOOL IsFloating() const;
  BOOL IsSelected() const;
  BOOL IsFocus() const;
  // The tabbed container that holds it (null when closed or auto-hidden).
  CXTPDockingPaneTabbedContainer* GetParentContainer() const;
  // The side it is docked on (its last one while floating, hidden or closed).
  XTPDockingPaneDirection GetDockingDirection() const;

  void Select();
  void SetFocus();
  void Close();
  void Hide();

  void SetMinTrackSize(CSize sz) { m_ptMinTrackSize = sz; }
  void SetMaxTrackSize(CSize sz) { m_ptMaxTrackSize = sz; }
  CSize GetMinTrackSize() const { return m_ptMinTrackSize; }
  CSize GetMaxTrackSize() const { return m_ptMaxTrackSize; }

 protected:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneTabbedContainer;
  friend class CXTPDockingPaneAutoHidePanel;
  friend class CXTPDockingPaneLayout;
  friend class CXTPDockingPaneMiniWnd;
  friend class CXTPDockingPaneAutoHideWnd;
  int m_nID = 0;
  CString m_strTitle;
  CString m_strTabCaption;
  int m_nIconID = -1;
  DWORD m_dwOptions = 0;
  DWORD_PTR m_dwData = 0;
  HWND m_hwndChild = nullptr;
  CSize m_ptMinTrackSize;
  CSize m_ptMaxTrackSize;
  XTPDockingPaneDirection m_lastDirection = xtpPaneDockLeft;
  CRect m_rcFloating;
};

// ---- Containers ----

// Panes shown one at a time under a caption, with tabs when there are more.
class CXTPDockingPaneTabbedContainer : public CWnd, public CXTPDockingPaneBase {
  DECLARE_DYNAMIC(CXTPDockingPaneTabbedContainer)
 public:
  explicit CXTPDockingPaneTabbedContainer(CXTPDockingPaneLayout* pLayout);
  ~CXTPDockingPaneTabbedContainer() override;

  virtual void SelectPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE, BOOL bDelayRedraw = TRUE);
  CXTPDockingPane* GetSelected() const { return m_pSelected; }
  int GetItemCount() const { return int(m_arrPanes.size()); }
  CXTPDockingPane* GetItem(int nIndex) const;
  void ShowTitle(BOOL bShow);
  BOOL IsTitleVisible() const;
  // A click on a caption button (close, pin); the program may handle its own.
  virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton);
  virtual BOOL IsCaptionButtonVisible(CXTPDockingPaneCaptionButton* pButton);
  CXTPDockingPaneCaptionButton* HitTestCaptionButton(CPoint point) const;
  BOOL IsActive() const;

  void OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam) override;
  BOOL IsEmpty() const override { return m_arrPanes.empty(); }
  INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnMouseLeave();

 protected:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneAutoHidePanel;
  friend class CXTPDockingPanePaintManager;
  friend class CXTPDockingPane;
  friend class CXTPDockingPaneLayout;
  friend class CXTPDockingPaneAutoHideWnd;
  void InsertPane(CXTPDockingPane* pPane, int nIndex = -1);
  void RemovePane(CXTPDockingPane* pPane);
  // Caption, tabs and the area of the selected pane's window.
  int CaptionHeight() const;
  int TabsHeight() const;
  CRect ChildRect() const;
  std::vector<CRect> TabRects() const;
  void PlaceChildren();
  std::vector<CXTPDockingPane*> m_arrPanes;
  CXTPDockingPane* m_pSelected = nullptr;
  CXTPDockingPaneCaptionButton m_btnClose;
  CXTPDockingPaneCaptionButton m_btnPin;
  CXTPDockingPaneCaptionButton* m_pPressed = nullptr;
  CXTPDockingPaneCaptionButton* m_pHot = nullptr;
  BOOL m_bTitleVisible = TRUE;
  DECLARE_MESSAGE_MAP()
};

// Containers side by side (horizontal) or one above the other.
class CXTPDockingPaneSplitterContainer : public CXTPDockingPaneBase {
 public:
  CXTPDockingPaneSplitterContainer(CXTPDockingPaneLayout* pLayout, BOOL bHoriz);
  ~CXTPDockingPaneSplitterContainer() override;

  BOOL IsHoriz() const { return m_bHoriz; }
  int GetCount() const { return int(m_arrChildren.size()); }
  CXTPDockingPaneBase* GetAt(int nIndex) const;
  int IndexOf(const CXTPDockingPaneBase* pChild) const;

  void OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam) override;
  BOOL IsEmpty() const override { return m_arrChildren.empty(); }
  BOOL ContainsClient() const override;

 protected:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneLayout;
  void Insert(CXTPDockingPaneBase* pChild, int nIndex);
  void Remove(CXTPDockingPaneBase* pChild);
  void Replace(CXTPDockingPaneBase* pOld, CXTPDockingPaneBase* pNew);
  BOOL m_bHoriz;
  std::vector<CXTPDockingPaneBase*> m_arrChildren;
};

// The site's client area in the layout.
class CXTPDockingPaneClientContainer : public CXTPDockingPaneBase {
 public:
  explicit CXTPDockingPaneClientContainer(CXTPDockingPaneLayout* pLayout);
  void OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam) override;
  BOOL ContainsClient() const override { return TRUE; }
};

// A floating frame that holds a tabbed container.
class CXTPDockingPaneMiniWnd : public CMiniFrameWnd, public CXTPDockingPaneBase {
  DECLARE_DYNAMIC(CXTPDockingPaneMiniWnd)
 public:
  explicit CXTPDockingPaneMiniWnd(CXTPDockingPaneLayout* pLayout);
  ~CXTPDockingPaneMiniWnd() override;

  CXTPDockingPaneTabbedContainer* GetTopPane() const { return m_pTopContainer; }
  // Shows only the caption (collapsed) or the whole frame again.
  void Collapse();
  void Expand();
  BOOL IsCollapsed() const { return m_bCollapsed; }
  virtual void InvalidatePane(BOOL bSelectionChanged);
  virtual void OnCaptionButtonClick(CXTPDockingPaneCaptionButton* pButton);
  void OnChildContainerChanged(CXTPDockingPaneBase* pContainer) override;
  BOOL IsEmpty() const override;
  void RecalcLayout(BOOL bNotify = TRUE) override;
  // The layout owns the frame object.
  void PostNcDestroy() override;

  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);

 protected:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneLayout;
  CXTPDockingPaneTabbedContainer* m_pTopContainer = nullptr;
  BOOL m_bCollapsed = FALSE;
  int m_nExpandedHeight = 0;
  DECLARE_MESSAGE_MAP()
};

// The strip along a side of the site that holds auto-hidden panes as tabs;
// a tab slides its pane out over the client area.
class CXTPDockingPaneAutoHidePanel : public CWnd, public CXTPDockingPaneBase {
  DECLARE_DYNAMIC(CXTPDockingPaneAutoHidePanel)
 public:
  explicit CXTPDockingPaneAutoHidePanel(CXTPDockingPaneLayout* pLayout);
  ~CXTPDockingPaneAutoHidePanel() override;

  XTPDockingPaneDirection GetDirection() const { return m_direction; }
  int GetPaneCount() const { return int(m_arrPanes.size()); }
  CXTPDockingPane* GetPane(int nIndex) const;
  // The pane slid out now (null when none).
  CXTPDockingPane* GetActivePane() const { return m_pActivePane; }
  CWnd* GetActiveWnd() const;
  // Slides a pane of the strip out, or the shown one back in.
  void ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE);
  void CloseActiveWindow(BOOL bDelayed = FALSE);
  // Places the strip in the site's remaining client rectangle, which it
  // narrows by its thickness (nothing when it holds no panes).
  virtual void LayoutSidePanel(CWnd* pParent, CRect& rect, LPVOID lParam);
  // Places the tabs for the strip's client rectangle.
  void RefreshManagersArray(CDC* pDC, CRect rcClient);
  BOOL Create(CWnd* pParent);

  void OnSizeParent(CWnd* pParent, CRect rect, LPVOID lParam) override;
  BOOL IsEmpty() const override { return m_arrPanes.empty(); }

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);

  // Whether a click on a caption button first closes the slid-out window.
  static BOOL m_bCloseActiveWindow;

 protected:
  friend class CXTPDockingPaneManager;
  friend class CXTPDockingPaneAutoHideWnd;
  friend class CXTPDockingPaneTabbedContainer;
  void InsertPane(CXTPDockingPane* pPane);
  void RemovePane(CXTPDockingPane* pPane);
  BOOL IsHorizontal() const { return m_direction == xtpPaneDockTop || m_direction == xtpPaneDockBottom; }
  XTPDockingPaneDirection m_direction = xtpPaneDockLeft;
  std::vector<CXTPDockingPane*> m_arrPanes;
  std::vector<CRect> m_rcTabs;
  CXTPDockingPane* m_pActivePane = nullptr;
  CXTPDockingPaneAutoHideWnd* m_pActiveWnd = nullptr;
  DECLARE_MESSAGE_MAP()
};

// ---- Layout ----

typedef std::vector<CXTPDockingPane*> CXTPDockingPaneInfoList;

// The panes and containers of a manager and how they are arranged; it can
// be saved to and loaded from the profile.
class CXTPDockingPaneLayout : public CCmdTarget {
 public:
  explicit CXTPDockingPaneLayout(CXTPDockingPaneManager* pManager);
  ~CXTPDockingPaneLayout() override;

  CXTPDockingPaneManager* GetManager() const { return m_pManager; }
  CXTPDockingPaneSplitterContainer* GetTopContainer() const { return m_pTopContainer; }
  CXTPDockingPaneBase* GetClientPane() const { return m_pClient; }
  CXTPDockingPaneInfoList& GetPaneList() { return m_lstPanes; }
  CXTPDockingPaneAutoHidePanel* GetAutoHidePanel(XTPDockingPaneDirection direction) const {
    return m_pPanels[direction];
  }
  // The arrangement as text (and back): what Save and Load keep.
  CString GetState() const;
  BOOL SetState(const CString& strState);
  BOOL Save(LPCTSTR lpszSection) const;
  BOOL Load(LPCTSTR lpszSection);
  BOOL IsValid() const { return m_pTopContainer != nullptr; }

 protected:
  friend class CXTPDockingPaneManager;
  CXTPDockingPaneManager* m_pManager;
  CXTPDockingPaneSplitterContainer* m_pTopContainer = nullptr;
  CXTPDockingPaneBase* m_pClient = nullptr;
  CXTPDockingPaneAutoHidePanel* m_pPanels[4] = {nullptr, nullptr, nullptr, nullptr};
  CXTPDockingPaneInfoList m_lstPanes;
  std::vector<CXTPDockingPaneMiniWnd*> m_lstFloating;
  // Containers made for the layout (deleted with it).
  std::vector<CXTPDockingPaneBase*> m_lstContainers;
  // The arrangement of a layout that is a copy (not the manager's own).
  CString m_strState;
};

// ---- Paint manager ----

class CXTPDockingPanePaintManager : public CCmdTarget {
 public:
  CXTPDockingPanePaintManager();
  ~CXTPDockingPanePaintManager() override;
  virtual void RefreshMetrics();
  virtual void DrawCaption(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, CRect rc);
  virtual void DrawCaptionButton(CDC* pDC, CXTPDockingPaneCaptionButton* pButton, COLORREF clrButton);
  virtual void DrawSplitter(CDC* pDC, CRect rc, BOOL bHoriz);
  virtual void DrawPaneTabs(CDC* pDC, CXTPDockingPaneTabbedContainer* pPane, const std::vector<CRect>& rcTabs);
  CFont* GetCaptionFont() { return &m_fntCaption; }
  // The look of the panes' tabs: their font and colours. The paint manager
  // owns it; a theme may hand over its own.
  CXTPTabPaintManager* GetTabPaintManager() const { return m_pTabPaintManager.get(); }
  void SetTabPaintManager(CXTPTabPaintManager* pTabPaintManager);
  int GetCaptionHeight() const { return m_nCaptionHeight; }
  int GetTabsHeight() const { return m_nTabsHeight; }
  // Fills of a caption button under the mouse and held down.
  COLORREF m_clrCaptionButtonHot = ::GetSysColor(COLOR_3DHILIGHT);
  COLORREF m_clrCaptionButtonPressed = ::GetSysColor(COLOR_3DSHADOW);
  // Settings a theme may keep (plain drawing uses none of them).
  int m_nCaptionFontGap = 0;
  BOOL m_bUseOfficeFont = FALSE;
  BOOL m_bDrawSingleTab = FALSE;

 protected:
  CFont m_fntCaption;
  int m_nCaptionHeight = 20;
  int m_nTabsHeight = 22;
  std::unique_ptr<CXTPTabPaintManager> m_pTabPaintManager;
};

namespace XTPDockingPanePaintThemes {
class CXTPDockingPaneOffice2003Theme : public CXTPDockingPanePaintManager {
 public:
  CXTPDockingPaneOffice2003Theme() = default;
};
}  // namespace XTPDockingPanePaintThemes
using XTPDockingPanePaintThemes::CXTPDockingPaneOffice2003Theme;

// ---- The manager ----

class CXTPDockingPaneManager : public CWnd {
  DECLARE_DYNAMIC(CXTPDockingPaneManager)
 public:
  CXTPDockingPaneManager();
  ~CXTPDockingPaneManager() override;

  // Makes the manager's window in the site; panes can be created after it.
  BOOL InstallDockingPanes(CWnd* pSite, BOOL bClipChildren = TRUE);
  CWnd* GetSite() const { return m_pSite; }

  // A new pane of an id docked on a side (beside a neighbour, else at the
  // frame's edge) with the rectangle's size as its docked size.
  CXTPDockingPane* CreatePane(UINT nID, CRect rc, XTPDockingPaneDirection direction,
                              CXTPDockingPaneBase* pNeighbour = nullptr);
  void DockPane(CXTPDockingPaneBase* pPane, XTPDockingPaneDirection direction,
                CXTPDockingPaneBase* pNeighbour = nullptr);
  // A pane in its own floating frame at a screen rectangle.
  CXTPDockingPaneMiniWnd* FloatPane(CXTPDockingPaneBase* pPane, CRect rc);
  // A pane as a new tab of the neighbour's container.
  void AttachPane(CXTPDockingPaneBase* pPane, CXTPDockingPaneBase* pNeighbour);
  // Shows a pane: a closed one where it was, an auto-hidden one slid out.
  void ShowPane(int nID, BOOL bSetFocus = TRUE);
  void ShowPane(CXTPDockingPane* pPane, BOOL bSetFocus = TRUE);
  // Auto-hides a pane (all panes of a container) into the strip of its side.
  void HidePane(int nID);
  void HidePane(CXTPDockingPaneBase* pPane);
  void ClosePane(int nID);
  void ClosePane(CXTPDockingPane* pPane);
  void DestroyPane(CXTPDockingPane* pPane);
  void DestroyAll();
  CXTPDockingPane* FindPane(int nID) const;
  BOOL IsPaneClosed(int nID) const;
  BOOL IsPaneHidden(int nID) const;
  BOOL IsPaneSelected(int nID) const;
  CXTPDockingPaneInfoList& GetPaneList() const;
  CXTPDockingPaneBase* GetClientPane() const;
  CXTPDockingPaneLayout* GetLayout() const { return m_pLayout; }
  // Lays the site out again (now or at its next idle time).
  void RecalcFrameLayout(CXTPDockingPaneBase* pPane = nullptr, BOOL bDelay = FALSE);

  // Layouts: a copy of the present arrangement, and applying one.
  CXTPDockingPaneLayout* CreateLayout();
  void GetLayout(CXTPDockingPaneLayout* pLayout) const;
  void SetLayout(CXTPDockingPaneLayout* pLayout);

  // Look.
  void SetTheme(XTPDockingPanePaintTheme theme);
  // Takes over the paint manager.
  void SetCustomTheme(CXTPDockingPanePaintManager* pTheme);
  CXTPDockingPanePaintManager* GetPaintManager() const;
  CXTPImageManager* GetImageManager() const;
  // Takes over one reference of the image manager.
  void SetImageManager(CXTPImageManager* pImageManager);
  // Settings of dragging and floating frames, kept for the program.
  void SetThemedFloatingFrames(BOOL bThemed) { m_bThemedFloatingFrames = bThemed; }
  BOOL IsThemedFloatingFrames() const { return m_bThemedFloatingFrames; }
  void SetAlphaDockingContext(BOOL bAlpha) { m_bAlphaDockingContext = bAlpha; }
  BOOL IsAlphaDockingContext() const { return m_bAlphaDockingContext; }
  void SetShowDockingContextStickers(BOOL bShow) { m_bShowDockingContextStickers = bShow; }
  BOOL IsShowDockingContextStickers() const { return m_bShowDockingContextStickers; }
  void SetDefaultPaneOptions(DWORD dwOptions) { m_dwDefaultPaneOptions = dwOptions; }
  DWORD GetDefaultPaneOptions() const { return m_dwDefaultPaneOptions; }
  void HideClient(BOOL bHide);
  BOOL IsClientHidden() const { return m_bHideClient; }

  // XTPWM_DOCKINGPANE_NOTIFY to the site; its result.
  LRESULT NotifyOwner(UINT nCode, LPARAM lParam);
  // A user action: FALSE when the site cancels it.
  BOOL NotifyAction(XTPDockingPaneAction action, CXTPDockingPane* pPane, CXTPDockingPaneBase* pContainer = nullptr);

  // The factory of every pane object; the program makes its own classes.
  virtual CXTPDockingPaneBase* OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout);

  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);

 protected:
  friend class CXTPDockingPaneTabbedContainer;
  friend class CXTPDockingPaneMiniWnd;
  friend class CXTPDockingPaneAutoHidePanel;
  friend class CXTPDockingPaneLayout;
  friend class CXTPDockingPane;
  // Takes a pane out of wherever it is.
  void DetachPane(CXTPDockingPane* pPane);
  void RemoveContainer(CXTPDockingPaneBase* pContainer);
  CXTPDockingPaneTabbedContainer* NewTabbedContainer();
  void InsertContainer(CXTPDockingPaneBase* pContainer, XTPDockingPaneDirection direction,
                       CXTPDockingPaneBase* pNeighbour);
  // The side a docked container lies on, seen from the client.
  XTPDockingPaneDirection SideOf(const CXTPDockingPaneBase* pBase) const;
  // A pane becomes visible: its window shows (asked for when missing).
  void OnPaneShown(CXTPDockingPane* pPane, BOOL bSetFocus);

  CWnd* m_pSite = nullptr;
  CXTPDockingPaneLayout* m_pLayout = nullptr;
  CXTPDockingPanePaintManager* m_pPaintManager = nullptr;
  CXTPImageManager* m_pImageManager = nullptr;
  BOOL m_bThemedFloatingFrames = FALSE;
  BOOL m_bAlphaDockingContext = FALSE;
  BOOL m_bShowDockingContextStickers = FALSE;
  BOOL m_bHideClient = FALSE;
  DWORD m_dwDefaultPaneOptions = 0;
  DECLARE_MESSAGE_MAP()
};
