// Fonts: face mapping, the Windows metrics table, realised fonts and their
// measurement caches.
#include "ui/font.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <unordered_map>

#include "base/cp950.h"
#include "ui/gdi.h"

namespace ko::gdi {

namespace {

// Windows metrics of the faces the program asks for, as fractions of the em:
// ascent, descent and external leading (usWinAscent/usWinDescent and the line
// gap), average and maximum character width (0: measured on the mapped font).
struct FaceMetrics {
  const char* names;  // '|'-separated, lower case
  double ascent, descent, extLeading, aveWidth, maxWidth;
  BYTE charset;
  BYTE pitchFamily;
  int symbols;
};

const FaceMetrics kFaces[] = {
    // MingLiU class: no internal leading, height = em.
    {"新細明體|pmingliu|新細明體-extb|mingliu_hkscs", 0.8, 0.2, 0, 0.5, 1.0, CHINESEBIG5_CHARSET, VARIABLE_PITCH | FF_ROMAN, 0},
    {"細明體|mingliu", 0.8, 0.2, 0, 0.5, 1.0, CHINESEBIG5_CHARSET, FIXED_PITCH | FF_MODERN, 0},
    {"標楷體|dfkai-sb", 0.8, 0.2, 0, 0.5, 1.0, CHINESEBIG5_CHARSET, FIXED_PITCH | FF_SCRIPT, 0},
    {"宋体|simsun|新宋体|nsimsun", 0.86, 0.14, 0, 0.5, 1.0, GB2312_CHARSET, FIXED_PITCH | FF_MODERN, 0},
    {"微軟正黑體|microsoft jhenghei|microsoft jhenghei ui", 1.056, 0.271, 0, 0, 0, CHINESEBIG5_CHARSET, VARIABLE_PITCH | FF_SWISS, 0},
    {"微软雅黑|microsoft yahei|黑体|simhei", 1.056, 0.271, 0, 0, 0, GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS, 0},
    {"verdana", 2059 / 2048.0, 430 / 2048.0, 0, 0, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, 0},
    {"tahoma|ms shell dlg 2|ms shell dlg|ms sans serif|microsoft sans serif", 2049 / 2048.0, 423 / 2048.0, 0, 0, 0,
     ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, 0},
    {"segoe ui", 2210 / 2048.0, 514 / 2048.0, 0, 0, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, 0},
    {"arial", 1854 / 2048.0, 434 / 2048.0, 67 / 2048.0, 0, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, 0},
    {"times new roman|times", 1825 / 2048.0, 443 / 2048.0, 87 / 2048.0, 0, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN, 0},
    {"courier new|courier", 1705 / 2048.0, 615 / 2048.0, 0, 0, 0, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, 0},
    {"system", 13 / 13.0, 3 / 13.0, 0, 0, 0, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, 0},
    {"fixedsys|terminal|lucida console", 12 / 12.0, 3 / 12.0, 0, 0, 0, OEM_CHARSET, FIXED_PITCH | FF_MODERN, 0},
    {"wingdings", 0.9, 0.2, 0, 0, 0, SYMBOL_CHARSET, VARIABLE_PITCH | FF_DECORATIVE, 1},
    {"wingdings 2", 0.9, 0.2, 0, 0, 0, SYMBOL_CHARSET, VARIABLE_PITCH | FF_DECORATIVE, 2},
    {"webdings", 0.9, 0.2, 0, 0, 0, SYMBOL_CHARSET, VARIABLE_PITCH | FF_DECORATIVE, 3},
    {"marlett", 1.0, 0.0, 0, 0, 0, SYMBOL_CHARSET, VARIABLE_PITCH | FF_DECORATIVE, 4},
    {"symbol", 0.9, 0.2, 0, 0, 0, SYMBOL_CHARSET, VARIABLE_PITCH | FF_DECORATIVE, 0},
};

std::string Lower(const char* s) {
  std::string out(s ? s : "");
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

const FaceMetrics* FindFace(const char* face) {
  std::string f = Lower(face);
  for (const FaceMetrics& m : kFaces) {
    std::string names = m.names;
    size_t start = 0;
    while (start <= names.size()) {
      size_t bar = names.find('|', start);
      if (bar == std::string::npos) bar = names.size();
      if (names.compare(start, bar - start, f) == 0) return &m;
      start = bar + 1;
    }
  }
  return nullptr;
}

std::string g_confPath;

std::string FindConf() {
  if (const char* env = getenv("KO_FONTS_CONF"); env && *env && std::filesystem::exists(env)) return env;
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  std::filesystem::path dir;
  if (n > 0) {
    exe[n] = 0;
    dir = std::filesystem::path(exe).parent_path();
    for (auto p : {dir / "fonts" / "fonts.conf", dir.parent_path() / "fonts" / "fonts.conf"})
      if (std::filesystem::exists(p)) return p.string();
  }
  // The source tree (build trees run from there). A relative source path
  // (a compiler cache may shorten it) is relative to the build folder, where
  // the programs lie; fontconfig wants an absolute one.
  std::filesystem::path src = std::filesystem::path(__FILE__).parent_path().parent_path() / "fonts" / "fonts.conf";
  std::error_code ec;
  if (src.is_relative() && !dir.empty()) {
    for (auto base : {dir, dir.parent_path()})
      if (std::filesystem::exists(base / src)) return std::filesystem::weakly_canonical(base / src, ec).string();
  }
  if (std::filesystem::exists(src)) return std::filesystem::absolute(src, ec).string();
  return {};
}

struct TextSystem {
  PangoFontMap* map = nullptr;
  PangoContext* ctx = nullptr;
  TextSystem() {
    FcInit();
    g_confPath = FindConf();
    if (!g_confPath.empty())
      FcConfigParseAndLoad(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(g_confPath.c_str()), FcTrue);
    map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!map) map = pango_cairo_font_map_new();
    ctx = pango_font_map_create_context(map);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_subpixel_order(fo, CAIRO_SUBPIXEL_ORDER_DEFAULT);
    pango_cairo_context_set_font_options(ctx, fo);
    cairo_font_options_destroy(fo);
    pango_cairo_context_set_resolution(ctx, 96.0);
    pango_context_set_language(ctx, pango_language_from_string("zh-tw"));
#if PANGO_VERSION_CHECK(1, 44, 0)
    pango_context_set_round_glyph_positions(ctx, TRUE);
#endif
  }
};

TextSystem& Text() {
  static TextSystem* t = new TextSystem;
  return *t;
}

// Symbol faces: code points drawn with Unicode symbols.
uint32_t MapSymbol(int table, uint32_t c) {
  switch (table) {
    case 1:  // Wingdings
      if (c >= 0x80 && c <= 0x8A) return c == 0x80 ? 0x24EA : 0x2460 + (c - 0x81);
      if (c >= 0x8B && c <= 0x95) return c == 0x8B ? 0x24FF : 0x2776 + (c - 0x8C);
      switch (c) {
        case 0x6C: return 0x25CF;  // filled disc
        case 0x6D: return 0x274D;
        case 0x6E: return 0x25A0;
        case 0x6F: return 0x25A1;
        case 0x70: return 0x25FB;
        case 0x71: return 0x2751;
        case 0x72: return 0x2752;
        case 0x73: return 0x2B27;
        case 0x74: return 0x29EB;
        case 0x75: return 0x25C6;
        case 0x76: return 0x2756;
        case 0x77: return 0x2B25;
        case 0x78: return 0x2327;
        case 0x9F: return 0x2022;
        case 0xA0: return 0x25AA;
        case 0xA1: return 0x25CB;  // ring
        case 0xA2: return 0x2B55;
        case 0xA4: return 0x25C9;
        case 0xA5: return 0x25CE;
        case 0xA7: return 0x25AA;
        case 0xA8: return 0x25FB;
        case 0xAB: return 0x2605;
        case 0xE8: return 0x2794;
        case 0xEF: return 0x21E6;
        case 0xF0: return 0x21E8;
        case 0xF1: return 0x21E7;
        case 0xF2: return 0x21E9;
        case 0xFB: return 0x2717;
        case 0xFC: return 0x2714;
        case 0xFD: return 0x2612;
        case 0xFE: return 0x2611;
        default: return c;
      }
    case 2:  // Wingdings 2
      switch (c) {
        case 0x4F: return 0x2717;
        case 0x50: return 0x2714;
        case 0x51: return 0x2612;
        case 0x52: return 0x2611;
        case 0x56: return 0x2716;
        case 0x97: return 0x25CF;
        case 0x98: return 0x25CB;
        case 0xA2: return 0x25A0;
        case 0xA3: return 0x25A1;
        default: return c;
      }
    case 3:  // Webdings
      switch (c) {
        case 0x33: return 0x25C0;
        case 0x34: return 0x25B6;
        case 0x35: return 0x25B2;
        case 0x36: return 0x25BC;
        case 0x3D: return 0x2261;
        case 0x61: return 0x2714;
        case 0x72: return 0x2716;
        case 0x6E: return 0x25CF;
        case 0x67: return 0x25A0;
        default: return c;
      }
    case 4:  // Marlett
      switch (c) {
        case '0': return 0x2581;  // minimise
        case '1': return 0x25A1;  // maximise
        case '2': return 0x2750;  // restore
        case '3': return 0x25C0;
        case '4': return 0x25B6;
        case '5': return 0x25B2;
        case '6': return 0x25BC;
        case '8': return 0x2BC6;
        case 'a': return 0x2713;
        case 'h': return 0x25E2;
        case 'i': return 0x25CF;
        case 'n': return 0x25CF;
        case 'r': return 0x2715;  // close
        case 'u': return 0x25BC;
        case 'v': return 0x2716;
        default: return c;
      }
    default:
      return c;
  }
}

}  // namespace

std::recursive_mutex& TextLock() {
  static std::recursive_mutex m;
  return m;
}

PangoContext* TextContext() { return Text().ctx; }

std::string FontConfigPath() {
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  Text();
  return g_confPath;
}

std::string ResolvedFamily(const char* face) {
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, face);
  pango_font_description_set_absolute_size(d, 12 * PANGO_SCALE);
  PangoFont* f = pango_font_map_load_font(Text().map, Text().ctx, d);
  std::string out;
  if (f) {
    PangoFontDescription* fd = pango_font_describe(f);
    if (const char* fam = pango_font_description_get_family(fd)) out = fam;
    pango_font_description_free(fd);
    g_object_unref(f);
  }
  pango_font_description_free(d);
  return out;
}

