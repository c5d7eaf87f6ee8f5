// The session object: the interface's slot order, its settings, servers,
// resets, user fields, unit sizes, server clock, and the building and
// parsing operations for the caller's own transport.
#include <cstring>

#include "TsTestSupport.h"
#include "core/ReqMgr.h"
#include "core/TextCodec.h"

using namespace tstest;

namespace {

// The vtable slot of a virtual member function (Itanium C++ ABI: the
// pointer holds 1 + the slot's byte offset).
template <typename F>
long SlotOf(F f) {
  uintptr_t raw;
  std::memcpy(&raw, &f, sizeof raw);
  return long((raw - 1) / sizeof(void*));
}

ts::ZUDObj& Session() { return ts::ZUDObj::Instance(); }

class Provider : public IUnitSizeProvider {
 public:
  int QueryUnitSize(CString* symbol, int* value) override {
    ++calls;
    return *symbol == "0050" ? 1 : 500;
  }
  int calls = 0;
};

// Logs of the session go below the test's program folder.
class SessionSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::TsApp().SetModuleFile(CString((kotest::KoHome() / "TS" / "libtsBRVN.so").string()));
  }
};

}  // namespace

TEST(SessionInterface, OperationsKeepTheirSlots) {
  const long slots[] = {
      SlotOf(&ITSObj::Term),           SlotOf(&ITSObj::GetTSID),          SlotOf(&ITSObj::GetTSName),
      SlotOf(&ITSObj::Init),           SlotOf(&ITSObj::SetProxy),         SlotOf(&ITSObj::Request),
      SlotOf(&ITSObj::BuildRequest),   SlotOf(&ITSObj::RequestData),      SlotOf(&ITSObj::BuildRequestData),
      SlotOf(&ITSObj::ParseReply),     SlotOf(&ITSObj::GetSocketOrder),   SlotOf(&ITSObj::CheckTradeConnection),
      SlotOf(&ITSObj::CheckDailyReset), SlotOf(&ITSObj::GetLogoBitmap),   SlotOf(&ITSObj::GetConfigText),
      SlotOf(&ITSObj::SetMarketFlags), SlotOf(&ITSObj::GetMarketFlags),   SlotOf(&ITSObj::SetServerTimeOffset),
      SlotOf(&ITSObj::SetAuxText),     SlotOf(&ITSObj::SetUserField7),    SlotOf(&ITSObj::SetUserFieldLists),
      SlotOf(&ITSObj::LoadConfigTexts), SlotOf(&ITSObj::GetKOSEncrypt),   SlotOf(&ITSObj::GetKOSEncryptMethod),
      SlotOf(&ITSObj::GetStockOrderExpireTime), SlotOf(&ITSObj::GetFutureOrderExpireTime),
      SlotOf(&ITSObj::GetResText2002), SlotOf(&ITSObj::SetUnitSizeProvider), SlotOf(&ITSObj::SetServers),
      SlotOf(&ITSObj::GetResText2003), SlotOf(&ITSObj::SetSimMode)};
  ASSERT_EQ(std::size(slots), 31u);
  for (long i = 0; i < 31; ++i) EXPECT_EQ(slots[i], i) << "operation " << i;
}

TEST_F(SessionSettings, MissingSettingsKeepTheirValuesAndFallBacks) {
  ASSERT_EQ(Session().Init(SettingsText("http://s/", {{"Encrypt", "1"}, {"LogLevel", "7"}, {"HttpTimeout", "120"},
                                                       {"SocketTimeout", "120"}, {"StockPwdLevel", "0"}})
                               .c_str()),
            1);
  auto s = Session().GetSettings();
  EXPECT_EQ(s.stockServer, "http://s/");
  EXPECT_EQ(s.stockTradeServer, "http://s/");  // falls back to the stock server
  EXPECT_EQ(s.httpTimeout, 120);
  EXPECT_EQ(s.tradeHttpTimeout, 120);
  EXPECT_EQ(s.multiSocketTimeout, 120);
  EXPECT_EQ(s.logLevel, 7);
  EXPECT_EQ(s.stockPwdLevel, 0);

  ASSERT_EQ(Session().Init(SettingsText("http://s/", {{"HttpTimeout", "60"}, {"TradeHttpTimeout", "-5"},
                                                       {"StockServerForTrade", "http://t/"}, {"HKPwdLevel", "1 2"}})
                               .c_str()),
            1);
  s = Session().GetSettings();
  EXPECT_EQ(s.httpTimeout, 60);
  EXPECT_EQ(s.tradeHttpTimeout, 60);  // a sign makes it count as missing
  EXPECT_EQ(s.multiHttpTimeout, 60);
  EXPECT_EQ(s.socketTimeout, 120);
  EXPECT_EQ(s.stockTradeServer, "http://t/");
  EXPECT_EQ(s.hkPwdLevel, 0);
  EXPECT_EQ(Session().GetHttpTimeout(FALSE, 2, 1), 60);
  EXPECT_EQ(Session().GetPwdLevel(5, 1), 0);
  Session().Term();
}

