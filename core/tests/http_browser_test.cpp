#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/FrameMgr.h"
#include "core/http/BrowserSupport.h"
#include "core/link/RequestEncrypt.h"
#include "endpoints_test_util.h"
#include "testkit/raw_http_server.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/UrlEncoder.h"

namespace {

namespace fs = std::filesystem;

CString Seed() {
  CEncryptEngine engine;
  CString seed;
  engine.Init();
  engine.GenSeed("9F2D6E41-0A5B-4c17-B3E9-52D8C0A6F194", seed);
  return seed;
}

CString Encrypt(const CString& text) {
  CEncryptEngine engine;
  CString cipher;
  engine.Init();
  engine.EncryptMessage(Seed(), text, cipher);
  return cipher;
}

CString Decrypt(const CString& cipher) {
  CEncryptEngine engine;
  CString plain;
  engine.Init();
  engine.DecryptMessage(Seed(), cipher, plain);
  return plain;
}

class BrowserSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOP");
    coretest::UseTestResources();
    ASSERT_TRUE(session.ok);
    g_pKoc->GetUserProfile()->Key("secret-key");
    server.server().Get("/data", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(m);
      targets.push_back(req.target);
      res.set_content(reply, "text/xml");
    });
    coretest::TakeLogLines();
  }
  std::string Last() {
    std::lock_guard<std::mutex> lock(m);
    return targets.empty() ? std::string() : targets.back();
  }

  coretest::LoggedInSession session;
  coretest::LocalServer server;
  std::mutex m;
  std::vector<std::string> targets;
  std::string reply = "plain reply";
  CBrowserSupport& support = CBrowserSupport::GetInstance();
};

TEST_F(BrowserSupportTest, NamesEditionValuesAndUnknownServices) {
  CString reply = "stale";
  static HINSTANCE ko = LoadLibrary(KO_BUILD_DIR "/libkoVersion.so");
  AfxSetResourceHandle(ko);
  struct Case { const char* appId; const char* name; } cases[] = {
      {"KOP", "KO 專業版"}, {"kopzrlite", "KO 精簡版"}, {"KOPBRVN", "KO"}};
  for (const auto& c : cases) {
    theApp.m_strAppID = c.appId;
    EXPECT_TRUE(support.Call("app-id=", reply));
    EXPECT_EQ(reply, c.name) << c.appId;
  }
  coretest::UseTestResources();
  theApp.m_strAppID = "KOP";
  EXPECT_TRUE(support.Call("GetApInfo=APPID", reply));
  EXPECT_EQ(reply, "KOP");
  EXPECT_TRUE(support.Call("GetApInfo=RHKEY", reply));
  EXPECT_EQ(reply, "");
  for (const char* request : {"nosuch=1", "no equals sign", "=x"}) {
    reply = "stale";
    EXPECT_FALSE(support.Call(request, reply)) << request;
    EXPECT_EQ(reply, "");
  }
  EXPECT_TRUE(support.Call("domaincheck=Mixed.Example.COM", reply));
  EXPECT_EQ(reply, "pass");
}

TEST_F(BrowserSupportTest, DoLogLevelsAndEscapedLines) {
  CString reply;
  EXPECT_TRUE(support.Call("DoLog=LogLvl=8,LogInfo=a,b=c", reply));
  EXPECT_TRUE(support.Call("DoLog=LogLvl=3,LogInfo=x3", reply));
  EXPECT_TRUE(support.Call("DoLog=LogLvl=16,LogInfo=line1\nline2", reply));
  EXPECT_FALSE(support.Call("DoLog=LogInfo=only", reply));
  auto lines = coretest::TakeLogLines();
  EXPECT_TRUE(coretest::HasLine(lines, "a,b=c"));
  EXPECT_TRUE(coretest::HasLine(lines, "x3"));
  EXPECT_TRUE(coretest::HasLine(lines, "line1\\nline2"));  // one log line
  EXPECT_FALSE(coretest::HasLine(lines, "line2") && !coretest::HasLine(lines, "line1\\nline2"));
  EXPECT_TRUE(coretest::HasLine(lines, "LogInfo=only"));
}

