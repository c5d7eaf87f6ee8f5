#include "RHUtil/RHUtil.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "koZipper2/koZipper2.h"
#include "testkit/local_server.h"

namespace {

using kotest::LocalServer;

// A port that accepts connections (the kernel's backlog) and never answers.
class SilentPort {
 public:
  SilentPort() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(m_fd, 8);
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
  }
  ~SilentPort() { close(m_fd); }
  int port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

int ClosedPort() {
  SilentPort p;
  return p.port();  // closed when p goes
}

const char kBig5Name[] = "\xA5\x78\xBF\x6E\xB9\x71";  // 台積電

class RHUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = m_server.server();
    s.Get("/text", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("hello " + req.get_header_value("RH-COOKIE") + " " + req.get_header_value("Ver"),
                      "text/plain");
    });
    s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-type") + "|" + std::to_string(req.body.size()) + "|" + req.body,
                      "text/plain");
    });
    s.Get("/big5", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("name=") + kBig5Name, "text/plain; charset=big5");
    });
    s.Get("/big5xml", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("<?xml version='1.0' encoding='big5'?><R N=\"") + kBig5Name + "\"/>", "text/xml");
    });
    s.Get("/raw", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string("bytes ") + kBig5Name, "application/octet-stream");
    });
    s.Get("/gzip", [](const httplib::Request& req, httplib::Response& res) {
      std::string plain = "<Result>packed reply</Result>";
      if (req.get_header_value("Accept-Encoding").find("gzip") == std::string::npos) {
        res.set_content(plain, "text/xml");
        return;
      }
      char* gz = nullptr;
      int len = 0;
      A2Gzip(int(plain.size()), plain.data(), &gz, &len);
      // A type the test server does not compress on its own.
      res.set_content(std::string(gz, size_t(len)), "application/octet-stream");
      res.set_header("Content-Encoding", "gzip");
      delete[] gz;
    });
    s.Get("/badgzip", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("not packed", "application/octet-stream");
      res.set_header("Content-Encoding", "gzip");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/text"); });
    s.Get("/subscribe", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("LastUpdate", "20261217100000");
      res.set_content("OK", "text/plain");
    });
  }
  LocalServer m_server;
};

}  // namespace

TEST_F(RHUtilTest, ReadHtmlGetsTheBodyWithHeadersAndDecodesBig5Replies) {
  CString text;
  RHUtil::HeaderList headers = {{"RH-COOKIE", "k1"}, {"Ver", "1"}};
  EXPECT_EQ(RHUtil_gfnReadHTML(m_server.Url("/text").c_str(), headers, text, 7000, 0, 0), 0);
  EXPECT_EQ(text, "hello k1 1");
  EXPECT_EQ(RHUtil_gfnReadHTML(m_server.Url("/moved").c_str(), {}, text, 7000, 0, 0), 0);
  EXPECT_EQ(text, "hello  ");

  EXPECT_EQ(RHUtil_gfnReadHTML(m_server.Url("/big5").c_str(), {}, text, 7000, 0, 0), 0);
  EXPECT_EQ(text, "name=台積電");
  EXPECT_EQ(RHUtil_gfnReadHTML(m_server.Url("/big5xml").c_str(), {}, text, 7000, 0, 0), 0);
  EXPECT_EQ(text, "<?xml version='1.0' encoding='big5'?><R N=\"台積電\"/>");
  EXPECT_EQ(RHUtil_gfnReadHTML(m_server.Url("/raw").c_str(), {}, text, 7000, 0, 0), 0);
  EXPECT_EQ(text, CString(std::string("bytes ") + kBig5Name));

  // Without a scheme the address is read as http.
  std::string bare = m_server.Url("/text").substr(7);
  EXPECT_EQ(RHUtil_gfnReadHTML(bare.c_str(), {}, text, 7000, 0, 0), 0);
}

TEST_F(RHUtilTest, PostSendsTheBytesGiven) {
  CString text;
  std::string body = "LogInfo=a%20b";
  body.push_back('\0');  // callers may send the terminating NUL too
  RHUtil::HeaderList headers = {{"Content-type", "application/x-www-form-urlencoded"}};
  EXPECT_EQ(RHUtil_gfnReadHTMLWithPostData(m_server.Url("/echo").c_str(), headers, 30000, body.data(),
                                           int(body.size()), text, 0, 0),
            0);
  EXPECT_EQ(text, CString(std::string("application/x-www-form-urlencoded|14|LogInfo=a%20b") + '\0'));
  EXPECT_EQ(RHUtil_gfnReadHTMLWithPostData(m_server.Url("/echo").c_str(), {}, 30000, nullptr, 0, text, 0, 0), 0);
  EXPECT_EQ(text, "application/x-www-form-urlencoded|0|");
}

TEST_F(RHUtilTest, ErrorCodesAndEmptyTextOnFailure) {
  SilentPort silent;
  const std::string silentUrl = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  struct {
    std::string url;
    unsigned long timeout;
    int code;
  } cases[] = {
      {m_server.Url("/missing"), 7000, RHUtil::RHUTIL_ERR_HTTP_STATUS},
      {refusedUrl, 7000, RHUtil::RHUTIL_ERR_CONNECT},
      {silentUrl, 300, RHUtil::RHUTIL_ERR_TIMEOUT},
      {"", 7000, RHUtil::RHUTIL_ERR_URL},
      {"file:///etc/hostname", 7000, RHUtil::RHUTIL_ERR_URL},
      {"ftp://127.0.0.1/x", 7000, RHUtil::RHUTIL_ERR_URL},
      {"http://[bad", 7000, RHUtil::RHUTIL_ERR_URL},
  };
  for (const auto& c : cases) {
    CString text = "stale";
    EXPECT_EQ(RHUtil_gfnReadHTML(c.url.c_str(), {}, text, c.timeout, 0, 0), c.code) << c.url;
    EXPECT_TRUE(text.IsEmpty()) << c.url;
  }
}

