// Text: fonts on DCs, extents and metrics, TextOut/ExtTextOut, tabbed text
// and DrawText with its prefix, tab, word-break and ellipsis rules.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <fontconfig/fontconfig.h>

#include "base/cp950.h"
#include "ui/font.h"
#include "ui/gdi.h"
#include "ui/gdi_internal.h"

using namespace ko::gdi;

#define DC_OR(ret)     \
  Dc* dc = GetDc(hdc); \
  if (!dc) return ret

namespace ko::gdi {

thread_local int g_logSuppress = 0;

std::shared_ptr<RealFont> DcFont(Dc* dc) {
  Font* f = dc->st.font ? dc->st.font : static_cast<Font*>(StockObject(SYSTEM_FONT));
  const LOGFONT& lf = f->lf;
  int h = lf.lfHeight;
  int sh = ScaleY(dc, std::abs(h));
  return Realize(lf, h < 0 ? -sh : sh, ScaleX(dc, std::abs(int(lf.lfWidth))));
}

}  // namespace ko::gdi

namespace {

std::string Str(LPCTSTR s, int len) {
  if (!s) return {};
  if (len < 0) return std::string(s);
  return std::string(s, size_t(len));
}

// Text width in device pixels with the DC's character extra.
int TextWidth(Dc* dc, RealFont& rf, std::string_view s) {
  int w = rf.Width(s);
  if (dc->st.charExtra) {
    size_t i = 0;
    int n = 0;
    while (i < s.size()) {
      NextCodepoint(s, i);
      n++;
    }
    w += n * dc->st.charExtra;
  }
  return w;
}

void SetColor(cairo_t* cr, Canvas& cv, COLORREF c) {
  uint32_t v = cv.MapColor(c);
  cairo_set_source_rgb(cr, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0);
}

// Draws one run of text whose cell's top-left is at device (x, y).
void RenderGlyphs(Dc* dc, Canvas& cv, RealFont& rf, int x, int y, std::string_view text, const RECT* clipDev,
                  const INT* dx);

void RenderRun(Dc* dc, Canvas& cv, RealFont& rf, int x, int y, std::string_view text, const RECT* clipDev,
               const INT* dx) {
  if (text.empty()) return;
  RenderGlyphs(dc, cv, rf, x, y, text, clipDev, dx);
  if (!cv.Mono()) return;
  // Monochrome bitmaps hold black and white only: threshold the grey edges.
  RECT b = cv.ClipBounds();
  if (rf.angle == 0) {
    b.left = std::max<LONG>(b.left, x - rf.tm.tmHeight);
    b.right = std::min<LONG>(b.right, x + rf.Width(text) + rf.tm.tmHeight);
    b.top = std::max<LONG>(b.top, y - 2);
    b.bottom = std::min<LONG>(b.bottom, y + rf.tm.tmHeight + 2);
  }
  for (int yy = b.top; yy < b.bottom; yy++)
    for (int xx = b.left; xx < b.right; xx++) {
      uint32_t v = cv.Get(xx, yy);
      if (v != 0 && v != 0xFFFFFF)
        cv.Put(xx, yy, (((v >> 16) & 255) + ((v >> 8) & 255) + (v & 255)) >= 383 ? 0xFFFFFF : 0);
    }
  cv.Touch();
}

void RenderGlyphs(Dc* dc, Canvas& cv, RealFont& rf, int x, int y, std::string_view text, const RECT* clipDev,
                  const INT* dx) {
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  CairoOnCanvas on(cv, clipDev);
  cairo_t* cr = on.cr;
  SetColor(cr, cv, dc->st.textColor);
  cairo_translate(cr, x, y);
  if (rf.angle != 0) cairo_rotate(cr, -rf.angle * M_PI / 180.0);
  int extra = dc->st.charExtra;
  if (!dx && !extra) {
    PangoLayout* l = rf.Layout(rf.MapSymbols(text));
    cairo_move_to(cr, 0, rf.tm.tmAscent);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(l, 0));
    return;
  }
  // Character by character at the given spacing.
  int pos = 0;
  size_t i = 0;
  int k = 0;
  while (i < text.size()) {
    size_t at = i;
    uint32_t cp = NextCodepoint(text, i);
    std::string one(text.substr(at, i - at));
    PangoLayout* l = rf.Layout(rf.MapSymbols(one));
    cairo_move_to(cr, pos, rf.tm.tmAscent);
    pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(l, 0));
    pos += dx ? dx[k] : rf.Advance(cp) + extra;
    k++;
  }
}

