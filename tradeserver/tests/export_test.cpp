// The deliverable as the trade manager uses it: libtsBRVN.so loaded with
// LoadLibrary, the session taken through GetTSObject, set up with a
// "TSInitData" pointing at the mock brokerage, then an order, a cancel and
// the order, match and holding queries, each checked on the wire, in the
// result document and in the records.
#include <filesystem>

#include "TsTestSupport.h"

using namespace tstest;

namespace {

bool IsStamp(const std::string& s) {
  if (s.size() != 15 || s[12] != '-') return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (i != 12 && (s[i] < '0' || s[i] > '9')) return false;
  return true;
}

std::string PasswordOf(const std::string& u4) {
  ts::CEncryptEngine engine;
  engine.Init();
  CString key, plain;
  engine.MakeKeyText("6f1C9e27-3B8d-4a50-9E7f-2d1A84c0B5e3", key);
  engine.DecryptText(key, u4.c_str(), plain);
  return plain.str();
}

using Fields = std::vector<std::pair<std::string, std::string>>;

// The fields after the user part, and the user part's checks.
Fields CheckUserPartAndTakeTheRest(const RecordedRequest& r, bool password) {
  Fields all = r.fields;
  std::vector<std::string> names;
  for (const auto& f : all) names.push_back(f.first);
  std::vector<std::string> user = {"u0", "u1"};
  if (password) user.push_back("u4");
  for (const char* n : {"u5", "u6", "u7", "u8", "u9", "u3", "t0", "t1"}) user.push_back(n);
  EXPECT_GE(names.size(), user.size());
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + long(user.size())), user) << r.target;
  EXPECT_EQ(r.Field("u0"), "A0001");
  EXPECT_EQ(r.Field("u1"), "9A95");
  if (password) {
    EXPECT_EQ(PasswordOf(r.Field("u4")), "pw1234");
  }
  EXPECT_EQ(r.Field("u5"), "L1,L2");
  EXPECT_NE(r.plainBody.find("u5=L1%2CL2&"), std::string::npos);
  EXPECT_EQ(r.Field("u6"), "5");
  EXPECT_EQ(r.Field("u7"), "7X");
  EXPECT_EQ(r.Field("u8"), "M1");
  EXPECT_EQ(r.Field("u9"), "九");
  EXPECT_EQ(r.Field("u3"), "A123456789");
  EXPECT_TRUE(IsStamp(r.Field("t0"))) << r.Field("t0");
  EXPECT_EQ(r.Field("t1"), ExpectedToken("A0001", r.Field("t0")));
  // Every request was encrypted with "M1" and read back by the mock.
  EXPECT_TRUE(r.encrypted && r.decrypted);
  EXPECT_EQ(all.back(), (std::pair<std::string, std::string>{"Enc", "M1"}));
  all.pop_back();
  return Fields(all.begin() + long(user.size()), all.end());
}

const char kOrderReply[] =
    "<Result ServerTime='20261217 100001'><Data><Row OrderNo='X0001' TDate='20261217' OID='O77' Mode='1'"
    " CreateTime='20261217 100000250' UpdateTime='20261217 100001' Qoriginal='3000' Qcurrent='3000' Qnext='3000'"
    " Qmatched='0' State='10' StateMsg='委託成功' Code='0' CodeMsg='OK' CanCancel='Y' CanModify='Y' Source='W'"
    " Price='600' PriceType='0' CID='C1'/></Data></Result>";

const char kCancelReply[] =
    "<Result ServerTime='20261217 100500'><Data><Row OrderNo='X0001' TDate='20261217' OID='O77' Mode='1'"
    " Qcurrent='0' UpdateTime='20261217 100500' CreateTime='20261217 100000' Code='0' CodeMsg='刪單成功'/>"
    "</Data></Result>";

const char kQueryAllReply[] =
    "<Result ServerTime='20261217 100600'><Data><Row TDate='20261217' TT='0' StockID='2330' BS='B' OT='0'"
    " PriceType='0' Price='600' Qoriginal='3000' OrderNo='X0001' StateMsg='部分成交' OID='O77' Source='W'"
    " AID='A0001' Qcurrent='3000' Qmatched='1000' Qnext='3000' State='30' CreateTime='20261217 100000250'"
    " UpdateTime='20261217 100100' CanCancel='Y' CanModify='Y' CanHigh='N' Code='0' Cond='R' IsPreOrder='N'>"
    "<Detail><Subrow Action='31' CreateTime='20261217 100100' Qcancel='0' Qcurrent='3000' Price='600'"
    " QtyMatch='1000' MatchTime='100100' CID='C1' Source='W' ODID='D1'/></Detail></Row></Data></Result>";

