// koSymbol data parts, koSymbolStore and its bridge, koTitle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "base/cp950.h"
#include "koSymbol/koSymbol.h"
#include "koSymbolStore/koSymbolStore.h"
#include "koSymbolStoreBridge/koSymbolStoreBridge.h"
#include "koTitle/koTitle.h"
#include "testkit/test_env.h"

namespace {
std::string FreshFolder(const char* name) {
  auto dir = kotest::KoHome() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}
}  // namespace

TEST(KoSymbolLists, DefaultListsHoldTheDefaultSymbolAndPersist) {
  std::string folder = FreshFolder("lists");
  CKOSymbolListMgr mgr;
  ASSERT_TRUE(mgr.Init(folder.c_str(), 0, 0, 0, "2809.TW"));
  ASSERT_EQ(mgr.GetKOSymbolListCount(1), 6);
  KOSymbolListInfo info;
  ASSERT_TRUE(mgr.GetKOSymbolListInfo(0, &info, 1));
  EXPECT_STREQ(info.szListID, "ZRSYSLIST1");
  EXPECT_STREQ(info.szName, "自選一");
  EXPECT_FALSE(mgr.GetKOSymbolListInfo(6, &info, 1));
  CString name = "unchanged", symbols;
  EXPECT_TRUE(mgr.GetKOSymbolListName("ZRSYSLIST3", name, 1));
  EXPECT_EQ(name, "自選三");
  name = "unchanged";
  EXPECT_FALSE(mgr.GetKOSymbolListName("NOSUCH", name, 1));
  EXPECT_EQ(name, "unchanged");
  EXPECT_TRUE(mgr.GetSymoblIDListNoSubTitle("ZRSYSLIST6", symbols, 1));
  EXPECT_EQ(symbols, "2809.TW");
  SymbolInfo si;
  ASSERT_TRUE(mgr.GetKOSymbolInfo("ZRSYSLIST1", 0, &si, 1));
  EXPECT_STREQ(si.szSymbolID, "2809.TW");
  EXPECT_STREQ(si.szName, "京城銀");
  EXPECT_EQ(reinterpret_cast<const char*>(&si) + 44, std::string("京城銀"));
  int idx = -2;
  mgr.GetDefaultListIdx(idx);
  EXPECT_EQ(idx, 0);
  BOOL system = FALSE;
  EXPECT_TRUE(mgr.GetNameAndIsSystem("ZRSYSLIST1", 1, name, &system));
  EXPECT_TRUE(system);
  // Changes survive a new manager on the same folder.
  ASSERT_TRUE(mgr.AddSymbolListV2("MYLIST", 1, "我的", "2330.TW,2317.TW", 1, -1, 1));
  EXPECT_FALSE(mgr.AddSymbolListV2("X", 2, "x", "", 1, -1, 1));
  ASSERT_TRUE(mgr.SaveSymbolList());
  CKOSymbolListMgr again;
  again.Init(folder.c_str());
  EXPECT_EQ(again.GetKOSymbolListCount(1), 7);
  EXPECT_EQ(again.GetKOSymbolCount("MYLIST", 1), 2);
  CListID id(1, "MYLIST");
  ASSERT_TRUE(id.SetNameAndList(&again));
  EXPECT_EQ(id.GetName(), "我的");
  EXPECT_EQ(id.GetSymbolList(), "2330.TW,2317.TW");
  EXPECT_EQ(id.ToString(), "1,MYLIST");
  CListID back;
  ASSERT_TRUE(back.FromStringForList(id.ToStringForList()));
  EXPECT_EQ(back, id);
  EXPECT_EQ(back.GetSymbolList(), id.GetSymbolList());
  ASSERT_TRUE(back.FromString("5,2330.TW,TSE.TW"));
  EXPECT_EQ(back.GetType(), 5);
  EXPECT_EQ(back.GetID(), "2330.TW,TSE.TW");
}

