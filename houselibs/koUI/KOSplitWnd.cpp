#include "koUI/KOSplitWnd.h"

#include <cstdlib>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

IMPLEMENT_DYNCREATE(CKOSplitWnd, CWnd)

BEGIN_MESSAGE_MAP(CKOSplitWnd, CWnd)
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CKOSplitWnd::CKOSplitWnd() = default;
CKOSplitWnd::~CKOSplitWnd() = default;

BOOL CKOSplitWnd::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
  cs.style |= WS_CLIPCHILDREN;
  return CWnd::PreCreateWindow(cs);
}

CWnd* CKOSplitWnd::GetPane(int index) const {
  if (index < 0 || index >= m_area.GetCount()) return nullptr;
  return m_panes[index].pWnd;
}

CKOSplitWnd::PANEINFO* CKOSplitWnd::GetPaneInfo(int index) {
  if (index < 0 || index >= KOAREA_MAX) return nullptr;
  return &m_panes[index];
}

int CKOSplitWnd::GetPaneIndex(const CWnd* pWnd) const {
  if (!pWnd) return -1;
  for (int i = 0; i < m_area.GetCount(); ++i)
    if (m_panes[i].pWnd == pWnd || (m_panes[i].pWnd && m_panes[i].pWnd->m_hWnd && m_panes[i].pWnd->m_hWnd == pWnd->m_hWnd))
      return i;
  return -1;
}

UINT CKOSplitWnd::GetNextPaneID() const {
  for (UINT id = 1;; ++id) {
    bool used = false;
    for (int i = 0; i < m_area.GetCount() && !used; ++i) used = m_panes[i].pWnd && m_panes[i].nID == id;
    if (!used) return id;
  }
}

void CKOSplitWnd::ReleasePaneID(UINT nID) {
  for (int i = 0; i < KOAREA_MAX; ++i)
    if (m_panes[i].nID == nID) m_panes[i].nID = 0;
}

CWnd* CKOSplitWnd::MakeWindow(CRuntimeClass* pClass, const CRect& rect, UINT nID, LPVOID param) {
  if (!pClass || !m_hWnd) return nullptr;
  CObject* obj = pClass->CreateObject();
  auto* wnd = dynamic_cast<CWnd*>(obj);
  if (!wnd) {
    delete obj;
    return nullptr;
  }
  if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, this, nID,
                   static_cast<CCreateContext*>(param))) {
    // A pane class deletes its objects when their window ends (PostNcDestroy),
    // which a failed creation may already have done: the object is not
    // touched again.
    return nullptr;
  }
  return wnd;
}

CWnd* CKOSplitWnd::CreatePaneWindow(int index, const CRect& rect, UINT nID, LPVOID param) {
  if (index < 0 || index >= KOAREA_MAX || index > m_area.GetCount()) return nullptr;
  CWnd* wnd = MakeWindow(m_pPaneClass, rect, nID, param);
  if (!wnd) return nullptr;
  m_panes[index].pWnd = wnd;
  m_panes[index].nID = nID;
  return wnd;
}

BOOL CKOSplitWnd::CreatePanes(const CArea& area, void** params, CRuntimeClass* pClass) {
  if (!m_hWnd || !pClass || area.GetCount() < 1) return FALSE;
  m_area = area;
  m_lastArea = area;
  CRect client;
  GetClientRect(&client);
  if (client.Width() > 0 && client.Height() > 0) {
    CArea scaled = m_area;
    if (scaled.Scale(client.Size())) m_area = scaled;
  }
  m_pPaneClass = pClass;
  for (int i = 0; i < m_area.GetCount(); ++i) m_panes[i] = PANEINFO{};
  for (int i = 0; i < m_area.GetCount(); ++i) {
    CWnd* wnd = CreatePaneWindow(i, m_area.GetRect(i), GetNextPaneID(), params ? params[i] : nullptr);
    if (!wnd) return FALSE;
    wnd->ShowWindow(SW_SHOW);
  }
  Invalidate();
  return TRUE;
}

void CKOSplitWnd::SetPaneWindowPos(int index, UINT flags) {
  CWnd* wnd = GetPane(index);
  if (!wnd || !wnd->m_hWnd) return;
  CRect r = m_area.GetRect(index);
  wnd->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(), flags);
}

