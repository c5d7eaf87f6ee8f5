#include <gtest/gtest.h>
#include <zlib.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "core/http/KoHttpFetcher.h"
#include "core_test_util.h"
#include "testkit/raw_http_server.h"

namespace {

std::string Gzip(const std::string& text) {
  z_stream zs = {};
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&zs, text.size()) + 32, '\0');
  zs.next_in = (Bytef*)text.data();
  zs.avail_in = uInt(text.size());
  zs.next_out = (Bytef*)out.data();
  zs.avail_out = uInt(out.size());
  deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return out;
}

class HttpFetcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& s = server.server();
    s.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
      lastAccept = req.get_header_value("X-Test");
      acceptCount = req.get_header_value_count("X-Test");
      res.set_header("X-Reply", "one");
      res.set_content("hello body", "text/plain");
    });
    s.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      lastMethod = req.method;
      lastVersion = req.version;
      res.set_content(req.body, "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    s.Get("/gzip", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", "GZIP");
      res.set_content(Gzip("packed reply text"), "text/plain");
    });
    s.Get("/bigheaders", [](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 40; ++i) res.set_header("X-Filler-" + std::to_string(i), std::string(40, 'a' + i % 26));
      res.set_header("Content-Encoding", "gzip");
      res.set_content(Gzip("behind many headers"), "text/plain");
    });
  }

  coretest::LocalServer server;
  std::string lastAccept, lastMethod, lastVersion;
  size_t acceptCount = 0;
};

TEST_F(HttpFetcherTest, GetKeepsStatusHeadersAndBody) {
  CKoHttpFetcher f;
  ASSERT_TRUE(f.OpenSession());
  f.SetRequestHeader("X-Test", "first");
  f.SetRequestHeader("X-Test", "second");  // changes the value only
  f.SetRequestHeader("", "ignored");
  EXPECT_EQ(f.Get(server.Url("/hello").c_str()), 200);
  EXPECT_EQ(lastAccept, "second");
  EXPECT_EQ(acceptCount, 1u);
  EXPECT_EQ(std::string((const char*)f.GetBody(), f.GetBodyLength()), "hello body");
  EXPECT_EQ(f.GetResponseHeader("x-reply"), "one");
  EXPECT_FALSE(f.IsGzip());
  f.RemoveRequestHeader("X-Test");
  f.Reset();
  EXPECT_EQ(f.GetStatus(), 0);
  EXPECT_EQ(f.GetBodyLength(), 0u);
  EXPECT_EQ(f.GetResponseHeader("X-Reply"), "");
  EXPECT_EQ(f.Get(server.Url("/hello").c_str()), 200);
  EXPECT_EQ(acceptCount, 0u);
  f.CloseSession();
}

TEST_F(HttpFetcherTest, SendPostsOverHttp11AndNonHttpIsRefused) {
  CKoHttpFetcher f;
  ASSERT_TRUE(f.OpenSession());
  const char body[] = "a=1&b=2";
  EXPECT_EQ(f.Send(server.Url("/echo?x=1").c_str(), nullptr, nullptr, 5000, body, 7), 200);
  EXPECT_EQ(lastMethod, "POST");
  EXPECT_EQ(lastVersion, "HTTP/1.1");
  EXPECT_EQ(std::string((const char*)f.GetBody(), f.GetBodyLength()), "a=1&b=2");
  f.Reset();
  EXPECT_EQ(f.Get("ftp://127.0.0.1/file"), 0);
  EXPECT_EQ(f.Get("not a url"), 0);
}

TEST_F(HttpFetcherTest, NotFoundGivesStatusTextAndNoBody) {
  std::unique_ptr<CKoHttpFetcher> f(CreateHttpFetcher(nullptr, nullptr));
  ASSERT_TRUE(f);
  BYTE* buf = nullptr;
  DWORD len = 0;
  CString error;
  EXPECT_EQ(HttpFetch(f.get(), server.Url("/missing").c_str(), nullptr, nullptr, nullptr, &buf, &len, error, 0), 0);
  EXPECT_EQ(buf, nullptr);
  EXPECT_EQ(error, "Http Status:404 Description: Error code:0");
  EXPECT_EQ(f->GetStatus(), 0);  // reset after the fetch

  // A 404 to Get keeps no body and no headers.
  EXPECT_EQ(f->Get(server.Url("/missing").c_str()), 404);
  EXPECT_EQ(f->GetBodyLength(), 0u);
  EXPECT_EQ(f->GetResponseHeader("Content-Type"), "");
}

TEST_F(HttpFetcherTest, GzipRepliesAreInflatedWhateverTheHeaderSize) {
  std::unique_ptr<CKoHttpFetcher> f(CreateHttpFetcher(nullptr, nullptr));
  ASSERT_TRUE(f);
  struct Case { const char* path; const char* text; } cases[] = {
      {"/gzip", "packed reply text"},            // Content-Encoding in capitals
      {"/bigheaders", "behind many headers"},  // a header block over 1 KiB
      {"/hello", "hello body"},
  };
  for (const auto& c : cases) {
    BYTE* buf = nullptr;
    DWORD len = 0;
    CString error;
    ASSERT_EQ(HttpFetch(f.get(), server.Url(c.path).c_str(), nullptr, nullptr, nullptr, &buf, &len, error, 5000), 1)
        << c.path << " " << error.GetString();
    EXPECT_EQ(std::string((const char*)buf, len), c.text);
    EXPECT_EQ(buf[len], 0);
    free(buf);
  }
  // The headers of a large block are all kept.
  EXPECT_EQ(f->Get(server.Url("/bigheaders").c_str()), 200);
  EXPECT_EQ(f->GetResponseHeader("X-Filler-39"), std::string(40, 'a' + 39 % 26).c_str());
  EXPECT_TRUE(f->IsGzip());
}