uint32_t NextCodepoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  uint32_t cp;
  int extra;
  if (c < 0x80) { i++; return c; }
  if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; extra = 1; }
  else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; extra = 2; }
  else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; extra = 3; }
  else { i++; return 0xFFFD; }
  size_t j = i + 1;
  for (int k = 0; k < extra; k++, j++) {
    if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) { i = j; return 0xFFFD; }
    cp = (cp << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
  }
  i = j;
  return cp;
}

// ---------------------------------------------------------------- fonts

const LOGFONT& FontLogfont(Font* f) { return f->lf; }

static void SetFace(LOGFONT& lf, const char* face) {
  utf8_copy(lf.lfFaceName, LF_FACESIZE, face);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
}

Object* NewStockFont(int id) {
  auto* f = new Font;
  LOGFONT& lf = f->lf;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = ANSI_CHARSET;
  switch (id) {
    case DEFAULT_GUI_FONT:
      lf.lfHeight = -12;
      lf.lfCharSet = CHINESEBIG5_CHARSET;
      SetFace(lf, "新細明體");
      break;
    case ANSI_VAR_FONT:
      lf.lfHeight = 12;
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      SetFace(lf, "MS Sans Serif");
      break;
    case ANSI_FIXED_FONT:
      lf.lfHeight = 12;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetFace(lf, "Courier");
      break;
    case OEM_FIXED_FONT:
      lf.lfHeight = 12;
      lf.lfCharSet = OEM_CHARSET;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetFace(lf, "Terminal");
      break;
    case SYSTEM_FIXED_FONT:
      lf.lfHeight = 16;
      lf.lfWeight = FW_BOLD;
      lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
      SetFace(lf, "Fixedsys");
      break;
    default:  // SYSTEM_FONT, DEVICE_DEFAULT_FONT
      lf.lfHeight = 16;
      lf.lfWeight = FW_BOLD;
      lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
      SetFace(lf, "System");
      break;
  }
  return f;
}

