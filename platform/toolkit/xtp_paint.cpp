// DC helpers, colours, images and the plain paint manager.
#include "toolkit/xtp_paint.h"

#include <algorithm>
#include <cstring>

#include "base/module.h"
#include "toolkit/xtp_commandbars.h"
#include "toolkit/xtp_controls_edit.h"
#include "ui/resource_formats.h"

// ---- DC helpers ----

CXTPPenDC::CXTPPenDC(CDC* pDC, CPen* pPen) : m_hDC(pDC ? pDC->m_hDC : nullptr) {
  if (m_hDC && pPen) m_hOldPen = ::SelectObject(m_hDC, pPen->GetSafeHandle());
  LOGPEN lp{};
  if (pPen && ::GetObject(pPen->GetSafeHandle(), sizeof lp, &lp)) m_color = lp.lopnColor;
}

CXTPPenDC::CXTPPenDC(HDC hDC, COLORREF crColor) : m_hDC(hDC), m_color(crColor) {
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  if (m_hDC) m_hOldPen = ::SelectObject(m_hDC, m_pen.GetSafeHandle());
}

CXTPPenDC::~CXTPPenDC() {
  if (m_hDC && m_hOldPen) ::SelectObject(m_hDC, m_hOldPen);
}

void CXTPPenDC::Color(COLORREF crColor) {
  if (!m_hDC) return;
  m_color = crColor;
  ::SelectObject(m_hDC, m_hOldPen);
  m_pen.DeleteObject();
  m_pen.CreatePen(PS_SOLID, 1, crColor);
  ::SelectObject(m_hDC, m_pen.GetSafeHandle());
}

CXTPBrushDC::CXTPBrushDC(HDC hDC, COLORREF crColor) : m_hDC(hDC) {
  m_brush.CreateSolidBrush(crColor);
  if (m_hDC) m_hOldBrush = ::SelectObject(m_hDC, m_brush.GetSafeHandle());
}

CXTPBrushDC::~CXTPBrushDC() {
  if (m_hDC && m_hOldBrush) ::SelectObject(m_hDC, m_hOldBrush);
}

void CXTPBrushDC::Color(COLORREF crColor) {
  if (!m_hDC) return;
  ::SelectObject(m_hDC, m_hOldBrush);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(crColor);
  ::SelectObject(m_hDC, m_brush.GetSafeHandle());
}

CXTPFontDC::CXTPFontDC(CDC* pDC, CFont* pFont) : m_pDC(pDC) { SetFont(pFont); }

CXTPFontDC::CXTPFontDC(CDC* pDC, CFont* pFont, COLORREF clrTextColor) : m_pDC(pDC) {
  SetFont(pFont);
  SetColor(clrTextColor);
}

CXTPFontDC::~CXTPFontDC() { ReleaseFont(); }

void CXTPFontDC::SetFont(CFont* pFont) {
  if (!m_pDC || !pFont || !pFont->GetSafeHandle()) return;
  HGDIOBJ old = ::SelectObject(m_pDC->m_hDC, pFont->GetSafeHandle());
  if (!m_hOldFont) m_hOldFont = old;
}

void CXTPFontDC::SetColor(COLORREF clrTextColor) {
  if (!m_pDC) return;
  COLORREF old = m_pDC->SetTextColor(clrTextColor);
  if (m_clrOldText == CLR_INVALID) m_clrOldText = old;
}

void CXTPFontDC::ReleaseFont() {
  if (m_pDC && m_hOldFont) ::SelectObject(m_pDC->m_hDC, m_hOldFont);
  if (m_pDC && m_clrOldText != CLR_INVALID) m_pDC->SetTextColor(m_clrOldText);
  m_hOldFont = nullptr;
  m_clrOldText = CLR_INVALID;
}

CXTPBufferDC::CXTPBufferDC(HDC hDestDC, const CRect& rcPaint) { Init(hDestDC, rcPaint); }

CXTPBufferDC::CXTPBufferDC(CPaintDC& paintDC) { Init(paintDC.m_hDC, CRect(paintDC.m_ps.rcPaint)); }

void CXTPBufferDC::Init(HDC hDestDC, const CRect& rcPaint) {
  m_hDestDC = hDestDC;
  m_rect = rcPaint;
  Attach(::CreateCompatibleDC(hDestDC));
  m_bitmap.Attach(::CreateCompatibleBitmap(hDestDC, std::max(1, m_rect.Width()), std::max(1, m_rect.Height())));
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  ::SetViewportOrgEx(m_hDC, -m_rect.left, -m_rect.top, nullptr);
}

void CXTPBufferDC::TakeSnapshot() {
  ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
  ::BitBlt(m_hDC, 0, 0, m_rect.Width(), m_rect.Height(), m_hDestDC, m_rect.left, m_rect.top, SRCCOPY);
  ::SetViewportOrgEx(m_hDC, -m_rect.left, -m_rect.top, nullptr);
}

CXTPBufferDC::~CXTPBufferDC() {
  if (!m_bDiscard && m_hDestDC) {
    ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
    ::BitBlt(m_hDestDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, 0, 0, SRCCOPY);
  }
  ::SelectObject(m_hDC, m_hOldBitmap);
  DeleteDC();
}

CXTMemDC::CXTMemDC(CDC* pDC, const CRect& rect, COLORREF clrColor) : m_pDC(pDC), m_rc(rect) {
  Attach(::CreateCompatibleDC(pDC->m_hDC));
  m_bitmap.Attach(::CreateCompatibleBitmap(pDC->m_hDC, std::max(1, rect.Width()), std::max(1, rect.Height())));
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.GetSafeHandle());
  ::SetViewportOrgEx(m_hDC, -rect.left, -rect.top, nullptr);
  if (clrColor != CLR_INVALID) FillSolidRect(&m_rc, clrColor);
}

CXTMemDC::~CXTMemDC() {
  if (m_bValid) {
    ::SetViewportOrgEx(m_hDC, 0, 0, nullptr);
    ::BitBlt(m_pDC->m_hDC, m_rc.left, m_rc.top, m_rc.Width(), m_rc.Height(), m_hDC, 0, 0, SRCCOPY);
  }
  ::SelectObject(m_hDC, m_hOldBitmap);
  DeleteDC();
}

CXTPWindowRect::CXTPWindowRect(HWND hWnd) { ::GetWindowRect(hWnd, this); }
CXTPWindowRect::CXTPWindowRect(const CWnd* pWnd) { ::GetWindowRect(pWnd->GetSafeHwnd(), this); }
CXTPClientRect::CXTPClientRect(HWND hWnd) { ::GetClientRect(hWnd, this); }
CXTPClientRect::CXTPClientRect(const CWnd* pWnd) { ::GetClientRect(pWnd->GetSafeHwnd(), this); }

