#include "koHashUtil/koHashUtil.h"

#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

TEST(koHashUtil, HashesWholeTextsForExactKeys) {
  CStringHash h;
  EXPECT_EQ(h(CString("KOPBRVN")), h(CString("KOPBRVN")));
  EXPECT_NE(h(CString("KOPBRVN")), h(CString("kopbrvn")));
  EXPECT_NE(h(CString("a\0b", 3)), h(CString("a\0c", 3)));
  EXPECT_NE(h(CString("")), h(CString("\0", 1)));

  std::unordered_map<CString, int, CStringHash> appids;
  appids["KOPUS"] = 1;
  appids["KOPZRLITE"] = 2;
  appids["台積電"] = 3;
  EXPECT_EQ(appids.count("KOPUS"), 1u);
  EXPECT_EQ(appids.count("kopus"), 0u);
  EXPECT_EQ(appids["台積電"], 3);
  std::unordered_set<CString, CStringHash> ids;
  for (int i = 0; i < 1000; ++i) ids.insert(CString(std::to_string(i)));
  EXPECT_EQ(ids.size(), 1000u);
}
