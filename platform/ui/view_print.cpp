// Printing and print preview of views.
#include <algorithm>

#include "ui/app.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/view.h"

namespace {

constexpr int kMargin = 8;  // around the pages of a preview

// Closing the frame during a preview ends the preview.
BOOL PreviewCloseProc(CFrameWnd* pFrameWnd) {
  auto* view = dynamic_cast<CPreviewView*>(pFrameWnd->GetActiveView());
  if (view) view->OnPreviewClose();
  return TRUE;
}

}  // namespace

// ---- The print cycle ----

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
  CWinApp* app = AfxGetApp();
  if (!app) return FALSE;
  PRINTDLG& pd = pInfo->m_pPD->m_pd;
  if (pInfo->m_bPreview || pInfo->m_bDirect) {
    // No dialog: the application's printer.
    if (!pd.hDC) {
      if (!app->GetPrinterDeviceDefaults(&pd) && app->DoPrintDialog(pInfo->m_pPD) != IDOK) return FALSE;
      if (!pd.hDC && !pInfo->m_pPD->CreatePrinterDC()) return FALSE;
    }
    pd.nFromPage = WORD(pInfo->GetMinPage());
    pd.nToPage = WORD(pInfo->GetMaxPage());
  } else {
    // The print dialog, its range the whole document to start with.
    pd.nFromPage = WORD(pInfo->GetMinPage());
    pd.nToPage = WORD(pInfo->GetMaxPage());
    if (app->DoPrintDialog(pInfo->m_pPD) != IDOK) return FALSE;
  }
  if (!pd.hDC) return FALSE;
  pInfo->m_nNumPreviewPages = app->m_nNumPreviewPages;
  pInfo->m_strPageDesc = ko::FrameworkString(AFX_IDS_PREVIEWPAGEDESC);
  return TRUE;
}

void CView::OnFilePrint() {
  CPrintInfo info;
  const MSG* msg = GetCurrentMessage();
  if (msg && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT) info.m_bDirect = TRUE;
  if (!OnPreparePrinting(&info) || !info.m_pPD->m_pd.hDC) return;
  CString title;
  if (CDocument* doc = GetDocument()) title = doc->GetTitle();
  else if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowText(title);
  DOCINFO di{};
  di.cbSize = sizeof di;
  di.lpszDocName = title;
  CDC dc;
  dc.Attach(info.m_pPD->m_pd.hDC);
  dc.m_bPrinting = TRUE;
  OnBeginPrinting(&dc, &info);
  // The main window waits while the pages go out.
  CWnd* main = AfxGetMainWnd();
  BOOL wasEnabled = main && main->GetSafeHwnd() && main->IsWindowEnabled();
  if (wasEnabled) main->EnableWindow(FALSE);
  info.m_nJobNumber = dc.StartDoc(&di);
  if (info.m_nJobNumber == SP_ERROR) {
    if (wasEnabled) main->EnableWindow(TRUE);
    OnEndPrinting(&dc, &info);
    dc.Detach();
    ko::FrameworkMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
    return;
  }
  UINT endPage = std::clamp(info.GetToPage(), info.GetMinPage(), info.GetMaxPage());
  UINT startPage = std::clamp(info.GetFromPage(), info.GetMinPage(), info.GetMaxPage());
  int step = endPage >= startPage ? 1 : -1;
  endPage = endPage == 0xFFFF ? 0xFFFF : endPage + UINT(step);
  BOOL error = FALSE;
  for (info.m_nCurPage = startPage; info.m_nCurPage != endPage; info.m_nCurPage += UINT(step)) {
    OnPrepareDC(&dc, &info);
    if (!info.m_bContinuePrinting) break;
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.DPtoLP(&info.m_rectDraw);
    if (dc.StartPage() < 0) {
      error = TRUE;
      break;
    }
    OnPrepareDC(&dc, &info);
    OnPrint(&dc, &info);
    // A page count learnt while printing shortens the loop.
    if (step > 0 && endPage > info.GetMaxPage() + 1) endPage = info.GetMaxPage() + 1;
    if (dc.EndPage() < 0) {
      error = TRUE;
      break;
    }
  }
  if (!error) dc.EndDoc();
  else dc.AbortDoc();
  if (wasEnabled) main->EnableWindow(TRUE);
  OnEndPrinting(&dc, &info);
  dc.Detach();  // the DC goes with info
}

