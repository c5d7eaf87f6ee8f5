// The transport as the brokerage sees it: "M1" encryption both ways, gzip,
// headers in order, the error paths, the proxy, TLS by scheme, the
// keep-alive check and what the logs may show.
#include "KOLog/KOLog.h"
#include "TsTestSupport.h"

using namespace tstest;

namespace {

const char kQueryReply[] =
    "<Result ServerTime='20261217 100002'><Data><Row TDate='20261217' TT='0' StockID='2330' BS='B' Price='600'"
    " Qmatched='1000' OrderNo='X0001' MatchTime='100001' AID='A0001' OMID='M1'/></Data></Result>";

class EncryptedTest : public SessionTest {
 protected:
  std::map<std::string, std::string> ExtraSettings() override { return {{"Encrypt", "1"}}; }
};

class TransportTest : public SessionTest {
 protected:
  int Match(CString& result, CResultMirror* mirror = nullptr) {
    Accounts accounts;
    accounts.Add("A0001");
    Rows rows;
    rows.Add({"20261217"});
    return Call(2, 4, accounts, rows, result, mirror);
  }
};

std::vector<std::string> OurHeaders(const RecordedRequest& r) {
  std::vector<std::string> out;
  for (const auto& name : r.HeaderNames())
    if (name == "Accept-Encoding" || name == "X-PW-EncMethod" || name == "X-PW-EncKey" || name == "Content-Type" ||
        name == "Content-Length")
      out.push_back(name);
  return out;
}

std::vector<CString> LogLines(const char* name) {
  std::vector<CString> lines;
  KOLogReadLines((kotest::KoHome() / "Log" / (std::string(name) + "20261217.log")).string().c_str(), lines);
  return lines;
}

std::string Joined(const std::vector<CString>& lines) {
  std::string all;
  for (const auto& l : lines) all += l.str() + "\n";
  return all;
}

}  // namespace

TEST_F(EncryptedTest, RequestBodyIsEncryptedAndAnnouncedAndTheEncryptedReplyIsRead) {
  mock.SetReply("eMatch.aspx", {200, kQueryReply, /*m1=*/true, /*gzip=*/true});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"20261217"});
  CString result;
  CResultMirror mirror;
  ASSERT_EQ(Call(2, 4, accounts, rows, result, &mirror), 1) << ResultText(result);

  RecordedRequest r = mock.Last();
  EXPECT_TRUE(r.encrypted);
  ASSERT_TRUE(r.decrypted);
  EXPECT_EQ(OurHeaders(r), (std::vector<std::string>{"Accept-Encoding", "X-PW-EncMethod", "X-PW-EncKey",
                                                      "Content-Type", "Content-Length"}));
  EXPECT_EQ(r.Header("X-PW-EncKey"), "20261217-0");  // 10:00:00: minute plus second
  // The cipher text covers the body, "&Enc=M1" and a terminating zero.
  EXPECT_EQ(r.body.size(), r.plainBody.size() + 1);
  EXPECT_EQ(r.plainBody.substr(r.plainBody.size() - 7), "&Enc=M1");
  EXPECT_EQ(r.Field("u0"), "A0001");
  EXPECT_EQ(r.Field("p0"), "20261217");
  EXPECT_EQ(mirror.m_caches.GetSize(), 1);
  EXPECT_NE(ResultText(result).find("F2='2330'"), std::string::npos);
}

TEST_F(TransportTest, PlainWhenEncryptionIsOffOrTheMethodIsNotM1) {
  mock.SetReply("eMatch.aspx", {200, kQueryReply});
  CString result;
  ASSERT_EQ(Match(result), 1);
  RecordedRequest r = mock.Last();
  EXPECT_FALSE(r.encrypted);
  EXPECT_EQ(r.plainBody.find("Enc="), std::string::npos);
  EXPECT_EQ(OurHeaders(r), (std::vector<std::string>{"Accept-Encoding", "Content-Type", "Content-Length"}));

  ASSERT_EQ(session().Init(SettingsText(mock.BaseUrl(), {{"EncryptMethod", "M2"}}).c_str()), 1);
  ASSERT_EQ(Match(result), 1);
  EXPECT_FALSE(mock.Last().encrypted);
}

