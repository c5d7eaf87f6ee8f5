// CKOSplitWnd: a window divided into areas (a CArea) by movable dividers,
// with one child window per area. It makes the child windows (by run-time
// class, with a creation parameter that reaches the child's WM_CREATE as
// lpCreateParams), hands out their ids (from 1, the lowest free one),
// keeps them on their areas when dividers move and when the window is
// resized (dividers in proportion), splits and merges areas, and draws the
// area borders.
//
// Dividers: pressing in the bar between areas starts tracking (the cursor
// shows the direction); the moved divider is shown inverted
// (OnInvertTracker) and, on release, the areas on both sides follow, each
// keeping the minimum size. Layout notices (OnAction): 0 the window was
// resized, 1 a divider was moved, 2 an area was split, 3 areas were merged.
// Pane sorting (SetSortPane, on by default): after a change the pane list is
// kept in reading order (top, then left).
// Resize steps (SetMaxResize, 0 by default): a change of the window's size
// by at most that many pixels in each direction is taken up by the areas
// along the right and bottom edges alone; a bigger change scales the
// dividers in proportion.
//
// CreatePanes (area, params[256], class): one window of the class per area,
//   window i getting params[i] as its lpCreateParams; FALSE as soon as one
//   cannot be made. The area may be in any units: it is kept as the last
//   area and carried to the window's size. Pane windows are heap objects
//   that delete themselves when their window ends (PostNcDestroy), as the
//   class library's views do.
// Split / Split3 (pane, type, param): the pane's area is cut (type 0 top and
//   bottom, 1 left and right) and new windows of the class to create next
//   (SetPaneClass; the class of the pane when none is set) take the new
//   areas. MergedBy (pane, side 0 left, 1 top, 2 right, 3 bottom): the
//   neighbour on that side takes the pane's area in; the pane's window is
//   destroyed. Merge (index, side): pane `index` takes in its neighbours on
//   that side, whose windows are destroyed.
#pragma once

#include "afx.h"
#include "koUI/Area.h"

class CKOSplitWnd : public CWnd {
  DECLARE_DYNCREATE(CKOSplitWnd)
 public:
  struct PANEINFO {
    CWnd* pWnd = nullptr;
    UINT nID = 0;
  };

  CKOSplitWnd();
  ~CKOSplitWnd() override;

  BOOL CreatePanes(const CArea& area, void** params, CRuntimeClass* pClass);
  // A window of the class to create next at pane index `index` (the pane
  // list grows when index is the count), placed at rect; null on failure.
  CWnd* CreatePaneWindow(int index, const CRect& rect, UINT nID, LPVOID param);
  void SetPaneClass(CRuntimeClass* pClass) { m_pPaneClass = pClass; }
  CRuntimeClass* GetPaneClass() const { return m_pPaneClass; }
  UINT GetNextPaneID() const;
  void ReleasePaneID(UINT nID);

  int GetPaneCount() const { return m_area.GetCount(); }
  CWnd* GetPane(int index) const;
  int GetPaneIndex(const CWnd* pWnd) const;
  CArea& GetArea() { return m_area; }
  const CArea& GetArea() const { return m_area; }
  PANEINFO* GetPaneInfo(int index);

  void SetSortPane(int bSort) { m_bSortPane = bSort; }
  void SetMaxResize(int nPixels) { m_nMaxResize = nPixels < 0 ? 0 : nPixels; }
  int GetMaxResize() const { return m_nMaxResize; }
  void SortPaneInfoList_Y();
  void ResortPanes() { SortPaneInfoList_Y(); }
  // Moves pane window `index` to its area rectangle.
  void SetPaneWindowPos(int index, UINT flags = SWP_NOZORDER | SWP_NOACTIVATE);
  void RepositionPanes();
  void SaveLastArea() { m_lastArea = m_area; }
  void RestoreLastArea();
  const CArea& GetLastArea() const { return m_lastArea; }
  CSize CalcMinSize() const;

  BOOL CanSplit(CWnd* pPane, int type) const;
  BOOL CheckCanSplit(CWnd* pPane, int type, int parts = 2) const;
  BOOL Split(CWnd* pPane, int type, LPVOID param);
  BOOL Split3(CWnd* pPane, int type, LPVOID param);
  BOOL CanMergedBy(CWnd* pPane, int side) const;
  BOOL MergedBy(CWnd* pPane, int side);
  BOOL Merge(int index, int side);

  virtual BOOL IsTracking() const { return m_bTracking; }

  // Hooks, in this order.
  virtual void OnAction(int code);
  virtual void OnDrawPaneBorder(CDC* pDC, int index, const CRect& rect);
  virtual void OnInvertTracker(const CRect& rect);
  // A second notice with three values (the divider's orientation, its old
  // and its new position) after a divider was moved by the user.
  virtual void OnActionDetail(int orientation, int from, int to);
  // The border drawing of one area (OnDrawPaneBorder's default).
  virtual void DrawCellBorder(CDC* pDC, int index, const CRect& rect);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnPaint();
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnDestroy();
  afx_msg void OnCaptureChanged(CWnd* pWnd);

 protected:
  // The divider under a point: orientation (0 vertical, 1 horizontal) and
  // the edge of the areas before it; FALSE when the point is on no bar.
  BOOL HitDivider(CPoint pt, int* orientation, int* edge) const;
  CRect TrackerRect(int pos) const;
  void DestroyPaneAt(int index);
  CWnd* MakeWindow(CRuntimeClass* pClass, const CRect& rect, UINT nID, LPVOID param);
  // The areas along the right and bottom edges take up a size change.
  BOOL ShiftFarEdges(CSize size);
  DECLARE_MESSAGE_MAP()

  CArea m_area;
  CArea m_lastArea;
  PANEINFO m_panes[KOAREA_MAX];
  CRuntimeClass* m_pPaneClass = nullptr;
  BOOL m_bSortPane = TRUE;
  int m_nMaxResize = 0;
  BOOL m_bTracking = FALSE;
  int m_nTrackOrientation = 0;
  int m_nTrackEdge = 0;
  int m_nTrackPos = 0;  // where the bar is now (its near edge)
  int m_nTrackMin = 0, m_nTrackMax = 0;
  CRect m_rcTracker;
};