void FillDev(Canvas& cv, const RECT& r, COLORREF c) {
  Paint p = ColorPaint(cv, c);
  FillRectDev(cv, r, p);
}

struct LogSuppress {
  LogSuppress() { g_logSuppress++; }
  ~LogSuppress() { g_logSuppress--; }
};

void Log(Dc* dc, const char* op, const RECT* r, const std::string& text, DWORD fmt) {
  if (g_logSuppress) return;
  LogOp(dc, op, r, nullptr, &text, fmt);
}

// Resolves alignment: the device top-left of the text cell for a reference point.
POINT CellOrigin(Dc* dc, RealFont& rf, POINT refDev, int width) {
  UINT a = dc->st.textAlign;
  int x = refDev.x, y = refDev.y;
  int h = rf.tm.tmHeight;
  double ang = rf.angle * M_PI / 180.0;
  int ox = 0, oy = 0;
  if ((a & TA_CENTER) == TA_CENTER) ox = -width / 2;
  else if (a & TA_RIGHT) ox = -width;
  if ((a & TA_BASELINE) == TA_BASELINE) oy = -rf.tm.tmAscent;
  else if (a & TA_BOTTOM) oy = -h;
  if (ang == 0) return POINT{x + ox, y + oy};
  double c = std::cos(ang), s = std::sin(ang);
  return POINT{LONG(std::lround(x + ox * c + oy * s)), LONG(std::lround(y - ox * s + oy * c))};
}

BOOL DoExtTextOut(Dc* dc, int x, int y, UINT options, const RECT* rc, const std::string& text, const INT* dx,
                  const char* op) {
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  std::shared_ptr<RealFont> rf = DcFont(dc);
  bool updateCp = dc->st.textAlign & TA_UPDATECP;
  if (updateCp) {
    x = dc->st.pos.x;
    y = dc->st.pos.y;
  }
  int width;
  if (dx) {
    width = 0;
    size_t i = 0;
    int k = 0;
    while (i < text.size()) {
      NextCodepoint(text, i);
      width += dx[k++];
    }
  } else {
    width = TextWidth(dc, *rf, text);
  }
  POINT ref = ToDevice(dc, x, y);
  POINT cell = CellOrigin(dc, *rf, ref, width);
  RECT logCell;
  {
    POINT a = ToLogical(dc, cell.x, cell.y), b = ToLogical(dc, cell.x + width, cell.y + rf->tm.tmHeight);
    logCell = RECT{a.x, a.y, b.x, b.y};
  }
  if (!g_logSuppress && LogEnabled()) {
    if (rc && (options & (ETO_OPAQUE | ETO_CLIPPED))) Log(dc, op, rc, text, options);
    else Log(dc, op, &logCell, text, options);
  }
  if (updateCp) {
    int adv = (dc->st.textAlign & TA_CENTER) == TA_CENTER ? 0 : (dc->st.textAlign & TA_RIGHT) ? -width : width;
    POINT np = ToLogical(dc, ref.x + adv, ref.y);
    dc->st.pos.x = np.x;
  }
  Canvas cv(dc);
  if (!cv.Ok()) return TRUE;
  RECT clipDev{};
  const RECT* clip = nullptr;
  if (rc) {
    clipDev = ToDevice(dc, *rc);
    if (options & ETO_OPAQUE) FillDev(cv, clipDev, dc->st.bkColor);
    if (options & ETO_CLIPPED) clip = &clipDev;
  }
  if (text.empty()) return TRUE;
  if (dc->st.bkMode == OPAQUE && rf->angle == 0) {
    RECT bg{cell.x, cell.y, cell.x + width, cell.y + rf->tm.tmHeight};
    if (clip) {
      bg.left = std::max(bg.left, clip->left);
      bg.top = std::max(bg.top, clip->top);
      bg.right = std::min(bg.right, clip->right);
      bg.bottom = std::min(bg.bottom, clip->bottom);
    }
    FillDev(cv, bg, dc->st.bkColor);
  }
  RenderRun(dc, cv, *rf, cell.x, cell.y, text, clip, dx);
  return TRUE;
}

