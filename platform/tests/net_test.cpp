#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "afx.h"
#include "testkit/raw_http_server.h"
#include "testkit/test_env.h"

namespace {

using kotest::RawHttpServer;
using kotest::RawRequest;
using kotest::Response;

std::string Gzip(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, data.size()) + 32, '\0');
  z.next_in = (Bytef*)data.data();
  z.avail_in = uInt(data.size());
  z.next_out = (Bytef*)out.data();
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

std::string Gunzip(const std::string& data) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  std::string out;
  char buf[4096];
  z.next_in = (Bytef*)data.data();
  z.avail_in = uInt(data.size());
  int rc;
  do {
    z.next_out = (Bytef*)buf;
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return out;
}

// Reads the whole body in pieces of `piece` bytes.
std::string ReadAll(HINTERNET request, DWORD piece = 4096) {
  std::string body;
  std::vector<char> buf(piece);
  for (;;) {
    DWORD n = 0;
    EXPECT_TRUE(InternetReadFile(request, buf.data(), piece, &n)) << GetLastError();
    if (n == 0) break;
    body.append(buf.data(), n);
  }
  return body;
}

std::string QueryString(HINTERNET request, DWORD level, DWORD* index = nullptr) {
  char buf[4096];
  DWORD n = sizeof buf;
  if (!HttpQueryInfoA(request, level, buf, &n, index)) return "<error " + std::to_string(GetLastError()) + ">";
  return std::string(buf, n);
}

DWORD QueryNumber(HINTERNET request, DWORD level) {
  DWORD v = 0, n = sizeof v;
  EXPECT_TRUE(HttpQueryInfoA(request, level | HTTP_QUERY_FLAG_NUMBER, &v, &n, nullptr));
  return v;
}

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* v : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"})
      unsetenv(v);
    m_session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, INTERNET_FLAG_NO_CACHE_WRITE);
    ASSERT_NE(m_session, nullptr);
  }
  void TearDown() override { InternetCloseHandle(m_session); }

  // Opens a request to 127.0.0.1:port.
  HINTERNET Open(int port, const char* verb, const char* object, DWORD flags = INTERNET_FLAG_RELOAD,
                 HINTERNET* connect = nullptr) {
    HINTERNET c = InternetConnectA(m_session, "127.0.0.1", INTERNET_PORT(port), nullptr, nullptr,
                                   INTERNET_SERVICE_HTTP, 0, 0);
    EXPECT_NE(c, nullptr);
    if (connect) *connect = c;
    HINTERNET r = HttpOpenRequestA(c, verb, object, "HTTP/1.1", nullptr, nullptr, flags, 0);
    EXPECT_NE(r, nullptr);
    return r;
  }

  HINTERNET m_session = nullptr;
};

TEST_F(NetTest, PostKeepsHeaderOrderAndGzipReplyIsDecodedOnRequest) {
  const std::string reply = "<Result Code=\"0\">" + std::string(5000, 'x') + "</Result>";
  RawHttpServer server([&](const RawRequest&) {
    return Response(200, "OK", Gzip(reply), {"Content-Encoding: gzip", "Content-Type: text/xml"});
  });
  const std::string body = "u0=A123456789&p0=1&p1=%E5%8F%B0";
  for (bool decoding : {false, true}) {
    HINTERNET r = Open(server.Port(), "POST", "/Trade/Api.aspx",
                       INTERNET_FLAG_RELOAD | INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_NO_UI);
    if (decoding) {
      BOOL on = TRUE;
      ASSERT_TRUE(InternetSetOptionA(r, INTERNET_OPTION_HTTP_DECODING, &on, sizeof on));
    }
    const char* headers[] = {"X-PW-EncMethod: M1", "X-PW-EncKey: 20261217-42", "Accept-Encoding: gzip",
                             "Content-Type: application/x-www-form-urlencoded"};
    for (const char* h : headers) ASSERT_TRUE(HttpAddRequestHeadersA(r, h, DWORD(-1), HTTP_ADDREQ_FLAG_ADD));
    std::string length = "Content-Length: " + std::to_string(body.size());
    ASSERT_TRUE(HttpAddRequestHeadersA(r, length.c_str(), DWORD(-1), HTTP_ADDREQ_FLAG_ADD));
    ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, (LPVOID)body.data(), DWORD(body.size()))) << GetLastError();
    EXPECT_EQ(QueryNumber(r, HTTP_QUERY_STATUS_CODE), 200u);
    EXPECT_EQ(QueryString(r, HTTP_QUERY_CONTENT_ENCODING), "gzip");
    std::string got = ReadAll(r);
    EXPECT_EQ(decoding ? got : Gunzip(got), reply) << "decoding " << decoding;
    InternetCloseHandle(r);
  }

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const RawRequest& req : requests) {
    EXPECT_EQ(req.requestLine, "POST /Trade/Api.aspx HTTP/1.1");
    EXPECT_EQ(req.body, body);
    // Ours in the order added; nothing curl would add on its own.
    std::vector<std::string> names = req.HeaderNames();
    std::vector<std::string> ours;
    for (const auto& n : names)
      if (n != "Host") ours.push_back(n);
    EXPECT_EQ(ours, (std::vector<std::string>{"X-PW-EncMethod", "X-PW-EncKey", "Accept-Encoding", "Content-Type",
                                              "Content-Length"}));
    EXPECT_EQ(req.Header("Accept-Encoding"), "gzip");
  }
}