// ---- Print preview ----

void CView::OnFilePrintPreview() {
  auto* state = new CPrintPreviewState;
  if (!DoPrintPreview(AFX_IDD_PREVIEW_TOOLBAR, this, RUNTIME_CLASS(CPreviewView), state)) {
    ko::FrameworkMessageBox(AFX_IDP_COMMAND_FAILURE);
    delete state;
  }
}

BOOL CView::DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                           CPrintPreviewState* pState) {
  // The preview takes over the top-level frame: the view's own frame when
  // it is one, else (an MDI child) the application's main window.
  CFrameWnd* parent = pPrintView->GetParentFrame();
  if (!parent || (parent->GetStyle() & WS_CHILD) || parent->IsIconic())
    parent = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!parent) return FALSE;
  if (!pState->lpfnCloseProc) pState->lpfnCloseProc = &PreviewCloseProc;
  if (!pPreviewViewClass) pPreviewViewClass = RUNTIME_CLASS(CPreviewView);
  CObject* obj = pPreviewViewClass->CreateObject();
  auto* view = dynamic_cast<CPreviewView*>(obj);
  if (!view) {
    delete obj;
    return FALSE;
  }
  CCreateContext context;
  context.m_pCurrentFrame = parent;
  context.m_pCurrentDoc = GetDocument();
  context.m_pLastView = this;
  view->m_pPreviewState = pState;
  view->m_pOrigView = this;
  parent->OnSetPreviewMode(TRUE, pState);
  view->m_pToolBar = new CDialogBar;
  if (!view->m_pToolBar->Create(parent, MAKEINTRESOURCE(nIDResource), CBRS_TOP | WS_VISIBLE, AFX_IDW_PREVIEW_BAR)) {
    parent->OnSetPreviewMode(FALSE, pState);
    delete view->m_pToolBar;
    view->m_pToolBar = nullptr;
    view->m_pPreviewState = nullptr;
    delete view;
    return FALSE;
  }
  view->m_pToolBar->m_bAutoDelete = TRUE;
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), parent, AFX_IDW_PANE_FIRST,
                    &context)) {
    parent->OnSetPreviewMode(FALSE, pState);
    view->m_pToolBar->DestroyWindow();
    return FALSE;  // the view deleted itself, the state stays with the caller
  }
  pState->pViewActiveOld = parent->GetActiveView();
  if (CFrameWnd* active = parent->GetActiveFrame())
    if (CView* activeView = active->GetActiveView()) activeView->OnActivateView(FALSE, activeView, activeView);
  if (!view->SetPrintView(pPrintView)) {
    view->OnPreviewClose();
    return TRUE;
  }
  parent->SetActiveView(view);
  view->m_pToolBar->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  parent->RecalcLayout();
  parent->UpdateWindow();
  return TRUE;
}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView* pView) {
  if (pView->m_pPrintView) pView->m_pPrintView->OnEndPrinting(pDC, pInfo);
  CFrameWnd* parent = pView->GetParentFrame();
  if (!parent) parent = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  if (!parent) return;
  parent->OnSetPreviewMode(FALSE, pView->m_pPreviewState);
  parent->SetActiveView(pView->m_pPreviewState->pViewActiveOld);
  if (parent != GetParentFrame()) OnActivateView(TRUE, this, this);
  pView->DestroyWindow();
  parent->RecalcLayout();
  parent->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
  parent->UpdateWindow();
}

// ---- CPreviewView ----

IMPLEMENT_DYNCREATE(CPreviewView, CScrollView)

BEGIN_MESSAGE_MAP(CPreviewView, CScrollView)
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_VSCROLL()
ON_COMMAND(AFX_ID_PREVIEW_CLOSE, &CPreviewView::OnPreviewClose)
ON_COMMAND(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnNumPageChange)
ON_COMMAND(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnNextPage)
ON_COMMAND(AFX_ID_PREVIEW_PREV, &CPreviewView::OnPrevPage)
ON_COMMAND(AFX_ID_PREVIEW_PRINT, &CPreviewView::OnPreviewPrint)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnZoomIn)
ON_COMMAND(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnZoomOut)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NUMPAGE, &CPreviewView::OnUpdateNumPageChange)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_NEXT, &CPreviewView::OnUpdateNextPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_PREV, &CPreviewView::OnUpdatePrevPage)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMIN, &CPreviewView::OnUpdateZoomIn)
ON_UPDATE_COMMAND_UI(AFX_ID_PREVIEW_ZOOMOUT, &CPreviewView::OnUpdateZoomOut)
END_MESSAGE_MAP()

