// The MFC classes over GDI handles: CGdiObject and its kinds, and CDC.
#include <cstring>
#include <mutex>

#include "base/cp950.h"
#include "ui/font.h"
#include "ui/gdi.h"
#include "ui/gdi_internal.h"

using namespace ko::gdi;

namespace {

std::mutex& WrapLock() {
  static std::mutex m;
  return m;
}

// A temporary wrapper is always of the class that matches the object's type,
// so that any FromHandle may hand it out.
CGdiObject* NewWrapper(int type) {
  switch (type) {
    case OBJ_PEN: return new CPen;
    case OBJ_BRUSH: return new CBrush;
    case OBJ_FONT: return new CFont;
    case OBJ_BITMAP: return new CBitmap;
    case OBJ_REGION: return new CRgn;
    default: return new CGdiObject;
  }
}

template <typename T>
T* Wrap(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o) return nullptr;
  std::lock_guard<std::mutex> lock(WrapLock());
  if (!o->wrapper) {
    CGdiObject* w = NewWrapper(o->type);
    w->m_hObject = h;
    o->wrapper = w;
    o->wrapperTemp = true;
  }
  return static_cast<T*>(o->wrapper);
}

}  // namespace

// ---------------------------------------------------------------- CGdiObject

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)

CGdiObject::~CGdiObject() {
  if (m_hObject) DeleteObject();
}

CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ h) { return Wrap<CGdiObject>(h); }

BOOL CGdiObject::Attach(HGDIOBJ h) {
  if (!h) return FALSE;
  Object* o = Lookup(h);
  if (!o) return FALSE;
  m_hObject = h;
  std::lock_guard<std::mutex> lock(WrapLock());
  if (o->wrapper && o->wrapperTemp && o->wrapper != this) {
    o->wrapper->m_hObject = nullptr;
    delete o->wrapper;
  }
  o->wrapper = this;
  o->wrapperTemp = false;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  m_hObject = nullptr;
  if (Object* o = Lookup(h)) {
    std::lock_guard<std::mutex> lock(WrapLock());
    if (o->wrapper == this) o->wrapper = nullptr;
  }
  return h;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  HGDIOBJ h = Detach();
  return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int index) {
  HGDIOBJ h = ::GetStockObject(index);
  if (!h) return FALSE;
  m_hObject = h;  // stock objects are shared: not attached
  return TRUE;
}

CPen* PASCAL CPen::FromHandle(HPEN h) { return Wrap<CPen>(h); }
CBrush* PASCAL CBrush::FromHandle(HBRUSH h) { return Wrap<CBrush>(h); }
CFont* PASCAL CFont::FromHandle(HFONT h) { return Wrap<CFont>(h); }
CBitmap* PASCAL CBitmap::FromHandle(HBITMAP h) { return Wrap<CBitmap>(h); }
CRgn* PASCAL CRgn::FromHandle(HRGN h) { return Wrap<CRgn>(h); }

CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }
BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
  return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject))) : FALSE;
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lf, CDC* dc) {
  if (!lf) return FALSE;
  LOGFONT copy = *lf;
  HDC hdc = dc ? dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC : nullptr;
  HDC screen = nullptr;
  if (!hdc) hdc = screen = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  POINT pt{0, MulDiv(GetDeviceCaps(hdc, LOGPIXELSY), lf->lfHeight, 720)};
  POINT org{0, 0};
  ::DPtoLP(hdc, &pt, 1);
  ::DPtoLP(hdc, &org, 1);
  copy.lfHeight = -std::abs(pt.y - org.y);
  if (screen) ::DeleteDC(screen);
  return CreateFontIndirect(&copy);
}

BOOL CFont::CreatePointFont(int pointSize, LPCTSTR face, CDC* dc) {
  LOGFONT lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfHeight = pointSize;
  if (face) utf8_copy(lf.lfFaceName, LF_FACESIZE, face);
  return CreatePointFontIndirect(&lf, dc);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int cx, int cy) {
  return dc ? Attach(::CreateCompatibleBitmap(dc->m_hDC, cx, cy)) : FALSE;
}

BOOL CBitmap::LoadBitmap(LPCTSTR name) { return Attach(::LoadBitmap(AfxGetResourceHandle(), name)); }

BOOL CBitmap::LoadOEMBitmap(UINT id) {
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return FALSE;
}