TEST_F(BrowserSupportTest, OpenBrowserTakesWebAddressesAsOneArgument) {
  fs::path dir = coretest::FreshDir();
  fs::path record = dir / "args.txt";
  fs::path opener = dir / "opener.sh";
  coretest::WriteFileBytes(opener, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\" >> '" + record.string() + "'; done\n");
  chmod(opener.c_str(), 0755);
  setenv("KO_OPENER", opener.c_str(), 1);
  CString reply;
  EXPECT_TRUE(support.Call("openbrowser=file:///etc/passwd", reply));
  EXPECT_TRUE(support.Call("openbrowser=https://x.example/a b;touch /tmp/ko-pwned", reply));
  ASSERT_TRUE(kotest::pump_until([&] { return fs::exists(record); }, 5000));
  kotest::pump_until([&] { return coretest::ReadFileBytes(record).find('\n') != std::string::npos; }, 2000);
  EXPECT_EQ(coretest::ReadFileBytes(record), "[https://x.example/a b;touch /tmp/ko-pwned]\n");
  unsetenv("KO_OPENER");
}

TEST_F(BrowserSupportTest, HttpRespDataEncryptsNamedParameters) {
  CString reply;
  std::string base = server.Url("/data");
  std::string request = R"({"url":")" + base + R"(?a=1&b=2","encparam":"b"})";
  EXPECT_TRUE(support.Call(("GetHttpRespData=" + request).c_str(), reply));
  EXPECT_EQ(reply, "plain reply");
  std::string target = Last();
  ASSERT_EQ(target.rfind("/data?a=1&b=", 0), 0u) << target;
  EXPECT_EQ(Decrypt(CUrlEncoder::DecodeText(target.substr(12).c_str())), "2");

  // A name the query lacks rebuilds the same query.
  request = R"({"url":")" + base + R"(?a=1&b=2","encparam":"zz"})";
  EXPECT_TRUE(support.Call(("GetHttpRespData=" + request).c_str(), reply));
  EXPECT_EQ(Last(), "/data?a=1&b=2");

  // "All": the address without scheme and the whole query encrypted.
  CString all = support.EncryptQuery("All", (base + "?a=1&b=2").c_str());
  ASSERT_EQ(all.Find("127.0.0.1:"), 0);
  EXPECT_EQ(Decrypt(CUrlEncoder::DecodeText(all.Mid(all.Find('?') + 1))), "a=1&b=2");

  EXPECT_FALSE(support.Call("GetHttpRespData=not json", reply));
  EXPECT_EQ(reply, "");
}