TEST_F(SessionSettings, BadTextsAndResetTimesFailInit) {
  Session().Term();
  EXPECT_EQ(Session().Init(nullptr), 0);
  EXPECT_EQ(Session().Init(""), 0);
  EXPECT_EQ(Session().Init("<TSInitData>"), 0);
  EXPECT_FALSE(Session().GetSettings().hasReqMgr);
  EXPECT_EQ(Session().Init(SettingsText("http://x/", {{"StockResetTime", "2400"}}).c_str()), 0);
  EXPECT_EQ(Session().GetSettings().stockServer, "http://x/");  // read before the reset time failed
  EXPECT_FALSE(Session().GetSettings().hasReqMgr);
  EXPECT_EQ(Session().SetProxy("p", "", "", ""), 0);
  ASSERT_EQ(Session().Init(SettingsText("http://x/", {{"StockResetTime", "200"}}).c_str()), 1);
  EXPECT_EQ(Session().SetProxy("p", "", "", ""), 1);
  Session().Term();
  Session().Term();
}

TEST_F(SessionSettings, DailyResetComesOncePerDayAndMarket) {
  auto clock = std::make_shared<ko::VirtualClock>(kotest::kDefaultWallMs, 1000);  // 10:00
  ko::SetClock(clock);
  ASSERT_EQ(Session().Init(SettingsText("", {{"StockResetTime", "1001"}, {"FutureResetTime", "130"}}).c_str()), 1);
  CTime next(Session().GetSettings().nextStockReset);
  EXPECT_EQ(next.GetHour(), 10);
  EXPECT_EQ(next.GetMinute(), 1);
  EXPECT_EQ(next.GetDay(), 17);
  EXPECT_EQ(CTime(Session().GetSettings().nextFutureReset).GetDay(), 18);  // 01:30 has passed today
  EXPECT_EQ(Session().CheckDailyReset(2), 0);
  clock->Advance(60000);
  EXPECT_EQ(Session().CheckDailyReset(2), 1);
  EXPECT_EQ(Session().CheckDailyReset(2), 0);
  EXPECT_EQ(Session().CheckDailyReset(3), 0);
  EXPECT_EQ(Session().CheckDailyReset(4), 0);
  Session().Term();
  kotest::InstallDefaultVirtualClock();
}

TEST_F(SessionSettings, KeyTableSaltAndTokenConstantAreSettingsWithBuiltInDefaults) {
  ASSERT_EQ(Session().Init(SettingsText("").c_str()), 1);
  EXPECT_EQ(Session().GetUserValueSalt(), "6f1C9e27-3B8d-4a50-9E7f-2d1A84c0B5e3");
  EXPECT_EQ(Session().GetRequestTokenConstant(), "KoTsToken@2026");
  ASSERT_EQ(ts::TsApp().Engine().GetKeyTable(), ts::CEncryptEngine::DefaultKeyTable());

  std::string lines;
  for (int i = 0; i < 32; ++i) lines += "<Line>line number " + std::to_string(i) + " of the table</Line>";
  ASSERT_EQ(Session().Init(SettingsText("", {{"EncryptKeyTable", lines},
                                             {"UserValueSalt", "00000000-1111-2222-3333-444444444444"},
                                             {"RequestTokenConstant", "ABCDEFGHIJKLMN"}})
                               .c_str()),
            1);
  EXPECT_EQ(Session().GetUserValueSalt(), "00000000-1111-2222-3333-444444444444");
  EXPECT_EQ(Session().GetRequestTokenConstant(), "ABCDEFGHIJKLMN");
  EXPECT_EQ(ts::TsApp().Engine().GetKeyTable()[5], "line number 5 of the table");

  // A table of any other length is not taken.
  ASSERT_EQ(Session().Init(SettingsText("", {{"EncryptKeyTable", "<Line>one</Line>"}}).c_str()), 1);
  EXPECT_EQ(ts::TsApp().Engine().GetKeyTable()[5], "line number 5 of the table");

  // Back to the built-in values for the other tests.
  std::string defaults;
  for (const CString& line : ts::CEncryptEngine::DefaultKeyTable()) defaults += "<Line>" + line.str() + "</Line>";
  ASSERT_EQ(Session().Init(SettingsText("", {{"EncryptKeyTable", defaults},
                                             {"UserValueSalt", "6f1C9e27-3B8d-4a50-9E7f-2d1A84c0B5e3"},
                                             {"RequestTokenConstant", "KoTsToken@2026"}})
                               .c_str()),
            1);
  Session().Term();
}