TEST_F(NetTest, QueryInfoAnswersInEveryForm) {
  RawHttpServer server([](const RawRequest&) {
    return Response(200, "OK", "hello",
                    {"Last-Modified: Wed, 16 Dec 2026 09:30:15 GMT", "Set-Cookie: a=1", "Set-Cookie: b=2",
                     "X-Odd:no-blank"});
  });
  HINTERNET r = Open(server.Port(), "GET", "/file.dat");
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "Range: bytes=100-\r\nPragma: no-cache\r\n", DWORD(-1), HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));

  EXPECT_EQ(QueryString(r, HTTP_QUERY_STATUS_CODE), "200");
  EXPECT_EQ(QueryString(r, HTTP_QUERY_STATUS_TEXT), "OK");
  EXPECT_EQ(QueryString(r, HTTP_QUERY_VERSION), "HTTP/1.1");
  EXPECT_EQ(QueryString(r, HTTP_QUERY_CONTENT_LENGTH), "5");
  EXPECT_EQ(QueryString(r, HTTP_QUERY_LAST_MODIFIED), "Wed, 16 Dec 2026 09:30:15 GMT");
  SYSTEMTIME st{};
  DWORD n = sizeof st;
  ASSERT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_LAST_MODIFIED | HTTP_QUERY_FLAG_SYSTEMTIME, &st, &n, nullptr));
  EXPECT_EQ(st.wYear, 2026);
  EXPECT_EQ(st.wMonth, 12);
  EXPECT_EQ(st.wDay, 16);
  EXPECT_EQ(st.wDayOfWeek, 3);
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(st.wMinute, 30);
  EXPECT_EQ(st.wSecond, 15);

  std::string raw = QueryString(r, HTTP_QUERY_RAW_HEADERS_CRLF);
  EXPECT_EQ(raw.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
  EXPECT_NE(raw.find("\r\nX-Odd:no-blank\r\n"), std::string::npos);
  EXPECT_EQ(raw.substr(raw.size() - 4), "\r\n\r\n");

  // Repeated headers by index; a custom name in the buffer.
  DWORD index = 0;
  EXPECT_EQ(QueryString(r, HTTP_QUERY_SET_COOKIE, &index), "a=1");
  EXPECT_EQ(index, 1u);
  EXPECT_EQ(QueryString(r, HTTP_QUERY_SET_COOKIE, &index), "b=2");
  EXPECT_EQ(QueryString(r, HTTP_QUERY_SET_COOKIE, &index), "<error 12150>");
  char custom[64] = "x-odd";
  n = sizeof custom;
  ASSERT_TRUE(HttpQueryInfoA(r, HTTP_QUERY_CUSTOM, custom, &n, nullptr));
  EXPECT_STREQ(custom, "no-blank");
  strcpy(custom, "X-Missing");
  n = sizeof custom;
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_CUSTOM, custom, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_HEADER_NOT_FOUND));

  // Sizing: too small a buffer reports the size with the terminating zero.
  char small[4];
  n = sizeof small;
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_LAST_MODIFIED, small, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(n, strlen("Wed, 16 Dec 2026 09:30:15 GMT") + 1);
  n = 0;
  EXPECT_FALSE(HttpQueryInfoA(r, HTTP_QUERY_RAW_HEADERS_CRLF, nullptr, &n, nullptr));
  EXPECT_EQ(n, raw.size() + 1);

  // The request as sent.
  EXPECT_EQ(QueryString(r, HTTP_QUERY_RANGE | HTTP_QUERY_FLAG_REQUEST_HEADERS), "bytes=100-");
  EXPECT_EQ(ReadAll(r), "hello");
  InternetCloseHandle(r);
}

