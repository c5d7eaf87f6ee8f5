// Fonts over pango and fontconfig: requested Windows faces are mapped to
// installed fonts by platform/fonts/fonts.conf, and a per-face metrics table
// keeps Windows line heights (a MingLiU-class face has no internal leading:
// height = em). GetTextFace reports the face that was asked for.
//
// Glyphs are drawn with grey-scale anti-aliasing, unhinted outlines and
// hinted (whole-pixel) advances: text stays readable, every advance is an
// integer as in GDI, and the pixels are the same from run to run. Text is laid
// out without kerning or ligatures, so an extent is the sum of the character
// widths, as GDI measures it.
#pragma once

#include <pango/pangocairo.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf8.h"
#include "ui/gdi_internal.h"

namespace ko::gdi {

struct Font : Object {
  Font() : Object(OBJ_FONT) {}
  LOGFONT lf{};
};

Object* NewStockFont(int id);
const LOGFONT& FontLogfont(Font* f);

// A font realised at a device pixel size.
struct RealFont {
  ~RealFont();
  LOGFONT lf{};          // as requested (face name kept)
  int em = 12;           // em size in device pixels
  TEXTMETRIC tm{};
  PangoFontDescription* desc = nullptr;
  int symbolMap = 0;     // 1 Wingdings, 2 Wingdings 2, 3 Webdings, 4 Marlett
  double angle = 0;      // escapement in degrees, counter-clockwise

  // Whole-pixel advance of one code point.
  int Advance(uint32_t cp);
  // Sum of the advances of UTF-8 text.
  int Width(std::string_view text);
  // Advances of each character of UTF-8 text, with the byte offset where each starts.
  void Advances(std::string_view text, std::vector<int>& widths, std::vector<int>* offsets);
  // A cached single-line layout of the text (text already mapped for symbol faces).
  PangoLayout* Layout(const std::string& text);
  std::string MapSymbols(std::string_view text) const;

  std::map<uint32_t, int> m_adv;
  int m_asciiAdv[128];
  bool m_asciiInit = false;
  std::map<std::string, PangoLayout*> m_layouts;
  std::vector<std::string> m_order;
};

// The pango context for our font map (fonts.conf loaded). All text work holds TextLock().
PangoContext* TextContext();
std::recursive_mutex& TextLock();
std::shared_ptr<RealFont> Realize(const LOGFONT& lf, int deviceHeight, int deviceWidth);
// Path of the fontconfig file that was loaded, empty if none.
std::string FontConfigPath();
// The installed family a requested face resolves to.
std::string ResolvedFamily(const char* face);

// UTF-8 helpers.
uint32_t NextCodepoint(std::string_view s, size_t& i);
using ko::AppendUtf8;

}  // namespace ko::gdi
