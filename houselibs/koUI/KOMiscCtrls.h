// Smaller windows of the UI library.
//
// CVerticalTab: the step list of the wizard pages: headers (a title and a
//   subtitle) one above the other. The first SetFixedTab headers are drawn
//   as headings (bold, shaded), the others as numbered steps; the active
//   one is highlighted. A click on header i is reported to the parent as
//   WM_LBUTTONDOWN with wParam 0 and the point (i, 0).
// CBalloonHelp: a tip window with a title and a text, pointing at an anchor
//   (client coordinates of the parent, or of the screen without one). It
//   closes itself (its window; the object stays with its owner) after the
//   time-out (0xFFFFFFFF: never; 0: never), when clicked, and with
//   unCLOSE_ON_MOUSE_MOVE when the mouse moves more than the tolerance
//   (SetMouseMoveTolerance, 10 pixels by default) from where it was when
//   the tip came; the mouse is looked at every 50 ms. Fonts given to it are
//   its own and deleted with it.
// CGifAnimation: a picture window playing an animated GIF from memory
//   (LoadAnimatedGif) in a rectangle of its client area (SetGifRect; the
//   whole client area when empty), each frame for its own delay (100 ms
//   when the file gives none), over the background colour (SetBKColor).
//   RemoveAll drops the frames.
// CProgressCtrlEx: a busy bar of blocks (the constructor's block width and
//   gap) in a static control (Create, or SubclassDlgItem of a static). While
//   started, a run of highlighted blocks (SetBusyType: that many blocks;
//   SetBusyFill: blocks left lit behind the run) moves one step every
//   SetSpeed milliseconds across SetStep positions; SetMode 0 wraps round,
//   1 runs back and forth. SetRange keeps the position range that SetPos
//   shows as a filled bar while not started. Colours: block face and edge,
//   the highlighted ones, and the background.
#pragma once

#include <vector>

#include "afx.h"

class CVerticalTab : public CWnd {
  DECLARE_DYNAMIC(CVerticalTab)
 public:
  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
              UINT nID, CCreateContext* pContext = nullptr) override;
  int AddHeader(LPCTSTR lpszTitle, LPCTSTR lpszSubtitle);
  void RemoveAll();
  void SetActiveTab(int nIndex);
  int GetActiveTab() const { return m_nActive; }
  void SetFixedTab(int nCount);
  int GetCount() const { return int(m_items.size()); }
  CRect GetItemRect(int nIndex) const;
  void SetTabFont(CFont* pFont);

 protected:
  struct Item {
    CString title, subtitle;
  };
  int ItemHeight(int nIndex) const;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

  std::vector<Item> m_items;
  int m_nActive = -1;
  int m_nFixed = 0;
  CFont m_font, m_bold;
};

class CBalloonHelp : public CWnd {
  DECLARE_DYNAMIC(CBalloonHelp)
 public:
  static const unsigned unCLOSE_ON_MOUSE_MOVE = 0x0001;

  CBalloonHelp();
  ~CBalloonHelp() override;

  BOOL Create(LPCTSTR lpszTitle, LPCTSTR lpszContent, const CPoint& ptAnchor, unsigned unOptions, CWnd* pParentWnd,
              LPCTSTR lpszURL, unsigned unTimeout, HICON hIcon);
  void SetBackgroundColor(COLORREF c);
  void SetForegroundColor(COLORREF c);
  void SetTimeout(unsigned ms);
  void SetMouseMoveTolerance(int pixels) { m_nTolerance = pixels; }
  void SetTitle(LPCTSTR text);
  void SetContent(LPCTSTR text);
  void SetAnchorPoint(CPoint pt, CWnd* pWnd = nullptr);
  void SetTitleFont(CFont* pFont);
  void SetContentFont(CFont* pFont);
  CString GetTitle() const { return m_strTitle; }
  CString GetContent() const { return m_strContent; }
  CPoint GetAnchor() const { return m_ptAnchor; }  // screen

 protected:
  void Layout();
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()

  CString m_strTitle, m_strContent;
  CPoint m_ptAnchor{0, 0};
  CPoint m_ptMouse{0, 0};
  unsigned m_unOptions = 0;
  unsigned m_unTimeout = 0;
  int m_nTolerance = 10;
  COLORREF m_clrBack, m_clrText;
  CFont* m_pTitleFont = nullptr;
  CFont* m_pContentFont = nullptr;
  HICON m_hIcon = nullptr;
};

class CGifAnimation : public CWnd {
  DECLARE_DYNAMIC(CGifAnimation)
 public:
  CGifAnimation();
  ~CGifAnimation() override;

  BOOL LoadAnimatedGif(const void* data, size_t size);
  void SetGifRect(const CRect& rect);
  void SetBKColor(COLORREF c);
  void RemoveAll();
  int GetFrameCount() const { return int(m_frames.size()); }
  int GetCurrentFrame() const { return m_nFrame; }
  CSize GetImageSize() const { return m_size; }

 protected:
  void StartTimer();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

  std::vector<HBITMAP> m_frames;
  std::vector<int> m_delays;
  CSize m_size{0, 0};
  CRect m_rcGif;
  COLORREF m_clrBack;
  int m_nFrame = 0;
};

class CProgressCtrlEx : public CStatic {
  DECLARE_DYNAMIC(CProgressCtrlEx)
 public:
  CProgressCtrlEx(int nBlockWidth = 10, int nBlockGap = 0);
  ~CProgressCtrlEx() override;
  using CStatic::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CStatic::Create("", dwStyle, rect, pParentWnd, nID);
  }

  void SetSpeed(UINT ms) { m_nSpeed = ms ? ms : 100; }
  void SetColBlockFace(COLORREF c) { m_clrFace = c; }
  void SetColBlockEdge(COLORREF c) { m_clrEdge = c; }
  void SetColBlockFaceHi(COLORREF c) { m_clrFaceHi = c; }
  void SetColBlockEdgeHi(COLORREF c) { m_clrEdgeHi = c; }
  void SetColBk(COLORREF c) { m_clrBack = c; }
  void SetMode(int nMode) { m_nMode = nMode; }
  void SetBusyType(int nBlocks) { m_nRun = nBlocks > 0 ? nBlocks : 1; }
  void SetBusyFill(int nBlocks) { m_nFill = nBlocks > 0 ? nBlocks : 0; }
  void SetStep(int nSteps) { m_nSteps = nSteps > 0 ? nSteps : 1; }
  void SetRange(int nLower, int nUpper);
  void SetPos(int nPos);
  void Start();
  void End();
  BOOL IsBusy() const { return m_bBusy; }
  int GetStepIndex() const { return m_nStep; }
  // The first block of the moving run (-1 while stopped).
  int GetRunStart() const;
  int GetBlockCount() const;

 protected:
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

  int m_nBlockWidth, m_nGap;
  UINT m_nSpeed = 100;
  COLORREF m_clrFace = RGB(160, 200, 240), m_clrEdge = RGB(80, 120, 180);
  COLORREF m_clrFaceHi = RGB(255, 255, 160), m_clrEdgeHi = RGB(255, 160, 0);
  COLORREF m_clrBack = RGB(64, 64, 64);
  int m_nMode = 0, m_nRun = 1, m_nFill = 0, m_nSteps = 20;
  int m_nLower = 0, m_nUpper = 100, m_nPos = 0;
  BOOL m_bBusy = FALSE;
  int m_nStep = 0;
  int m_nDir = 1;
};