TEST_F(NetTest, LargeBodyStreamsInPiecesAndConnectionIsReused) {
  std::string big;
  for (int i = 0; i < 3000000; ++i) big += char('a' + i % 26);
  RawHttpServer server([&](const RawRequest& req) {
    return Response(200, "OK", req.requestLine.find("/big") != std::string::npos ? big : "small");
  });
  HINTERNET connect = nullptr;
  HINTERNET r = Open(server.Port(), "GET", "/big", INTERNET_FLAG_RELOAD, &connect);
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  DWORD available = 0;
  ASSERT_TRUE(InternetQueryDataAvailable(r, &available, 0, 0));
  EXPECT_GT(available, 0u);
  for (DWORD piece : {4096u, 10240u}) {
    if (piece == 10240u) {
      InternetCloseHandle(r);
      r = HttpOpenRequestA(connect, "GET", "/big", nullptr, nullptr, nullptr, 0, 0);
      ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
    }
    EXPECT_EQ(ReadAll(r, piece), big);
    DWORD n = 1;
    char c;
    EXPECT_TRUE(InternetReadFile(r, &c, 1, &n));
    EXPECT_EQ(n, 0u);
  }
  InternetCloseHandle(r);
  // Both requests of the connect handle went over one connection.
  EXPECT_EQ(server.Connections(), 1);

  // Another InternetConnect handle makes its own connection.
  HINTERNET r2 = Open(server.Port(), "GET", "/small");
  ASSERT_TRUE(HttpSendRequestA(r2, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ReadAll(r2), "small");
  InternetCloseHandle(r2);
  EXPECT_EQ(server.Connections(), 2);
}

TEST_F(NetTest, RedirectsAreFollowedUnlessAskedNotTo) {
  RawHttpServer server([](const RawRequest& req) {
    if (req.requestLine.rfind("POST /old", 0) == 0) return Response(302, "Found", "", {"Location: /new"});
    return Response(200, "OK", req.requestLine);
  });
  HINTERNET r = Open(server.Port(), "POST", "/old");
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, (LPVOID) "a=1", 3));
  EXPECT_EQ(QueryNumber(r, HTTP_QUERY_STATUS_CODE), 200u);
  EXPECT_EQ(ReadAll(r), "GET /new HTTP/1.1");  // a POST answered by 302 goes on as GET
  char url[256];
  DWORD n = sizeof url;
  ASSERT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_URL, url, &n));
  EXPECT_EQ(std::string(url).substr(std::string(url).size() - 4), "/new");
  InternetCloseHandle(r);

  r = Open(server.Port(), "POST", "/old", INTERNET_FLAG_NO_AUTO_REDIRECT);
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, (LPVOID) "a=1", 3));
  EXPECT_EQ(QueryNumber(r, HTTP_QUERY_STATUS_CODE), 302u);
  EXPECT_EQ(QueryString(r, HTTP_QUERY_LOCATION), "/new");
  InternetCloseHandle(r);
}