void CKOSplitWnd::RepositionPanes() {
  for (int i = 0; i < m_area.GetCount(); ++i) SetPaneWindowPos(i);
  Invalidate();
}

void CKOSplitWnd::RestoreLastArea() {
  if (m_lastArea.GetCount() == m_area.GetCount()) m_area = m_lastArea;
}

CSize CKOSplitWnd::CalcMinSize() const { return m_area.CalcMinSize(); }

void CKOSplitWnd::SortPaneInfoList_Y() {
  if (!m_bSortPane) return;
  int n = m_area.GetCount();
  std::vector<int> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    CRect ra = m_area.GetRect(a), rb = m_area.GetRect(b);
    return ra.top != rb.top ? ra.top < rb.top : ra.left < rb.left;
  });
  std::vector<CRect> rects;
  std::vector<PANEINFO> infos;
  for (int i : order) {
    rects.push_back(m_area.GetRect(i));
    infos.push_back(m_panes[i]);
  }
  for (int i = 0; i < n; ++i) {
    m_area.SetRect(i, rects[size_t(i)]);
    m_panes[i] = infos[size_t(i)];
  }
}

// ---- Split and merge ----

BOOL CKOSplitWnd::CanSplit(CWnd* pPane, int type) const { return m_area.CanSplit(GetPaneIndex(pPane), type); }

BOOL CKOSplitWnd::CheckCanSplit(CWnd* pPane, int type, int parts) const {
  int index = GetPaneIndex(pPane);
  return parts == 3 ? m_area.CanSplit3(index, type) : m_area.CanSplit(index, type);
}