// Tab stops: explicit positions, one repeated distance, or 8 average characters.
int NextTab(int pos, int tabs, const INT* stops, int defTab, int origin) {
  int rel = pos - origin;
  if (tabs > 1 && stops) {
    for (int i = 0; i < tabs; i++)
      if (stops[i] > rel) return origin + stops[i];
    int last = stops[tabs - 1];
    (void)last;
  }
  int step = (tabs == 1 && stops && stops[0] > 0) ? stops[0] : defTab;
  if (step <= 0) step = 1;
  return origin + (rel / step + 1) * step;
}

}  // namespace

// ---------------------------------------------------------------- fonts

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) return nullptr;
  auto* f = new Font;
  f->lf = *lf;
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(Register(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCTSTR face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = BYTE(italic);
  lf.lfUnderline = BYTE(underline);
  lf.lfStrikeOut = BYTE(strikeOut);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (face) utf8_copy(lf.lfFaceName, LF_FACESIZE, face);
  return CreateFontIndirect(&lf);
}

int GetTextFace(HDC hdc, int size, LPTSTR face) {
  DC_OR(0);
  Font* f = dc->st.font;
  const char* name = f ? f->lf.lfFaceName : "";
  int len = int(std::strlen(name));
  if (!face) return len + 1;
  if (size <= 0) return 0;
  return int(utf8_copy(face, size_t(size), std::string_view(name, size_t(len))));
}

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
  DC_OR(FALSE);
  if (!tm) return FALSE;
  std::shared_ptr<RealFont> rf = DcFont(dc);
  *tm = rf->tm;
  if (dc->st.mapMode == MM_ISOTROPIC || dc->st.mapMode == MM_ANISOTROPIC) {
    // Metrics are reported in logical units.
    auto ly = [&](LONG v) { return LONG(std::abs(ToLogical(dc, 0, v).y - ToLogical(dc, 0, 0).y)); };
    auto lx = [&](LONG v) { return LONG(std::abs(ToLogical(dc, v, 0).x - ToLogical(dc, 0, 0).x)); };
    tm->tmHeight = ly(tm->tmHeight);
    tm->tmAscent = ly(tm->tmAscent);
    tm->tmDescent = ly(tm->tmDescent);
    tm->tmInternalLeading = ly(tm->tmInternalLeading);
    tm->tmExternalLeading = ly(tm->tmExternalLeading);
    tm->tmAveCharWidth = lx(tm->tmAveCharWidth);
    tm->tmMaxCharWidth = lx(tm->tmMaxCharWidth);
  }
  return TRUE;
}

static SIZE LogicalSize(Dc* dc, int w, int h) {
  if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return SIZE{w, h};
  POINT o = ToLogical(dc, 0, 0), p = ToLogical(dc, w, h);
  return SIZE{std::abs(p.x - o.x), std::abs(p.y - o.y)};
}

BOOL GetTextExtentPoint32(HDC hdc, LPCTSTR s, int len, LPSIZE size) {
  DC_OR(FALSE);
  if (!size || (!s && len > 0)) return FALSE;
  std::shared_ptr<RealFont> rf = DcFont(dc);
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  std::string t = Str(s, std::max(len, 0));
  *size = LogicalSize(dc, TextWidth(dc, *rf, t), rf->tm.tmHeight);
  return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCTSTR s, int len, LPSIZE size) { return GetTextExtentPoint32(hdc, s, len, size); }

BOOL GetTextExtentExPoint(HDC hdc, LPCTSTR s, int len, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  DC_OR(FALSE);
  if (!s && len > 0) return FALSE;
  std::shared_ptr<RealFont> rf = DcFont(dc);
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  std::string t = Str(s, std::max(len, 0));
  std::vector<int> widths, offsets;
  rf->Advances(t, widths, &offsets);
  int pos = 0, fitted = 0;
  // Positions are reported per byte, as the multi-byte API counts characters in bytes.
  for (size_t k = 0; k < widths.size(); k++) {
    pos += widths[k] + dc->st.charExtra;
    size_t end = k + 1 < offsets.size() ? size_t(offsets[k + 1]) : t.size();
    if (maxExtent < 0 || pos <= maxExtent) fitted = int(end);
    if (dx)
      for (size_t b = size_t(offsets[k]); b < end; b++) dx[b] = pos;
  }
  if (fit) *fit = fitted;
  if (size) *size = LogicalSize(dc, pos, rf->tm.tmHeight);
  return TRUE;
}