TEST_F(TransportTest, ReplyEncryptionIsReadByTheExactMethodNameInAnyHeaderCase) {
  // A header name in lower case is found; a method name in lower case is not "M1".
  Reply lower{200, kQueryReply, true};
  lower.headers = {{"x-pw-encmethod", "M1"}};
  mock.SetReply("eMatch.aspx", lower);
  CString result;
  EXPECT_EQ(Match(result), 1) << ResultText(result);

  Reply method{200, kQueryReply, true};
  method.headers = {{"X-PW-EncMethod", "m1"}};
  mock.SetReply("eMatch.aspx", method);
  EXPECT_EQ(Match(result), 0);
  EXPECT_EQ(ResultText(result), ErrorDocument(8200, "8200", "(E003)處理錯誤：不正確的資料格式。", 0));
}

struct ErrorCase {
  const char* name;
  Reply reply;
  std::string document;
};

TEST_F(TransportTest, ErrorPathsGiveTheirCodesAndTexts) {
  const ErrorCase cases[] = {
      {"http 500", {500, "<Result/>"}, ErrorDocument(8200, "8200", "(E002)伺服器回傳錯誤: HTTP狀態碼=[500]。", 1)},
      {"malformed", {200, "<Result><Data>"}, ErrorDocument(8200, "8200", "(E003)處理錯誤：不正確的資料格式。", 0)},
      {"server error",
       {200, "<Result><Error Code='E12' Msg='帳號錯誤 &lt;x&gt; &apos;y&apos;'/></Result>"},
       ErrorDocument(8200, "E12", "帳號錯誤 &lt;x&gt; &apos;y&apos;", 0)},
      {"no Result", {200, "<Reply><Data/></Reply>"}, ErrorDocument(8200, "8200", "(E004)處理錯誤：非預期的資料格式。", 0)},
      {"bad M1 key", {200, kQueryReply, true, false, {{"X-PW-EncKey", "20261217"}}},
       ErrorDocument(8200, "8200", "(E008)讀取資料錯誤：解密模組。 ", 1)},
      {"bad gzip", {200, "not packed", false, false, {{"Content-Encoding", "gzip"}}, true},
       ErrorDocument(8200, "8200", "(E007)讀取資料錯誤：壓縮模組。 ", 1)},
  };
  for (const auto& c : cases) {
    mock.SetReply("eMatch.aspx", c.reply);
    CString result;
    CResultMirror mirror;
    EXPECT_EQ(Match(result, &mirror), 0) << c.name;
    EXPECT_EQ(ResultText(result), c.document) << c.name;
    EXPECT_EQ(mirror.m_strCode, "8200") << c.name;
    EXPECT_EQ(mirror.m_caches.GetSize(), 0) << c.name;
  }
}

TEST_F(TransportTest, AServerThatNeverAnswersTimesOut) {
  SilentPort silent;
  std::string server = "http://127.0.0.1:" + std::to_string(silent.Port()) + "/ts/";
  ASSERT_EQ(session().Init(SettingsText(server, {{"HttpTimeout", "1"}, {"Encrypt", "0"}}).c_str()), 1);
  CString result;
  EXPECT_EQ(Match(result), 0);
  EXPECT_EQ(ResultText(result), ErrorDocument(8200, "8200", "(E001)網路錯誤：代碼=[12002]。", 1));
}

TEST_F(TransportTest, ServerTextIsEscapedInTheResultDocument) {
  mock.SetReply("eAccountStatusHtm.aspx",
                {200, "<Result ServerTime=\"1' &quot;2\"><![CDATA[<b>a]]]]><![CDATA[>b</b>]]></Result>"});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  CString result;
  ASSERT_EQ(Call(1, 10, accounts, rows, result, nullptr), 1);
  // The page text holds "]]>"; the CDATA section is split around it and
  // the server time's quotes are escaped.
  EXPECT_EQ(ResultText(result), SuccessDocument("1&apos; &quot;2",
                                                "<Info><Data><![CDATA[<b>a]]]]><![CDATA[>b</b>]]></Data></Info>"));
}