TEST_F(SessionSettings, LogsGoBesideTheLibrarysFolder) {
  ts::TsApp().SetModuleFile(CString((kotest::KoHome() / "A" / "B" / "libtsBRVN.so").string()));
  ASSERT_EQ(Session().Init(SettingsText("").c_str()), 1);
  EXPECT_TRUE(std::filesystem::exists(kotest::KoHome() / "A" / "Log" / "KO20261217.log"));
  Session().Term();
  ts::TsApp().SetModuleFile(CString((kotest::KoHome() / "TS" / "libtsBRVN.so").string()));
}

TEST(SessionServices, ServersUserListsUnitSizesAndServerClock) {
  Session().SetServers("http://a/", "", "", "http://hk-trade/");
  auto s = Session().GetSettings();
  EXPECT_EQ(s.stockServer, "http://a/");
  EXPECT_EQ(s.stockTradeServer, "http://a/");

  int value = 0;
  CString symbol = "2330";
  Session().SetUnitSizeProvider(nullptr);
  EXPECT_EQ(Session().GetUnitSize(&symbol, &value), 1000);
  Provider provider;
  Session().SetUnitSizeProvider(&provider);
  EXPECT_EQ(Session().GetUnitSize(&symbol, &value), 500);
  EXPECT_EQ(Session().GetUnitSize(&symbol, nullptr), 1000);
  EXPECT_EQ(provider.calls, 1);
  Session().SetUnitSizeProvider(nullptr);

  DWORD flags = 0;
  Session().SetMarketFlags(0x11);
  EXPECT_EQ(Session().GetMarketFlags(&flags), &flags);
  EXPECT_EQ(flags, 0x11u);

  const __time64_t now = CTime::GetCurrentTime().GetTime();
  Session().SetServerTimeOffset(30);
  EXPECT_EQ(ts::GetServerTime(), now - 30);
  Session().SetServerTimeOffset(-30);
  EXPECT_EQ(ts::GetServerTime(), now + 30);
  Session().SetServerTimeOffset(0);
}

class CallerTransportTest : public SessionTest {};

TEST_F(CallerTransportTest, BuildRequestHandsBackBytesHeadersAndTimeout) {
  ASSERT_EQ(session().Init(SettingsText(mock.BaseUrl(), {{"SocketEncrypt", "1"}, {"TradeSocketTimeout", "45"}}).c_str()),
            1);
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"", "0", "0", "2", "2330", "1", "0", "600", "", "C1", ""});
  ZUDRequestInfo info;
  CString result = "untouched";
  CResultMirror mirror;
  ASSERT_EQ(session().BuildRequest(2, 1, &accounts.array, nullptr, &rows.array, nullptr, &info, result, &mirror), 1);
  EXPECT_EQ(result, "untouched");
  EXPECT_EQ(info.m_strApiName, "eOrder");
  EXPECT_EQ(info.m_nTimeout, 45);
  ASSERT_EQ(info.m_headers.GetSize(), 6);
  EXPECT_EQ(info.m_headers[0], "X-PW-EncMethod");
  EXPECT_EQ(info.m_headers[4], "Accept-Encoding");
  EXPECT_EQ(info.m_headers[5], "gzip");
  EXPECT_EQ(info.m_nBytes, info.m_strBody.GetLength() + 8);  // "&Enc=M1" and the zero
  EXPECT_NE(info.m_strLogBody.Find("u0=A0*01"), -1);
  EXPECT_EQ(info.m_strLogBody.Find("u4="), info.m_strLogBody.Find("u4=***"));
  EXPECT_EQ(mirror.m_caches.GetSize(), 1);  // the order is kept when built
  delete[] info.m_pBytes;
  EXPECT_EQ(mock.Count(), 0u);

  // A query is not built for the caller's transport.
  ZUDRequestInfo query;
  EXPECT_EQ(session().BuildRequest(2, 4, &accounts.array, nullptr, &rows.array, nullptr, &query, result, nullptr), 0);
  EXPECT_EQ(ResultText(result), ErrorDocument(8001, "", "", 1));
}