BOOL CRgn::CreateFromPath(CDC* dc) { return dc ? Attach(::PathToRegion(dc->m_hDC)) : FALSE; }

// ---------------------------------------------------------------- CDC

CDC::~CDC() {
  if (m_hDC) DeleteDC();
}

CDC* PASCAL CDC::FromHandle(HDC h) {
  Dc* dc = GetDc(h);
  if (!dc) return nullptr;
  std::lock_guard<std::mutex> lock(WrapLock());
  if (!dc->wrapperDc) {
    CDC* w = new CDC;
    w->m_hDC = w->m_hAttribDC = h;
    dc->wrapperDc = w;
    dc->wrapperDcTemp = true;
  }
  return dc->wrapperDc;
}

BOOL CDC::Attach(HDC h) {
  Dc* dc = GetDc(h);
  if (!dc) return FALSE;
  m_hDC = m_hAttribDC = h;
  std::lock_guard<std::mutex> lock(WrapLock());
  if (dc->wrapperDc && dc->wrapperDcTemp && dc->wrapperDc != this) {
    dc->wrapperDc->m_hDC = dc->wrapperDc->m_hAttribDC = nullptr;
    delete dc->wrapperDc;
  }
  dc->wrapperDc = this;
  dc->wrapperDcTemp = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  if (Dc* dc = GetDc(h)) {
    std::lock_guard<std::mutex> lock(WrapLock());
    if (dc->wrapperDc == this) dc->wrapperDc = nullptr;
  }
  return h;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  HDC h = Detach();
  return ::DeleteDC(h);
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init) {
  return Attach(::CreateDC(driver, device, output, init));
}

BOOL CDC::CreateIC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* init) {
  return Attach(::CreateIC(driver, device, output, init));
}

CPen* CDC::SelectObject(CPen* pen) {
  return pen ? CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen->m_hObject))) : nullptr;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return brush ? CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush->m_hObject))) : nullptr;
}
CFont* CDC::SelectObject(CFont* font) {
  return font ? CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font->m_hObject))) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap->m_hObject))) : nullptr;
}
int CDC::SelectObject(CRgn* rgn) {
  return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr);
}
CGdiObject* CDC::SelectObject(CGdiObject* obj) {
  if (!obj) return nullptr;
  if (::GetObjectType(obj->m_hObject) == OBJ_REGION) {
    ::SelectClipRgn(m_hDC, static_cast<HRGN>(obj->m_hObject));
    return nullptr;
  }
  return CGdiObject::FromHandle(::SelectObject(m_hDC, obj->m_hObject));
}
CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ h = ::GetStockObject(index);
  return h ? CGdiObject::FromHandle(::SelectObject(m_hDC, h)) : nullptr;
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

HBRUSH KoHalftoneBrush();
CBrush* PASCAL CDC::GetHalftoneBrush() { return CBrush::FromHandle(KoHalftoneBrush()); }