TEST(KoSymbolLists, GroupsAndExchangeOrder) {
  CKOSymbolListMgr mgr;
  mgr.Init(FreshFolder("groups").c_str());
  ASSERT_GT(mgr.GetGroupCount(1, nullptr), 5);
  HANDLE semi = nullptr;
  ASSERT_TRUE(mgr.GetGroupHandle(1, "G24", semi));
  CString name;
  EXPECT_TRUE(mgr.GetGroupName(1, "G24", name));
  EXPECT_EQ(name, "半導體業");
  int n = mgr.GetGroupSymbolCount(semi);
  ASSERT_GT(n, 5);
  SymbolInfo si;
  bool tsmc = false;
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(mgr.GetGroupSymbolInfo(semi, i, &si));
    tsmc |= std::string(si.szSymbolID) == "2330.TW";
  }
  EXPECT_TRUE(tsmc);
  // Signal markets and their alert lists.
  ASSERT_EQ(mgr.GetGroupCount(12, nullptr), 4);
  GroupInfo market;
  ASSERT_TRUE(mgr.GetGroupInfo(12, nullptr, 0, &market));
  HANDLE tw = nullptr;
  ASSERT_TRUE(mgr.GetGroupHandle(12, market.szID, tw));
  EXPECT_GT(mgr.GetGroupCount(102, tw), 3);
  GroupInfo child;
  ASSERT_TRUE(mgr.GetGroupInfo(102, tw, 0, &child));
  EXPECT_EQ(std::string(child.szID).substr(0, 2), "AL");
  // Exchanges.
  std::vector<int> order;
  mgr.GetUserExchOrder(order);
  EXPECT_EQ(order.front(), 1);
  CUIntArray hkFirst;
  hkFirst.Add(7);
  hkFirst.Add(1);
  mgr.LoadDefExchOrder(hkFirst);
  EXPECT_TRUE(mgr.IsDefaultExchange(7));
  CSymbolTableMgr* table = mgr.GetSymbolTableMgr();
  // The short code drops the suffix of the code's default exchange only.
  EXPECT_EQ(table->HandleDefaultExchangeSymbol("00700.HK"), "00700");
  EXPECT_EQ(table->HandleDefaultExchangeSymbol("00700.hk"), "00700");
  EXPECT_EQ(table->HandleDefaultExchangeSymbol("2330.TW"), "2330");
  EXPECT_EQ(table->HandleDefaultExchangeSymbol("AAPL.US"), "AAPL.US");
  EXPECT_EQ(table->HandleDefaultExchangeSymbol("00700"), "00700");
  EXPECT_EQ(table->HandleDefaultExchangeSymbol("NOPE.HK"), "NOPE.HK");
  EXPECT_EQ(table->HandleDefaultExchangeSymbol(""), "");
  EXPECT_TRUE(mgr.GetSymbolInfo("00700", nullptr, 0, &si));
  EXPECT_EQ(si.nExchID, 7);
  std::memset(&si, 0x5A, sizeof si);
  EXPECT_FALSE(mgr.GetSymbolInfo("NOPE", nullptr, 0, &si));
  EXPECT_EQ(si.nExchID, 0x5A5A5A5A);
}

TEST(KoSymbolTable, LookupsByField) {
  CSymbolTableMgr t;
  auto pair = t.GetSymbolAndExchID("2330.TW");
  EXPECT_EQ(pair.first, "2330");
  EXPECT_EQ(pair.second, "TW");
  pair = t.GetSymbolAndExchID("2330");  // a bare code names no exchange
  EXPECT_EQ(pair.first, "2330");
  EXPECT_EQ(pair.second, "");
  CString s;
  ASSERT_TRUE(t.LookUpSymbolGetString(2, "2330", "TW", s));
  EXPECT_EQ(s, "台積電");
  ASSERT_TRUE(t.LookUpSymbolGetString(2, "2330.TW", "", s));
  EXPECT_EQ(s, "台積電");
  ASSERT_TRUE(t.LookUpSymbolGetString(1, "2330", "", s));
  EXPECT_EQ(s, "2330.TW");
  int v = 0;
  struct Case {
    int field;
    const char* id;
    int value;
  } cases[] = {{110, "2330.TW", 1}, {110, "TSE.TW", 2}, {112, "00700.HK", 7}, {186, "2330.TW", 1000},
               {3006, "FITX*1.TF", 0}, {3007, "2330.TW", 1}, {111, "0050.TW", 3}};
  for (const Case& c : cases) {
    ASSERT_TRUE(t.LookUpSymbolGetInt(c.field, c.id, "", v)) << c.field << " " << c.id;
    EXPECT_EQ(v, c.value) << c.field << " " << c.id;
  }
  v = 12345;
  EXPECT_FALSE(t.LookUpSymbolGetInt(110, "NOPE", "", v));
  EXPECT_EQ(v, 12345);
  CString issuer;
  ASSERT_TRUE(t.LookUpSymbolGetString(466, "030001", "TW", issuer));
  EXPECT_FALSE(issuer.IsEmpty());
}

