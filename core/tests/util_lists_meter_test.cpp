#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "app/FontMgr2.h"
#include "app/StockMgr.h"
#include "core/util/KeyTables.h"
#include "core/util/LockedStockList.h"
#include "core/util/StockTable.h"
#include "core/util/TickMeter.h"
#include "core_test_util.h"

namespace {

SymbolInfo Symbol(const char* id) {
  SymbolInfo info = {};
  std::strncpy(info.szSymbolID, id, sizeof(info.szSymbolID) - 1);
  return info;
}

TEST(TickMeter, LogsTheElapsedTimeAcrossTheWrapAndOnExceptions) {
  auto clock = kotest::virtual_clock();
  coretest::TakeLogLines();
  clock->SetTickMs(0xFFFFFFFFull - 99);  // 100 ms before the 32-bit tick count wraps
  {
    CTickMeter meter("File Download");
    clock->Advance(250);
    EXPECT_EQ(meter.Elapsed(), 250u);
  }
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "File Download\t\tTimeCost: 250"));
  try {
    CTickMeter meter("MgrKos InitPre");
    clock->Advance(7);
    throw std::runtime_error("left early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "MgrKos InitPre\t\tTimeCost: 7"));
  kotest::InstallDefaultVirtualClock();
}

TEST(MtxData, StartsAtZeroAndIsSharedBetweenThreads) {
  CMtxData<int> value;
  EXPECT_EQ(value.Get(), 0);
  std::atomic<bool> seen{false};
  std::thread reader([&] {
    while (value.Get() != 5) std::this_thread::yield();
    seen = true;
  });
  std::thread writer([&] { value.Set(5); });
  writer.join();
  reader.join();
  EXPECT_TRUE(seen);
  EXPECT_EQ(value.Get(), 5);
}

TEST(StockTable, SecondRowsGoToTheOverflowTable) {
  CStockTable table;
  EXPECT_EQ(table.Add("", 1), 0);
  EXPECT_EQ(table.Add(nullptr, 1), 0);
  EXPECT_EQ(table.Add("2330.TW", 3), 1);
  EXPECT_EQ(table.Add("2330.TW", 3), 1);
  EXPECT_EQ(table.GetOverflow(), nullptr);
  EXPECT_EQ(table.Add("2330.TW", 7), 1);
  EXPECT_EQ(table.Add("2330.TW", 9), 1);
  INT_PTR row = -1;
  ASSERT_TRUE(table.Lookup("2330.TW", row));
  EXPECT_EQ(row, 3);
  ASSERT_NE(table.GetOverflow(), nullptr);
  ASSERT_TRUE(table.GetOverflow()->Lookup("2330.TW", row));
  EXPECT_EQ(row, 7);
  ASSERT_NE(table.GetOverflow()->GetOverflow(), nullptr);
  EXPECT_TRUE(table.GetOverflow()->GetOverflow()->Lookup("2330.TW", row));
  EXPECT_EQ(row, 9);
  EXPECT_FALSE(table.Lookup("2317.TW", row));
  EXPECT_EQ(row, 0);
}

TEST(LockedStockList, WithoutAListEveryAnswerIsEmpty) {
  CLockedStockList held(nullptr);
  CString text;
  char buf[32] = "x";
  int row = 5, retry = 0;
  CStringArray ids;
  EXPECT_EQ(held.Execute(1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(held.Setup(nullptr, nullptr, CListID(1, "L"), &retry, 0), 0);
  EXPECT_EQ(held.Reload(), 0);
  EXPECT_EQ(held.GetSymbolIDs(text), 0);
  EXPECT_EQ(held.GetSymbolIdBuf(0, buf, 0), 0);
  EXPECT_EQ(held.GetSymbolId(0, text, 0), 0);
  EXPECT_EQ(held.GetCount(), 0);
  EXPECT_EQ(held.GetListID(), CListID());
  EXPECT_FALSE(held.FindSymbolRow("2330.TW", row));
  held.RebuildSymbolIndex();
  held.RebuildRowIndex();
  EXPECT_EQ(held.JoinSymbolIds(ids), "");
  EXPECT_EQ(ids.GetSize(), 0);
}

TEST(LockedStockList, JoinsIdsAndIndexesRowsUnderItsLock) {
  auto* list = new CStockList;
  for (const char* id : {"2330.TW", "AAPL.US", "2330.TW", "0123456789012345678"}) list->AddRow(Symbol(id));
  CLockedStockList held(list);  // owns the list from here
  EXPECT_EQ(held.GetCount(), 4);
  CStringArray ids;
  ids.Add("before");
  EXPECT_EQ(held.JoinSymbolIds(ids), "2330.TW,AAPL.US,2330.TW,0123456789012345678");
  ASSERT_EQ(ids.GetSize(), 5);
  EXPECT_EQ(ids[4], "0123456789012345678");
  CString all;
  EXPECT_EQ(held.GetSymbolIDs(all), 4);
  EXPECT_EQ(all, "2330.TW,AAPL.US,2330.TW,0123456789012345678");

  held.RebuildRowIndex();
  int row = -1;
  ASSERT_TRUE(held.FindSymbolRow("2330.TW", row));
  EXPECT_EQ(row, 0);
  INT_PTR second = -1;
  ASSERT_NE(list->GetSymbolIndex().GetOverflow(), nullptr);
  EXPECT_TRUE(list->GetSymbolIndex().GetOverflow()->Lookup("2330.TW", second));
  EXPECT_EQ(second, 2);
  ASSERT_TRUE(held.FindSymbolRow("0123456789012345678", row));
  EXPECT_EQ(row, 3);

  // Readers on other threads and the window share the list safely.
  std::atomic<int> found{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t)
    readers.emplace_back([&] {
      for (int i = 0; i < 200; ++i) {
        int r = -1;
        CString id;
        if (held.FindSymbolRow("AAPL.US", r) && held.GetSymbolId(r, id, 0) && id == "AAPL.US") ++found;
      }
    });
  for (int i = 0; i < 200; ++i) held.RebuildRowIndex();
  for (auto& t : readers) t.join();
  EXPECT_EQ(found, 800);
}

TEST(StockList, UserListRowsFromTheListManager) {
  CKOSymbolListMgr lists;
  ASSERT_TRUE(lists.Init(coretest::FreshDir().string().c_str()));
  ASSERT_TRUE(lists.AddSymbolList("L1", 1, "mine", "2330.TW,2317.TW"));
  CStockMgr stocks;
  stocks.SetSymbolListMgr(&lists);
  CStockList list;
  int retry = 9;
  ASSERT_EQ(list.Setup(&stocks, &lists, CListID(1, "L1"), &retry, 0), 1);
  EXPECT_EQ(retry, 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.IsUnchanged(), 1);
  char buf[32];
  EXPECT_EQ(list.GetSymbolIdBuf(1, buf, 0), 1);
  EXPECT_STREQ(buf, "2317.TW");
  EXPECT_EQ(list.GetSymbolIdBuf(2, buf, 0), 0);
  EXPECT_STREQ(buf, "");
  lists.Fini();
}

TEST(KeyTables, FontItemsAndWarrantVolumeKeys) {
  CFontMgr2 fonts;
  struct Case { int id; const char* name; } cases[] = {
      {1, "BigLabel"}, {10, "WATitle"}, {21, "Toolbar"}, {23, "ZRHelpPane"}, {28, "KScroll"}, {30, "KFastSwitchBtn"},
      {0, ""},         {11, ""},        {29, ""},        {31, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fonts.GetFontItemName(c.id), c.name) << c.id;
  int named = 0;
  for (int id = 1; id <= 30; ++id) named += !fonts.GetFontItemName(id).IsEmpty();
  EXPECT_EQ(named, 15);

  const auto& keys = GetWarrantVolumeKeys();
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].first, "");
  EXPECT_EQ(keys[0].second, "");
  EXPECT_EQ(keys[1].first, "WVolS");
  EXPECT_EQ(keys[1].second, "WVolE");
  EXPECT_EQ(keys[3].first, "WPreV5S");
  EXPECT_EQ(keys[3].second, "WPreV5E");
}

}  // namespace