TEST_F(NetTest, FailuresGiveWinInetErrorNumbers) {
  // Nothing listens on a port just released.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, (sockaddr*)&a, &len);
  const int deadPort = ntohs(a.sin_port);
  close(fd);
  HINTERNET r = Open(deadPort, "GET", "/");
  EXPECT_FALSE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_CANNOT_CONNECT));
  DWORD error = 0;
  char text[256];
  DWORD n = sizeof text;
  ASSERT_TRUE(InternetGetLastResponseInfoA(&error, text, &n));
  EXPECT_EQ(error, DWORD(ERROR_INTERNET_CANNOT_CONNECT));
  EXPECT_GT(n, 0u);
  InternetCloseHandle(r);

  RawHttpServer server([](const RawRequest& req) -> std::optional<std::string> {
    if (req.requestLine.find("/silent") != std::string::npos) return std::nullopt;
    if (req.requestLine.find("/nothing") != std::string::npos) return std::string();
    if (req.requestLine.find("/garbage") != std::string::npos) return std::string("garbage\r\nConnection: close");
    return Response(200, "OK", "not gzip at all", {"Content-Encoding: gzip"});
  });
  // A server that never answers: the receive time-out ends the wait.
  r = Open(server.Port(), "GET", "/silent");
  DWORD timeout = 200;
  ASSERT_TRUE(InternetSetOptionA(r, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof timeout));
  EXPECT_FALSE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_TIMEOUT));
  InternetCloseHandle(r);
  // A server that closes without an answer, and one whose answer is no HTTP.
  r = Open(server.Port(), "GET", "/nothing");
  EXPECT_FALSE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_INVALID_SERVER_RESPONSE));
  InternetCloseHandle(r);
  r = Open(server.Port(), "GET", "/garbage");
  EXPECT_FALSE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_INVALID_SERVER_RESPONSE));
  InternetCloseHandle(r);
  // A body that does not decode.
  r = Open(server.Port(), "GET", "/broken");
  BOOL on = TRUE;
  InternetSetOptionA(r, INTERNET_OPTION_HTTP_DECODING, &on, sizeof on);
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  char buf[64];
  n = 0;
  EXPECT_FALSE(InternetReadFile(r, buf, sizeof buf, &n));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_DECODING_FAILED));
  InternetCloseHandle(r);
  server.Stop();

  EXPECT_EQ(InternetOpenUrlA(m_session, "ftp://127.0.0.1/file", nullptr, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
  EXPECT_FALSE(InternetCloseHandle((HINTERNET)0x1234));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(NetTest, ProxyGetsAbsoluteUrlsAndCredentialsUnlessBypassed) {
  RawHttpServer proxy([](const RawRequest& req) {
    if (req.Header("Proxy-Authorization").empty())
      return Response(407, "Proxy Authentication Required", "", {"Proxy-Authenticate: Basic realm=\"p\""});
    return Response(200, "OK", "via proxy");
  });
  RawHttpServer direct([](const RawRequest&) { return Response(200, "OK", "direct"); });
  const std::string proxyName = "127.0.0.1:" + std::to_string(proxy.Port());
  HINTERNET session = InternetOpenA("KoAgent", INTERNET_OPEN_TYPE_PROXY, proxyName.c_str(), "<local>;127.0.0.1", 0);
  ASSERT_NE(session, nullptr);
  const char user[] = "puser", password[] = "p@ss";
  ASSERT_TRUE(InternetSetOptionA(session, INTERNET_OPTION_PROXY_USERNAME, (LPVOID)user, sizeof user - 1));
  ASSERT_TRUE(InternetSetOptionA(session, INTERNET_OPTION_PROXY_PASSWORD, (LPVOID)password, sizeof password - 1));

  HINTERNET c = InternetConnectA(session, "quotes.example.com", 8080, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET r = HttpOpenRequestA(c, "POST", "/q?id=2330", nullptr, nullptr, nullptr, INTERNET_FLAG_PRAGMA_NOCACHE, 0);
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, (LPVOID) "x=1", 3)) << GetLastError();
  EXPECT_EQ(QueryNumber(r, HTTP_QUERY_STATUS_CODE), 200u);
  EXPECT_EQ(ReadAll(r), "via proxy");
  auto seen = proxy.Requests();
  ASSERT_FALSE(seen.empty());
  const RawRequest& last = seen.back();
  EXPECT_EQ(last.requestLine, "POST http://quotes.example.com:8080/q?id=2330 HTTP/1.1");
  EXPECT_EQ(last.Header("Proxy-Authorization"), "Basic cHVzZXI6cEBzcw==");  // puser:p@ss
  EXPECT_EQ(last.Header("User-Agent"), "KoAgent");
  EXPECT_EQ(last.Header("Pragma"), "no-cache");
  EXPECT_EQ(last.body, "x=1");

  // A bypassed host is asked directly.
  HINTERNET c2 = InternetConnectA(session, "127.0.0.1", INTERNET_PORT(direct.Port()), nullptr, nullptr,
                                  INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET r2 = HttpOpenRequestA(c2, "GET", "/d", nullptr, nullptr, nullptr, 0, 0);
  ASSERT_TRUE(HttpSendRequestA(r2, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ReadAll(r2), "direct");
  EXPECT_EQ(direct.Requests().at(0).requestLine, "GET /d HTTP/1.1");

  // The proxy settings read back.
  char buf[256];
  DWORD n = sizeof buf;
  ASSERT_TRUE(InternetQueryOptionA(session, INTERNET_OPTION_PROXY, buf, &n));
  auto* info = reinterpret_cast<INTERNET_PROXY_INFO*>(buf);
  EXPECT_EQ(info->dwAccessType, DWORD(INTERNET_OPEN_TYPE_PROXY));
  EXPECT_EQ(std::string(info->lpszProxy), proxyName);
  EXPECT_EQ(std::string(info->lpszProxyBypass), "<local>;127.0.0.1");
  InternetCloseHandle(session);  // closes c, r, c2 and r2 with it
  EXPECT_FALSE(InternetCloseHandle(r2));
}

TEST_F(NetTest, UnreachableProxyIsReported) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, (sockaddr*)&a, &len);
  close(fd);
  const std::string proxyName = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PROXY, proxyName.c_str(), nullptr, 0);
  HINTERNET c = InternetConnectA(session, "quotes.example.com", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET r = HttpOpenRequestA(c, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
  EXPECT_FALSE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_PROXY_SERVER_UNREACHABLE));
  InternetCloseHandle(session);
}

TEST_F(NetTest, SendRequestExCollectsTheBody) {
  RawHttpServer server([](const RawRequest& req) { return Response(200, "OK", req.body); });
  HINTERNET r = Open(server.Port(), "POST", "/upload");
  INTERNET_BUFFERSA in{};
  in.dwStructSize = sizeof in;
  in.lpcszHeader = "Content-Type:multipart/form-data; boundary=zz\r\n";
  in.dwHeadersLength = DWORD(strlen(in.lpcszHeader));
  in.dwBufferTotal = 10;
  ASSERT_TRUE(HttpSendRequestExA(r, &in, nullptr, HSR_INITIATE, 0));
  DWORD written = 0;
  ASSERT_TRUE(InternetWriteFile(r, "01234", 5, &written));
  ASSERT_TRUE(InternetWriteFile(r, "56789", 5, &written));
  EXPECT_EQ(written, 5u);
  ASSERT_TRUE(HttpEndRequestA(r, nullptr, 0, 0));
  EXPECT_EQ(ReadAll(r), "0123456789");
  EXPECT_EQ(server.Requests().at(0).Header("Content-Type"), "multipart/form-data; boundary=zz");
  InternetCloseHandle(r);
}