CPreviewView::CPreviewView() = default;

CPreviewView::~CPreviewView() {
  DropPageCache();
  delete m_pPreviewInfo;
  delete m_pPreviewState;
}

void CPreviewView::DropPageCache() {
  for (CachedPage& c : m_cache) {
    if (c.bitmap) ::DeleteObject(c.bitmap);
    c = CachedPage{};
  }
}

BOOL CPreviewView::SetPrintView(CView* pPrintView) {
  m_pPrintView = pPrintView;
  m_pPreviewInfo = new CPrintInfo;
  m_pPreviewInfo->m_bPreview = TRUE;
  if (!m_pPrintView->OnPreparePrinting(m_pPreviewInfo) || !m_pPreviewInfo->m_pPD->m_pd.hDC) return FALSE;
  m_hPrinterDC = m_pPreviewInfo->m_pPD->m_pd.hDC;
  CDC dc;
  dc.Attach(m_hPrinterDC);
  dc.m_bPrinting = TRUE;
  int saved = dc.SaveDC();
  m_pPrintView->OnBeginPrinting(&dc, m_pPreviewInfo);
  m_bBeganPrinting = TRUE;
  dc.RestoreDC(saved);
  m_sizePrinterPPI = CSize(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
  dc.Detach();
  m_nPages = m_pPreviewInfo->m_nNumPreviewPages;
  if (m_nPages == 0) m_nPages = 1;
  else if (m_nPages > m_nMaxPages) m_nPages = m_nMaxPages;
  m_nZoomOutPages = m_nPages;
  SetScrollSizes(MM_TEXT, CSize(1, 1));
  UINT minPage = m_pPreviewInfo->GetMinPage(), maxPage = m_pPreviewInfo->GetMaxPage();
  if (maxPage < 0x8000 && maxPage - minPage <= 32767u) {
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_PAGE | SIF_RANGE;
    si.nMin = int(minPage);
    si.nMax = int(maxPage);
    si.nPage = 1;
    SetScrollInfo(SB_VERT, &si, FALSE);
    ShowScrollBar(SB_VERT, maxPage > minPage);
  } else {
    ShowScrollBar(SB_VERT, FALSE);
  }
  SetCurrentPage(m_pPreviewInfo->m_nCurPage, TRUE);
  return TRUE;
}

CSize CPreviewView::CalcPageDisplaySize() {
  CRect rc;
  GetClientRect(&rc);
  CSize size = rc.Size();
  if (m_nZoomState == ZOOM_OUT && m_pPreviewInfo && m_pPreviewInfo->GetMaxPage() != 0xFFFF &&
      m_pPreviewInfo->GetMaxPage() != m_pPreviewInfo->GetMinPage() && !(GetStyle() & WS_VSCROLL))
    size.cx -= ::GetSystemMetrics(SM_CXVSCROLL);
  m_nSecondPageOffset = (size.cx - kMargin) / 2;
  size.cx = m_nPages == 2 ? (size.cx - 3 * kMargin) / 2 : size.cx - 2 * kMargin;
  size.cy -= 2 * kMargin;
  return size;
}

CSize CPreviewView::CalcScaleRatio(CSize windowSize, CSize actualSize) {
  int num = windowSize.cy, den = std::max<int>(1, actualSize.cy);
  if (MulDiv(actualSize.cx, num, den) > windowSize.cx) {
    num = windowSize.cx;
    den = std::max<int>(1, actualSize.cx);
  }
  return CSize(num, den);
}

void CPreviewView::PositionPage(UINT nPage) {
  CSize window = CalcPageDisplaySize();
  POINT phys{0, 0};
  ::Escape(m_hPrinterDC, GETPHYSPAGESIZE, 0, nullptr, &phys);
  PAGE_INFO& info = m_pPageInfo[nPage];
  int dpiX = ::GetDpiForWindow(m_hWnd), dpiY = dpiX;
  info.sizeUnscaled = CSize(MulDiv(phys.x, dpiX, std::max<int>(1, m_sizePrinterPPI.cx)),
                            MulDiv(phys.y, dpiY, std::max<int>(1, m_sizePrinterPPI.cy)));
  info.sizeZoomOutRatio = CalcScaleRatio(window, info.sizeUnscaled);
  SetScaledSize(nPage);
}

void CPreviewView::SetScaledSize(UINT nPage) {
  PAGE_INFO& info = m_pPageInfo[nPage];
  CSize window = CalcPageDisplaySize();
  switch (m_nZoomState) {
    case ZOOM_OUT:
      info.sizeScaleRatio = info.sizeZoomOutRatio;
      break;
    case ZOOM_MIDDLE: {
      // Half way between the whole page and its true size.
      CSize r = info.sizeZoomOutRatio;
      info.sizeScaleRatio = r.cx >= r.cy ? CSize(1, 1) : CSize(r.cx + r.cy, 2 * r.cy);
      break;
    }
    default:
      info.sizeScaleRatio = CSize(1, 1);
      break;
  }
  CSize scaled(MulDiv(info.sizeUnscaled.cx, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy),
               MulDiv(info.sizeUnscaled.cy, info.sizeScaleRatio.cx, info.sizeScaleRatio.cy));
  info.rectScreen = CRect(kMargin, kMargin, scaled.cx + kMargin + 3, scaled.cy + kMargin + 3);
  if (m_nZoomState == ZOOM_OUT) {
    info.rectScreen.OffsetRect(std::max(0, (window.cx - info.rectScreen.Width()) / 2 - 1),
                               std::max(0, (window.cy - info.rectScreen.Height()) / 2 - 1));
    if (nPage == 1) info.rectScreen.OffsetRect(m_nSecondPageOffset, 0);
  } else {
    SetScrollSizes(MM_TEXT, info.rectScreen.Size() + CSize(2 * kMargin, 2 * kMargin), window);
  }
}

void CPreviewView::SetCurrentPage(UINT nPage, BOOL bClearRatios) {
  if (!m_pPreviewInfo) return;
  UINT minPage = m_pPreviewInfo->GetMinPage(), maxPage = m_pPreviewInfo->GetMaxPage();
  m_nCurrentPage = std::clamp(nPage, minPage, std::max(minPage, maxPage));
  if (m_nCurrentPage + m_nPages - 1 > maxPage && maxPage >= m_nPages) m_nCurrentPage = maxPage - m_nPages + 1;
  if (m_nZoomState == ZOOM_OUT) SetScrollPos(SB_VERT, int(m_nCurrentPage));
  if (bClearRatios)
    for (UINT i = 0; i < m_nPages; ++i) m_pPageInfo[i].sizeScaleRatio = CSize(0, 0);
  for (UINT i = 0; i < m_nPages; ++i) PositionPage(i);
  OnDisplayPageNumber(m_nCurrentPage, m_nPages);
  Invalidate(TRUE);
}

void CPreviewView::SetZoomState(UINT nNewState, UINT nPage, CPoint) {
  if (nNewState == m_nZoomState) return;
  m_nZoomState = nNewState;
  if (m_nZoomState == ZOOM_OUT) {
    m_nPages = m_nZoomOutPages;
    ShowScrollBar(SB_HORZ, FALSE);
    m_ptOrigin = CPoint(0, 0);
  } else {
    m_nCurrentPage += nPage;
    m_nPages = 1;
  }
  SetCurrentPage(m_nCurrentPage, TRUE);
}

void CPreviewView::OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed) {
  CString format = m_pPreviewInfo ? m_pPreviewInfo->m_strPageDesc : CString("Page %u\nPages %u-%u\n");
  CString part, text;
  if (nPagesDisplayed == 1 || nPage + 1 > m_pPreviewInfo->GetMaxPage()) {
    AfxExtractSubString(part, format, 0);
    text.Format(part, nPage);
  } else {
    AfxExtractSubString(part, format, 1);
    text.Format(part, nPage, nPage + nPagesDisplayed - 1);
  }
  if (CFrameWnd* frame = GetParentFrame()) frame->SetMessageText(text);
}