TEST_F(RHUtilTest, FetcherReadsRepliesHeadersAndStatus) {
  CNewHttpFetcher fetcher;
  char* reply = reinterpret_cast<char*>(1);
  int len = -1;
  EXPECT_EQ(fetcher.ReadHTML(m_server.Url("/text").c_str(), &reply, &len, 7000, 0, 0, 0), RHUtil::RHUTIL_ERR_INIT);
  EXPECT_EQ(reply, nullptr);

  ASSERT_TRUE(fetcher.Init());
  fetcher.SetForceUseWinInet(1);
  fetcher.AddHeader("RH-COOKIE", "abc");
  EXPECT_EQ(fetcher.ReadHTML(m_server.Url("/subscribe").c_str(), &reply, &len, 10000, 0, 0, 0), 0);
  EXPECT_EQ(std::string(reply, size_t(len)), "OK");
  EXPECT_EQ(reply[len], '\0');
  EXPECT_EQ(fetcher.GetStatusCode(), 200);
  EXPECT_EQ(fetcher.FindHeader("lastupdate"), "20261217100000");
  EXPECT_EQ(fetcher.FindHeader("Nope"), "");
  fetcher.EndRequest();
  EXPECT_EQ(fetcher.FindHeader("LastUpdate"), "");

  EXPECT_EQ(fetcher.ReadHTML(m_server.Url("/gzip").c_str(), &reply, &len, 7000, 1, 0, 0), 0);
  EXPECT_EQ(std::string(reply, size_t(len)), "<Result>packed reply</Result>");
  EXPECT_EQ(fetcher.FindHeader("Content-Encoding"), "gzip");
  EXPECT_EQ(fetcher.ReadHTML(m_server.Url("/badgzip").c_str(), &reply, &len, 7000, 1, 0, 0),
            RHUtil::RHUTIL_ERR_DECODE);
  EXPECT_EQ(reply, nullptr);

  EXPECT_EQ(fetcher.ReadHTML(m_server.Url("/missing").c_str(), &reply, &len, 7000, 0, 0, 0),
            RHUtil::RHUTIL_ERR_HTTP_STATUS);
  EXPECT_EQ(fetcher.GetStatusCode(), 404);
  EXPECT_EQ(std::string(reply, size_t(len)), "no such page");

  fetcher.AddHeader("Content-type", "application/x-www-form-urlencoded");
  const char body[] = "a=1";
  EXPECT_EQ(fetcher.ReadHTMLWithPostData(m_server.Url("/echo").c_str(), &reply, &len, 10000, body, 4, 1, 0, 0), 0);
  EXPECT_EQ(std::string(reply, size_t(len)), std::string("application/x-www-form-urlencoded|4|a=1") + '\0');
  fetcher.EndRequest();
  fetcher.Fini();
  EXPECT_EQ(fetcher.ReadHTML(m_server.Url("/text").c_str(), &reply, &len, 7000, 0, 0, 0), RHUtil::RHUTIL_ERR_INIT);
}

TEST(RHUtil, SplitKeepsEmptyPiecesUnlessTheFlagIsSet) {
  struct {
    const char* text;
    char sep;
    int flag;
    std::vector<const char*> pieces;
  } cases[] = {
      {"[a[b", '[', 0, {"", "a", "b"}}, {"a,,b,", ',', 0, {"a", "", "b", ""}}, {"a,,b,", ',', 1, {"a", "b"}},
      {"2330.TW", ',', 0, {"2330.TW"}},  {"", ',', 0, {}},                    {"x y  z", ' ', 0, {"x", "y", "", "z"}},
      {"k\x06v\x05k2\x06v2", '\x05', 0, {"k\x06v", "k2\x06v2"}},
  };
  for (const auto& c : cases) {
    CStringArray out;
    ASSERT_EQ(RHUtil_gfnSplit(c.text, out, c.sep, c.flag), int(c.pieces.size())) << c.text;
    for (size_t i = 0; i < c.pieces.size(); ++i) EXPECT_EQ(out[INT_PTR(i)], c.pieces[i]) << c.text;
  }
}

TEST(RHUtil, TrimLeadingInvisibleCharsAndWinInetChoice) {
  CString s("\xEF\xBB\xBF \r\n\t2330.TW\r\n2317.TW");
  EXPECT_EQ(gfnTrimLeadingInvisibleChar(s), 7);
  EXPECT_EQ(s, "2330.TW\r\n2317.TW");
  CString plain("台積電");
  EXPECT_EQ(gfnTrimLeadingInvisibleChar(plain), 0);
  EXPECT_EQ(plain, "台積電");
  RHUtil_DetectWinInet(1);
  EXPECT_EQ(RHUtil_IsUseWinInet(), 1);
  RHUtil_DetectWinInet(0);
  EXPECT_EQ(RHUtil_IsUseWinInet(), 0);
}
