// A brokerage server on 127.0.0.1 for the tests: answers the ".aspx" pages
// with Big5 XML replies (optionally "M1"-encrypted and gzip-packed) and
// records each request as it came over the wire: method, target, headers in
// their order, the body, and the form fields decoded (after "M1"
// decryption) into UTF-8.
//
// The pages are served by cpp-httplib; a recording front on the public
// port reads each request off the socket first (cpp-httplib keeps headers
// in a sorted map) and passes the bytes on.
#pragma once

#include <httplib.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tstest {

struct RecordedRequest {
  std::string method;
  std::string target;  // the request target as sent
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;        // the bytes received
  bool encrypted = false;  // "M1": body decrypted into plainBody
  bool decrypted = false;
  std::string plainBody;   // the form text (Big5 bytes, form-escaped)
  std::vector<std::pair<std::string, std::string>> fields;  // decoded, UTF-8
  bool tls = false;        // a TLS handshake arrived instead of HTTP

  std::string Header(const std::string& name) const;
  std::vector<std::string> HeaderNames() const;
  std::string Field(const std::string& name) const;
  bool HasField(const std::string& name) const;
  std::vector<std::string> FieldNames() const;
  // The page: the last part of the target's path.
  std::string Page() const;
};

struct Reply {
  int status = 200;
  std::string xml;         // UTF-8; sent as Big5
  bool m1 = false;         // encrypt the reply
  bool gzip = false;       // pack it
  std::vector<std::pair<std::string, std::string>> headers;  // added last; may override
  bool raw = false;        // send `xml` as bytes, unconverted
};

class MockBrokerage {
 public:
  MockBrokerage();
  ~MockBrokerage();
  MockBrokerage(const MockBrokerage&) = delete;
  MockBrokerage& operator=(const MockBrokerage&) = delete;

  int Port() const { return m_frontPort; }
  // The server base address the library appends page names to.
  std::string BaseUrl() const;
  void SetReply(const std::string& page, const Reply& reply);
  // Proxy mode: absolute targets need "Proxy-Authorization" (a 407 asks for it).
  void RequireProxyAuth(bool on) { m_proxyAuth = on; }
  std::vector<RecordedRequest> Requests() const;
  RecordedRequest Last() const;
  size_t Count() const;
  void Clear();

 private:
  void FrontLoop();
  void Handle(int client);
  void Record(RecordedRequest request);

  httplib::Server m_server;
  std::thread m_serverThread;
  int m_serverPort = 0;
  int m_frontFd = -1;
  int m_frontPort = 0;
  int m_wake[2] = {-1, -1};
  std::thread m_frontThread;
  mutable std::mutex m_mutex;
  std::vector<RecordedRequest> m_requests;
  std::map<std::string, Reply> m_replies;
  std::atomic<bool> m_proxyAuth{false};
};

// A port that accepts connections (the kernel's backlog) and never answers.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  int Port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

// Form escaping and decoding of the tests' own, independent of the library.
std::string FormDecode(const std::string& text);

}  // namespace tstest
