#include "koSearchPinYin/koSearchPinYin.h"

#include <gtest/gtest.h>

TEST(koSearchPinYin, CachesNamesAndFindsThemByInitials) {
  CKoSearchPinYin index;
  CString out;
  struct {
    const char* name;
    const char* initials;
  } names[] = {{"台積電", "TJD"},  {"台塑", "TS"},      {"元大台灣50", "YDTW50"}, {"鴻海", "HH"},
               {"聯發科", "LFK"},  {"加權指數", "JQZS"}, {"台指期", "TZQ"},       {"恒生指數", "HSZS"},
               {"贵州茅台", "GZMT"}, {"TSMC ADR", "TSMCADR"}};
  for (const auto& n : names) {
    ASSERT_TRUE(index.convertAlphabetToCache(out, n.name, 4)) << n.name;
    EXPECT_EQ(out, n.initials) << n.name;
  }
  EXPECT_TRUE(index.convertAlphabetToCache(out, "台積電", 4)) << "cached once";
  EXPECT_FALSE(index.convertAlphabetToCache(out, "台積電", 1)) << "only initials";
  EXPECT_FALSE(index.convertAlphabetToCache(out, "", 4));

  CStringArray hits;
  EXPECT_EQ(index.queryChinese(hits, "t"), 4);
  EXPECT_EQ(hits[0], "台積電");
  EXPECT_EQ(hits[1], "台塑");
  EXPECT_EQ(hits[2], "台指期");
  EXPECT_EQ(hits[3], "TSMC ADR");
  EXPECT_EQ(index.queryChinese(hits, "TJ"), 1);
  EXPECT_EQ(hits[0], "台積電");
  EXPECT_EQ(index.queryChinese(hits, "ydtw5"), 1);
  EXPECT_EQ(index.queryChinese(hits, "JD"), 0) << "initials match from the start";
  EXPECT_EQ(index.queryChinese(hits, "台"), 0) << "queries are letters and digits";
  EXPECT_EQ(index.queryChinese(hits, ""), 0);

  // A character outside the table matches no letter.
  EXPECT_EQ(CKoSearchPinYin::Initials("龘台"), "?T");
}