TEST(HttpFetcher, ErrorTextsAndUrlSplitting) {
  char url[2048] = "https://Example.COM:8443/a/b?x=1";
  char host[256], path[2048];
  INTERNET_PORT port = 0;
  BOOL secure = FALSE;
  EXPECT_EQ(CKoHttpFetcher::CrackUrl(url, host, path, port, &secure), 2);
  EXPECT_STREQ(host, "Example.COM");
  EXPECT_EQ(port, 8443);
  EXPECT_TRUE(secure);  // TLS follows the scheme, not the port
  char plain[2048] = "http://127.0.0.1:443/p";
  EXPECT_EQ(CKoHttpFetcher::CrackUrl(plain, host, path, port, &secure), 2);
  EXPECT_FALSE(secure);
  char tail[2048] = "http://h.example/p/q?r=1";
  EXPECT_EQ(CKoHttpFetcher::CrackUrlKeepTail(tail, host, path, port), 2);
  EXPECT_STREQ(path, "/p/q?r=1");
  char ftp[2048] = "ftp://h.example/f";
  EXPECT_EQ(CKoHttpFetcher::CrackUrl(ftp, host, path, port), 1);
  char other[2048] = "mailto:x@y";
  EXPECT_EQ(CKoHttpFetcher::CrackUrl(other, host, path, port), 0);
}

TEST(HttpFetcher, HeaderLinesNeedASpaceAfterTheColon) {
  kotest::RawHttpServer raw([](const kotest::RawRequest&) {
    return kotest::Response(200, "OK", "body", {"X-Good: yes", "X-Tight:no"});
  });
  CKoHttpFetcher f;
  ASSERT_TRUE(f.OpenSession());
  EXPECT_EQ(f.Get(("http://127.0.0.1:" + std::to_string(raw.Port()) + "/h").c_str()), 200);
  EXPECT_EQ(f.GetResponseHeader("X-Good"), "yes");
  EXPECT_EQ(f.GetResponseHeader("X-Tight"), "");
  EXPECT_EQ(f.GetResponseHeader("Content-Length"), "4");
  // Send asks for the text after the host (its port left out).
  EXPECT_EQ(f.Send(("http://127.0.0.1:" + std::to_string(raw.Port()) + "/p/q?r=1").c_str(), "", "", 2000, nullptr, 0),
            200);
  EXPECT_EQ(raw.Requests().back().requestLine, "GET /p/q?r=1 HTTP/1.1");
}

TEST_F(HttpFetcherTest, HttpsAddressSpeaksTlsOnAnyPort) {
  CKoHttpFetcher f;
  ASSERT_TRUE(f.OpenSession());
  // The plain server cannot complete a TLS handshake: the send fails.
  std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/hello";
  EXPECT_EQ(f.Get(url.c_str(), nullptr, nullptr, nullptr, 3000), 0);
  EXPECT_NE(f.GetLastError(), 0u);
  EXPECT_EQ(f.Get(server.Url("/hello").c_str()), 200);  // the session was reopened
}

TEST(HttpFetcher, FailedSendKeepsTheProxy) {
  coretest::LocalServer proxy;
  std::mutex m;
  std::condition_variable cv;
  bool release = false;
  std::vector<std::string> seen;
  proxy.server().Get(R"(.*)", [&](const httplib::Request& req, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(m);
    seen.push_back(req.target);
    if (req.target.find("/slow") != std::string::npos) cv.wait(lock, [&] { return release; });
    res.set_content("via proxy", "text/plain");
  });
  CKoHttpFetcher f;
  std::string address = "127.0.0.1:" + std::to_string(proxy.port());
  ASSERT_TRUE(f.OpenSession(address.c_str(), ""));
  EXPECT_EQ(f.Get("http://ko-upstream.invalid/slow", nullptr, nullptr, nullptr, 300), 0);
  EXPECT_EQ(f.GetLastError(), DWORD(ERROR_INTERNET_TIMEOUT));
  EXPECT_EQ(f.GetErrorText(), "Http Status:0 Description: The request has timed out");
  {
    std::lock_guard<std::mutex> lock(m);
    release = true;
  }
  cv.notify_all();
  EXPECT_EQ(f.Get("http://ko-upstream.invalid/ok", nullptr, nullptr, nullptr, 5000), 200);
  EXPECT_EQ(std::string((const char*)f.GetBody(), f.GetBodyLength()), "via proxy");
  std::lock_guard<std::mutex> lock(m);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1], "http://ko-upstream.invalid/ok");
}

}  // namespace