DWORD GetTabbedTextExtent(HDC hdc, LPCTSTR s, int len, int tabs, const INT* stops) {
  DC_OR(0);
  std::shared_ptr<RealFont> rf = DcFont(dc);
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  std::string t = Str(s, len);
  int pos = 0;
  size_t start = 0;
  int defTab = 8 * rf->tm.tmAveCharWidth;
  while (true) {
    size_t tab = t.find('\t', start);
    pos += TextWidth(dc, *rf, std::string_view(t).substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    pos = NextTab(pos, tabs, stops, defTab, 0);
    start = tab + 1;
  }
  return DWORD(MAKELONG(pos, rf->tm.tmHeight));
}

BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths) {
  DC_OR(FALSE);
  if (!widths || last < first) return FALSE;
  std::shared_ptr<RealFont> rf = DcFont(dc);
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  for (UINT c = first; c <= last; c++) widths[c - first] = rf->Advance(c);
  return TRUE;
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidth32(hdc, first, last, widths); }

BOOL GetCharABCWidths(HDC hdc, UINT first, UINT last, LPABC abc) {
  DC_OR(FALSE);
  if (!abc || last < first) return FALSE;
  std::shared_ptr<RealFont> rf = DcFont(dc);
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  for (UINT c = first; c <= last; c++) {
    std::string s;
    AppendUtf8(s, c);
    PangoLayout* l = rf->Layout(rf->MapSymbols(s));
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(l, &ink, &logical);
    int adv = rf->Advance(c);
    ABC& x = abc[c - first];
    if (ink.width <= 0) {
      x = ABC{0, UINT(adv), 0};
    } else {
      x.abcA = ink.x;
      x.abcB = UINT(ink.width);
      x.abcC = adv - ink.x - ink.width;
    }
  }
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCTSTR s, int len) {
  DC_OR(FALSE);
  if (!s && len > 0) return FALSE;
  return DoExtTextOut(dc, x, y, 0, nullptr, Str(s, std::max(len, 0)), nullptr, "TextOut");
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCTSTR s, UINT len, const INT* dx) {
  DC_OR(FALSE);
  return DoExtTextOut(dc, x, y, options, rc, s ? Str(s, int(len)) : std::string(), dx, "ExtTextOut");
}

LONG TabbedTextOut(HDC hdc, int x, int y, LPCTSTR s, int len, int tabs, const INT* stops, int origin) {
  DC_OR(0);
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  std::shared_ptr<RealFont> rf = DcFont(dc);
  std::string t = Str(s, len);
  {
    std::string shown = t;
    std::replace(shown.begin(), shown.end(), '\t', ' ');
    RECT r{x, y, x + LONG(GetTabbedTextExtent(hdc, s, len, tabs, stops) & 0xFFFF), y + rf->tm.tmHeight};
    Log(dc, "TabbedTextOut", &r, t, 0);
  }
  LogSuppress quiet;
  int defTab = 8 * rf->tm.tmAveCharWidth;
  int pos = x;
  size_t start = 0;
  UINT align = dc->st.textAlign;
  dc->st.textAlign = align & ~UINT(TA_UPDATECP | TA_CENTER);
  while (true) {
    size_t tab = t.find('\t', start);
    std::string seg = t.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
    DoExtTextOut(dc, pos, y, 0, nullptr, seg, nullptr, "TabbedTextOut");
    pos += TextWidth(dc, *rf, seg);
    if (tab == std::string::npos) break;
    int next = NextTab(pos, tabs, stops, defTab, origin);
    if (dc->st.bkMode == OPAQUE) {
      Canvas cv(dc);
      if (cv.Ok()) FillDev(cv, ToDevice(dc, RECT{pos, y, next, y + rf->tm.tmHeight}), dc->st.bkColor);
    }
    pos = next;
    start = tab + 1;
  }
  dc->st.textAlign = align;
  return MAKELONG(pos - x, rf->tm.tmHeight);
}

// ---------------------------------------------------------------- DrawText