BOOL CKOSplitWnd::Split(CWnd* pPane, int type, LPVOID param) {
  int index = GetPaneIndex(pPane);
  if (!m_area.CanSplit(index, type)) return FALSE;
  CArea before = m_area;
  int added = m_area.Split(index, type);
  CRuntimeClass* cls = m_pPaneClass ? m_pPaneClass : pPane->GetRuntimeClass();
  CWnd* wnd = MakeWindow(cls, m_area.GetRect(added), GetNextPaneID(), param);
  if (!wnd) {
    m_area = before;
    return FALSE;
  }
  m_panes[added] = PANEINFO{wnd, UINT(wnd->GetDlgCtrlID())};
  SetPaneWindowPos(index, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetPaneWindowPos(added, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SortPaneInfoList_Y();
  SaveLastArea();
  Invalidate();
  OnAction(2);
  return TRUE;
}

BOOL CKOSplitWnd::Split3(CWnd* pPane, int type, LPVOID param) {
  int index = GetPaneIndex(pPane);
  if (!m_area.CanSplit3(index, type)) return FALSE;
  CArea before = m_area;
  int first = m_area.Split3(index, type);
  CRuntimeClass* cls = m_pPaneClass ? m_pPaneClass : pPane->GetRuntimeClass();
  CWnd* a = MakeWindow(cls, m_area.GetRect(first), GetNextPaneID(), param);
  if (a) m_panes[first] = PANEINFO{a, UINT(a->GetDlgCtrlID())};
  CWnd* b = a ? MakeWindow(cls, m_area.GetRect(first + 1), GetNextPaneID(), param) : nullptr;
  if (!a || !b) {
    if (a) {
      m_panes[first] = PANEINFO{};
      a->DestroyWindow();
    }
    m_area = before;
    return FALSE;
  }
  m_panes[first + 1] = PANEINFO{b, UINT(b->GetDlgCtrlID())};
  for (int i : {index, first, first + 1}) SetPaneWindowPos(i, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SortPaneInfoList_Y();
  SaveLastArea();
  Invalidate();
  OnAction(2);
  return TRUE;
}

void CKOSplitWnd::DestroyPaneAt(int index) {
  CWnd* wnd = m_panes[index].pWnd;
  for (int i = index; i + 1 < KOAREA_MAX; ++i) m_panes[i] = m_panes[i + 1];
  m_panes[KOAREA_MAX - 1] = PANEINFO{};
  if (wnd && wnd->m_hWnd) wnd->DestroyWindow();
}

BOOL CKOSplitWnd::Merge(int index, int side) {
  int survivor = m_area.Merge(index, side);
  if (survivor < 0) return FALSE;
  for (int k : m_area.MergeRemoved()) DestroyPaneAt(k);  // descending
  SetPaneWindowPos(survivor);
  SortPaneInfoList_Y();
  SaveLastArea();
  Invalidate();
  OnAction(3);
  return TRUE;
}

BOOL CKOSplitWnd::CanMergedBy(CWnd* pPane, int side) const { return m_area.CanMergedBy(GetPaneIndex(pPane), side); }

BOOL CKOSplitWnd::MergedBy(CWnd* pPane, int side) {
  int index = GetPaneIndex(pPane);
  int survivor = m_area.MergedBy(index, side);
  if (survivor < 0) return FALSE;
  DestroyPaneAt(index);
  SetPaneWindowPos(survivor);
  SortPaneInfoList_Y();
  SaveLastArea();
  Invalidate();
  OnAction(3);
  return TRUE;
}

// ---- Hooks ----

void CKOSplitWnd::OnAction(int) {}

void CKOSplitWnd::OnActionDetail(int, int, int) {}

void CKOSplitWnd::OnDrawPaneBorder(CDC* pDC, int index, const CRect& rect) { DrawCellBorder(pDC, index, rect); }

void CKOSplitWnd::DrawCellBorder(CDC* pDC, int, const CRect& rect) {
  CRect r = rect;
  r.InflateRect(1, 1);
  pDC->Draw3dRect(&r, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

void CKOSplitWnd::OnInvertTracker(const CRect& rect) {
  if (rect.IsRectEmpty()) return;
  CClientDC dc(this);
  dc.InvertRect(&rect);
}

// ---- Messages ----

void CKOSplitWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
  for (int i = 0; i < m_area.GetCount(); ++i) OnDrawPaneBorder(&dc, i, m_area.GetRect(i));
}

void CKOSplitWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0 || m_area.GetCount() < 1) return;
  if (CSize(cx, cy) == m_area.GetSize()) return;
  CSize min = CalcMinSize();
  if (cx < min.cx || cy < min.cy) return;
  CSize was = m_area.GetSize();
  if (m_nMaxResize > 0 && std::abs(cx - was.cx) <= m_nMaxResize && std::abs(cy - was.cy) <= m_nMaxResize &&
      ShiftFarEdges(CSize(cx, cy))) {
    RepositionPanes();
    OnAction(0);
    return;
  }
  CArea scaled = m_lastArea.GetCount() == m_area.GetCount() ? m_lastArea : m_area;
  if (!scaled.Scale(CSize(cx, cy))) return;
  m_area = scaled;
  RepositionPanes();
  OnAction(0);
}

BOOL CKOSplitWnd::ShiftFarEdges(CSize size) {
  CLine lines[4 * KOAREA_MAX + 4];
  int n = m_area.LayoutToLines(lines, 4 * KOAREA_MAX + 4);
  if (n < 4) return FALSE;
  const int right = lines[2].pt1.x, bottom = lines[3].pt1.y;
  const int dx = size.cx - m_area.GetSize().cx, dy = size.cy - m_area.GetSize().cy;
  for (int i = 0; i < n; ++i) {
    for (CPoint* p : {&lines[i].pt1, &lines[i].pt2}) {
      if (p->x == right) p->x += dx;
      if (p->y == bottom) p->y += dy;
    }
  }
  CArea moved = m_area;
  if (!moved.LinesToLayout(lines, n) || !moved.IsValid()) return FALSE;
  m_area = moved;
  return TRUE;
}

BOOL CKOSplitWnd::HitDivider(CPoint pt, int* orientation, int* edge) const {
  const int bar = m_area.GetBar();
  for (int i = 0; i < m_area.GetCount(); ++i) {
    CRect a = m_area.GetRect(i);
    for (int j = 0; j < m_area.GetCount(); ++j) {
      if (i == j) continue;
      CRect b = m_area.GetRect(j);
      if (b.left == a.right + bar && pt.x >= a.right && pt.x < b.left && pt.y >= std::max(a.top, b.top) &&
          pt.y < std::min(a.bottom, b.bottom)) {
        *orientation = 0;
        *edge = a.right;
        return TRUE;
      }
      if (b.top == a.bottom + bar && pt.y >= a.bottom && pt.y < b.top && pt.x >= std::max(a.left, b.left) &&
          pt.x < std::min(a.right, b.right)) {
        *orientation = 1;
        *edge = a.bottom;
        return TRUE;
      }
    }
  }
  return FALSE;
}

CRect CKOSplitWnd::TrackerRect(int pos) const {
  CRect client;
  GetClientRect(&client);
  const int bar = std::max(1, m_area.GetBar());
  return m_nTrackOrientation == 0 ? CRect(pos, client.top, pos + bar, client.bottom)
                                  : CRect(client.left, pos, client.right, pos + bar);
}

BOOL CKOSplitWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (pWnd == this && nHitTest == HTCLIENT) {
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    int orientation, edge;
    if (m_bTracking || HitDivider(pt, &orientation, &edge)) {
      int o = m_bTracking ? m_nTrackOrientation : orientation;
      ::SetCursor(::LoadCursor(nullptr, o == 0 ? IDC_SIZEWE : IDC_SIZENS));
      return TRUE;
    }
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CKOSplitWnd::OnLButtonDown(UINT, CPoint point) {
  int orientation, edge;
  if (!HitDivider(point, &orientation, &edge)) return;
  const int bar = m_area.GetBar(), min = m_area.GetMinSize();
  m_nTrackOrientation = orientation;
  m_nTrackEdge = edge;
  m_nTrackMin = INT_MIN;
  m_nTrackMax = INT_MAX;
  for (int k = 0; k < m_area.GetCount(); ++k) {
    CRect r = m_area.GetRect(k);
    if ((orientation == 0 ? r.right : r.bottom) == edge)
      m_nTrackMin = std::max<int>(m_nTrackMin, (orientation == 0 ? r.left : r.top) + min);
    if ((orientation == 0 ? r.left : r.top) == edge + bar)
      m_nTrackMax = std::min<int>(m_nTrackMax, (orientation == 0 ? r.right : r.bottom) - min - bar);
  }
  m_nTrackPos = edge;
  m_bTracking = TRUE;
  SetCapture();
  m_rcTracker = TrackerRect(m_nTrackPos);
  OnInvertTracker(m_rcTracker);
}

void CKOSplitWnd::OnMouseMove(UINT, CPoint point) {
  if (!m_bTracking) return;
  const int bar = m_area.GetBar();
  int pos = (m_nTrackOrientation == 0 ? point.x : point.y) - bar / 2;
  pos = std::clamp(pos, m_nTrackMin, std::max(m_nTrackMin, m_nTrackMax));
  if (pos == m_nTrackPos) return;
  OnInvertTracker(m_rcTracker);
  m_nTrackPos = pos;
  m_rcTracker = TrackerRect(pos);
  OnInvertTracker(m_rcTracker);
}

void CKOSplitWnd::OnLButtonUp(UINT, CPoint) {
  if (!m_bTracking) return;
  OnInvertTracker(m_rcTracker);
  m_rcTracker.SetRectEmpty();
  int from = m_nTrackEdge, to = m_nTrackPos;
  if (from != to) {
    int nearList[KOAREA_MAX], farList[KOAREA_MAX], nearCount = 0, farCount = 0;
    CPoint a = m_nTrackOrientation == 0 ? CPoint(from, 0) : CPoint(0, from);
    CPoint b = m_nTrackOrientation == 0 ? CPoint(to, 0) : CPoint(0, to);
    m_area.AdjustTrackingPanes(m_nTrackOrientation, 0, TRUE, a, b, nearList, &nearCount, farList, &farCount);
    for (int i = 0; i < nearCount; ++i) SetPaneWindowPos(nearList[i]);
    for (int i = 0; i < farCount; ++i) SetPaneWindowPos(farList[i]);
    SaveLastArea();
    Invalidate();
  }
  m_bTracking = FALSE;  // before the capture goes, so the release is not a cancel
  ::ReleaseCapture();
  if (from != to) {
    OnActionDetail(m_nTrackOrientation, from, to);
    OnAction(1);
  }
}

void CKOSplitWnd::OnCaptureChanged(CWnd* pWnd) {
  if (m_bTracking) {  // the drag was cancelled
    OnInvertTracker(m_rcTracker);
    m_rcTracker.SetRectEmpty();
    m_bTracking = FALSE;
  }
  CWnd::OnCaptureChanged(pWnd);
}

void CKOSplitWnd::OnDestroy() {
  // The pane windows go with this window (and delete themselves).
  for (int i = 0; i < KOAREA_MAX; ++i) m_panes[i] = PANEINFO{};
  CWnd::OnDestroy();
}
