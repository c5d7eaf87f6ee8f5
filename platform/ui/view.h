// Views: CView (its document, drawing through OnDraw, activation in its
// frame, command routing to the document, the print cycle and print
// preview), CScrollView (logical size, scroll bars, OnPrepareDC origin) and
// CPreviewView (the plain print preview window).
#pragma once

#include "ui/doc.h"
#include "ui/frame.h"
#include "ui/print.h"

#ifndef AFX_IDD_PREVIEW_TOOLBAR
#define AFX_IDD_PREVIEW_TOOLBAR 30721
#endif

class CDC;
class CBrush;
class CPreviewView;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  virtual BOOL IsSelected(const CObject* pDocItem) const { return FALSE; }

  // Overridables.
  virtual void OnInitialUpdate();
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}
  virtual void OnDraw(CDC* pDC) = 0;
  virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);

  // Printing: OnFilePrint runs OnPreparePrinting (which must call
  // DoPreparePrinting to get a printer DC), OnBeginPrinting, then for each
  // page OnPrepareDC, StartPage, OnPrint, EndPage, and OnEndPrinting.
  virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
  virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
  // The printer DC of the current settings (with the print dialog when it is
  // there and not m_bPreview/m_bDirect); FALSE when cancelled or no DC.
  BOOL DoPreparePrinting(CPrintInfo* pInfo);
  // Replaces the view in its frame by a preview view of pPreviewViewClass
  // (default CPreviewView) with the dialog bar nIDResource as its toolbar.
  BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                      CPrintPreviewState* pState);

  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  void PostNcDestroy() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);
  afx_msg void OnFilePrint();
  afx_msg void OnFilePrintPreview();

  CDocument* m_pDocument = nullptr;

 protected:
  friend class CDocument;
  friend class CFrameWnd;
  friend class CPreviewView;
  DECLARE_MESSAGE_MAP()
};

class CScrollView : public CView {
  DECLARE_DYNAMIC(CScrollView)
 public:
  CScrollView();
  ~CScrollView() override;

  static const SIZE sizeDefault;
  // Map mode (MM_TEXT, or another mode of the drawing layer), the document
  // size in logical units, the page and line steps.
  void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                      const SIZE& sizeLine = sizeDefault);
  CPoint GetScrollPosition() const;
  CPoint GetDeviceScrollPosition() const;
  CSize GetTotalSize() const { return m_totalLog; }
  void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
  void ScrollToPosition(POINT pt);
  void SetScaleToFitSize(SIZE sizeTotal);
  void FillOutsideRect(CDC* pDC, CBrush* pBrush);
  void ResizeParentToFit(BOOL bShrinkOnly = TRUE);
  virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
  virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);

  void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

 protected:
  void UpdateBars();
  int m_nMapMode = 0;
  CSize m_totalLog, m_totalDev, m_pageDev, m_lineDev;
  BOOL m_bCenter = FALSE;
  BOOL m_bInsideUpdate = FALSE;
  CPoint m_ptOrigin;  // device scroll position
  DECLARE_MESSAGE_MAP()
};

#ifndef MM_SCALETOFIT
#define MM_SCALETOFIT (-1)
#endif

// A view made from a dialog template (a child dialog without a caption).
class CFormView : public CScrollView {
  DECLARE_DYNAMIC(CFormView)
 protected:
  explicit CFormView(LPCTSTR lpszTemplateName);
  explicit CFormView(UINT nIDTemplate);

 public:
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpcs);

  LPCTSTR m_lpszTemplateName;
  CCreateContext* m_pCreateContext = nullptr;

 protected:
  DECLARE_MESSAGE_MAP()
};

// The print preview: pages of the printed view, drawn by its own print
// cycle on a printer page raster, shown scaled on a grey field, one or two
// at a time (zoomed out) or one at a larger scale with scroll bars.
class CPreviewView : public CScrollView {
  DECLARE_DYNCREATE(CPreviewView)
 public:
  CPreviewView();
  ~CPreviewView() override;

  BOOL SetPrintView(CView* pPrintView);
  void SetCurrentPage(UINT nPage, BOOL bClearRatios);
  void SetZoomState(UINT nNewState, UINT nPage, CPoint point);
  // Places page slot nPage (0 or 1): its unscaled size in screen pixels,
  // the zoomed-out ratio and its scaled screen rectangle.
  virtual void PositionPage(UINT nPage);
  virtual void OnDisplayPageNumber(UINT nPage, UINT nPagesDisplayed);
  void OnDraw(CDC* pDC) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  // Leaves the preview: the frame gets its view and bars back.
  void ClosePreview();

  enum { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };
  struct PAGE_INFO {
    CRect rectScreen;         // where the page is drawn, in view coordinates
    CSize sizeUnscaled;       // the sheet in screen pixels
    CSize sizeScaleRatio;     // numerator, denominator
    CSize sizeZoomOutRatio;   // the fit-to-window ratio
  };

  CPrintPreviewState* m_pPreviewState = nullptr;
  CDialogBar* m_pToolBar = nullptr;
  CView* m_pPrintView = nullptr;
  CView* m_pOrigView = nullptr;
  CPrintInfo* m_pPreviewInfo = nullptr;
  HDC m_hPrinterDC = nullptr;
  UINT m_nZoomState = ZOOM_OUT;
  UINT m_nZoomOutPages = 1;
  UINT m_nPages = 1;
  UINT m_nCurrentPage = 1;
  UINT m_nMaxPages = 2;
  int m_nSecondPageOffset = 0;
  PAGE_INFO m_pageInfoArray[2];
  PAGE_INFO* m_pPageInfo = m_pageInfoArray;
  CSize m_sizePrinterPPI;

  afx_msg void OnPreviewClose();
  afx_msg void OnPreviewPrint();
  afx_msg void OnNextPage();
  afx_msg void OnPrevPage();
  afx_msg void OnNumPageChange();
  afx_msg void OnZoomIn();
  afx_msg void OnZoomOut();
  afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
  afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
  afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
  afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
  afx_msg void OnUpdateNumPageChange(CCmdUI* pCmdUI);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

  // The page (0 or 1) under a point, converting the point to page
  // coordinates; m_nPages when none.
  UINT FindPageRect(CPoint& point);

 protected:
  CSize CalcPageDisplaySize();
  CSize CalcScaleRatio(CSize windowSize, CSize actualSize);
  void SetScaledSize(UINT nPage);
  // Page nPage (from 1) printed by the view and scaled to size; cached.
  HBITMAP PageImage(UINT nPage, CSize size);
  void DropPageCache();
  struct CachedPage {
    UINT page = 0;
    CSize size;
    HBITMAP bitmap = nullptr;
  };
  CachedPage m_cache[2];
  BOOL m_bBeganPrinting = FALSE;
  DECLARE_MESSAGE_MAP()
};