TEST_F(CallerTransportTest, ParseReplyDecodesWhatTheCallerFetched) {
  std::string reply = ko::Utf8ToCp950(
      "<Result ServerTime='20261217 100001'><Data><Row OrderNo='X1' TDate='20261217' OID='O1' Code='0'/></Data>"
      "</Result>");
  ZUDRequestInfo info;
  info.m_strApiName = "eOrder";
  info.m_pBytes = reinterpret_cast<BYTE*>(reply.data());
  info.m_nBytes = int(reply.size());
  info.m_nDuration = 12;
  CString result;
  ASSERT_EQ(session().ParseReply(2, 1, &info, result, nullptr), 1);
  EXPECT_EQ(ResultText(result),
            SuccessDocument("20261217 100001", "<Records><Record F1='X1' F2='20261217' F3='O1' F0='0' F4='0' F5='1' "
                                               "F6='0' F7=''  /></Records>"));
  EXPECT_EQ(session().ParseReply(2, 16, &info, result, nullptr), 0);
  EXPECT_EQ(ResultText(result), ErrorDocument(8003, "", "", 0));
  info.m_headers.Add("Content-Encoding");
  info.m_headers.Add("gzip");
  // A reply that cannot be unpacked fails the call as the caller's own.
  EXPECT_EQ(session().ParseReply(2, 1, &info, result, nullptr), 0);
  EXPECT_EQ(ResultText(result), ErrorDocument(8000, "", "", 0));
}

TEST_F(CallerTransportTest, CommandsOutsideTheEnabledMarketsOrTheTableAreRefused) {
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  CString result = "untouched";
  session().SetMarketFlags(0);
  EXPECT_EQ(Call(2, 1, accounts, rows, result, nullptr), 0);
  EXPECT_EQ(ResultText(result), ErrorDocument(8003, "", "", 1));
  session().SetMarketFlags(0x1F);
  EXPECT_EQ(Call(2, 16, accounts, rows, result, nullptr), 0);
  EXPECT_EQ(Call(4, 1, accounts, rows, result, nullptr), 0);  // futures requests are not built here
  EXPECT_EQ(mock.Count(), 0u);
  session().Term();
  result = "untouched";
  EXPECT_EQ(Call(2, 1, accounts, rows, result, nullptr), 0);
  EXPECT_EQ(result, "untouched");
}

TEST_F(CallerTransportTest, ThePageOfTheGenericQueryMustBeAPlainName) {
  mock.SetReply("eQ.aspx", {200, "<Result><Data a='1'><Row b='2'/></Data></Result>"});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"a", "b"});
  CString result;
  ASSERT_EQ(session().RequestData(6, 5, "eQ", &accounts.array, &rows.array, nullptr, result, nullptr), 1);
  EXPECT_EQ(mock.Last().target, "/ts/eQ.aspx");
  EXPECT_EQ(mock.Last().Field("p1"), "b");
  EXPECT_EQ(ResultText(result), SuccessDocument("", "<Info><Data a=\"1\"><Row b=\"2\"/></Data></Info>"));
  for (const char* page : {"../admin", "x?y=1", "http://elsewhere/p", ""}) {
    EXPECT_EQ(session().RequestData(6, 5, page, &accounts.array, &rows.array, nullptr, result, nullptr), 0) << page;
  }
  EXPECT_EQ(mock.Count(), 1u);
}
