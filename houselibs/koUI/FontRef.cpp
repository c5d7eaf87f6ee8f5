#include "koUI/FontRef.h"

#include <algorithm>

namespace {
int DivUp(int a, int b) { return (a + b - 1) / b; }
}  // namespace

CFontRef::CFontRef() = default;

CFontRef::CFontRef(const LOGFONT& lf) {
  HFONT h = ::CreateFontIndirect(&lf);
  if (h) {
    ufnSetHfont(h);
    Measure();
  }
}

CFontRef::~CFontRef() { m_font.DeleteObject(); }

CFont* CFontRef::uGetFont() { return m_font.GetSafeHandle() ? &m_font : nullptr; }

CSize CFontRef::uCalcTextSizeCached(CDC* pDC, const CString& text) {
  auto it = m_cache.find(text.str());
  if (it != m_cache.end()) return it->second;
  CSize size = uCalcTextSize(pDC, text);
  // A guess without a DC is not kept: the next call with a DC measures.
  if (pDC && pDC->GetSafeHdc()) m_cache.emplace(text.str(), size);
  return size;
}

CSize CFontRef::uCalcTextSize(CDC* pDC, const CString& text) {
  if (!pDC || !pDC->GetSafeHdc() || !m_font.GetSafeHandle()) return Estimate(text);
  CFont* old = pDC->SelectObject(&m_font);
  CSize size = pDC->GetTextExtent(text);
  pDC->SelectObject(old);
  return size;
}

CSize CFontRef::Estimate(const CString& text) const {
  const std::string s = text.str();
  int width = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      bool digitLike = (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-' || c == '+' || c == ':' ||
                       c == '%' || c == ' ';
      width += digitLike ? m_digitWidth : m_engWidth;
      ++i;
    } else {
      width += 2 * m_chiWidth;
      ++i;
      while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
  }
  return CSize(width, m_height);
}

int CFontRef::ufnAddRef() { return ++m_refs; }
int CFontRef::ufnRelease() {
  if (m_refs > 0) --m_refs;
  return m_refs;
}
int CFontRef::ufnGetHeight() const { return m_height; }
int CFontRef::ufnGetDigitWidth() const { return m_digitWidth; }
int CFontRef::ufnGetEngWidth() const { return m_engWidth; }
int CFontRef::ufnGetChiWidth() const { return m_chiWidth; }
int CFontRef::ufnGetRefCount() const { return m_refs; }
HFONT CFontRef::ufnGetHfont() const { return static_cast<HFONT>(m_font.GetSafeHandle()); }
void CFontRef::ufnSetHeight(int height) { m_height = height; }
void CFontRef::ufnSetDigitWidth(int width) { m_digitWidth = width; }
void CFontRef::ufnSetEngWidth(int width) { m_engWidth = width; }
void CFontRef::ufnSetChiWidth(int width) { m_chiWidth = width; }
void CFontRef::ufnSetRefCount(int count) { m_refs = std::max(0, count); }

void CFontRef::ufnSetHfont(HFONT font) {
  if (font == m_font.GetSafeHandle()) return;
  m_font.DeleteObject();
  if (font) m_font.Attach(font);
  m_cache.clear();
}

BOOL CFontRef::Measure() {
  if (!m_font.GetSafeHandle()) return FALSE;
  HDC screen = ::GetDC(nullptr);
  if (!screen) return FALSE;
  CDC* dc = CDC::FromHandle(screen);
  CFont* old = dc->SelectObject(&m_font);
  TEXTMETRIC tm{};
  dc->GetTextMetrics(&tm);
  int digit = 0;
  for (char d = '0'; d <= '9'; ++d) digit = std::max<int>(digit, dc->GetTextExtent(CString(d, 8)).cx);
  int eng = dc->GetTextExtent("MMMMWWWW").cx;
  int chi = dc->GetTextExtent("國國國國").cx;
  dc->SelectObject(old);
  ::ReleaseDC(nullptr, screen);
  ufnSetHeight(tm.tmHeight < 0 ? -tm.tmHeight : tm.tmHeight);
  ufnSetDigitWidth(DivUp(digit, 8));
  ufnSetEngWidth(DivUp(eng, 8));
  ufnSetChiWidth(DivUp(chi, 8));
  return TRUE;
}

// ---- CFontRefCatcher ----

CFontRefCatcher::CFontRefCatcher(const CFontRefCatcher& other)
    : m_type(other.m_type), m_face(other.m_face), m_height(other.m_height), m_ref(other.m_ref) {
  if (m_ref) m_ref->AddRef();
}

CFontRefCatcher& CFontRefCatcher::operator=(const CFontRefCatcher& other) {
  if (this != &other) setCachedFontRef(other.m_type, other.m_face, other.m_height, other.m_ref);
  return *this;
}

CFontRefCatcher::~CFontRefCatcher() {
  if (m_ref) m_ref->Release();
}

CFontRef* CFontRefCatcher::getCachedFontRef(int type, const CString& face, int height) const {
  if (!m_ref || type != m_type || height != m_height || face != m_face) return nullptr;
  return m_ref;
}

void CFontRefCatcher::setCachedFontRef(int type, const CString& face, int height, CFontRef* ref) {
  if (ref) ref->AddRef();
  if (m_ref) m_ref->Release();
  m_ref = ref;
  m_type = type;
  m_face = face;
  m_height = height;
}