TEST_F(NetTest, RequestHeaderModifiers) {
  RawHttpServer server([](const RawRequest& req) { return Response(200, "OK", req.head); });
  HINTERNET r = Open(server.Port(), "GET", "/h");
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "A: 1", DWORD(-1), HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "B: 2", DWORD(-1), HTTP_ADDREQ_FLAG_ADD));
  EXPECT_FALSE(HttpAddRequestHeadersA(r, "A: x", DWORD(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_HEADER_ALREADY_EXISTS));
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "A: 3", DWORD(-1), HTTP_ADDREQ_FLAG_REPLACE));
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "B: 4", DWORD(-1), HTTP_ADDREQ_FLAG_COALESCE_WITH_COMMA));
  EXPECT_FALSE(HttpAddRequestHeadersA(r, "C: 5", DWORD(-1), HTTP_ADDREQ_FLAG_REPLACE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_HTTP_HEADER_NOT_FOUND));
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "C: 5", DWORD(-1), HTTP_ADDREQ_FLAG_REPLACE | HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "D: 6", DWORD(-1), HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpAddRequestHeadersA(r, "D:", DWORD(-1), HTTP_ADDREQ_FLAG_REPLACE));  // removes
  EXPECT_FALSE(HttpAddRequestHeadersA(r, "no colon", DWORD(-1), HTTP_ADDREQ_FLAG_ADD));
  ASSERT_TRUE(HttpSendRequestA(r, "E: 7\r\n", DWORD(-1), nullptr, 0));
  auto req = server.Requests().at(0);
  std::vector<std::string> names;
  for (const auto& n : req.HeaderNames())
    if (n != "Host") names.push_back(n);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "E"}));
  EXPECT_EQ(req.Header("A"), "3");
  EXPECT_EQ(req.Header("B"), "2, 4");
  InternetCloseHandle(r);
}

TEST_F(NetTest, TimeoutOptionsInheritFromSessionToRequest) {
  DWORD v = 0, n = sizeof v;
  ASSERT_TRUE(InternetQueryOptionA(m_session, INTERNET_OPTION_CONNECT_TIMEOUT, &v, &n));
  EXPECT_EQ(v, 60000u);
  DWORD five = 5000;
  ASSERT_TRUE(InternetSetOptionA(m_session, INTERNET_OPTION_RECEIVE_TIMEOUT, &five, sizeof five));
  HINTERNET c = InternetConnectA(m_session, "127.0.0.1", 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  HINTERNET r = HttpOpenRequestA(c, "GET", "/", nullptr, nullptr, nullptr, 0, 0);
  n = sizeof v;
  ASSERT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_RECEIVE_TIMEOUT, &v, &n));
  EXPECT_EQ(v, 5000u);
  DWORD seven = 7000;
  ASSERT_TRUE(InternetSetOptionA(c, INTERNET_OPTION_RECEIVE_TIMEOUT, &seven, sizeof seven));
  ASSERT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_RECEIVE_TIMEOUT, &v, &n));
  EXPECT_EQ(v, 7000u);
  ASSERT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_HANDLE_TYPE, &v, &n));
  EXPECT_EQ(v, DWORD(INTERNET_HANDLE_TYPE_HTTP_REQUEST));
  DWORD zero = 0;
  ASSERT_TRUE(InternetSetOptionA(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &zero, sizeof zero));
  ASSERT_TRUE(InternetQueryOptionA(nullptr, INTERNET_OPTION_CONNECT_RETRIES, &v, &n));
  EXPECT_EQ(v, 0u);
  EXPECT_FALSE(InternetSetOptionA(r, 9999, &zero, sizeof zero));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INVALID_OPTION));
  EXPECT_FALSE(InternetSetOptionA(r, INTERNET_OPTION_CONNECT_TIMEOUT, &zero, 2));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_BAD_OPTION_LENGTH));
  InternetCloseHandle(c);
}

// ---- TLS ----

struct TestCert {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  std::string pem;
  ~TestCert() {
    EVP_PKEY_free(key);
    X509_free(cert);
  }
};