TEST_F(BrowserSupportTest, HttpRespDataDecryptsATagAndKeepsMarkersOffForeignHosts) {
  reply = std::string("<Result><Data><Price>") + Encrypt("123.5").GetString() + "</Price></Data></Result>";
  CString out;
  std::string request = R"({"url":")" + server.Url("/data") + R"(?k=[KOP.RHKEY]","dectag":"Price","timeout":3})";
  EXPECT_TRUE(support.Call(("GetHttpRespData=" + request).c_str(), out));
  EXPECT_EQ(out, "123.5");
  EXPECT_EQ(Last(), "/data?k=secret-key");  // 127.0.0.1 is one of the program's servers
  EXPECT_TRUE(support.Call(R"(GetHttpRespData={"url":")" + CString(server.Url("/data").c_str()) + R"(","dectag":"Missing"})", out));
  EXPECT_EQ(out, "");

  EXPECT_TRUE(CBrowserSupport::IsOwnServerAddress("http://127.0.0.1:8080/x"));
  EXPECT_TRUE(CBrowserSupport::IsOwnServerAddress("http://[KOP.HTMLSERVER]/x"));
  EXPECT_FALSE(CBrowserSupport::IsOwnServerAddress("http://elsewhere.example/x?k=[KOP.RHKEY]"));
  // A foreign host gets the markers as written (and here no answer at all).
  EXPECT_TRUE(support.Call(R"(GetHttpRespData={"url":"http://127.0.0.2:9/x?k=[KOP.RHKEY]","timeout":1})", out));
  EXPECT_EQ(out, "");
}

TEST_F(BrowserSupportTest, WithoutABlockListAddressEveryDomainPasses) {
  // The application answers no block-list address: every domain passes.
  support.LoadBlackList();
  CString reply;
  EXPECT_TRUE(support.Call("domaincheck=bad.example", reply));
  EXPECT_EQ(reply, "pass");
}

TEST_F(BrowserSupportTest, LoadingTimeLogIsPostedEncrypted) {
  // A raw server: the log body is a large form, beyond what a form parser takes.
  std::mutex pm;
  std::condition_variable cv;
  std::vector<std::string> bodies;
  kotest::RawHttpServer logServer([&](const kotest::RawRequest& req) {
    std::lock_guard<std::mutex> lock(pm);
    bodies.push_back(req.body);
    EXPECT_EQ(req.Header("Content-type"), "application/x-www-form-urlencoded");
    cv.notify_all();
    return std::optional<std::string>(kotest::Response(200, "OK", "ok"));
  });
  const std::string logUrl = "http://127.0.0.1:" + std::to_string(logServer.Port()) + "/log";
  CFrameMgr frames;
  coretest::SetUserExtra("WebLoadingTimeSetting", R"({"LogServer":")" + logUrl + R"("})");

  // Up to 524,288 bytes stay pending; one more flushes.
  support.AddLoadingTimeLog(CString("{\"a\":1}"));  // 7 bytes
  support.AddLoadingTimeLog(CString(("\"" + std::string(524288 - 7 - 2, 'y') + "\"").c_str()));
  EXPECT_TRUE(bodies.empty());
  support.AddLoadingTimeLog(CString("3,,"));
  {
    std::unique_lock<std::mutex> lock(pm);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return !bodies.empty(); }));
  }
  std::string body = bodies[0];
  ASSERT_EQ(body.rfind("LogInfo=", 0), 0u);
  ASSERT_EQ(body.back(), '\0');  // the NUL goes with the body
  CString payload = Decrypt(CUrlEncoder::DecodeText(body.substr(8, body.size() - 9).c_str()));
  EXPECT_EQ(payload.Left(20), "{\"LogInfo\":[{\"a\":1},");
  EXPECT_EQ(payload.Right(5), "\",3]}");  // the last entry's commas are gone

  // What is pending at shut-down is posted within the wait.
  support.AddLoadingTimeLog(CString("{\"b\":2}"));
  EXPECT_TRUE(support.Shutdown(5000));
  {
    std::lock_guard<std::mutex> lock(pm);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(Decrypt(CUrlEncoder::DecodeText(bodies[1].substr(8, bodies[1].size() - 9).c_str())),
              "{\"LogInfo\":[{\"b\":2}]}");
  }

  // A setting without a text "LogServer" sends nothing and logs nothing.
  coretest::SetUserExtra("WebLoadingTimeSetting", R"({"LogServer":5})");
  coretest::TakeLogLines();
  support.AddLoadingTimeLog(CString("{}"));
  EXPECT_TRUE(support.Shutdown(5000));
  EXPECT_EQ(bodies.size(), 2u);
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "LoadingTime"));

  // A server that cannot be reached is logged.
  coretest::SetUserExtra("WebLoadingTimeSetting", R"({"LogServer":"http://127.0.0.1:9/log"})");
  support.AddLoadingTimeLog(CString("{}"));
  EXPECT_TRUE(support.Shutdown(15000));
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(),
                                "BrowserSupport: [CBrowserSupport::UploadLogThread] LoadingTime Log Request Error, ErrorCode:"));
  coretest::SetUserExtra("WebLoadingTimeSetting", "");
  EXPECT_EQ(support.TakePendingLogs(), "");
}

}  // namespace