namespace {
CRect WorkAreaOf(HMONITOR monitor) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (monitor && ::GetMonitorInfo(monitor, &mi)) return CRect(mi.rcWork);
  RECT r{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  return CRect(r);
}
}  // namespace

CRect CXTPDrawHelpers::GetWorkArea() { return WorkAreaOf(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)); }
CRect CXTPDrawHelpers::GetWorkArea(const POINT& point) {
  return WorkAreaOf(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}
CRect CXTPDrawHelpers::GetWorkArea(LPCRECT rect) { return WorkAreaOf(::MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST)); }
CRect CXTPDrawHelpers::GetWorkArea(const CWnd* pWnd) {
  return WorkAreaOf(::MonitorFromWindow(pWnd->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST));
}
CRect CXTPDrawHelpers::GetScreenArea(const CWnd* pWnd) {
  MONITORINFO mi{};
  mi.cbSize = sizeof mi;
  if (::GetMonitorInfo(::MonitorFromWindow(pWnd->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &mi))
    return CRect(mi.rcMonitor);
  return CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

CString CXTPDrawHelpers::GetVerticalFontName(BOOL) {
  LOGFONT lf{};
  XTPPaintManager()->m_fontRegular.GetLogFont(&lf);
  return CString(lf.lfFaceName);
}

COLORREF CXTPDrawHelpers::BlendColors(COLORREF a, COLORREF b, double fA) {
  auto mix = [fA](int x, int y) { return BYTE(std::clamp(int(x * fA + y * (1.0 - fA) + 0.5), 0, 255)); };
  return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

void CXTPDrawHelpers::GradientFill(CDC* pDC, LPCRECT lpRect, COLORREF crFrom, COLORREF crTo, BOOL bHorz) {
  CRect r(*lpRect);
  int n = bHorz ? r.Width() : r.Height();
  for (int i = 0; i < n; ++i) {
    COLORREF c = BlendColors(crTo, crFrom, n > 1 ? double(i) / (n - 1) : 0);
    if (bHorz) pDC->FillSolidRect(r.left + i, r.top, 1, r.Height(), c);
    else pDC->FillSolidRect(r.left, r.top + i, r.Width(), 1, c);
  }
}

void CXTPDrawHelpers::Triangle(CDC* pDC, CPoint pt0, CPoint pt1, CPoint pt2, COLORREF clr) {
  CXTPPenDC pen(pDC->m_hDC, clr);
  CXTPBrushDC brush(pDC->m_hDC, clr);
  POINT pts[3] = {pt0, pt1, pt2};
  pDC->Polygon(pts, 3);
}

CRuntimeClass* CXTPPropExchange::FindRuntimeClass(LPCSTR szClassName) { return CRuntimeClass::FromName(szClassName); }

// ---- Colours ----

CXTPColorManager::CXTPColorManager() = default;

COLORREF CXTPColorManager::GetColor(int nIndex) const {
  auto it = m_custom.find(nIndex);
  if (it != m_custom.end()) return it->second;
  if (nIndex < XPCOLOR_BASE) return ::GetSysColor(nIndex);
  switch (nIndex) {
    case XPCOLOR_TOOLBAR_FACE: return ::GetSysColor(COLOR_3DFACE);
    case XPCOLOR_HIGHLIGHT: return RGB(193, 210, 238);
    case XPCOLOR_HIGHLIGHT_BORDER:
    case XPCOLOR_HIGHLIGHT_CHECKED_BORDER:
    case XPCOLOR_HIGHLIGHT_PUSHED_BORDER: return RGB(49, 106, 197);
    case XPCOLOR_HIGHLIGHT_PUSHED: return RGB(152, 181, 226);
    case XPCOLOR_HIGHLIGHT_CHECKED: return RGB(225, 230, 232);
    case XPCOLOR_ICONSHADDOW:
    case XPCOLOR_TOOLBAR_GRIPPER:
    case XPCOLOR_SEPARATOR:
    case XPCOLOR_MENUBAR_BORDER:
    case XPCOLOR_3DSHADOW:
    case XPCOLOR_EDITCTRLBORDER:
    case XPCOLOR_FRAME:
    case XPCOLOR_STATICFRAME: return ::GetSysColor(COLOR_3DSHADOW);
    case XPCOLOR_GRAYTEXT:
    case XPCOLOR_DISABLED: return ::GetSysColor(COLOR_GRAYTEXT);
    case XPCOLOR_MENUBAR_FACE: return ::GetSysColor(COLOR_WINDOW);
    case XPCOLOR_MENUBAR_TEXT:
    case XPCOLOR_HIGHLIGHT_TEXT: return ::GetSysColor(COLOR_MENUTEXT);
    default: return ::GetSysColor(nIndex >= XPCOLOR_BASE ? COLOR_3DFACE : nIndex);
    case XPCOLOR_TOOLBAR_TEXT:
    case XPCOLOR_PUSHED_TEXT:
    case XPCOLOR_CHECKED_TEXT:
    case XPCOLOR_TAB_INACTIVE_TEXT: return ::GetSysColor(COLOR_BTNTEXT);
  }
}

void CXTPColorManager::SetColor(int nIndex, COLORREF clr) {
  if (clr == CLR_DEFAULT) m_custom.erase(nIndex);
  else m_custom[nIndex] = clr;
}

void CXTPColorManager::RefreshColors() {}

CXTPColorManager* XTPColorManager() {
  static CXTPColorManager manager;
  return &manager;
}

COLORREF GetXtremeColor(UINT nIndex) { return XTPColorManager()->GetColor(int(nIndex)); }

// ---- Images ----

CXTPImageManagerIcon::CXTPImageManagerIcon(UINT nID, int nWidth, int nHeight)
    : m_nID(nID), m_nWidth(nWidth), m_nHeight(nHeight) {}

CXTPImageManagerIcon::~CXTPImageManagerIcon() {
  for (auto& [state, icon] : m_icons) ::DestroyIcon(icon);
}

void CXTPImageManagerIcon::SetIcon(HICON hIcon, XTPImageState state) {
  auto it = m_icons.find(state);
  if (it != m_icons.end() && it->second != hIcon) ::DestroyIcon(it->second);
  if (hIcon) m_icons[state] = hIcon;
  else m_icons.erase(state);
}

void CXTPImageManagerIcon::SetIcon(const CXTPImageManagerIconHandle& hHandle, XTPImageState state) {
  SetIcon(hHandle.CreateIcon(), state);
}

HICON CXTPImageManagerIcon::GetIcon(XTPImageState state) const {
  auto it = m_icons.find(state);
  if (it != m_icons.end()) return it->second;
  it = m_icons.find(xtpImageNormal);
  return it != m_icons.end() ? it->second : nullptr;
}

BOOL CXTPImageManagerIcon::HasState(XTPImageState state) const { return m_icons.count(state) != 0; }

void CXTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, XTPImageState state) { Draw(pDC, pt, GetExtent(), state); }

void CXTPImageManagerIcon::Draw(CDC* pDC, CPoint pt, CSize sz, XTPImageState state) {
  if (state != xtpImageDisabled || HasState(xtpImageDisabled)) {
    HICON icon = GetIcon(state);
    if (icon) ::DrawIconEx(pDC->m_hDC, pt.x, pt.y, icon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
    return;
  }
  // Grey: the normal icon's pixels lightened to their luminance.
  HICON icon = GetIcon(xtpImageNormal);
  if (!icon) return;
  const COLORREF key = RGB(255, 0, 255);
  CDC mem;
  mem.Attach(::CreateCompatibleDC(pDC->m_hDC));
  CBitmap bmp;
  bmp.Attach(::CreateCompatibleBitmap(pDC->m_hDC, sz.cx, sz.cy));
  HGDIOBJ old = ::SelectObject(mem.m_hDC, bmp.GetSafeHandle());
  mem.FillSolidRect(0, 0, sz.cx, sz.cy, key);
  ::DrawIconEx(mem.m_hDC, 0, 0, icon, sz.cx, sz.cy, 0, nullptr, DI_NORMAL);
  for (int y = 0; y < sz.cy; ++y)
    for (int x = 0; x < sz.cx; ++x) {
      COLORREF c = mem.GetPixel(x, y);
      if (c == key) continue;
      int l = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
      int g = 128 + l / 2;
      pDC->SetPixel(pt.x + x, pt.y + y, RGB(g, g, g));
    }
  ::SelectObject(mem.m_hDC, old);
  mem.DeleteDC();
}

HBITMAP CXTPImageManagerIcon::LoadAlphaBitmap(UINT nIDResource) {
  return static_cast<HBITMAP>(
      ::LoadImage(AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), MAKEINTRESOURCE(RT_BITMAP)),
                  MAKEINTRESOURCE(nIDResource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

HBITMAP CXTPImageManagerIcon::LoadBitmapFromResource(LPCTSTR lpszResource, BOOL* lbAlphaBitmap) {
  if (lbAlphaBitmap)
    *lbAlphaBitmap = IS_INTRESOURCE(lpszResource) &&
                     CXTPImageManager::IsAlphaBitmapResource(UINT(reinterpret_cast<ULONG_PTR>(lpszResource)));
  return static_cast<HBITMAP>(::LoadImage(AfxFindResourceHandle(lpszResource, MAKEINTRESOURCE(RT_BITMAP)),
                                          lpszResource, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

CXTPImageManager* CXTPImageManager::s_managerInstance = nullptr;

CXTPImageManager::CXTPImageManager() = default;
CXTPImageManager::~CXTPImageManager() {
  if (s_managerInstance == this) s_managerInstance = nullptr;
}

DWORD CXTPImageManager::InternalRelease() {
  DWORD n = --m_dwRefCount;
  if (n == 0 && this != s_managerInstance) delete this;
  return n;
}

CXTPImageManager* XTPImageManager() {
  if (!CXTPImageManager::s_managerInstance) CXTPImageManager::s_managerInstance = new CXTPImageManager;
  return CXTPImageManager::s_managerInstance;
}

COLORREF CXTPImageManager::SetMaskColor(COLORREF clrMask) {
  COLORREF old = m_clrMask;
  m_clrMask = clrMask;
  return old;
}

BOOL CXTPImageManager::SetIcon(HICON hIcon, UINT nIDCommand, CSize szIcon, XTPImageState imageState) {
  if (!hIcon) return FALSE;
  if (szIcon.cx == 0) {
    ICONINFO ii{};
    BITMAP bm{};
    if (::GetIconInfo(hIcon, &ii)) {
      if (::GetObject(ii.hbmColor ? ii.hbmColor : ii.hbmMask, sizeof bm, &bm)) szIcon = CSize(bm.bmWidth, bm.bmHeight);
      if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
      if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
    }
    if (szIcon.cx == 0) szIcon = CSize(16, 16);
  }
  auto& bySize = m_icons[nIDCommand];
  auto& icon = bySize[szIcon.cx];
  if (!icon) icon = std::make_unique<CXTPImageManagerIcon>(nIDCommand, szIcon.cx, szIcon.cy);
  icon->SetIcon(hIcon, imageState);
  return TRUE;
}

BOOL CXTPImageManager::SetIcon(UINT nIDResourceIcon, UINT nIDCommand, CSize szIcon, XTPImageState imageState) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResourceIcon), MAKEINTRESOURCE(RT_GROUP_ICON));
  HICON icon = static_cast<HICON>(::LoadImage(inst, MAKEINTRESOURCE(nIDResourceIcon), IMAGE_ICON, szIcon.cx,
                                              szIcon.cy, 0));
  return SetIcon(icon, nIDCommand, szIcon, imageState);
}

BOOL CXTPImageManager::SetIcons(CImageList& imlIcons, const UINT* pCommands, int nCount, CSize szIcon,
                                XTPImageState imageState) {
  int n = imlIcons.GetImageCount();
  if (n <= 0) return FALSE;
  if (szIcon.cx == 0) {
    int cx = 16, cy = 16;
    imlIcons.GetIconSize(&cx, &cy);
    szIcon = CSize(cx, cy);
  }
  int image = 0;
  for (int i = 0; i < nCount && image < n; ++i) {
    if (pCommands[i] == 0) {
      // A separator in a toolbar's id list takes no cell.
      continue;
    }
    SetIcon(imlIcons.ExtractIcon(image), pCommands[i], szIcon, imageState);
    ++image;
  }
  return TRUE;
}

BOOL CXTPImageManager::SetIcons(UINT nIDResourceBitmap, const UINT* pCommands, int nCount, CSize szIcon,
                                XTPImageState imageState) {
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResourceBitmap), MAKEINTRESOURCE(RT_BITMAP));
  if (!inst) return FALSE;
  CImageList il;
  if (!il.Attach(::ImageList_LoadImage(inst, MAKEINTRESOURCE(nIDResourceBitmap), szIcon.cx ? szIcon.cx : 16, 0,
                                       m_clrMask, IMAGE_BITMAP, 0)))
    return FALSE;
  // Here a 0 id skips its cell (the list gives one cell per entry).
  int n = il.GetImageCount();
  int cx = 16, cy = 16;
  il.GetIconSize(&cx, &cy);
  for (int i = 0; i < nCount && i < n; ++i)
    if (pCommands[i]) SetIcon(il.ExtractIcon(i), pCommands[i], CSize(cx, cy), imageState);
  return TRUE;
}

BOOL CXTPImageManager::SetIcons(CBitmap& bmpIcons, const UINT* pCommands, int nCount, CSize szIcon,
                                XTPImageState imageState, BOOL) {
  return SetIconsByBitmap(static_cast<HBITMAP>(bmpIcons.GetSafeHandle()), pCommands, nCount, szIcon, imageState);
}

BOOL CXTPImageManager::SetIconsByBitmap(HBITMAP hBitmap, const UINT* pCommands, int nCount, CSize szIcon,
                                        XTPImageState imageState) {
  if (!hBitmap) return FALSE;
  BITMAP bm{};
  ::GetObject(hBitmap, sizeof bm, &bm);
  if (szIcon.cx == 0) szIcon = CSize(bm.bmHeight, bm.bmHeight);
  CImageList il;
  if (!il.Create(szIcon.cx, szIcon.cy, ILC_COLOR24 | ILC_MASK, 0, 4)) return FALSE;
  ::ImageList_AddMasked(il, hBitmap, m_clrMask);
  int n = il.GetImageCount();
  for (int i = 0; i < nCount && i < n; ++i)
    if (pCommands[i]) SetIcon(il.ExtractIcon(i), pCommands[i], szIcon, imageState);
  return n > 0;
}

BOOL CXTPImageManager::SetIcons(UINT nIDResourceToolBar, XTPImageState imageState) {
  ko::ToolbarResource tb;
  if (!ko::LoadToolbarResource(nullptr, MAKEINTRESOURCE(nIDResourceToolBar), &tb)) return FALSE;
  HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResourceToolBar), MAKEINTRESOURCE(RT_BITMAP));
  if (!inst) return FALSE;
  CImageList il;
  if (!il.Attach(::ImageList_LoadImage(inst, MAKEINTRESOURCE(nIDResourceToolBar), tb.width ? tb.width : 16, 0,
                                       m_clrMask, IMAGE_BITMAP, 0)))
    return FALSE;
  std::vector<UINT> ids(tb.items.begin(), tb.items.end());
  return SetIcons(il, ids.data(), int(ids.size()), CSize(tb.width, tb.height), imageState);
}

CXTPImageManagerIcon* CXTPImageManager::GetImage(UINT nCommand, int nWidth) const {
  auto it = m_icons.find(nCommand);
  if (it == m_icons.end() || it->second.empty()) return nullptr;
  const auto& bySize = it->second;
  auto exact = bySize.find(nWidth);
  if (exact != bySize.end()) return exact->second.get();
  if (nWidth <= 0) return bySize.begin()->second.get();
  // The nearest width, the smaller one on a tie.
  CXTPImageManagerIcon* best = nullptr;
  int bestDiff = 1 << 30;
  for (const auto& [w, icon] : bySize) {
    int d = std::abs(w - nWidth);
    if (d < bestDiff) {
      bestDiff = d;
      best = icon.get();
    }
  }
  return best;
}

BOOL CXTPImageManager::Lookup(UINT nCommand) const { return m_icons.count(nCommand) != 0; }

void CXTPImageManager::RemoveIcon(UINT nIDCommand) { m_icons.erase(nIDCommand); }

void CXTPImageManager::RemoveAll() { m_icons.clear(); }

BOOL CXTPImageManager::IsAlphaBitmapResource(UINT nIDResourceBitmap) {
  const unsigned char* data = nullptr;
  size_t size = 0;
  if (!ko::FindResourceBytes(MAKEINTRESOURCE(nIDResourceBitmap), MAKEINTRESOURCE(RT_BITMAP), &data, &size))
    return FALSE;
  // BITMAPFILEHEADER (14 bytes) then BITMAPINFOHEADER: biBitCount at offset 14.
  size_t off = (size >= 2 && data[0] == 'B' && data[1] == 'M') ? 14 : 0;
  if (size < off + 16) return FALSE;
  int bits = data[off + 14] | (data[off + 15] << 8);
  return bits == 32;
}

// ---- Paint manager fonts ----

CXTPPaintManagerFont::CXTPPaintManagerFont() {
  ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_lf, &m_lf);
}