const char kMatchReply[] =
    "<Result ServerTime='20261217 100700'><Data><Row TDate='20261217' TT='0' StockID='2330' OT='0' Price='600'"
    " Qmatched='1000' OrderNo='X0001' Fee='20' Tax='0' AID='A0001' OID='O77' OMID='M1' StockName='台積電'"
    " Source='W' CID='C1' BS='B' MatchTime='100100250'/></Data></Result>";

const char kHoldingReply[] =
    "<Result ServerTime='20261217 100800'>"
    "<Data Type='2'><Row TT='0' StockID='2330' StockName='台積電' Type='0' Qty0Info1='1000' QtyToday='1000'/>"
    "<Row TT='0' StockID='1101' StockName='台泥' Type='0' Qty0Info1='2000'/>"
    "<Row TT='0' StockID='2330' Type='1' Qty1Info1='2000' QtyToday='500'/></Data>"
    "<Data Type='0'><Row TDate='20261217' StockID='2330' BS='S' OrderNo='X0002' AID='A0001' State='10'"
    " CreateTime='20261217 100000'><Detail><Subrow Action='1' CreateTime='20261217 100000'/></Detail></Row></Data>"
    "<Data Type='1'><Row TDate='20261217' StockID='2330' BS='B' Price='12.5' Qmatched='3000' OrderNo='X0001'"
    " OMID='M2' AID='A0001' MatchTime='101520047'/></Data>"
    "</Result>";

// The library copied beside the test's program folder and loaded once: the
// trade manager keeps it loaded for the life of the process.
HMODULE Library() {
  static HMODULE module = [] {
    namespace fs = std::filesystem;
    fs::path folder = kotest::KoHome() / "TS";
    fs::create_directories(folder);
    fs::path path = folder / "libtsBRVN.so";
    fs::copy_file(fs::path(KO_BUILD_DIR) / "libtsBRVN.so", path, fs::copy_options::skip_existing);
    return LoadLibrary(path.string().c_str());
  }();
  return module;
}

class LoadedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    m_module = Library();
    ASSERT_NE(m_module, nullptr) << KoLastModuleError();
    m_get = reinterpret_cast<int (*)(ITSObj**)>(GetProcAddress(m_module, "GetTSObject"));
    ASSERT_NE(m_get, nullptr);
  }

  HMODULE m_module = nullptr;
  int (*m_get)(ITSObj**) = nullptr;
};

}  // namespace