namespace {

bool IsCjk(uint32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

struct Line {
  std::string text;
  int prefix = -1;  // byte offset of the underlined character
};

struct Measurer {
  Dc* dc;
  RealFont& rf;
  bool tabs;
  int tabLen;
  int Width(std::string_view s) const {
    if (!tabs || s.find('\t') == std::string_view::npos) return TextWidth(dc, rf, s);
    int pos = 0;
    size_t start = 0;
    while (true) {
      size_t tab = s.find('\t', start);
      pos += TextWidth(dc, rf, s.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
      if (tab == std::string_view::npos) break;
      pos = NextTab(pos, 1, &tabLen, tabLen, 0);
      start = tab + 1;
    }
    return pos;
  }
};

// '&' handling: "&&" is '&', "&x" underlines x.
std::string StripPrefix(const std::string& s, UINT fmt, int& prefix) {
  prefix = -1;
  if (fmt & DT_NOPREFIX) return s;
  std::string out;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') {
        out += '&';
        i++;
        continue;
      }
      if (i + 1 < s.size()) {
        if (!(fmt & DT_HIDEPREFIX)) prefix = int(out.size());
        continue;
      }
      continue;  // a trailing '&' shows nothing
    }
    out += s[i];
  }
  return out;
}

std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> v;
  size_t i = 0;
  while (i < s.size()) {
    v.push_back(i);
    NextCodepoint(s, i);
  }
  v.push_back(s.size());
  return v;
}

void WrapLine(const Measurer& m, const std::string& text, int maxWidth, bool breakWords,
              std::vector<std::pair<size_t, size_t>>& out, size_t base) {
  // Break opportunities: after spaces, and on either side of a CJK character.
  std::vector<size_t> cs = CharStarts(text);
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    size_t lastBreak = std::string::npos;
    size_t k = 0;
    while (k + 1 < cs.size() && cs[k] < lineStart) k++;
    size_t end = text.size();
    for (; k + 1 < cs.size(); k++) {
      size_t a = cs[k], b = cs[k + 1];
      size_t tmp = a;
      uint32_t cp = NextCodepoint(text, tmp);
      if (a > lineStart) {
        size_t pt = cs[k - 1];
        uint32_t prev = NextCodepoint(text, pt);
        if (prev == ' ' || IsCjk(cp) || IsCjk(prev)) {
          if (cp != ' ') lastBreak = a;
        }
      }
      int w = m.Width(std::string_view(text).substr(lineStart, b - lineStart));
      if (w > maxWidth && cp != ' ') {
        if (lastBreak != std::string::npos && lastBreak > lineStart) end = lastBreak;
        else if (breakWords && a > lineStart) end = a;
        else {
          // A word longer than the line: keep it whole up to the next break.
          size_t j = k + 1;
          for (; j + 1 < cs.size(); j++) {
            size_t t2 = cs[j];
            uint32_t c2 = NextCodepoint(text, t2);
            if (c2 == ' ' || IsCjk(c2)) break;
          }
          end = cs[j];
        }
        break;
      }
    }
    size_t e = end;
    while (e > lineStart && text[e - 1] == ' ') e--;
    out.push_back({base + lineStart, base + e});
    lineStart = end;
    while (lineStart < text.size() && text[lineStart] == ' ') lineStart++;
    if (end == text.size()) break;
  }
  if (text.empty()) out.push_back({base, base});
}

std::string Ellipsize(const Measurer& m, const std::string& s, int maxWidth, UINT fmt) {
  if (m.Width(s) <= maxWidth) return s;
  static const std::string dots = "...";
  int dw = m.Width(dots);
  std::vector<size_t> cs = CharStarts(s);
  if (fmt & DT_PATH_ELLIPSIS) {
    size_t sep = s.find_last_of("\\/");
    if (sep != std::string::npos && sep > 0) {
      std::string tail = s.substr(sep);
      int tw = m.Width(tail);
      for (size_t k = cs.size() - 1; k-- > 0;) {
        if (cs[k] > sep) continue;
        std::string head = s.substr(0, cs[k]);
        if (m.Width(head) + dw + tw <= maxWidth) return head + dots + tail;
      }
      // Not even the last part fits: cut it at its end.
      return Ellipsize(m, dots + tail, maxWidth, DT_END_ELLIPSIS);
    }
  }
  if (fmt & DT_WORD_ELLIPSIS) {
    for (size_t k = cs.size() - 1; k-- > 0;) {
      if (cs[k] == 0 || s[cs[k]] != ' ') continue;
      std::string head = s.substr(0, cs[k]);
      if (m.Width(head) + dw <= maxWidth) return head + dots;
    }
  }
  for (size_t k = cs.size() - 1; k-- > 0;) {
    std::string head = s.substr(0, cs[k]);
    if (m.Width(head) + dw <= maxWidth) return head + dots;
  }
  return dots;
}