RealFont::~RealFont() {
  for (auto& kv : m_layouts) g_object_unref(kv.second);
  if (desc) pango_font_description_free(desc);
}

std::string RealFont::MapSymbols(std::string_view text) const {
  if (!symbolMap) return std::string(text);
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    uint32_t c = NextCodepoint(text, i);
    // Symbol text arrives as single bytes (often not valid UTF-8).
    if (c == 0xFFFD && i > 0) c = static_cast<unsigned char>(text[i - 1]);
    AppendUtf8(out, MapSymbol(symbolMap, c));
  }
  return out;
}

PangoLayout* RealFont::Layout(const std::string& text) {
  auto it = m_layouts.find(text);
  if (it != m_layouts.end()) return it->second;
  if (m_layouts.size() >= 256) {
    for (auto& kv : m_layouts) g_object_unref(kv.second);
    m_layouts.clear();
  }
  PangoLayout* l = pango_layout_new(TextContext());
  pango_layout_set_font_description(l, desc);
  PangoAttrList* attrs = pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
  if (lf.lfUnderline) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (lf.lfStrikeOut) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
  pango_layout_set_attributes(l, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_single_paragraph_mode(l, TRUE);
  pango_layout_set_text(l, text.data(), int(text.size()));
  m_layouts[text] = l;
  return l;
}

int RealFont::Advance(uint32_t cp) {
  if (cp < 0x20 || cp == 0x7F) return 0;
  if (cp < 128 && m_asciiInit) return m_asciiAdv[cp];
  auto it = m_adv.find(cp);
  if (it != m_adv.end()) return it->second;
  std::string s;
  AppendUtf8(s, symbolMap ? MapSymbol(symbolMap, cp) : cp);
  PangoLayout* l = pango_layout_new(TextContext());
  pango_layout_set_font_description(l, desc);
  pango_layout_set_text(l, s.data(), int(s.size()));
  PangoRectangle logical;
  pango_layout_get_pixel_extents(l, nullptr, &logical);
  g_object_unref(l);
  int w = logical.width;
  m_adv[cp] = w;
  return w;
}

void RealFont::Advances(std::string_view text, std::vector<int>& widths, std::vector<int>* offsets) {
  widths.clear();
  if (offsets) offsets->clear();
  size_t i = 0;
  while (i < text.size()) {
    size_t at = i;
    uint32_t cp = NextCodepoint(text, i);
    if (symbolMap && cp == 0xFFFD) cp = static_cast<unsigned char>(text[at]);
    widths.push_back(Advance(cp));
    if (offsets) offsets->push_back(int(at));
  }
}

int RealFont::Width(std::string_view text) {
  int w = 0;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80 && m_asciiInit) {
      w += m_asciiAdv[c];
      i++;
      continue;
    }
    size_t at = i;
    uint32_t cp = NextCodepoint(text, i);
    if (symbolMap && cp == 0xFFFD) cp = static_cast<unsigned char>(text[at]);
    w += Advance(cp);
  }
  return w;
}