TEST_F(LoadedLibrary, HandsOutOneSessionAndItsOwnResources) {
  EXPECT_EQ(m_get(nullptr), 0);
  ITSObj* a = nullptr;
  ITSObj* b = nullptr;
  ASSERT_EQ(m_get(&a), 1);
  ASSERT_EQ(m_get(&b), 1);
  EXPECT_EQ(a, b);

  char buffer[32];
  EXPECT_EQ(a->GetTSID(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "BRVN");
  EXPECT_EQ(a->GetTSID(buffer, 4), 0);  // no room for the code and its terminator
  EXPECT_EQ(a->GetTSID(nullptr, 32), 0);
  EXPECT_EQ(a->GetTSName(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "BRVN 證券");
  EXPECT_EQ(a->GetResText2002(), "3");
  EXPECT_EQ(a->GetResText2003(), "200");
  EXPECT_EQ(a->GetConfigText(1), nullptr);
  EXPECT_EQ(a->LoadConfigTexts(), 1);
  ASSERT_NE(a->GetConfigText(1), nullptr);
  EXPECT_NE(std::string(a->GetConfigText(1)).find("<colorset>"), std::string::npos);
  EXPECT_NE(std::string(a->GetConfigText(0)).find("<PWConfig>"), std::string::npos);
  EXPECT_EQ(a->GetConfigText(4), nullptr);
  a->Term();
  EXPECT_EQ(a->GetConfigText(1), nullptr);
}

TEST_F(LoadedLibrary, OrderCancelAndQueriesRoundTripThroughTheBrokerage) {
  MockBrokerage mock;
  ITSObj* ts = nullptr;
  ASSERT_EQ(m_get(&ts), 1);
  ts->SetMarketFlags(1);
  CStringArray listA, listB;
  listA.Add("L1");
  listA.Add("L2");
  listB.Add("M1");
  ts->SetUserFieldLists(&listA, &listB, "九");
  ts->SetUserField7("7X");
  EXPECT_EQ(ts->SetProxy("", "", "", ""), 0);  // before Init
  ASSERT_EQ(ts->Init(SettingsText(mock.BaseUrl(), {{"LogLevel", "7"}}).c_str()), 1);
  EXPECT_EQ(ts->SetProxy("", "", "", ""), 1);

  Accounts accounts;
  accounts.Add("A0001");
  {
    // The order, Cmd 2 SubCmd 1.
    mock.SetReply("eOrder.aspx", {200, kOrderReply, true, true});
    Rows rows;
    rows.Add({"", "0", "0", "1", "2330", "3", "0", "600", "", "C1", "", "", "0"});
    CResultMirror mirror;
    CString result;
    ASSERT_EQ(ts->Request(2, 1, &accounts.array, nullptr, &rows.array, nullptr, result, &mirror), 1)
        << ResultText(result);
    RecordedRequest r = mock.Last();
    EXPECT_EQ(r.target, "/ts/eOrder.aspx");
    EXPECT_EQ(CheckUserPartAndTakeTheRest(r, true),
              (Fields{{"p0", ""}, {"p1", "0"}, {"p2", "0"}, {"p3", "B"}, {"p4", "2330"}, {"p5", "3"}, {"p6", "0"},
                      {"p7", "600"}, {"p8", ""}, {"p9", "C1"}, {"p10", ""}, {"p11", ""}, {"p12", "R"}}));
    EXPECT_EQ(ResultText(result),
              SuccessDocument("20261217 100001",
                              "<Records><Record F1='X0001' F2='20261217' F3='O77' F0='0' F4='1' F5='1' F6='0' F7='OK'  "
                              "/></Records>"));
    ASSERT_EQ(mirror.m_caches.GetSize(), 1);
    auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(0));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Qoriginal, "3000");
    EXPECT_EQ(order->OrderNo, "X0001");
    EXPECT_EQ(order->StateMsg, "委託成功");
    EXPECT_EQ(order->GetCreateTime(), 100000);
    EXPECT_EQ(order->GetKindFlag(), 1);
  }
  {
    // The cancel, Cmd 2 SubCmd 12.
    mock.SetReply("eMultiCancelOrder.aspx", {200, kCancelReply, true});
    Rows rows;
    rows.Add({"A0001", "20261217", "0", "0", "O77", "X0001", "2330", "1", "0"});
    CResultMirror mirror;
    CString result;
    ASSERT_EQ(ts->Request(2, 12, &accounts.array, nullptr, &rows.array, nullptr, result, &mirror), 1);
    EXPECT_EQ(CheckUserPartAndTakeTheRest(mock.Last(), true),
              (Fields{{"p0", "1"}, {"p1", "A0001|20261217|0|0|O77|X0001|2330|B|0"}}));
    EXPECT_EQ(ResultText(result),
              SuccessDocument("20261217 100500",
                              "<Records><Record F1='' F2='' F4='X0001' F5='20261217' F6='O77' F0='0' F3='0' F7='1' "
                              "F8='1' F9='0' F10='刪單成功'  /></Records>"));
    auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(0));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Qcurrent, "0");
    EXPECT_EQ(order->UpdateTime, "100500");
  }
  {
    // The order query, Cmd 2 SubCmd 3.
    mock.SetReply("eQueryAll.aspx", {200, kQueryAllReply, true, true});
    Rows rows;
    rows.Add({"5", "20261217", "20261217", "", "0"});
    CResultMirror mirror;
    CString result;
    ASSERT_EQ(ts->Request(2, 3, &accounts.array, nullptr, &rows.array, nullptr, result, &mirror), 1);
    EXPECT_EQ(CheckUserPartAndTakeTheRest(mock.Last(), false),
              (Fields{{"p0", "1"}, {"p1", "20261217"}, {"p2", "20261217"}, {"p3", ""}, {"p4", ""}}));
    EXPECT_EQ(ResultText(result),
              SuccessDocument(
                  "20261217 100600",
                  "<Records><Record F0='20261217' F1='0' F2='2330' F4='0' F5='0' F6='600' F7='3000' F8='X0001' "
                  "F16='部分成交' F17='O77' F18='W' F19='' F20='O77' F21='A0001' F22='3000' F23='' F24='' F27='0' "
                  "F28='' F29='' F30='' F3='1' F9='0' F10='1000' F11='0' F12='3' F13='20261217' F14='100000' "
                  "F34='100000.250' F15='0' F25='20261217' F26='100100' F35='100100.000' F31='' F32='' F36='' F33='0'  "
                  "><Detail F0='31' F1='20261217' F2='100100' F11='100100.000' F3='0' F4='3000' F5='600' F6='1000' "
                  "F7='C1' F8='W' F9='' F10='' F12='' F13='100100.000'  /></Record></Records>"));
    ASSERT_EQ(mirror.m_caches.GetSize(), 1);
    auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(0));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->AID, "A0001");
    EXPECT_EQ(order->Qcancel, "0");
    EXPECT_EQ(order->Cond, "0");
    ASSERT_NE(order->m_pDetails, nullptr);
    ASSERT_EQ(order->m_pDetails->GetSize(), 1);
    auto* detail = static_cast<CResultStockOrderDetail*>(order->m_pDetails->GetAt(0));
    EXPECT_EQ(detail->Action, "31");
    EXPECT_EQ(detail->ODID, "D1");
    EXPECT_EQ(detail->MatchTimeExact, "100100.000");
    void* indexed = nullptr;
    EXPECT_TRUE(mirror.m_keyIndex.Lookup("A0001_0_2330_X0001_20261217", indexed));
    EXPECT_EQ(indexed, order);
    EXPECT_EQ(mirror.m_nNewestDate, 20261217);
    EXPECT_DOUBLE_EQ(mirror.m_dNewestTime, 100100.0);
  }
  {
    // The match query, Cmd 2 SubCmd 4.
    mock.SetReply("eMatch.aspx", {200, kMatchReply, true});
    Rows rows;
    rows.Add({"20261217"});
    CResultMirror mirror;
    CString result;
    ASSERT_EQ(ts->Request(2, 4, &accounts.array, nullptr, &rows.array, nullptr, result, &mirror), 1);
    EXPECT_EQ(CheckUserPartAndTakeTheRest(mock.Last(), false), (Fields{{"p0", "20261217"}}));
    EXPECT_EQ(ResultText(result),
              SuccessDocument("20261217 100700",
                              "<Records><Record F0='20261217' F1='0' F2='2330' F4='0' F5='600' F6='1000' F8='X0001' "
                              "F11='20' F12='0' F13='A0001' F14='O77' F15='M1' F16='台積電' F17='W' F18='C1' F3='1' "
                              "F7='600000.00' F9='20261217' F10='100100' F19='100100.250'  /></Records>"));
    auto* match = dynamic_cast<CResultMatch*>(mirror.GetCache(0));
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->Text(8), "台積電");
    EXPECT_DOUBLE_EQ(match->GetCreateTimeValue(), 100100.25);
    void* indexed = nullptr;
    EXPECT_TRUE(mirror.m_keyIndex.Lookup("A0001_0_2330_X0001_M1_20261217", indexed));
  }
  {
    // The holdings query, Cmd 2 SubCmd 22.
    mock.SetReply("eQueryTrade.aspx", {200, kHoldingReply, true, true});
    Rows rows;
    rows.Add({"20261217"});
    CResultMirror mirror;
    CString result;
    ASSERT_EQ(ts->Request(2, 22, &accounts.array, nullptr, &rows.array, nullptr, result, &mirror), 1);
    EXPECT_EQ(CheckUserPartAndTakeTheRest(mock.Last(), false), (Fields{{"p0", "20261217"}}));
    EXPECT_EQ(ResultText(result), SuccessDocument("20261217 100800", ""));
    // Holdings (folded, by stock code), then the order with its detail, then the fill.
    ASSERT_EQ(mirror.m_caches.GetSize(), 4);
    auto* h1101 = dynamic_cast<CResultHolding*>(mirror.GetCache(0));
    auto* h2330 = dynamic_cast<CResultHolding*>(mirror.GetCache(1));
    auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(2));
    auto* fill = dynamic_cast<CResultMatch*>(mirror.GetCache(3));
    ASSERT_TRUE(h1101 && h2330 && order && fill);
    EXPECT_EQ(h1101->StockID, "1101");
    EXPECT_EQ(h2330->StockID, "2330");
    EXPECT_EQ(h2330->Kind, "2");
    EXPECT_EQ(h2330->QtyGroup[0].Value[0], "1000");
    EXPECT_EQ(h2330->QtyGroup[1].Value[0], "2000");
    EXPECT_EQ(h2330->QtyToday, "1500");
    EXPECT_EQ(order->BS, "2");
    EXPECT_EQ(order->Kind, "0");
    ASSERT_NE(order->m_pDetails, nullptr);
    EXPECT_EQ(static_cast<CResultStockOrderDetail*>(order->m_pDetails->GetAt(0))->Action, "1");
    EXPECT_EQ(fill->Text(13), "37500.00");
    EXPECT_EQ(fill->Text(24), "101520.047");
  }
  ts->Term();
}