// A self-signed certificate for 127.0.0.1, valid from `fromDays` to `toDays`
// around now.
void MakeCert(TestCert& c, long fromDays, long toDays) {
  c.key = EVP_EC_gen("P-256");
  c.cert = X509_new();
  X509_set_version(c.cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(c.cert), 1);
  X509_gmtime_adj(X509_getm_notBefore(c.cert), fromDays * 86400);
  X509_gmtime_adj(X509_getm_notAfter(c.cert), toDays * 86400);
  X509_set_pubkey(c.cert, c.key);
  X509_NAME* name = X509_get_subject_name(c.cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, (const unsigned char*)"127.0.0.1", -1, -1, 0);
  X509_set_issuer_name(c.cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, c.cert, c.cert, nullptr, nullptr, 0);
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints,
                                                                                      "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(c.cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  X509_sign(c.cert, c.key, EVP_sha256());
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, c.cert);
  char* data = nullptr;
  long n = BIO_get_mem_data(bio, &data);
  c.pem.assign(data, size_t(n));
  BIO_free(bio);
}

class TlsServer {
 public:
  explicit TlsServer(TestCert& cert) : m_server(cert.cert, cert.key) {
    m_server.Post("/secure", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("secret:" + req.body, "text/plain");
    });
    m_server.Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("get", "text/plain"); });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
  }
  ~TlsServer() {
    m_server.stop();
    m_thread.join();
  }
  int Port() const { return m_port; }

 private:
  httplib::SSLServer m_server;
  int m_port = 0;
  std::thread m_thread;
};

class NetTlsTest : public NetTest {
 protected:
  void TearDown() override {
    ko::SetInternetCaFile("");
    NetTest::TearDown();
  }
  std::string WritePem(const std::string& pem, const char* name) {
    std::string path = (kotest::KoHome() / name).string();
    FILE* f = fopen(path.c_str(), "w");
    fwrite(pem.data(), 1, pem.size(), f);
    fclose(f);
    return path;
  }
  // POSTs over TLS; the error number, or 0 with the body in `reply`.
  DWORD Post(const char* host, int port, DWORD extraFlags, std::string* reply = nullptr) {
    HINTERNET c = InternetConnectA(m_session, host, INTERNET_PORT(port), nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    HINTERNET r = HttpOpenRequestA(c, "POST", "/secure", "HTTP/1.1", nullptr, nullptr,
                                   INTERNET_FLAG_SECURE | INTERNET_FLAG_RELOAD | extraFlags, 0);
    DWORD result = 0;
    if (!HttpSendRequestA(r, nullptr, 0, (LPVOID) "k=v", 3)) {
      result = GetLastError();
    } else {
      EXPECT_EQ(QueryNumber(r, HTTP_QUERY_STATUS_CODE), 200u);
      DWORD flags = 0, n = sizeof flags;
      EXPECT_TRUE(InternetQueryOptionA(r, INTERNET_OPTION_SECURITY_FLAGS, &flags, &n));
      EXPECT_TRUE(flags & SECURITY_FLAG_SECURE);
      if (reply) *reply = ReadAll(r);
    }
    InternetCloseHandle(c);
    return result;
  }
};

TEST_F(NetTlsTest, SelfSignedServerIsRefusedUntilTrusted) {
  TestCert cert;
  MakeCert(cert, -1, 30);
  TlsServer server(cert);
  EXPECT_EQ(Post("127.0.0.1", server.Port(), 0), DWORD(ERROR_INTERNET_INVALID_CA));

  ko::SetInternetCaFile(WritePem(cert.pem, "trusted.pem"));
  std::string reply;
  EXPECT_EQ(Post("127.0.0.1", server.Port(), 0, &reply), 0u);
  EXPECT_EQ(reply, "secret:k=v");
  // The certificate names 127.0.0.1, not localhost.
  EXPECT_EQ(Post("localhost", server.Port(), 0), DWORD(ERROR_INTERNET_SEC_CERT_CN_INVALID));
  EXPECT_EQ(Post("localhost", server.Port(), INTERNET_FLAG_IGNORE_CERT_CN_INVALID), 0u);

  // InternetOpenUrl picks TLS from the scheme.
  std::string url = "https://127.0.0.1:" + std::to_string(server.Port()) + "/secure";
  HINTERNET r = InternetOpenUrlA(m_session, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
  ASSERT_NE(r, nullptr) << GetLastError();
  EXPECT_EQ(ReadAll(r), "get");
  InternetCloseHandle(r);
}

TEST_F(NetTlsTest, ExpiredCertificateIsRefusedUnlessDatesAreIgnored) {
  TestCert cert;
  MakeCert(cert, -30, -1);
  TlsServer server(cert);
  ko::SetInternetCaFile(WritePem(cert.pem, "expired.pem"));
  EXPECT_EQ(Post("127.0.0.1", server.Port(), 0), DWORD(ERROR_INTERNET_SEC_CERT_DATE_INVALID));
  EXPECT_EQ(Post("127.0.0.1", server.Port(), INTERNET_FLAG_IGNORE_CERT_DATE_INVALID), 0u);
}

// ---- URLs ----

struct CrackCase {
  const char* url;
  DWORD flags;
  INTERNET_SCHEME scheme;
  const char* host;
  int port;
  const char* user;
  const char* path;
  const char* extra;
};

TEST(NetUrlTest, CrackUrlSplitsIntoBuffers) {
  const CrackCase cases[] = {
      {"http://www.example.com.tw/Trade/Api.aspx", ICU_ESCAPE, INTERNET_SCHEME_HTTP, "www.example.com.tw", 80, "",
       "/Trade/Api.aspx", ""},
      {"https://u:p@host:8443/a%20b/c?x=%41#f", ICU_ESCAPE, INTERNET_SCHEME_HTTPS, "host", 8443, "u", "/a b/c",
       "?x=A#f"},
      {"https://host/a%20b?x=1", 0, INTERNET_SCHEME_HTTPS, "host", 443, "", "/a%20b", "?x=1"},
      {"HTTP://Host:0081", 0, INTERNET_SCHEME_HTTP, "Host", 81, "", "", ""},
      {"ftp://files.example.com/pub/x.zip", 0, INTERNET_SCHEME_FTP, "files.example.com", 21, "", "/pub/x.zip", ""},
      {"http://[::1]:8080/v6", 0, INTERNET_SCHEME_HTTP, "[::1]", 8080, "", "/v6", ""},
  };
  for (const auto& c : cases) {
    char scheme[16], host[256], user[64], password[64], path[2048], extra[256];
    URL_COMPONENTSA uc{};
    uc.dwStructSize = sizeof uc;
    uc.lpszScheme = scheme;
    uc.dwSchemeLength = sizeof scheme;
    uc.lpszHostName = host;
    uc.dwHostNameLength = sizeof host;
    uc.lpszUserName = user;
    uc.dwUserNameLength = sizeof user;
    uc.lpszPassword = password;
    uc.dwPasswordLength = sizeof password;
    uc.lpszUrlPath = path;
    uc.dwUrlPathLength = sizeof path;
    uc.lpszExtraInfo = extra;
    uc.dwExtraInfoLength = sizeof extra;
    ASSERT_TRUE(InternetCrackUrlA(c.url, 0, c.flags, &uc)) << c.url;
    EXPECT_EQ(uc.nScheme, c.scheme) << c.url;
    EXPECT_STREQ(host, c.host) << c.url;
    EXPECT_EQ(uc.dwHostNameLength, strlen(c.host));
    EXPECT_EQ(uc.nPort, c.port) << c.url;
    EXPECT_STREQ(user, c.user) << c.url;
    EXPECT_STREQ(path, c.path) << c.url;
    EXPECT_STREQ(extra, c.extra) << c.url;
  }
}

TEST(NetUrlTest, CrackUrlPointerModeShortBuffersAndBadUrls) {
  const char* url = "http://host:81/p/q?z=1";
  // Pointers into the text; without the extra info asked for, the path keeps it.
  URL_COMPONENTSA uc{};
  uc.dwStructSize = sizeof uc;
  uc.dwHostNameLength = 1;
  uc.dwUrlPathLength = 1;
  ASSERT_TRUE(InternetCrackUrlA(url, 0, 0, &uc));
  EXPECT_EQ(std::string(uc.lpszHostName, uc.dwHostNameLength), "host");
  EXPECT_EQ(std::string(uc.lpszUrlPath, uc.dwUrlPathLength), "/p/q?z=1");
  EXPECT_EQ(uc.lpszHostName, url + 7);

  char host[3];
  URL_COMPONENTSA small{};
  small.dwStructSize = sizeof small;
  small.lpszHostName = host;
  small.dwHostNameLength = sizeof host;
  EXPECT_FALSE(InternetCrackUrlA(url, 0, 0, &small));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));