TEST(KoSymbolStore, DirectoryAnswersFromTwoThreads) {
  auto look = [](std::vector<std::string>& names) {
    for (int k = 0; k < 200; ++k) {
      auto sym = std::make_shared<symbolstore::CSymbol>();
      if (symbolstore::CDirectory::instance().FindSymbol(sym, k % 2 ? "AL000146.TW" : "2330.TW") == 0)
        names.push_back(sym->GetName());
    }
  };
  std::vector<std::string> a, b;
  std::thread other(look, std::ref(b));
  look(a);
  other.join();
  ASSERT_EQ(a.size(), 200u);
  ASSERT_EQ(b.size(), 200u);
  EXPECT_EQ(ko::Cp950ToUtf8(a[0]), "台積電");
  EXPECT_EQ(a, b);
  std::shared_ptr<symbolstore::CSymbol> empty;
  EXPECT_NE(symbolstore::CDirectory::instance().FindSymbol(empty, "NOPE"), 0);
  EXPECT_EQ(empty, nullptr);
  ASSERT_EQ(symbolstore::CDirectory::instance().FindSymbol(empty, "00700.HK"), 0);
  EXPECT_EQ(empty->GetExchangeID(), 7);
  EXPECT_EQ(empty->GetDP(), 3);
  EXPECT_EQ(empty->GetSpreadType(), 6);
  std::string code;
  EXPECT_EQ(symbolstore::CDirectory::instance().FindExchangeCode(7, code), 0);
  EXPECT_EQ(code, "HK");
  EXPECT_NE(symbolstore::CDirectory::instance().FindExchangeCode(99, code), 0);
}

TEST(KoSymbolStore, ExactSearchGivesEveryHitInTheExchangeOrder) {
  auto& dir = symbolstore::CDirectory::instance();
  std::vector<std::shared_ptr<symbolstore::CSymbol>> hits;
  auto ids = [&] {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h->GetID());
    return out;
  };
  ASSERT_EQ(dir.SearchExactSymbol(hits, "000001", {9, 8}), 0);
  EXPECT_EQ(ids(), (std::vector<std::string>{"000001.SZ", "000001.SH"}));
  ASSERT_EQ(dir.SearchExactSymbol(hits, "000001", {1, 8}), 0);
  EXPECT_EQ(ids(), (std::vector<std::string>{"000001.SH"}));
  // Listed and OTC share the suffix: each code is on its own exchange only.
  ASSERT_EQ(dir.SearchExactSymbol(hits, "6488", {1, 3}), 0);
  EXPECT_EQ(ids(), (std::vector<std::string>{"6488.TW"}));
  EXPECT_EQ(dir.SearchExactSymbol(hits, "2330.TW", {}), 0);  // a full id
  EXPECT_EQ(ids(), (std::vector<std::string>{"2330.TW"}));
  EXPECT_NE(dir.SearchExactSymbol(hits, "000001", {1, 3}), 0);
  EXPECT_TRUE(hits.empty());
}