CPoint CDC::GetBrushOrg() const {
  POINT p{0, 0};
  ::GetBrushOrgEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT p{0, 0};
  ::SetBrushOrgEx(m_hDC, x, y, &p);
  return CPoint(p);
}
CPoint CDC::GetViewportOrg() const {
  POINT p{0, 0};
  ::GetViewportOrgEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT p{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &p);
  return CPoint(p);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT p{0, 0};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &p);
  return CPoint(p);
}
CSize CDC::GetViewportExt() const {
  SIZE s{0, 0};
  ::GetViewportExtEx(m_hDC, &s);
  return CSize(s);
}
CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE s{0, 0};
  ::SetViewportExtEx(m_hDC, cx, cy, &s);
  return CSize(s);
}
CSize CDC::ScaleViewportExt(int xn, int xd, int yn, int yd) {
  SIZE s{0, 0};
  ::ScaleViewportExtEx(m_hDC, xn, xd, yn, yd, &s);
  return CSize(s);
}
CPoint CDC::GetWindowOrg() const {
  POINT p{0, 0};
  ::GetWindowOrgEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT p{0, 0};
  ::SetWindowOrgEx(m_hDC, x, y, &p);
  return CPoint(p);
}
CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  POINT p{0, 0};
  ::OffsetWindowOrgEx(m_hDC, dx, dy, &p);
  return CPoint(p);
}
CSize CDC::GetWindowExt() const {
  SIZE s{0, 0};
  ::GetWindowExtEx(m_hDC, &s);
  return CSize(s);
}
CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE s{0, 0};
  ::SetWindowExtEx(m_hDC, cx, cy, &s);
  return CSize(s);
}
CSize CDC::ScaleWindowExt(int xn, int xd, int yn, int yd) {
  SIZE s{0, 0};
  ::ScaleWindowExtEx(m_hDC, xn, xd, yn, yd, &s);
  return CSize(s);
}
void CDC::DPtoLP(LPSIZE sz) const {
  POINT p[2] = {{0, 0}, {sz->cx, sz->cy}};
  ::DPtoLP(m_hDC, p, 2);
  sz->cx = p[1].x - p[0].x;
  sz->cy = p[1].y - p[0].y;
}
void CDC::LPtoDP(LPSIZE sz) const {
  POINT p[2] = {{0, 0}, {sz->cx, sz->cy}};
  ::LPtoDP(m_hDC, p, 2);
  sz->cx = p[1].x - p[0].x;
  sz->cy = p[1].y - p[0].y;
}
CPoint CDC::GetCurrentPosition() const {
  POINT p{0, 0};
  ::GetCurrentPositionEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::MoveTo(int x, int y) {
  POINT p{0, 0};
  ::MoveToEx(m_hDC, x, y, &p);
  return CPoint(p);
}

void CDC::FillSolidRect(LPCRECT rc, COLORREF c) {
  // As MFC: ExtTextOut with ETO_OPAQUE in the colour, which leaves the DC's
  // background colour set to it.
  ::SetBkColor(m_hDC, c);
  if (Dc* dc = GetDc(m_hDC)) LogFillSolid(dc, rc, c);
  SuppressLog(true);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rc, nullptr, 0, nullptr);
  SuppressLog(false);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, c);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF tl, COLORREF br) {
  FillSolidRect(x, y, cx - 1, 1, tl);
  FillSolidRect(x, y, 1, cy - 1, tl);
  FillSolidRect(x + cx, y, -1, cy, br);
  FillSolidRect(x, y + cy, cx, -1, br);
}

void CDC::Draw3dRect(LPCRECT rc, COLORREF tl, COLORREF br) {
  Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, tl, br);
}

void CDC::DrawDragRect(LPCRECT rc, SIZE size, LPCRECT last, SIZE sizeLast, CBrush* brush, CBrush* brushLast) {
  // Inverts the frame of the old rectangle and then of the new one.
  CBrush* halftone = GetHalftoneBrush();
  if (!brush) brush = halftone;
  if (!brushLast) brushLast = brush;
  auto frame = [&](LPCRECT r, SIZE s, CBrush* b) {
    if (!r) return;
    HGDIOBJ old = ::SelectObject(m_hDC, b->m_hObject);
    int w = r->right - r->left, h = r->bottom - r->top;
    ::PatBlt(m_hDC, r->left, r->top, w, s.cy, PATINVERT);
    ::PatBlt(m_hDC, r->left, r->bottom - s.cy, w, s.cy, PATINVERT);
    ::PatBlt(m_hDC, r->left, r->top + s.cy, s.cx, h - 2 * s.cy, PATINVERT);
    ::PatBlt(m_hDC, r->right - s.cx, r->top + s.cy, s.cx, h - 2 * s.cy, PATINVERT);
    ::SelectObject(m_hDC, old);
  };
  frame(last, sizeLast, brushLast);
  frame(rc, size, brush);
}

int CDC::DrawTextEx(const CString& s, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params) {
  std::string copy = s.str();
  copy.resize(copy.size() + 8, '\0');
  return ::DrawTextEx(m_hDC, copy.data(), s.GetLength(), rc, format & ~DT_MODIFYSTRING, params);
}

CSize CDC::GetTextExtent(LPCTSTR s, int len) const {
  SIZE sz{0, 0};
  ::GetTextExtentPoint32(m_hAttribDC ? m_hAttribDC : m_hDC, s, len, &sz);
  return CSize(sz);
}

int CDC::GetTextFace(CString& face) const {
  char buf[LF_FACESIZE * 4] = {0};
  int n = ::GetTextFace(m_hDC, sizeof(buf), buf);
  face = buf;
  return n;
}