  URL_COMPONENTSA bad{};
  bad.dwStructSize = sizeof bad;
  bad.dwHostNameLength = 1;
  EXPECT_FALSE(InternetCrackUrlA("no scheme here", 0, 0, &bad));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_UNRECOGNIZED_SCHEME));
  EXPECT_FALSE(InternetCrackUrlA("http://host:99999/", 0, 0, &bad));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INTERNET_INVALID_URL));
}

TEST(NetUrlTest, CanonicalizeAndCreate) {
  struct Case {
    const char* in;
    DWORD flags;
    const char* out;
  };
  const Case cases[] = {
      {"http://host", 0, "http://host/"},
      {"HTTP://host/a/./b/../c d", 0, "http://host/a/c%20d"},
      {"http://host/a b?q=x y  ", ICU_BROWSER_MODE, "http://host/a%20b?q=x y  "},
      {"http://host/a b?q=x y  ", 0, "http://host/a%20b?q=x%20y"},
      {"http://host/a/../../b", ICU_NO_META, "http://host/a/../../b"},
      {"http://host/%41%20", ICU_DECODE | ICU_NO_ENCODE, "http://host/A "},
      {"http://host/100%", ICU_ENCODE_PERCENT, "http://host/100%25"},
  };
  for (const auto& c : cases) {
    char buf[256];
    DWORD n = sizeof buf;
    ASSERT_TRUE(InternetCanonicalizeUrlA(c.in, buf, &n, c.flags)) << c.in;
    EXPECT_STREQ(buf, c.out) << c.in;
    EXPECT_EQ(n, strlen(c.out));
  }
  char tiny[4];
  DWORD n = sizeof tiny;
  EXPECT_FALSE(InternetCanonicalizeUrlA("http://host", tiny, &n, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(n, strlen("http://host/") + 1);

  URL_COMPONENTSA uc{};
  uc.dwStructSize = sizeof uc;
  uc.nScheme = INTERNET_SCHEME_HTTPS;
  uc.lpszHostName = (LPSTR) "trade.example.com";
  uc.nPort = 8443;
  uc.lpszUrlPath = (LPSTR) "/a b";
  uc.lpszExtraInfo = (LPSTR) "?x=1";
  char url[256];
  n = sizeof url;
  ASSERT_TRUE(InternetCreateUrlA(&uc, ICU_ESCAPE, url, &n));
  EXPECT_STREQ(url, "https://trade.example.com:8443/a%20b?x=1");
  uc.nPort = 443;
  uc.lpszUserName = (LPSTR) "me";
  n = sizeof url;
  ASSERT_TRUE(InternetCreateUrlA(&uc, 0, url, &n));
  EXPECT_STREQ(url, "https://me@trade.example.com/a b?x=1");
}

}  // namespace

TEST_F(NetTest, CookiesGoToMatchingAddressesAndPersistentOnesStayPrivate) {
  ko::ForgetSessionCookies();
  RawHttpServer server([&](const RawRequest&) { return Response(200, "OK", "ok", {}); });
  std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
  ASSERT_TRUE(InternetSetCookieA((base + "/app/page.aspx").c_str(), "RH_COOKIE", "k1$:x"));
  ASSERT_TRUE(InternetSetCookieA(base.c_str(), nullptr, "KOPUser=amy; path=/"));
  ASSERT_TRUE(InternetSetCookieA(base.c_str(), "Kept", "1; expires=Fri, 01 Jan 2100 00:00:00 GMT"));
  ASSERT_TRUE(InternetSetCookieA(base.c_str(), "Secret", "s; secure"));
  EXPECT_FALSE(InternetSetCookieA(base.c_str(), "Bad", "v; domain=example.com"));
  EXPECT_FALSE(InternetSetCookieA("ftp://127.0.0.1/", "A", "1"));

  // The cookie of "/app" goes below it only; secure ones over https only.
  char buf[256];
  DWORD n = sizeof buf;
  ASSERT_TRUE(InternetGetCookieA((base + "/app/x").c_str(), nullptr, buf, &n));
  EXPECT_STREQ(buf, "RH_COOKIE=k1$:x; KOPUser=amy; Kept=1");
  n = sizeof buf;
  ASSERT_TRUE(InternetGetCookieA((base + "/other").c_str(), "Kept", buf, &n));
  EXPECT_STREQ(buf, "Kept=1");
  n = 0;
  EXPECT_TRUE(InternetGetCookieA(base.c_str(), nullptr, nullptr, &n));
  EXPECT_EQ(n, std::strlen("KOPUser=amy; Kept=1") + 1);
  n = sizeof buf;
  EXPECT_FALSE(InternetGetCookieA("http://elsewhere.test/", nullptr, buf, &n));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_ITEMS));

  HINTERNET r = Open(server.Port(), "GET", "/app/list");
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  ReadAll(r);
  InternetCloseHandle(r);
  r = Open(server.Port(), "GET", "/app/list", INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_COOKIES);
  ASSERT_TRUE(HttpSendRequestA(r, nullptr, 0, nullptr, 0));
  ReadAll(r);
  InternetCloseHandle(r);
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("Cookie"), "RH_COOKIE=k1$:x; KOPUser=amy; Kept=1");
  EXPECT_EQ(requests[1].Header("Cookie"), "");

  // Only the persistent cookie is on disk, in a file of the user's alone;
  // a past date removes it.
  std::filesystem::path file = kotest::KoHome() / "Cookies" / "cookies.txt";
  std::ifstream in(file);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(content.find("Kept\t1\t127.0.0.1"), std::string::npos);
  EXPECT_EQ(content.find("RH_COOKIE"), std::string::npos);
  EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ko::ForgetSessionCookies();
  n = sizeof buf;
  ASSERT_TRUE(InternetGetCookieA(base.c_str(), nullptr, buf, &n));
  EXPECT_STREQ(buf, "Kept=1");
  ASSERT_TRUE(InternetSetCookieA(base.c_str(), "Kept", "0; expires=Thu, 01 Jan 1970 00:00:01 GMT"));
  n = sizeof buf;
  EXPECT_FALSE(InternetGetCookieA(base.c_str(), nullptr, buf, &n));
}