TEST(KoSymbolStore, BasicAndExtendedAttributes) {
  auto& dir = symbolstore::CDirectory::instance();
  std::map<std::string, symbolstore::AttrMapPtr> basic, ext;
  dir.GetSymbolsBasicAttrs(basic, {"2330.TW"});
  ASSERT_TRUE(basic.count("2330.TW"));
  symbolstore::AttrMap& b = *basic["2330.TW"];
  EXPECT_STREQ(b["CName"].value, "台積電");
  EXPECT_STREQ(b["EName"].value, "TSMC");
  EXPECT_EQ(std::atoi(b["UM"].value), 1000);
  dir.GetSymbolsExtedAttrs(ext, {"030001.TW", "NOPE"});
  ASSERT_TRUE(ext.count("030001.TW"));
  EXPECT_FALSE(ext.count("NOPE"));
  std::string raw = (*ext["030001.TW"])["101"].value;
  EXPECT_NE(raw.find("<Ext V1=\"2330.TW\""), std::string::npos);
  EXPECT_NE(raw.find("V4=\"C\""), std::string::npos);
  std::shared_ptr<symbolstore::CSymbol> opt;
  std::map<std::string, std::shared_ptr<symbolstore::CSymbol>> chain;
  std::vector<std::string> ids;
  char* buf = nullptr;
  int n = 0;
  ASSERT_EQ(RH::koSymbolStoreBridge::GetRelationIDsTypeDeleteNeed(&buf, &n, "TXO00.TF", 4), 0);
  ASSERT_EQ(n, 126);
  for (int i = 0; i < n; ++i) {
    std::string f(buf + i * 19, 19);
    ids.push_back(f.substr(0, f.find_last_not_of(' ') + 1));
  }
  delete[] buf;
  ASSERT_EQ(dir.FindSymbols(chain, ids), 0);
  EXPECT_EQ(chain.size(), 126u);
  std::string a3 = chain.begin()->second->GetExtAttrType3();
  EXPECT_NE(a3.find("V3="), std::string::npos);
  symbolstore::QuoteFields* q = nullptr;
  ASSERT_EQ(RH::koSymbolStoreBridge::GetQuoteFields(1, 21, &q, &n), 0);
  ASSERT_GT(n, 3);
  bool found = false;
  for (int i = 0; i < n; ++i) found |= std::string(q[i].szID) == "AL000146.TW";
  EXPECT_TRUE(found);
  delete[] q;
  BenchmarkInfo* marks = nullptr;
  ASSERT_EQ(RH::koSymbolStoreBridge::GetBenchmarksDeleteNeed(&marks, &n, "2330.TW"), 0);
  ASSERT_GE(n, 1);
  EXPECT_STREQ(marks[0].info.szSymbolID, "TSE.TW");
  delete[] marks;
}

TEST(KoTitle, ColumnSetsNameTheirFields) {
  CKOTitleMgr mgr(FreshFolder("titles").c_str(), "KOP");
  ASSERT_GT(mgr.GetCount(), 3);
  CKOTitle* t = mgr.GetTitle(0);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsSystemTitle());
  EXPECT_EQ(mgr.GetTitle("NOSUCH"), nullptr);
  EXPECT_EQ(mgr.GetTitle(mgr.GetCount()), nullptr);
  // Every field of every set has a name.
  for (int i = 0; i < mgr.GetCount(); ++i) {
    CKOTitle* s = mgr.GetTitle(i);
    for (int k = 0; k < s->GetCount(); ++k) {
      TitleField f;
      ASSERT_TRUE(s->GetTitleField(k, &f));
      char buf[260] = {};
      EXPECT_TRUE(mgr.GetFieldName(f.nFieldID, buf, sizeof buf)) << f.nFieldID;
      EXPECT_NE(buf[0], 0);
    }
    EXPECT_GE(s->GetCycleTime(), 0);
  }
  char buf[32] = "keep";
  EXPECT_FALSE(mgr.GetFieldName(99999, buf, sizeof buf));
  EXPECT_STREQ(buf, "keep");
  EXPECT_TRUE(mgr.GetFieldName(48, buf, sizeof buf));
  EXPECT_STREQ(buf, "成交");
  EXPECT_EQ(mgr.GetFieldCount(), 120);
  ASSERT_TRUE(mgr.AddNewTitle("U1", "我的欄位", "1,2,48", 5));
  EXPECT_FALSE(mgr.AddNewTitle("U1", "again", "1", 0));
  ASSERT_TRUE(mgr.SaveSysTitleList());
  CKOTitleMgr again((kotest::KoHome() / "titles").string().c_str(), "KOP");
  CKOTitle* u = again.GetTitle("U1");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->GetFieldList(), "1,2,48");
  EXPECT_EQ(u->GetCycleTime(), 5);
  EXPECT_FALSE(u->IsSystemTitle());
}