int DrawTextImpl(Dc* dc, std::string& text, LPRECT rc, UINT fmt, LPDRAWTEXTPARAMS params, bool* modified) {
  std::shared_ptr<RealFont> rfp = DcFont(dc);
  RealFont& rf = *rfp;
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  int tabChars = (fmt & DT_TABSTOP) ? int((fmt >> 8) & 0xFF) : 8;
  if (params && params->iTabLength > 0) tabChars = params->iTabLength;
  if (tabChars <= 0) tabChars = 8;
  Measurer m{dc, rf, (fmt & DT_EXPANDTABS) != 0, tabChars * rf.tm.tmAveCharWidth};
  if (fmt & DT_TABSTOP) fmt &= ~UINT(0xFF00);

  RECT box = ToDevice(dc, *rc);
  if (params) {
    box.left += params->iLeftMargin;
    box.right -= params->iRightMargin;
  }
  int maxWidth = box.right - box.left;
  int lineH = rf.tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? rf.tm.tmExternalLeading : 0);

  // Lines.
  std::vector<Line> lines;
  if (fmt & DT_SINGLELINE) {
    std::string t;
    for (char c : text)
      if (c != '\r' && c != '\n') t += c;
    Line l;
    l.text = StripPrefix(t, fmt, l.prefix);
    lines.push_back(l);
  } else {
    size_t start = 0;
    std::vector<std::string> paras;
    while (start <= text.size()) {
      size_t nl = text.find_first_of("\r\n", start);
      if (nl == std::string::npos) {
        paras.push_back(text.substr(start));
        break;
      }
      paras.push_back(text.substr(start, nl - start));
      if (text[nl] == '\r' && nl + 1 < text.size() && text[nl + 1] == '\n') nl++;
      start = nl + 1;
      if (start == text.size()) break;
    }
    for (const std::string& p : paras) {
      Line whole;
      whole.text = StripPrefix(p, fmt, whole.prefix);
      if (!(fmt & DT_WORDBREAK)) {
        lines.push_back(whole);
        continue;
      }
      std::vector<std::pair<size_t, size_t>> parts;
      WrapLine(m, whole.text, maxWidth, (fmt & DT_EDITCONTROL) != 0, parts, 0);
      for (auto& pr : parts) {
        Line l;
        l.text = whole.text.substr(pr.first, pr.second - pr.first);
        if (whole.prefix >= int(pr.first) && whole.prefix < int(pr.second)) l.prefix = whole.prefix - int(pr.first);
        lines.push_back(l);
      }
    }
  }
  if (text.empty()) lines.clear();

  // Ellipsis.
  if (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
    for (Line& l : lines) {
      std::string e = Ellipsize(m, l.text, maxWidth, fmt);
      if (e != l.text) {
        // The prefix character survives only when it is still shown.
        if (l.prefix >= 0 && (l.prefix + 1 > int(e.size()) - 3 || e.compare(0, size_t(l.prefix) + 1, l.text, 0, size_t(l.prefix) + 1) != 0))
          l.prefix = -1;
        l.text = e;
        if (modified) *modified = true;
      }
    }
  }

  int total = int(lines.size()) * lineH;
  int maxW = 0;
  for (const Line& l : lines) maxW = std::max(maxW, m.Width(l.text));

  int y = box.top;
  bool single = fmt & DT_SINGLELINE;
  if (single && (fmt & DT_VCENTER)) y = box.top + (box.bottom - box.top - lineH) / 2;
  else if (single && (fmt & DT_BOTTOM)) y = box.bottom - lineH;

  if (fmt & DT_CALCRECT) {
    POINT a = ToLogical(dc, box.left, box.top);
    POINT b = ToLogical(dc, box.left + maxW, box.top + total);
    rc->right = rc->left + (b.x - a.x) + (params ? params->iLeftMargin + params->iRightMargin : 0);
    rc->bottom = rc->top + (b.y - a.y);
    if (params) params->uiLengthDrawn = UINT(text.size());
    return LogicalSize(dc, 0, total).cy;
  }

  std::string shown;
  for (size_t i = 0; i < lines.size(); i++) {
    if (i) shown += '\n';
    shown += lines[i].text;
  }
  Log(dc, "DrawText", rc, shown, fmt);

  Canvas cv(dc);
  if (cv.Ok()) {
    RECT clip = box;
    const RECT* cl = (fmt & DT_NOCLIP) ? nullptr : &clip;
    int ly = y;
    for (const Line& l : lines) {
      int w = m.Width(l.text);
      int x = box.left;
      if (fmt & DT_CENTER) x = box.left + (maxWidth - w) / 2;
      else if (fmt & DT_RIGHT) x = box.right - w;
      if (!(fmt & DT_PREFIXONLY)) {
        if (dc->st.bkMode == OPAQUE) {
          RECT bg{x, ly, x + w, ly + rf.tm.tmHeight};
          if (cl) {
            bg.left = std::max(bg.left, cl->left);
            bg.top = std::max(bg.top, cl->top);
            bg.right = std::min(bg.right, cl->right);
            bg.bottom = std::min(bg.bottom, cl->bottom);
          }
          FillDev(cv, bg, dc->st.bkColor);
        }
        // Runs between tabs.
        size_t start = 0;
        int pos = 0;
        while (true) {
          size_t tab = m.tabs ? l.text.find('\t', start) : std::string::npos;
          std::string seg = l.text.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
          RenderRun(dc, cv, rf, x + pos, ly, seg, cl, nullptr);
          pos += TextWidth(dc, rf, seg);
          if (tab == std::string::npos) break;
          pos = NextTab(pos, 1, &m.tabLen, m.tabLen, 0);
          start = tab + 1;
        }
      }
      if (l.prefix >= 0 && size_t(l.prefix) < l.text.size()) {
        int ux = x + m.Width(std::string_view(l.text).substr(0, size_t(l.prefix)));
        size_t next = size_t(l.prefix);
        NextCodepoint(l.text, next);
        int uw = m.Width(std::string_view(l.text).substr(size_t(l.prefix), next - size_t(l.prefix)));
        RECT u{ux, ly + rf.tm.tmAscent + 1, ux + uw, ly + rf.tm.tmAscent + 2};
        if (cl) {
          u.left = std::max(u.left, cl->left);
          u.right = std::min(u.right, cl->right);
          if (u.top >= cl->bottom) u.bottom = u.top;
        }
        FillDev(cv, u, dc->st.textColor);
      }
      ly += lineH;
    }
  }
  if (params) params->uiLengthDrawn = UINT(text.size());
  if (modified && *modified) text = shown;
  if (single && (fmt & (DT_VCENTER | DT_BOTTOM))) return LogicalSize(dc, 0, y - box.top + total).cy;
  return LogicalSize(dc, 0, total).cy;
}

}  // namespace