CXTPPaintManagerFont::~CXTPPaintManagerFont() = default;

void CXTPPaintManagerFont::SetStandardFont(const LOGFONT* lf) {
  if (!lf || m_bCustom) return;
  m_lf = *lf;
  m_font.DeleteObject();
}

void CXTPPaintManagerFont::SetCustomFont(const LOGFONT* lf) {
  if (!lf) {
    m_bCustom = FALSE;
    return;
  }
  m_lf = *lf;
  m_bCustom = TRUE;
  m_font.DeleteObject();
}

CFont* CXTPPaintManagerFont::GetFont() {
  if (!m_font.GetSafeHandle()) m_font.CreateFontIndirect(&m_lf);
  return &m_font;
}

BOOL CXTPPaintManagerFont::GetLogFont(LOGFONT* lf) {
  if (!lf) return FALSE;
  *lf = m_lf;
  return TRUE;
}

// ---- The paint manager ----

namespace {
CXTPPaintManager* g_paintManager = nullptr;

constexpr int kPopupGutter = 4;   // left of the icon column in pop-ups
constexpr int kSeparatorSize = 6;
}  // namespace

CXTPPaintManager::CXTPPaintManager() { RefreshMetrics(); }

CXTPPaintManager::~CXTPPaintManager() {
  if (g_paintManager == this) g_paintManager = nullptr;
}