HBITMAP CPreviewView::PageImage(UINT nPage, CSize size) {
  for (CachedPage& c : m_cache) {
    if (c.bitmap && c.page == nPage && c.size == size) {
      std::swap(c, m_cache[0]);
      return m_cache[0].bitmap;
    }
  }
  if (!m_hPrinterDC || size.cx <= 0 || size.cy <= 0) return nullptr;
  ko::ClearPrinterPage(m_hPrinterDC);
  CDC dc;
  dc.Attach(m_hPrinterDC);
  dc.m_bPrinting = TRUE;
  int saved = dc.SaveDC();
  UINT current = m_pPreviewInfo->m_nCurPage;
  m_pPreviewInfo->m_nCurPage = nPage;
  m_pPrintView->OnPrepareDC(&dc, m_pPreviewInfo);
  m_pPreviewInfo->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
  dc.DPtoLP(&m_pPreviewInfo->m_rectDraw);
  m_pPrintView->OnPrint(&dc, m_pPreviewInfo);
  m_pPreviewInfo->m_nCurPage = current;
  dc.RestoreDC(saved);
  dc.Detach();
  HBITMAP bmp = ko::PrinterPageBitmap(m_hPrinterDC, size);
  // Two pages are kept: the older goes, the newest sits in front.
  if (m_cache[1].bitmap) ::DeleteObject(m_cache[1].bitmap);
  m_cache[1] = m_cache[0];
  m_cache[0] = CachedPage{nPage, size, bmp};
  return bmp;
}