int DrawTextEx(HDC hdc, LPTSTR s, int len, LPRECT rc, UINT format, LPDRAWTEXTPARAMS params) {
  DC_OR(0);
  if (!rc || (!s && len != 0)) return 0;
  std::string text = Str(s, len);
  bool modified = false;
  int h = DrawTextImpl(dc, text, rc, format, params, &modified);
  if ((format & DT_MODIFYSTRING) && modified && s && !(format & DT_CALCRECT)) {
    // The caller's buffer has room for the ellipsis (as Windows requires).
    size_t n = std::min(text.size(), (len < 0 ? std::strlen(s) : size_t(len)) + 4);
    std::memcpy(s, text.data(), n);
    s[n] = 0;
  }
  return h;
}

int DrawText(HDC hdc, LPCTSTR s, int len, LPRECT rc, UINT format) {
  DC_OR(0);
  if (!rc || (!s && len != 0)) return 0;
  if (format & DT_MODIFYSTRING) return DrawTextEx(hdc, const_cast<LPTSTR>(s), len, rc, format, nullptr);
  std::string text = Str(s, len);
  return DrawTextImpl(dc, text, rc, format, nullptr, nullptr);
}

int AddFontResource(LPCTSTR file) { return AddFontResourceEx(file, 0, nullptr); }

int AddFontResourceEx(LPCTSTR file, DWORD flags, PVOID reserved) {
  if (!file) return 0;
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  TextContext();
  return FcConfigAppFontAddFile(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(file)) ? 1 : 0;
}

namespace ko::gdi {
// FillSolidRect's own log entry (its ExtTextOut is not logged).
void LogFillSolid(Dc* dc, const RECT* rc, COLORREF c) {
  if (!LogEnabled()) return;
  COLORREF old = dc->st.bkColor;
  dc->st.bkColor = c;
  LogOp(dc, "FillSolidRect", rc, nullptr, nullptr, 0);
  dc->st.bkColor = old;
}
void SuppressLog(bool on) { g_logSuppress += on ? 1 : -1; }
}  // namespace ko::gdi