void CXTPPaintManager::RefreshMetrics() {
  LOGFONT lf{};
  m_fontRegular.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  m_fontRegularBold.SetStandardFont(&lf);
  m_fontRegular.GetLogFont(&lf);
  m_fontIcon.SetStandardFont(&lf);
  CClientDC dc(nullptr);
  CXTPFontDC font(&dc, GetRegularFont());
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  m_nTextHeight = tm.tmHeight;
}

CXTPPaintManager* CXTPPaintManager::GetInstance() {
  if (!g_paintManager) g_paintManager = new CXTPOfficeTheme;
  return g_paintManager;
}

void CXTPPaintManager::SetCustomTheme(CXTPPaintManager* pTheme) {
  if (pTheme == g_paintManager) return;
  delete g_paintManager;
  g_paintManager = pTheme;
  if (pTheme) pTheme->m_themeCurrent = xtpThemeCustom;
}

void CXTPPaintManager::SetTheme(XTPPaintTheme paintTheme) {
  // One plain look: the theme is recorded.
  GetInstance()->m_themeCurrent = paintTheme;
}

CXTPPaintManager* XTPPaintManager() { return CXTPPaintManager::GetInstance(); }

CXTPOfficeTheme::CXTPOfficeTheme() { m_themeCurrent = xtpThemeOffice2003; }