void CPreviewView::OnDraw(CDC* pDC) {
  if (!m_pPreviewInfo) return;
  CRect client;
  GetClientRect(&client);
  for (UINT i = 0; i < m_nPages; ++i) {
    UINT page = m_nCurrentPage + i;
    if (page > m_pPreviewInfo->GetMaxPage()) break;
    CRect r = m_pPageInfo[i].rectScreen;
    // A black frame with a shadow, the page inside.
    pDC->FillSolidRect(r.left + 3, r.bottom - 3, r.Width() - 3, 3, ::GetSysColor(COLOR_3DDKSHADOW));
    pDC->FillSolidRect(r.right - 3, r.top + 3, 3, r.Height() - 3, ::GetSysColor(COLOR_3DDKSHADOW));
    CRect frame(r.left, r.top, r.right - 3, r.bottom - 3);
    pDC->Draw3dRect(&frame, RGB(0, 0, 0), RGB(0, 0, 0));
    CRect inner = frame;
    inner.DeflateRect(1, 1);
    HBITMAP bmp = PageImage(page, inner.Size());
    if (!bmp) continue;
    CDC mem;
    mem.Attach(::CreateCompatibleDC(pDC->m_hDC));
    HGDIOBJ old = ::SelectObject(mem.m_hDC, bmp);
    pDC->BitBlt(inner.left, inner.top, inner.Width(), inner.Height(), &mem, 0, 0, SRCCOPY);
    ::SelectObject(mem.m_hDC, old);
    mem.DeleteDC();
  }
}

BOOL CPreviewView::OnEraseBkgnd(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  pDC->FillSolidRect(&rc, ::GetSysColor(COLOR_APPWORKSPACE));
  return TRUE;
}

void CPreviewView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  if (!m_pPreviewInfo) return;
  for (UINT i = 0; i < m_nPages; ++i) PositionPage(i);
  if (m_nZoomState != ZOOM_OUT) UpdateBars();
  Invalidate(TRUE);
}

void CPreviewView::OnActivateView(BOOL bActivate, CView*, CView*) {
  if (bActivate) SetFocus();
}

UINT CPreviewView::FindPageRect(CPoint& point) {
  CPoint pt = point + CSize(m_ptOrigin);
  for (UINT i = 0; i < m_nPages; ++i) {
    if (m_pPageInfo[i].rectScreen.PtInRect(pt)) {
      point = CPoint(pt.x - m_pPageInfo[i].rectScreen.left, pt.y - m_pPageInfo[i].rectScreen.top);
      return i;
    }
  }
  return m_nPages;
}

