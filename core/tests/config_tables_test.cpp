#include <gtest/gtest.h>

#include <set>

#include "config/DefaultTables.h"

namespace {

TEST(DefaultTables, ListAndGroupMaps) {
  EXPECT_EQ(g_mapListTypeToGroupType.count(5), 0u);
  EXPECT_EQ(g_mapGroupTypeToListType.at(101), 7);
  EXPECT_EQ(g_mapListTypeToGroupType.size(), 7u);
  for (const auto& [list, group] : g_mapListTypeToGroupType) EXPECT_EQ(g_mapGroupTypeToListType.at(group), list);
}

TEST(DefaultTables, IndicatorDefaults) {
  EXPECT_EQ(g_nIndicatorDefaultParamCount, 83);
  std::set<int> ids;
  for (int i = 0; i < g_nIndicatorDefaultParamCount; ++i) ids.insert(g_IndicatorDefaultParams[i].nID);
  EXPECT_EQ(ids.size(), 83u);  // unique ids
  EXPECT_EQ(g_IndicatorDefaultParams[82].nID, 9999);

  EXPECT_EQ(FindIndicatorDefaultParam(1004), nullptr);
  EXPECT_EQ(FindIndicatorDefaultParam(1028), nullptr);
  const IndicatorDefaultParam* end = FindIndicatorDefaultParam(9999);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->nParam[0] + end->nParam[1] + end->nParam[2] + end->nParam[3], 0);
  const IndicatorDefaultParam* p = FindIndicatorDefaultParam(3010);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->nParam[1], 300);
  EXPECT_EQ(p->nParam[3], 1);
  EXPECT_STREQ(FindIndicatorDefaultParam(37)->pszText, "TSE.TW");
  EXPECT_EQ(FindIndicatorDefaultParam(1013)->bFlag[1], 1);
  EXPECT_EQ(FindIndicatorDefaultParam(74)->bFlag[0], 1);
}

TEST(DefaultTables, ColumnsAndBarSymbols) {
  EXPECT_EQ(g_EnvTestReportColumns[1].nCaptionID, 47822u);
  EXPECT_EQ(g_EnvTestReportColumns[2].nWidth, 280);
  EXPECT_STREQ(g_BarPaneSymbols[0], "TSE.TW");
  EXPECT_STREQ(g_BarPaneSymbols[5], "QYEI.TE");
}

}  // namespace
