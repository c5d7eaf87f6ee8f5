#include <gtest/gtest.h>

#include "app/StockMgr.h"
#include "core/config/RecentSymbol.h"
#include "core_test_util.h"
#include "koSymbol/koSymbol.h"

namespace {

std::vector<CString> Entries(CRecentSymbolList* l) {
  std::vector<CString> out;
  for (int i = 0; i < l->GetSize(); ++i)
    if (!(*l)[i].IsEmpty()) out.push_back((*l)[i]);
  return out;
}

class RecentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp();
    theApp.GetProfile().WriteProfileString("KopSymbolEntry", nullptr, nullptr);
  }
};

TEST_F(RecentTest, NewestFirstWithoutDuplicates) {
  CRecentSymbolMgr m;
  EXPECT_EQ(m.Add(nullptr), 0);
  m.Add("A.TW");
  m.Add("B.TW");
  m.Add("a.tw");  // the same symbol in other letters: moved to the front, new spelling
  EXPECT_EQ(Entries(m.GetList()), (std::vector<CString>{"a.tw", "B.TW"}));
  for (int i = 0; i < 51; ++i) {
    CString s;
    s.Format("S%d.TW", i);
    m.Add(s);
  }
  EXPECT_EQ(Entries(m.GetList()).size(), 50u);
  EXPECT_EQ((*m.GetList())[0], "S50.TW");
  EXPECT_EQ((*m.GetList())[49], "S1.TW");  // S0 fell out
  // The list is a recent-file list: its display names come from there.
  CRecentFileList* files = m.GetList();
  CString shown;
  EXPECT_TRUE(files->GetDisplayName(shown, 0, nullptr, 0));
  EXPECT_EQ(shown, "S50.TW");
  files->Remove(0);
  EXPECT_EQ((*m.GetList())[0], "S49.TW");
  m.Clear();
  EXPECT_TRUE(Entries(m.GetList()).empty());
  m.Save();
  EXPECT_EQ(theApp.GetProfile().GetProfileString("KopSymbolEntry", "KopSymbol #1", "none"), "none");
}

TEST_F(RecentTest, SavedListLoadsBackWithKnownSymbolsOnly) {
  CKOSymbolListMgr lists;
  CStockMgr stock;
  stock.SetSymbolListMgr(&lists);
  ko::AppProfile& p = theApp.GetProfile();
  p.WriteProfileString("KopSymbolEntry", "KopSymbol #1", "2330.TW");
  p.WriteProfileString("KopSymbolEntry", "KopSymbol #2", "BAD.TW");
  p.WriteProfileString("KopSymbolEntry", "KopSymbol #3", "AAPL.US");
  p.WriteProfileString("KopSymbolEntry", "KopSymbol #4", "2317");
  CRecentSymbolMgr m;
  m.Load();
  EXPECT_EQ(Entries(m.GetList()), (std::vector<CString>{"2330.TW", "AAPL.US"}));
  m.Add("00005.HK");
  m.Save();
  CRecentSymbolMgr again;
  again.Load();
  EXPECT_EQ(Entries(again.GetList()), (std::vector<CString>{"00005.HK", "2330.TW", "AAPL.US"}));
}

TEST_F(RecentTest, WindowHeight) {
  CRecentSymbolMgr m;
  theApp.GetProfile().WriteProfileString("", "SymbolWindowHeight", nullptr);
  EXPECT_EQ(m.GetSymbolWindowHeight(), -1);
  m.SetSymbolWindowHeight(240);
  EXPECT_EQ(m.GetSymbolWindowHeight(), 240);
}

}  // namespace