void CPreviewView::OnLButtonDown(UINT, CPoint point) {
  UINT page = FindPageRect(point);
  if (page >= m_nPages) return;
  SetZoomState(m_nZoomState == ZOOM_IN ? UINT(ZOOM_OUT) : m_nZoomState + 1, page, point);
}

void CPreviewView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (m_nZoomState != ZOOM_OUT) {
    CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
    return;
  }
  UINT minPage = m_pPreviewInfo->GetMinPage(), maxPage = m_pPreviewInfo->GetMaxPage();
  int step = int((maxPage - minPage + 9) / 10);
  switch (nSBCode) {
    case SB_BOTTOM: SetCurrentPage(maxPage, TRUE); break;
    case SB_TOP: SetCurrentPage(minPage, TRUE); break;
    case SB_PAGEDOWN: SetCurrentPage(m_nCurrentPage + UINT(step), TRUE); break;
    case SB_PAGEUP: SetCurrentPage(m_nCurrentPage > UINT(step) ? m_nCurrentPage - UINT(step) : minPage, TRUE); break;
    case SB_LINEDOWN: SetCurrentPage(m_nCurrentPage + 1, TRUE); break;
    case SB_LINEUP: SetCurrentPage(m_nCurrentPage > minPage ? m_nCurrentPage - 1 : minPage, TRUE); break;
    case SB_THUMBPOSITION: SetCurrentPage(nPos, TRUE); break;
    default: break;
  }
}

void CPreviewView::ClosePreview() { OnPreviewClose(); }

void CPreviewView::OnPreviewClose() {
  if (m_pToolBar) {
    m_pToolBar->DestroyWindow();
    m_pToolBar = nullptr;
  }
  if (m_pPreviewInfo) m_pPreviewInfo->m_nCurPage = m_nCurrentPage;
  CDC dc;
  dc.Attach(m_hPrinterDC);
  dc.m_bPrinting = TRUE;
  m_pOrigView->OnEndPrintPreview(&dc, m_pPreviewInfo, CPoint(0, 0), this);
  // This view is gone: nothing of it may be touched now.
}

void CPreviewView::OnPreviewPrint() {
  CWnd* main = AfxGetMainWnd();
  OnPreviewClose();
  if (main && main->GetSafeHwnd()) main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + 1, TRUE); }
void CPreviewView::OnPrevPage() {
  if (m_nCurrentPage > m_pPreviewInfo->GetMinPage()) SetCurrentPage(m_nCurrentPage - 1, TRUE);
}
void CPreviewView::OnNumPageChange() {
  // One page and two pages side by side in turn.
  m_nZoomOutPages = m_nZoomOutPages == 1 ? std::min<UINT>(2, m_nMaxPages) : 1;
  if (m_nZoomState == ZOOM_OUT) {
    m_nPages = m_nZoomOutPages;
    SetCurrentPage(m_nCurrentPage, TRUE);
  }
  if (CWinApp* app = AfxGetApp()) app->m_nNumPreviewPages = m_nZoomOutPages;
}
void CPreviewView::OnZoomIn() {
  if (m_nZoomState != ZOOM_IN) SetZoomState(m_nZoomState + 1, 0, CPoint(0, 0));
}
void CPreviewView::OnZoomOut() {
  if (m_nZoomState != ZOOM_OUT) SetZoomState(m_nZoomState - 1, 0, CPoint(0, 0));
}
void CPreviewView::OnUpdateNextPage(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nCurrentPage + m_nPages - 1 < m_pPreviewInfo->GetMaxPage());
}
void CPreviewView::OnUpdatePrevPage(CCmdUI* pCmdUI) {
  pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nCurrentPage > m_pPreviewInfo->GetMinPage());
}
void CPreviewView::OnUpdateZoomIn(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_IN); }
void CPreviewView::OnUpdateZoomOut(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nZoomState != ZOOM_OUT); }
void CPreviewView::OnUpdateNumPageChange(CCmdUI* pCmdUI) {
  pCmdUI->SetText(m_nZoomOutPages == 1 ? "&Two Page" : "&One Page");
  pCmdUI->Enable(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 &&
                 (m_pPreviewInfo->GetMaxPage() > 1 || m_nPages > 1));
}