TEST_F(TransportTest, ProxyCredentialsReachTheProxy) {
  mock.SetReply("eMatch.aspx", {200, kQueryReply});
  mock.RequireProxyAuth(true);
  ASSERT_EQ(session().Init(SettingsText("http://brokerage.test/ts/", {{"Encrypt", "0"}}).c_str()), 1);
  ASSERT_EQ(session().SetProxy(("127.0.0.1:" + std::to_string(mock.Port())).c_str(), "", "puser", "ppass"), 1);
  CString result;
  ASSERT_EQ(Match(result), 1) << ResultText(result);
  RecordedRequest r = mock.Last();
  EXPECT_EQ(r.target, "http://brokerage.test/ts/eMatch.aspx");
  EXPECT_EQ(r.Header("Proxy-Authorization"), "Basic cHVzZXI6cHBhc3M=");
}

TEST_F(TransportTest, HttpsServersAreReachedOverTlsWhateverThePort) {
  std::string server = "https://127.0.0.1:" + std::to_string(mock.Port()) + "/ts/";
  ASSERT_EQ(session().Init(SettingsText(server, {{"Encrypt", "0"}}).c_str()), 1);
  CString result;
  EXPECT_EQ(Match(result), 0);
  ASSERT_GE(mock.Count(), 1u);
  EXPECT_TRUE(mock.Last().tls);
  EXPECT_NE(ResultText(result).find("(E001)"), std::string::npos);
}

TEST_F(TransportTest, KeepAliveCheckPostsOncePerPeriodAndOnlySuccessCounts) {
  // An hour after the other tests' trade calls, which count as checks.
  auto clock = std::make_shared<ko::VirtualClock>(kotest::kDefaultWallMs + 3600000, 1000);
  ko::SetClock(clock);
  ASSERT_EQ(session().Init(SettingsText(mock.BaseUrl(), {{"StockTradeCheckPeriod", "60"}, {"Encrypt", "0"}}).c_str()),
            1);
  mock.SetReply("check.aspx", {500, ""});
  session().CheckTradeConnection(2);
  ASSERT_EQ(mock.Count(), 1u);
  EXPECT_EQ(mock.Last().target, "/ts//check.aspx");
  EXPECT_TRUE(mock.Last().body.empty());
  // The failed check does not count: the next one posts again at once.
  session().CheckTradeConnection(2);
  EXPECT_EQ(mock.Count(), 2u);

  mock.SetReply("check.aspx", {200, ""});
  clock->Advance(1000);
  session().CheckTradeConnection(4);  // futures share the stock check
  EXPECT_EQ(mock.Count(), 3u);
  session().CheckTradeConnection(2);
  EXPECT_EQ(mock.Count(), 3u);
  clock->Advance(61000);
  session().CheckTradeConnection(2);
  EXPECT_EQ(mock.Count(), 4u);
  session().CheckTradeConnection(5);  // no Hong Kong period set
  EXPECT_EQ(mock.Count(), 4u);
  EXPECT_NE(Joined(LogLines("TS")).find("CheckTradeConnection Fail Cmd=[2] Url=[" + mock.BaseUrl() + "/check.aspx]"),
            std::string::npos);
  kotest::InstallDefaultVirtualClock();
}

TEST_F(EncryptedTest, LogsNeverShowAccountsPasswordsTokensOrCertificates) {
  mock.SetReply("eOrder.aspx", {200, "<Result><Data><Row OrderNo='X9' AID='A7654321' Code='0'/></Data></Result>"});
  Accounts accounts;
  accounts.Add("A7654321", "secretpw");
  Rows rows;
  rows.Add({"", "0", "0", "1", "2330", "1", "0", "600", "", "C1", ""});
  CTSCASign sign;
  for (int i = 0; i < 7; ++i) sign.m_strText[i].Format("CERTVALUE%d", i);
  CString result;
  ASSERT_EQ(Call(2, 1, accounts, rows, result, nullptr, &sign), 1);
  RecordedRequest r = mock.Last();

  const std::string logs = Joined(LogLines("KO")) + Joined(LogLines("TS"));
  EXPECT_NE(logs.find("TimeCost:"), std::string::npos);
  EXPECT_NE(logs.find("Url=[" + mock.BaseUrl() + "eOrder.aspx?"), std::string::npos);
  EXPECT_NE(logs.find("u0=A7****21"), std::string::npos);
  EXPECT_NE(logs.find("AID='A7****21'"), std::string::npos);  // the reply, logged with the call
  for (const std::string& secret :
       {std::string("A7654321"), std::string("secretpw"), r.Field("u4"), r.Field("t1"), std::string("A123456789"),
        std::string("CERTVALUE")})
    EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
}
