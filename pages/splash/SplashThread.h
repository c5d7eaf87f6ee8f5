// CSplashThread: the splash window on a UI thread of its own, so that it
// paints while the program's own thread is busy starting or closing. It is
// created suspended, given its settings, then resumed; the window centres
// itself and shows a bitmap with a text over it.
//
// Mode 1 (the saving splash) starts a 60,000 ms timer that calls the
// callback, or without one destroys the window and ends the process with
// -1. With a minimise delay above 0 the window's caption becomes the text
// and the window minimises itself after that many seconds.
#pragma once

#include <atomic>

#include "afx.h"

class CSplashWnd;

class CSplashThread : public CWinThread {
  DECLARE_DYNCREATE(CSplashThread)
 public:
  typedef int (*Callback)();

  CSplashThread();
  ~CSplashThread() override;

  // The bitmap resource (loaded from the resource handle), the colour
  // shown through it, and its horizontal and vertical integer scales.
  void SetBitmap(UINT id, COLORREF transparent, int scaleX, int scaleY);
  void SetTextColor(COLORREF colour) { m_textColour = colour; }
  // Face, size in tenths of a point, style bits (1 bold, 2 italic,
  // 4 underline).
  void SetFont(const CString& face, int tenths, int style);
  void SetTextFormat(UINT format) { m_format = format; }
  void SetMode(int mode) { m_mode = mode; }
  void SetCallback(Callback callback) { m_callback = callback; }
  void SetMinimizeDelay(int seconds) { m_minimizeDelay = seconds; }
  void SetText(const CString& text) { m_text = text; }
  void SetTextRect(const CRect& rect) { m_textRect = rect; }
  // Waits until the window exists (at most 10 s), then closes it.
  void Close();
  // The window, once made (for tests).
  HWND GetSplashHwnd() const { return m_hSplash.load(); }

  BOOL InitInstance() override;
  int ExitInstance() override;

 private:
  friend class CSplashWnd;
  UINT m_bitmapId = 0;
  COLORREF m_transparent = RGB(255, 0, 255);
  int m_scaleX = 1, m_scaleY = 1;
  COLORREF m_textColour = RGB(0, 0, 0);
  CString m_face;
  int m_tenths = 0;
  int m_style = 0;
  UINT m_format = DT_LEFT | DT_TOP | DT_WORDBREAK;
  int m_mode = 0;
  Callback m_callback = nullptr;
  int m_minimizeDelay = 0;
  CString m_text;
  CRect m_textRect;
  CSplashWnd* m_pWnd = nullptr;
  std::atomic<HWND> m_hSplash{nullptr};
  std::atomic<bool> m_closing{false};
};