void CXTPPaintManager::StripMnemonics(CString& strClear) { strClear = StripMnemonics(strClear.GetString()); }

CString CXTPPaintManager::StripMnemonics(LPCTSTR lpszText) {
  std::string out;
  for (const char* p = lpszText ? lpszText : ""; *p; ++p) {
    if (*p == '&') {
      if (p[1] == '&') {
        out += '&';
        ++p;
      }
      continue;
    }
    out += *p;
  }
  return CString(out.c_str());
}

void CXTPPaintManager::FillCommandBarEntry(CDC* pDC, CXTPCommandBar* pBar) {
  CRect rc;
  pBar->GetClientRect(&rc);
  if (pBar->GetType() == xtpBarTypePopup) {
    pDC->FillSolidRect(&rc, GetXtremeColor(XPCOLOR_MENUBAR_FACE));
    CSize icons = pBar->GetIconSize();
    pDC->FillSolidRect(rc.left + 1, rc.top + 1, kPopupGutter + icons.cx + 4, rc.Height() - 2,
                       GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
    pDC->Draw3dRect(&rc, GetXtremeColor(XPCOLOR_MENUBAR_BORDER), GetXtremeColor(XPCOLOR_MENUBAR_BORDER));
  } else {
    pDC->FillSolidRect(&rc, GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
  }
}

CSize CXTPPaintManager::DrawCommandBarGripper(CDC* pDC, CXTPCommandBar* pBar, BOOL bDraw) {
  if (!(pBar->GetBarStyle() & CBRS_GRIPPER) || pBar->GetType() == xtpBarTypePopup ||
      pBar->GetPosition() == xtpBarFloating || pBar->GetPosition() == xtpBarNone)
    return CSize(0, 0);
  BOOL horz = pBar->GetPosition() == xtpBarTop || pBar->GetPosition() == xtpBarBottom;
  if (bDraw) {
    CRect rc;
    pBar->GetClientRect(&rc);
    COLORREF c = GetXtremeColor(XPCOLOR_TOOLBAR_GRIPPER);
    if (horz)
      for (int y = rc.top + 4; y < rc.bottom - 4; y += 2) pDC->FillSolidRect(rc.left + 3, y, 2, 1, c);
    else
      for (int x = rc.left + 4; x < rc.right - 4; x += 2) pDC->FillSolidRect(x, rc.top + 3, 1, 2, c);
  }
  return horz ? CSize(8, 0) : CSize(0, 8);
}

CRect CXTPPaintManager::GetCommandBarBorders(CXTPCommandBar* pBar) {
  if (pBar->GetType() == xtpBarTypePopup) return CRect(2, 2, 2, 2);
  if (pBar->GetType() == xtpBarTypeMenuBar) return CRect(2, 1, 2, 1);
  return CRect(2, 2, 2, 2);
}

void CXTPPaintManager::DrawCommandBarSeparator(CDC* pDC, CXTPCommandBar* pBar, CXTPControl* pControl, BOOL bDraw) {
  if (!bDraw) return;
  CRect rc = pControl->GetRect();
  COLORREF c = GetXtremeColor(XPCOLOR_SEPARATOR);
  if (pBar->GetType() == xtpBarTypePopup) {
    int y = rc.top - kSeparatorSize / 2;
    CSize icons = pBar->GetIconSize();
    pDC->FillSolidRect(rc.left + kPopupGutter + icons.cx + 8, y, rc.right - rc.left - icons.cx - 12, 1, c);
  } else if (pBar->GetPosition() == xtpBarLeft || pBar->GetPosition() == xtpBarRight) {
    pDC->FillSolidRect(rc.left + 2, rc.top - kSeparatorSize / 2, rc.Width() - 4, 1, c);
  } else {
    pDC->FillSolidRect(rc.left - kSeparatorSize / 2, rc.top + 2, 1, rc.Height() - 4, c);
  }
}

CSize CXTPPaintManager::DrawControl(CDC* pDC, CXTPControl* pButton, BOOL bDraw) {
  CXTPCommandBar* bar = pButton->GetParent();
  if (bar && bar->GetType() == xtpBarTypePopup) return DrawControlPopupParent(pDC, pButton, bDraw);
  return DrawControlToolBarParent(pDC, pButton, bDraw);
}

void CXTPPaintManager::DrawIconOf(CDC* pDC, CXTPControl* pControl, CPoint pt, CSize szIcon) {
  CXTPImageManagerIcon* icon = pControl->GetImage(szIcon.cx);
  if (!icon) return;
  icon->Draw(pDC, pt, szIcon, pControl->GetEnabled() ? xtpImageNormal : xtpImageDisabled);
}

void CXTPPaintManager::DrawRectangle(CDC* pDC, CRect rc, BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                     BOOL bPopuped, XTPBarType barType, XTPBarPosition) {
  if (!bEnabled && !bChecked) return;
  if (bPopuped && barType != xtpBarTypePopup) {
    pDC->FillSolidRect(&rc, GetXtremeColor(XPCOLOR_MENUBAR_EXPANDED));
    pDC->Draw3dRect(&rc, GetXtremeColor(XPCOLOR_MENUBAR_BORDER), GetXtremeColor(XPCOLOR_MENUBAR_BORDER));
    return;
  }
  COLORREF fill;
  if (bPressed && bSelected) fill = GetXtremeColor(XPCOLOR_HIGHLIGHT_PUSHED);
  else if (bSelected || bPressed) fill = GetXtremeColor(XPCOLOR_HIGHLIGHT);
  else if (bChecked) fill = GetXtremeColor(XPCOLOR_HIGHLIGHT_CHECKED);
  else return;
  pDC->FillSolidRect(&rc, fill);
  COLORREF border = GetXtremeColor(bChecked && !bSelected ? XPCOLOR_HIGHLIGHT_CHECKED_BORDER : XPCOLOR_HIGHLIGHT_BORDER);
  pDC->Draw3dRect(&rc, border, border);
}

COLORREF CXTPPaintManager::GetRectangleTextColor(BOOL bSelected, BOOL bPressed, BOOL bEnabled, BOOL bChecked,
                                                 BOOL, XTPBarType barType, XTPBarPosition) {
  if (!bEnabled) return GetXtremeColor(XPCOLOR_GRAYTEXT);
  if (barType == xtpBarTypePopup || barType == xtpBarTypeMenuBar) return GetXtremeColor(XPCOLOR_MENUBAR_TEXT);
  return GetXtremeColor(XPCOLOR_TOOLBAR_TEXT);
}

COLORREF CXTPPaintManager::GetControlEditBackColor(CXTPControl* pControl) {
  return pControl && pControl->GetEnabled() ? ::GetSysColor(COLOR_WINDOW) : GetXtremeColor(XPCOLOR_TOOLBAR_FACE);
}

void CXTPPaintManager::DrawPopupBarText(CDC* pDC, const CString& strText, CRect& rcText, UINT nFlags, BOOL bDraw,
                                        BOOL, BOOL) {
  if (bDraw) pDC->DrawText(strText, &rcText, nFlags);
  else pDC->DrawText(strText, &rcText, nFlags | DT_CALCRECT);
}

namespace {
bool ShowsIcon(CXTPControl* c, bool hasIcon) {
  XTPButtonStyle s = c->GetStyle();
  if (s == xtpButtonCaption) return false;
  return hasIcon;
}
bool ShowsCaption(CXTPControl* c, bool hasIcon, XTPBarType barType) {
  XTPButtonStyle s = c->GetStyle();
  if (s == xtpButtonIcon && hasIcon) return false;
  if (s == xtpButtonAutomatic && hasIcon && barType == xtpBarTypeNormal) return false;
  return !c->GetCaption().IsEmpty();
}
bool HasDropDown(CXTPControl* c, XTPBarType barType) {
  XTPControlType t = c->GetType();
  return barType == xtpBarTypeNormal &&
         (t == xtpControlPopup || t == xtpControlButtonPopup || t == xtpControlSplitButtonPopup);
}
}  // namespace

CSize CXTPPaintManager::DrawControlToolBarParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw) {
  CXTPCommandBar* bar = pButton->GetParent();
  XTPBarType barType = bar ? bar->GetType() : xtpBarTypeNormal;
  XTPBarPosition pos = bar ? bar->GetPosition() : xtpBarTop;
  CSize szIcon = bar ? bar->GetIconSize() : CSize(16, 16);
  CSize szButton = bar ? bar->GetButtonSize() : CSize(23, 22);
  bool hasIcon = pButton->GetImage(szIcon.cx) != nullptr;
  bool icon = ShowsIcon(pButton, hasIcon);
  bool caption = ShowsCaption(pButton, hasIcon, barType) || (!icon && !pButton->GetCaption().IsEmpty());
  bool below = bar && bar->IsTextBelowIcons() && icon && caption;
  bool drop = HasDropDown(pButton, barType);
  CString text = StripMnemonics(pButton->GetCaption());
  CXTPFontDC font(pDC, bar ? bar->GetFont() : GetRegularFont());
  CSize ext = caption ? pDC->GetTextExtent(text, text.GetLength()) : CSize(0, 0);
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  CSize size;
  if (below) {
    size.cx = std::max<int>(szButton.cx, ext.cx + 8);
    size.cy = szIcon.cy + tm.tmHeight + 10;
  } else {
    size.cx = (icon ? szIcon.cx + 7 : 4) + (caption ? ext.cx + (icon ? 4 : 6) : 0);
    if (icon && !caption) size.cx = std::max<int>(size.cx, szButton.cx);
    size.cy = std::max<int>(icon ? szButton.cy : 0, tm.tmHeight + 8);
    if (barType == xtpBarTypeMenuBar) size.cy = tm.tmHeight + 6;
  }
  if (drop) size.cx += 11;
  if (!bDraw) return size;

  CRect rc = pButton->GetRect();
  BOOL popuped = pButton->GetType() == xtpControlPopup && static_cast<CXTPControlPopup*>(pButton)->GetPopuped();
  DrawRectangle(pDC, rc, pButton->GetSelected(), pButton->GetPressed(), pButton->GetEnabled(), pButton->GetChecked(),
                popuped, barType, pos);
  COLORREF textColor = GetRectangleTextColor(pButton->GetSelected(), pButton->GetPressed(), pButton->GetEnabled(),
                                             pButton->GetChecked(), popuped, barType, pos);
  CRect inner = rc;
  if (drop) inner.right -= 11;
  if (below) {
    DrawIconOf(pDC, pButton, CPoint(inner.left + (inner.Width() - szIcon.cx) / 2, inner.top + 3), szIcon);
    CRect tr(inner.left, inner.top + szIcon.cy + 5, inner.right, inner.bottom);
    pDC->SetTextColor(textColor);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(pButton->GetCaption(), &tr, DT_SINGLELINE | DT_CENTER | DT_TOP);
  } else {
    int x = inner.left + 4;
    if (icon) {
      int ix = caption ? inner.left + 4 : inner.left + (inner.Width() - szIcon.cx) / 2;
      DrawIconOf(pDC, pButton, CPoint(ix, inner.top + (inner.Height() - szIcon.cy) / 2), szIcon);
      x = ix + szIcon.cx + 4;
    }
    if (caption) {
      CRect tr(icon ? x : inner.left, inner.top, inner.right, inner.bottom);
      pDC->SetTextColor(textColor);
      pDC->SetBkMode(TRANSPARENT);
      pDC->DrawText(pButton->GetCaption(), &tr, DT_SINGLELINE | DT_VCENTER | (icon ? DT_LEFT : DT_CENTER));
    }
  }
  if (drop) {
    int cx = rc.right - 7, cy = rc.top + rc.Height() / 2;
    CXTPDrawHelpers::Triangle(pDC, CPoint(cx - 2, cy - 1), CPoint(cx + 2, cy - 1), CPoint(cx, cy + 1), textColor);
  }
  return size;
}

CSize CXTPPaintManager::DrawControlPopupParent(CDC* pDC, CXTPControl* pButton, BOOL bDraw) {
  CXTPCommandBar* bar = pButton->GetParent();
  CSize szIcon = bar ? bar->GetIconSize() : CSize(16, 16);
  CXTPFontDC font(pDC, bar ? bar->GetFont() : GetRegularFont());
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  CString text = StripMnemonics(pButton->GetCaption());
  CSize ext = pDC->GetTextExtent(text, text.GetLength());
  CSize shortcut = pButton->GetShortcutText().IsEmpty()
                       ? CSize(0, 0)
                       : pDC->GetTextExtent(pButton->GetShortcutText(), pButton->GetShortcutText().GetLength());
  int gutter = kPopupGutter + szIcon.cx + 8;
  CSize size(gutter + 6 + ext.cx + (shortcut.cx ? shortcut.cx + 24 : 0) + 24,
             std::max<int>(szIcon.cy + 6, tm.tmHeight + 6));
  if (!bDraw) return size;

  CRect rc = pButton->GetRect();
  BOOL enabled = pButton->GetEnabled();
  if (pButton->GetSelected()) {
    CRect hot = rc;
    hot.DeflateRect(1, 0);
    pDC->FillSolidRect(&hot, GetXtremeColor(XPCOLOR_HIGHLIGHT));
    COLORREF b = GetXtremeColor(XPCOLOR_HIGHLIGHT_BORDER);
    pDC->Draw3dRect(&hot, b, b);
  }
  CPoint iconAt(rc.left + kPopupGutter, rc.top + (rc.Height() - szIcon.cy) / 2);
  if (pButton->GetImage(szIcon.cx) && pButton->GetStyle() != xtpButtonCaption) {
    if (pButton->GetChecked()) {
      CRect box(iconAt.x - 2, iconAt.y - 2, iconAt.x + szIcon.cx + 2, iconAt.y + szIcon.cy + 2);
      DrawRectangle(pDC, box, FALSE, FALSE, TRUE, TRUE, FALSE, xtpBarTypePopup, xtpBarPopup);
    }
    DrawIconOf(pDC, pButton, iconAt, szIcon);
  } else if (pButton->GetChecked()) {
    // A check mark in the icon column.
    COLORREF c = enabled ? GetXtremeColor(XPCOLOR_MENUBAR_TEXT) : GetXtremeColor(XPCOLOR_GRAYTEXT);
    int x = iconAt.x + szIcon.cx / 2 - 3, y = iconAt.y + szIcon.cy / 2 - 1;
    for (int i = 0; i < 3; ++i) pDC->FillSolidRect(x + i, y + i, 1, 3, c);
    for (int i = 0; i < 4; ++i) pDC->FillSolidRect(x + 3 + i, y + 1 - i, 1, 3, c);
  }
  COLORREF textColor = enabled ? GetXtremeColor(XPCOLOR_MENUBAR_TEXT) : GetXtremeColor(XPCOLOR_GRAYTEXT);
  pDC->SetTextColor(textColor);
  pDC->SetBkMode(TRANSPARENT);
  CRect tr(rc.left + gutter + 6, rc.top, rc.right - 20, rc.bottom);
  UINT fmt = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  if (pButton->IsItemDefault()) {
    CXTPFontDC bold(pDC, GetRegularBoldFont());
    DrawPopupBarText(pDC, pButton->GetCaption(), tr, fmt, TRUE, pButton->GetSelected(), enabled);
  } else {
    DrawPopupBarText(pDC, pButton->GetCaption(), tr, fmt, TRUE, pButton->GetSelected(), enabled);
  }
  if (!pButton->GetShortcutText().IsEmpty()) {
    CRect sr(rc.left, rc.top, rc.right - 20, rc.bottom);
    pDC->DrawText(pButton->GetShortcutText(), &sr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
  }
  if (pButton->GetType() == xtpControlPopup || pButton->GetType() == xtpControlButtonPopup ||
      pButton->GetType() == xtpControlSplitButtonPopup) {
    int cx = rc.right - 10, cy = rc.top + rc.Height() / 2;
    CXTPDrawHelpers::Triangle(pDC, CPoint(cx - 1, cy - 3), CPoint(cx - 1, cy + 3), CPoint(cx + 2, cy), textColor);
  }
  return size;
}

namespace {
// Width of the caption left of an edit or combo box (0 when its style shows none).
int LabelWidth(CDC* pDC, CXTPControl* control) {
  XTPButtonStyle style = control->GetStyle();
  bool shown = style == xtpButtonCaption || style == xtpButtonIconAndCaption || style == xtpButtonIconAndCaptionBelow;
  CString caption = control->GetCaption();
  if (!shown || caption.IsEmpty()) return 0;
  caption.Remove('&');
  return pDC->GetTextExtent(caption).cx + 6;
}

// The caption and the box of an edit or combo; the box's rectangle.
CRect DrawFieldFrame(CXTPPaintManager* pm, CDC* pDC, CXTPControl* control, int label) {
  CRect rc = control->GetRect();
  if (label > 0) {
    CRect lr(rc.left, rc.top, rc.left + label, rc.bottom);
    CString caption = control->GetCaption();
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(control->GetEnabled() ? pm->GetXtremeColor(XPCOLOR_TOOLBAR_TEXT) : pm->GetXtremeColor(XPCOLOR_GRAYTEXT));
    lr.left += 2;
    pDC->DrawText(caption, &lr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  }
  CRect box(rc.left + label, rc.top, rc.right, rc.bottom);
  box.DeflateRect(1, 2);
  pDC->FillSolidRect(&box, pm->GetControlEditBackColor(control));
  COLORREF border = control->GetSelected() || control->IsFocused() ? pm->GetXtremeColor(XPCOLOR_HIGHLIGHT_BORDER)
                                                                      : pm->GetXtremeColor(XPCOLOR_EDITCTRLBORDER);
  pDC->Draw3dRect(&box, border, border);
  return box;
}

CSize FieldSize(CDC* pDC, CXTPControl* control, CXTPPaintManager* pm) {
  CXTPCommandBar* bar = control->GetParent();
  TEXTMETRIC tm{};
  pDC->GetTextMetrics(&tm);
  int width = control->GetWidth() > 0 ? control->GetWidth() : 100;
  (void)pm;
  return CSize(width, std::max<int>(tm.tmHeight + 8, bar ? bar->GetButtonSize().cy : 22));
}
}  // namespace

CSize CXTPPaintManager::DrawControlComboBox(CDC* pDC, CXTPControlComboBox* pComboBox, BOOL bDraw) {
  CXTPCommandBar* bar = pComboBox->GetParent();
  CXTPFontDC font(pDC, bar ? bar->GetFont() : GetRegularFont());
  int label = LabelWidth(pDC, pComboBox);
  pComboBox->SetLabelWidth(label);
  CSize size = FieldSize(pDC, pComboBox, this);
  if (!bDraw) return size;
  CRect box = DrawFieldFrame(this, pDC, pComboBox, label);
  int thumb = pComboBox->GetThumbWidth();
  CRect arrow(box.right - thumb - 1, box.top + 1, box.right - 1, box.bottom - 1);
  BOOL hot = pComboBox->GetSelected() || pComboBox->GetDroppedState();
  pDC->FillSolidRect(&arrow, hot ? GetXtremeColor(XPCOLOR_HIGHLIGHT) : GetXtremeColor(XPCOLOR_TOOLBAR_FACE));
  COLORREF textColor = pComboBox->GetEnabled() ? ::GetSysColor(COLOR_WINDOWTEXT) : GetXtremeColor(XPCOLOR_GRAYTEXT);
  int cx = arrow.CenterPoint().x, cy = arrow.CenterPoint().y;
  CXTPDrawHelpers::Triangle(pDC, CPoint(cx - 2, cy - 1), CPoint(cx + 2, cy - 1), CPoint(cx, cy + 1), textColor);
  if (!pComboBox->GetEditCtrl() || !pComboBox->GetEditCtrl()->GetSafeHwnd()) {
    CRect text(box.left + 3, box.top + 1, arrow.left - 1, box.bottom - 1);
    pComboBox->DrawEditText(pDC, text);
  }
  return size;
}

CSize CXTPPaintManager::DrawControlEdit(CDC* pDC, CXTPControlEdit* pEdit, BOOL bDraw) {
  CXTPCommandBar* bar = pEdit->GetParent();
  CXTPFontDC font(pDC, bar ? bar->GetFont() : GetRegularFont());
  int label = LabelWidth(pDC, pEdit);
  pEdit->SetLabelWidth(label);
  CSize size = FieldSize(pDC, pEdit, this);
  if (!bDraw) return size;
  CRect box = DrawFieldFrame(this, pDC, pEdit, label);
  if (!pEdit->GetEditCtrl() || !pEdit->GetEditCtrl()->GetSafeHwnd()) {
    CRect text(box.left + 3, box.top + 1, box.right - 1, box.bottom - 1);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(pEdit->GetEnabled() ? ::GetSysColor(COLOR_WINDOWTEXT) : GetXtremeColor(XPCOLOR_GRAYTEXT));
    pDC->DrawText(pEdit->GetEditText(), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  return size;
}

void CXTPPaintManager::DrawControlEntry(CDC* pDC, CXTPControl* pButton) { DrawControl(pDC, pButton, TRUE); }

void CXTPPaintManager::DrawListBoxControl(CDC* pDC, CXTPControl* pButton, CRect rcButton, BOOL bSelected, BOOL bDraw,
                                          CXTPCommandBars*) {
  if (!bDraw) return;
  if (!pButton) {
    pDC->FillSolidRect(&rcButton, ::GetSysColor(COLOR_WINDOW));
    return;
  }
  if (bSelected) pDC->FillSolidRect(&rcButton, GetXtremeColor(XPCOLOR_HIGHLIGHT));
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(GetXtremeColor(XPCOLOR_MENUBAR_TEXT));
  CRect tr = rcButton;
  tr.left += 4;
  pDC->DrawText(pButton->GetCaption(), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// ---- Icon handles and transparent bitmaps ----

CXTPImageManagerIconHandle::~CXTPImageManagerIconHandle() {
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

CSize CXTPImageManagerIconHandle::GetExtent() const {
  BITMAP bm{};
  if (m_hBitmap && ::GetObject(m_hBitmap, sizeof bm, &bm)) return CSize(bm.bmWidth, bm.bmHeight);
  ICONINFO info{};
  if (!m_hIcon || !::GetIconInfo(m_hIcon, &info)) return CSize(0, 0);
  CSize size(0, 0);
  if (info.hbmColor && ::GetObject(info.hbmColor, sizeof bm, &bm)) size = CSize(bm.bmWidth, bm.bmHeight);
  if (info.hbmColor) ::DeleteObject(info.hbmColor);
  if (info.hbmMask) ::DeleteObject(info.hbmMask);
  return size;
}

HICON CXTPImageManagerIconHandle::CreateIcon() const {
  if (m_hIcon) return ::CopyIcon(m_hIcon);
  if (!m_hBitmap) return nullptr;
  CSize size = GetExtent();
  CImageList il;
  if (size.cx <= 0 || size.cy <= 0 || !il.Create(size.cx, size.cy, ILC_COLOR32, 1, 0)) return nullptr;
  CBitmap* bmp = CBitmap::FromHandle(m_hBitmap);
  if (il.Add(bmp, static_cast<CBitmap*>(nullptr)) < 0) return nullptr;
  return il.ExtractIcon(0);
}

BOOL CXTPTransparentBitmap::GetTransparentColor(COLORREF& clrTransparent) const {
  if (!m_hBitmap) return FALSE;
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, m_hBitmap);
  clrTransparent = dc.GetPixel(0, 0);
  ::SelectObject(dc.m_hDC, old);
  return TRUE;
}

HICON CXTPTransparentBitmap::ConvertToIcon() const {
  COLORREF key = 0;
  BITMAP bm{};
  if (!GetTransparentColor(key) || !::GetObject(m_hBitmap, sizeof bm, &bm)) return nullptr;
  CImageList il;
  if (!il.Create(bm.bmWidth, bm.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 0)) return nullptr;
  if (il.Add(CBitmap::FromHandle(m_hBitmap), key) < 0) return nullptr;
  return il.ExtractIcon(0);
}

void CXTPPaintManager::DrawImage(CDC* pDC, CPoint pt, CSize sz, CXTPImageManagerIcon* pImage, BOOL bSelected,
                                 BOOL bPressed, BOOL bEnabled, BOOL bChecked, BOOL bPopuped, BOOL) {
  if (!pDC || !pImage) return;
  XTPImageState state = xtpImageNormal;
  if (!bEnabled) state = xtpImageDisabled;
  else if ((bPressed || bPopuped) && pImage->HasState(xtpImagePressed)) state = xtpImagePressed;
  else if (bSelected && pImage->HasState(xtpImageHot)) state = xtpImageHot;
  else if (bChecked && pImage->HasState(xtpImageChecked)) state = xtpImageChecked;
  pImage->Draw(pDC, pt, sz, state);
}
