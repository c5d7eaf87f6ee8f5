// CDC: the MFC device context over an HDC.
#pragma once

#include "base/cstring.h"
#include "base/geometry.h"
#include "base/object.h"
#include "ui/gdi_api.h"
#include "ui/gdi_objects.h"

class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
 public:
  CDC() = default;
  ~CDC() override;

  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  BOOL m_bPrinting = FALSE;

  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const {
    const CDC* self = this;
    asm("" : "+r"(self));
    return self ? self->m_hDC : nullptr;
  }
  static CDC* PASCAL FromHandle(HDC h);
  static void PASCAL DeleteTempMap() {}
  BOOL Attach(HDC h);
  HDC Detach();
  BOOL DeleteDC();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init);
  BOOL CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init);
  void SetAttribDC(HDC h) { m_hAttribDC = h; }
  void SetOutputDC(HDC h) { m_hDC = h; }
  void ReleaseAttribDC() { m_hAttribDC = nullptr; }
  void ReleaseOutputDC() { m_hDC = nullptr; }
  BOOL IsPrinting() const { return m_bPrinting; }

  // Print jobs on a printer DC (implemented with printing, ui/print.cpp).
  int StartDoc(struct DOCINFO* lpDocInfo);
  int StartDoc(LPCTSTR lpszDocName);
  int StartPage();
  int EndPage();
  int EndDoc();
  int AbortDoc();
  int SetAbortProc(BOOL (*lpfn)(HDC, int));
  int Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData);

  virtual int SaveDC() { return ::SaveDC(m_hDC); }
  virtual BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  // Objects.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  virtual CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  int SelectObject(CRgn* rgn);
  CGdiObject* SelectObject(CGdiObject* obj);
  HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
  virtual CGdiObject* SelectStockObject(int index);
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;
  static CBrush* PASCAL GetHalftoneBrush();

  // Attributes.
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  virtual COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  virtual COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  int GetROP2() const { return ::GetROP2(m_hDC); }
  int SetROP2(int rop) { return ::SetROP2(m_hDC, rop); }
  int GetPolyFillMode() const { return ::GetPolyFillMode(m_hDC); }
  int SetPolyFillMode(int mode) { return ::SetPolyFillMode(m_hDC, mode); }
  int GetStretchBltMode() const { return ::GetStretchBltMode(m_hDC); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  UINT GetTextAlign() const { return ::GetTextAlign(m_hDC); }
  UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
  int GetTextCharacterExtra() const { return ::GetTextCharacterExtra(m_hDC); }
  int SetTextCharacterExtra(int extra) { return ::SetTextCharacterExtra(m_hDC, extra); }
  int GetArcDirection() const { return ::GetArcDirection(m_hDC); }
  int SetArcDirection(int dir) { return ::SetArcDirection(m_hDC, dir); }
  int GetGraphicsMode() const { return ::GetGraphicsMode(m_hDC); }
  int SetGraphicsMode(int mode) { return ::SetGraphicsMode(m_hDC, mode); }
  COLORREF GetNearestColor(COLORREF c) const { return ::GetNearestColor(m_hDC, c); }
  COLORREF SetDCBrushColor(COLORREF c) { return ::SetDCBrushColor(m_hDC, c); }
  COLORREF SetDCPenColor(COLORREF c) { return ::SetDCPenColor(m_hDC, c); }
  CPoint GetBrushOrg() const;
  CPoint SetBrushOrg(int x, int y);
  CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }

  // Coordinates.
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  virtual int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
  CPoint GetViewportOrg() const;
  virtual CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  virtual CPoint OffsetViewportOrg(int dx, int dy);
  CSize GetViewportExt() const;
  virtual CSize SetViewportExt(int cx, int cy);
  CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
  virtual CSize ScaleViewportExt(int xn, int xd, int yn, int yd);
  CPoint GetWindowOrg() const;
  CPoint SetWindowOrg(int x, int y);
  CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
  CPoint OffsetWindowOrg(int dx, int dy);
  CSize GetWindowExt() const;
  virtual CSize SetWindowExt(int cx, int cy);
  CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
  virtual CSize ScaleWindowExt(int xn, int xd, int yn, int yd);
  void DPtoLP(LPPOINT pts, int count = 1) const { ::DPtoLP(m_hDC, pts, count); }
  void DPtoLP(LPRECT rc) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(rc), 2); }
  void DPtoLP(LPSIZE sz) const;
  void LPtoDP(LPPOINT pts, int count = 1) const { ::LPtoDP(m_hDC, pts, count); }
  void LPtoDP(LPRECT rc) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(rc), 2); }
  void LPtoDP(LPSIZE sz) const;
  CPoint GetCurrentPosition() const;

  // Clipping.
  virtual int GetClipBox(LPRECT rc) const { return ::GetClipBox(m_hDC, rc); }
  int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr); }
  int SelectClipRgn(CRgn* rgn, int mode) {
    return ::ExtSelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr, mode);
  }
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int ExcludeClipRect(LPCRECT rc) { return ::ExcludeClipRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  int IntersectClipRect(LPCRECT rc) { return ::IntersectClipRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
  int OffsetClipRgn(int dx, int dy) { return ::OffsetClipRgn(m_hDC, dx, dy); }
  int OffsetClipRgn(SIZE s) { return ::OffsetClipRgn(m_hDC, s.cx, s.cy); }
  virtual BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
  BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
  virtual BOOL RectVisible(LPCRECT rc) const { return ::RectVisible(m_hDC, rc); }
  BOOL SelectClipPath(int mode) { return ::SelectClipPath(m_hDC, mode); }

  // Lines.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
  BOOL Arc(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Arc(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Arc(LPCRECT rc, POINT s, POINT e) { return ::Arc(m_hDC, rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y); }
  BOOL ArcTo(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::ArcTo(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL ArcTo(LPCRECT rc, POINT s, POINT e) { return ::ArcTo(m_hDC, rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y); }
  BOOL AngleArc(int x, int y, int radius, float start, float sweep) { return ::AngleArc(m_hDC, x, y, DWORD(radius), start, sweep); }
  BOOL Polyline(const POINT* pts, int count) { return ::Polyline(m_hDC, pts, count); }
  BOOL PolylineTo(const POINT* pts, int count) { return ::PolylineTo(m_hDC, pts, DWORD(count)); }
  BOOL PolyPolyline(const POINT* pts, const DWORD* counts, int polys) { return ::PolyPolyline(m_hDC, pts, counts, DWORD(polys)); }
  BOOL PolyBezier(const POINT* pts, int count) { return ::PolyBezier(m_hDC, pts, DWORD(count)); }
  BOOL PolyBezierTo(const POINT* pts, int count) { return ::PolyBezierTo(m_hDC, pts, DWORD(count)); }

  // Shapes.
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT rc) { return ::Rectangle(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT rc) { return ::Ellipse(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
  BOOL RoundRect(int l, int t, int r, int b, int ew, int eh) { return ::RoundRect(m_hDC, l, t, r, b, ew, eh); }
  BOOL RoundRect(LPCRECT rc, POINT e) { return ::RoundRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom, e.x, e.y); }
  BOOL Chord(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Chord(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Chord(LPCRECT rc, POINT s, POINT e) { return ::Chord(m_hDC, rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y); }
  BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
  BOOL Pie(LPCRECT rc, POINT s, POINT e) { return ::Pie(m_hDC, rc->left, rc->top, rc->right, rc->bottom, s.x, s.y, e.x, e.y); }
  BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
  BOOL PolyPolygon(const POINT* pts, const INT* counts, int polys) { return ::PolyPolygon(m_hDC, pts, counts, polys); }
  void FillRect(LPCRECT rc, CBrush* brush) { ::FillRect(m_hDC, rc, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
  void FrameRect(LPCRECT rc, CBrush* brush) { ::FrameRect(m_hDC, rc, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr); }
  void InvertRect(LPCRECT rc) { ::InvertRect(m_hDC, rc); }
  void FillSolidRect(LPCRECT rc, COLORREF c);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
  void Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  BOOL DrawEdge(LPRECT rc, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, rc, edge, flags); }
  void DrawFocusRect(LPCRECT rc) { ::DrawFocusRect(m_hDC, rc); }
  BOOL DrawFrameControl(LPRECT rc, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, rc, type, state); }
  void DrawDragRect(LPCRECT rc, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush = nullptr,
                    CBrush* brushLast = nullptr);
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(POINT p, HICON icon) { return ::DrawIcon(m_hDC, p.x, p.y, icon); }
  BOOL FillRgn(CRgn* rgn, CBrush* brush) {
    return ::FillRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(brush->m_hObject));
  }
  BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
    return ::FrameRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject), static_cast<HBRUSH>(brush->m_hObject), w, h);
  }
  BOOL InvertRgn(CRgn* rgn) { return ::InvertRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject)); }
  BOOL PaintRgn(CRgn* rgn) { return ::PaintRgn(m_hDC, static_cast<HRGN>(rgn->m_hObject)); }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF SetPixel(POINT p, COLORREF c) { return ::SetPixel(m_hDC, p.x, p.y, c); }
  BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }
  BOOL SetPixelV(POINT p, COLORREF c) { return ::SetPixelV(m_hDC, p.x, p.y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF GetPixel(POINT p) const { return ::GetPixel(m_hDC, p.x, p.y); }
  BOOL FloodFill(int x, int y, COLORREF c) { return ::FloodFill(m_hDC, x, y, c); }
  BOOL ExtFloodFill(int x, int y, COLORREF c, UINT type) { return ::ExtFloodFill(m_hDC, x, y, c, type); }

  // Block transfers.
  BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
  BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
  }
  BOOL MaskBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, CBitmap& mask, int mx, int my, DWORD rop) {
    return ::MaskBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, mask, mx, my, rop);
  }
  BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, transparent);
  }
  BOOL AlphaBlend(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, BLENDFUNCTION bf) {
    return ::AlphaBlend(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, bf);
  }
  BOOL GradientFill(TRIVERTEX* v, ULONG nv, void* mesh, ULONG nm, DWORD mode) {
    return ::GradientFill(m_hDC, v, nv, mesh, nm, mode);
  }

  // Text.
  virtual BOOL TextOut(int x, int y, LPCTSTR s, int len) { return ::TextOut(m_hDC, x, y, s, len); }
  BOOL TextOut(int x, int y, const CString& s) { return ::TextOut(m_hDC, x, y, s, s.GetLength()); }
  virtual BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rc, LPCTSTR s, UINT len, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, options, rc, s, len, dx);
  }
  BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rc, const CString& s, LPINT dx) {
    return ::ExtTextOut(m_hDC, x, y, options, rc, s, UINT(s.GetLength()), dx);
  }
  virtual CSize TabbedTextOut(int x, int y, LPCTSTR s, int len, int tabs, LPINT stops, int origin) {
    return CSize(DWORD(::TabbedTextOut(m_hDC, x, y, s, len, tabs, stops, origin)));
  }
  CSize TabbedTextOut(int x, int y, const CString& s, int tabs, LPINT stops, int origin) {
    return TabbedTextOut(x, y, s, s.GetLength(), tabs, stops, origin);
  }
  virtual int DrawText(LPCTSTR s, int len, LPRECT rc, UINT format) { return ::DrawText(m_hDC, s, len, rc, format); }
  int DrawText(const CString& s, LPRECT rc, UINT format) { return DrawText(s, s.GetLength(), rc, format); }
  virtual int DrawTextEx(LPTSTR s, int len, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params) {
    return ::DrawTextEx(m_hDC, s, len, rc, format, params);
  }
  int DrawTextEx(const CString& s, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params);
  CSize GetTextExtent(LPCTSTR s, int len) const;
  CSize GetTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }
  CSize GetOutputTextExtent(LPCTSTR s, int len) const { return GetTextExtent(s, len); }
  CSize GetOutputTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }
  CSize GetTabbedTextExtent(LPCTSTR s, int len, int tabs, LPINT stops) const {
    return CSize(DWORD(::GetTabbedTextExtent(m_hDC, s, len, tabs, stops)));
  }
  CSize GetTabbedTextExtent(const CString& s, int tabs, LPINT stops) const {
    return GetTabbedTextExtent(s, s.GetLength(), tabs, stops);
  }
  CSize GetOutputTabbedTextExtent(const CString& s, int tabs, LPINT stops) const {
    return GetTabbedTextExtent(s, s.GetLength(), tabs, stops);
  }
  BOOL GetTextExtentExPoint(LPCTSTR s, int len, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) const {
    return ::GetTextExtentExPoint(m_hDC, s, len, maxExtent, fit, dx, size);
  }
  BOOL GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hDC, tm); }
  BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hDC, tm); }
  int GetTextFace(int size, LPTSTR face) const { return ::GetTextFace(m_hDC, size, face); }
  int GetTextFace(CString& face) const;
  BOOL GetCharWidth(UINT first, UINT last, LPINT widths) const { return ::GetCharWidth32(m_hDC, first, last, widths); }
  BOOL GetOutputCharWidth(UINT first, UINT last, LPINT widths) const {
    return ::GetCharWidth32(m_hDC, first, last, widths);
  }
  BOOL GetCharABCWidths(UINT first, UINT last, LPABC abc) const { return ::GetCharABCWidths(m_hDC, first, last, abc); }

  // Paths.
  BOOL BeginPath() { return ::BeginPath(m_hDC); }
  BOOL EndPath() { return ::EndPath(m_hDC); }
  BOOL AbortPath() { return ::AbortPath(m_hDC); }
  BOOL CloseFigure() { return ::CloseFigure(m_hDC); }
  BOOL FillPath() { return ::FillPath(m_hDC); }
  BOOL StrokePath() { return ::StrokePath(m_hDC); }
  BOOL StrokeAndFillPath() { return ::StrokeAndFillPath(m_hDC); }
  BOOL FlattenPath() { return ::FlattenPath(m_hDC); }
  BOOL WidenPath() { return ::WidenPath(m_hDC); }
  int GetPath(LPPOINT pts, LPBYTE types, int count) const { return ::GetPath(m_hDC, pts, types, count); }
};