namespace {

struct Key {
  std::string face;
  int height, width, weight, esc;
  BYTE italic, underline, strike, charset;
  bool operator==(const Key& o) const {
    return face == o.face && height == o.height && width == o.width && weight == o.weight && esc == o.esc &&
           italic == o.italic && underline == o.underline && strike == o.strike && charset == o.charset;
  }
};
struct KeyHash {
  size_t operator()(const Key& k) const {
    size_t h = std::hash<std::string>()(k.face);
    for (int v : {k.height, k.width, k.weight, k.esc, int(k.italic), int(k.underline), int(k.strike), int(k.charset)})
      h = h * 1000003u ^ size_t(v);
    return h;
  }
};

}  // namespace

std::shared_ptr<RealFont> Realize(const LOGFONT& lfIn, int deviceHeight, int deviceWidth) {
  std::lock_guard<std::recursive_mutex> lock(TextLock());
  static auto* cache = new std::unordered_map<Key, std::shared_ptr<RealFont>, KeyHash>;
  Key key{lfIn.lfFaceName, deviceHeight, deviceWidth, int(lfIn.lfWeight), int(lfIn.lfEscapement), lfIn.lfItalic,
          lfIn.lfUnderline, lfIn.lfStrikeOut, lfIn.lfCharSet};
  auto it = cache->find(key);
  if (it != cache->end()) return it->second;
  if (cache->size() > 512) cache->clear();

  auto rf = std::make_shared<RealFont>();
  rf->lf = lfIn;
  const char* face = lfIn.lfFaceName[0] ? lfIn.lfFaceName : "新細明體";
  const FaceMetrics* fm = FindFace(face);
  double asc, desc, ext = 0;
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, face);
  int weight = lfIn.lfWeight ? int(lfIn.lfWeight) : FW_NORMAL;
  pango_font_description_set_weight(d, PangoWeight(std::clamp(weight, 100, 1000)));
  pango_font_description_set_style(d, lfIn.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  if (fm) {
    asc = fm->ascent;
    desc = fm->descent;
    ext = fm->extLeading;
    rf->symbolMap = fm->symbols;
  } else {
    // Unknown faces keep the metrics of the font they resolve to.
    pango_font_description_set_absolute_size(d, 1000.0 * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(Text().ctx, d, nullptr);
    asc = pango_font_metrics_get_ascent(m) / double(PANGO_SCALE) / 1000.0;
    desc = pango_font_metrics_get_descent(m) / double(PANGO_SCALE) / 1000.0;
    pango_font_metrics_unref(m);
    if (asc <= 0) asc = 0.9;
    if (desc < 0) desc = 0.2;
  }
  TEXTMETRIC& tm = rf->tm;
  int h = deviceHeight;
  if (h == 0) h = -12;
  if (h < 0) {
    rf->em = -h;
    tm.tmAscent = LONG(std::lround(asc * rf->em));
    tm.tmDescent = LONG(std::lround(desc * rf->em));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
  } else {
    rf->em = std::max(1, int(std::lround(h / (asc + desc))));
    tm.tmHeight = h;
    tm.tmAscent = LONG(std::lround(h * asc / (asc + desc)));
    tm.tmDescent = h - tm.tmAscent;
  }
  if (rf->em < 1) rf->em = 1;
  tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - rf->em);
  tm.tmExternalLeading = LONG(std::lround(ext * rf->em));
  pango_font_description_set_absolute_size(d, double(rf->em) * PANGO_SCALE);
  rf->desc = d;
  rf->angle = lfIn.lfEscapement / 10.0;

  // Widths.
  for (int c = 0; c < 128; c++) rf->m_asciiAdv[c] = rf->Advance(uint32_t(c));
  rf->m_asciiInit = true;
  if (fm && fm->aveWidth > 0) {
    tm.tmAveCharWidth = LONG(std::lround(fm->aveWidth * rf->em));
    tm.tmMaxCharWidth = LONG(std::lround(fm->maxWidth * rf->em));
  } else {
    tm.tmAveCharWidth = rf->Advance('x');
    int mx = 0;
    for (int c = 0x20; c < 0x7F; c++) mx = std::max(mx, rf->m_asciiAdv[c]);
    tm.tmMaxCharWidth = std::max(mx, rf->Advance(0x570B));
  }
  if (deviceWidth > 0 && tm.tmAveCharWidth > 0 && deviceWidth != tm.tmAveCharWidth) {
    // A requested average width stretches the glyphs horizontally.
    double sx = double(deviceWidth) / tm.tmAveCharWidth;
    pango_font_description_set_stretch(d, sx < 0.8 ? PANGO_STRETCH_CONDENSED : sx > 1.2 ? PANGO_STRETCH_EXPANDED
                                                                                           : PANGO_STRETCH_NORMAL);
    tm.tmAveCharWidth = deviceWidth;
  }
  tm.tmWeight = weight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = char(0xFF);
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lfIn.lfItalic ? 1 : 0;
  tm.tmUnderlined = lfIn.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lfIn.lfStrikeOut ? 1 : 0;
  BYTE pf = fm ? fm->pitchFamily : BYTE(lfIn.lfPitchAndFamily ? lfIn.lfPitchAndFamily : (VARIABLE_PITCH | FF_SWISS));
  // TMPF_FIXED_PITCH set means variable pitch.
  tm.tmPitchAndFamily = BYTE((pf & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR | ((pf & 3) == FIXED_PITCH ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = (lfIn.lfCharSet == DEFAULT_CHARSET && fm) ? fm->charset : lfIn.lfCharSet;
  (*cache)[key] = rf;
  return rf;
}

}  // namespace ko::gdi
