// CFontRef measuring and its cache, CFontRefCatcher, and the TV-mode text.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koGraphic/koGraphic.h"
#include "koUI/FontRef.h"
#include "koUI/TVModeUtil.h"

namespace {

LOGFONT Face(const char* face, int height) {
  LOGFONT lf{};
  lf.lfHeight = -height;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return lf;
}

TEST(koUIFontRef, MeasuresLikeTheDcAndCachesTheProbeTexts) {
  CFontRef ref(Face("Verdana", 16));
  ASSERT_NE(ref.GetFont(), nullptr);
  EXPECT_GT(ref.GetHeight(), 14);
  EXPECT_GT(ref.GetDigitWidth(), 4);
  EXPECT_GT(ref.GetEngWidth(), ref.GetDigitWidth());  // M and W are wide
  EXPECT_GT(ref.GetChiWidth(), 0);

  CZRMemDC mem;
  CDC* dc = mem.GetDC(CSize(10, 10));
  CFont* before = dc->GetCurrentFont();
  for (const char* probe : {"8", "88:88", "88.88", "*", "國"}) {
    CFont* old = dc->SelectObject(ref.GetFont());
    CSize direct = dc->GetTextExtent(probe);
    dc->SelectObject(old);
    EXPECT_EQ(ref.CalcTextSize(dc, probe), direct) << probe;
    EXPECT_EQ(ref.CalcTextSizeCached(dc, probe), direct) << probe;
  }
  EXPECT_EQ(dc->GetCurrentFont()->GetSafeHandle(), before->GetSafeHandle()) << "the DC's font is put back";
  EXPECT_EQ(ref.GetCachedCount(), 5);
  // Cached sizes are measured once: a second call gives the stored size.
  CSize eight = ref.CalcTextSizeCached(nullptr, "8");
  EXPECT_EQ(eight, ref.CalcTextSize(dc, "8"));
  EXPECT_EQ(ref.GetCachedCount(), 5);
  // Without a DC, an estimate from the metrics (not kept).
  CSize guess = ref.CalcTextSize(nullptr, "12國");
  EXPECT_EQ(guess.cx, 2 * ref.GetDigitWidth() + 2 * ref.GetChiWidth());
  EXPECT_EQ(guess.cy, ref.GetHeight());
  EXPECT_EQ(ref.GetCachedCount(), 5);
  // A new font empties the cache.
  LOGFONT big = Face("Verdana", 24);
  ref.ufnSetHfont(::CreateFontIndirect(&big));
  EXPECT_EQ(ref.GetCachedCount(), 0);
}

TEST(koUIFontRef, CountsReferencesAndCatchersHoldOne) {
  auto* ref = new CFontRef(Face("新細明體", 12));
  EXPECT_EQ(ref->GetRefCount(), 0);
  EXPECT_EQ(ref->Release(), 0);  // never below zero
  {
    CFontRefCatcher catcher;
    catcher.setCachedFontRef(1, "新細明體", 12, ref);
    EXPECT_EQ(ref->GetRefCount(), 1);
    EXPECT_EQ(catcher.getCachedFontRef(1, "新細明體", 12), ref);
    EXPECT_EQ(catcher.getCachedFontRef(0, "新細明體", 12), nullptr);
    EXPECT_EQ(catcher.getCachedFontRef(1, "Verdana", 12), nullptr);
    EXPECT_EQ(catcher.getCachedFontRef(1, "新細明體", 13), nullptr);
    CFontRefCatcher copy = catcher;
    EXPECT_EQ(ref->GetRefCount(), 2);
    copy.setCachedFontRef(1, "x", 1, nullptr);
    EXPECT_EQ(ref->GetRefCount(), 1);
  }
  EXPECT_EQ(ref->GetRefCount(), 0);
  delete ref;
}

TEST(koUITVMode, FractionDigitsBecomeTheFaceLettersAndZerosFollowTheSwitches) {
  struct Case {
    const char* in;
    int digit, fragment;
    const char* out;
  };
  const Case cases[] = {
      {"123.45", 1, 1, "123.EF"}, {"0.55", 1, 1, "0.FF"},   {"0.55", 0, 1, ".FF"},  {"-0.50", 0, 0, "-.F"},
      {"12.00", 1, 0, "12"},      {"12.00", 1, 1, "12.AA"}, {"0.00", 0, 0, "0"},    {"1,234.5%", 1, 1, "1,234.F%"},
      {"1234", 0, 0, "1234"},     {"--", 1, 1, "--"},
  };
  for (const Case& c : cases) {
    CString t = c.in;
    CTVModeUtil::ConvertStringToTVModeFormat(t, c.digit, c.fragment);
    EXPECT_STREQ(t, c.out) << c.in << " " << c.digit << c.fragment;
  }
}

}  // namespace
