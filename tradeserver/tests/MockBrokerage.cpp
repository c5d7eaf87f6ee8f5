#include "MockBrokerage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <strings.h>

#include "afx.h"
#include "core/EncryptEngine.h"
#include "koZipper2/koZipper2.h"

namespace tstest {

namespace {

// The key numbers the mock announces on its encrypted replies.
const int kReplyDate = 20261217;
const int kReplyNumber = 45;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

ts::CEncryptEngine& MockEngine() {
  static ts::CEncryptEngine engine;
  static bool ready = SUCCEEDED(engine.Init());
  (void)ready;
  return engine;
}

bool SendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

std::string FormDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string RecordedRequest::Header(const std::string& name) const {
  for (const auto& h : headers)
    if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
  return std::string();
}

std::vector<std::string> RecordedRequest::HeaderNames() const {
  std::vector<std::string> names;
  for (const auto& h : headers) names.push_back(h.first);
  return names;
}

std::string RecordedRequest::Field(const std::string& name) const {
  for (const auto& f : fields)
    if (f.first == name) return f.second;
  return std::string();
}

bool RecordedRequest::HasField(const std::string& name) const {
  for (const auto& f : fields)
    if (f.first == name) return true;
  return false;
}

std::vector<std::string> RecordedRequest::FieldNames() const {
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.first);
  return names;
}

std::string RecordedRequest::Page() const {
  std::string path = target.substr(0, target.find('?'));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

MockBrokerage::MockBrokerage() {
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    const bool absolute = req.target.rfind("http://", 0) == 0;
    if (absolute && m_proxyAuth && !req.has_header("Proxy-Authorization")) {
      res.status = 407;
      res.set_header("Proxy-Authenticate", "Basic realm=\"mock\"");
      res.set_content("", "text/plain");
      return;
    }
    RecordedRequest probe;
    probe.target = req.target;
    Reply reply;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      auto it = m_replies.find(probe.Page());
      if (it == m_replies.end()) {
        res.status = 404;
        return;
      }
      reply = it->second;
    }
    res.status = reply.status;
    std::string body = reply.raw ? reply.xml : ko::Utf8ToCp950(reply.xml);
    if (reply.m1) {
      CString key;
      MockEngine().DeriveKey(kReplyDate, kReplyNumber, key);
      BYTE* bytes = nullptr;
      int count = 0;
      MockEngine().Encrypt(key, reinterpret_cast<const BYTE*>(body.data()), int(body.size()), &bytes, &count);
      body.assign(reinterpret_cast<char*>(bytes), size_t(count));
      delete[] bytes;
      res.set_header("X-PW-EncMethod", "M1");
      res.set_header("X-PW-EncKey", std::to_string(kReplyDate) + "-" + std::to_string(kReplyNumber));
    }
    if (reply.gzip) {
      char* packed = nullptr;
      int packedLength = 0;
      A2Gzip(int(body.size()), body.data(), &packed, &packedLength);
      body.assign(packed, size_t(packedLength));
      delete[] packed;
      res.set_header("Content-Encoding", "gzip");
    }
    for (const auto& h : reply.headers) {
      res.headers.erase(h.first);
      res.set_header(h.first.c_str(), h.second);
    }
    res.set_content(body, "text/xml; charset=big5");
  };
  m_server.Post(".*", handler);
  m_serverPort = m_server.bind_to_any_port("127.0.0.1");
  m_serverThread = std::thread([this] { m_server.listen_after_bind(); });
  while (!m_server.is_running()) std::this_thread::yield();

  m_frontFd = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(m_frontFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(m_frontFd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(m_frontFd, 16);
  socklen_t len = sizeof a;
  getsockname(m_frontFd, reinterpret_cast<sockaddr*>(&a), &len);
  m_frontPort = ntohs(a.sin_port);
  if (pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
  m_frontThread = std::thread([this] { FrontLoop(); });
}

MockBrokerage::~MockBrokerage() {
  if (m_wake[1] >= 0) {
    char c = 1;
    if (write(m_wake[1], &c, 1) < 0) {
    }
  }
  m_frontThread.join();
  close(m_frontFd);
  close(m_wake[0]);
  close(m_wake[1]);
  m_server.stop();
  m_serverThread.join();
}

std::string MockBrokerage::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_frontPort) + "/ts/"; }

void MockBrokerage::SetReply(const std::string& page, const Reply& reply) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_replies[page] = reply;
}

std::vector<RecordedRequest> MockBrokerage::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests;
}

RecordedRequest MockBrokerage::Last() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.empty() ? RecordedRequest() : m_requests.back();
}

size_t MockBrokerage::Count() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_requests.size();
}

void MockBrokerage::Clear() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_requests.clear();
}

void MockBrokerage::Record(RecordedRequest request) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_requests.push_back(std::move(request));
}

void MockBrokerage::FrontLoop() {
  while (true) {
    pollfd fds[2] = {{m_frontFd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int client = accept(m_frontFd, nullptr, nullptr);
    if (client < 0) continue;
    Handle(client);
    close(client);
  }
}

void MockBrokerage::Handle(int client) {
  timeval tv{5, 0};
  setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  std::string data;
  char buf[8192];
  size_t headEnd = std::string::npos;
  while (headEnd == std::string::npos) {
    ssize_t n = recv(client, buf, sizeof buf, 0);
    if (n <= 0) return;
    data.append(buf, size_t(n));
    if (static_cast<unsigned char>(data[0]) == 0x16) {
      RecordedRequest r;
      r.tls = true;
      r.body = data;
      Record(std::move(r));
      return;
    }
    headEnd = data.find("\r\n\r\n");
  }

  RecordedRequest r;
  std::string head = data.substr(0, headEnd);
  size_t lineEnd = head.find("\r\n");
  std::string requestLine = head.substr(0, lineEnd);
  size_t sp1 = requestLine.find(' ');
  size_t sp2 = requestLine.rfind(' ');
  r.method = requestLine.substr(0, sp1);
  r.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  size_t contentLength = 0;
  size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
  while (pos < head.size()) {
    size_t end = head.find("\r\n", pos);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(pos, end - pos);
    size_t colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::string value = Trim(line.substr(colon + 1));
      r.headers.emplace_back(name, value);
      if (strcasecmp(name.c_str(), "Content-Length") == 0) contentLength = std::stoul(value);
    }
    pos = end + 2;
  }
  std::string body = data.substr(headEnd + 4);
  while (body.size() < contentLength) {
    ssize_t n = recv(client, buf, sizeof buf, 0);
    if (n <= 0) break;
    body.append(buf, size_t(n));
  }
  r.body = body;
  r.plainBody = body;
  if (r.Header("X-PW-EncMethod") == "M1") {
    r.encrypted = true;
    std::string key = r.Header("X-PW-EncKey");
    size_t dash = key.find('-');
    CString keyText;
    CString plain;
    std::vector<BYTE> bytes(body.begin(), body.end());
    if (dash != std::string::npos && !bytes.empty() &&
        SUCCEEDED(MockEngine().DeriveKey(std::atoi(key.substr(0, dash).c_str()), std::atoi(key.substr(dash + 1).c_str()),
                                         keyText)) &&
        SUCCEEDED(MockEngine().Decrypt(keyText, bytes.data(), int(bytes.size()), plain))) {
      r.decrypted = true;
      r.plainBody = plain.str();
    }
  }
  size_t start = 0;
  while (!r.plainBody.empty() && start <= r.plainBody.size()) {
    size_t amp = r.plainBody.find('&', start);
    std::string pair = r.plainBody.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    size_t eq = pair.find('=');
    std::string name = FormDecode(pair.substr(0, eq));
    std::string value = eq == std::string::npos ? std::string() : FormDecode(pair.substr(eq + 1));
    r.fields.emplace_back(ko::Cp950ToUtf8(name), ko::Cp950ToUtf8(value));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  Record(r);

  // Pass the request on to the pages and the answer back.
  int upstream = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(uint16_t(m_serverPort));
  if (connect(upstream, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(upstream);
    return;
  }
  setsockopt(upstream, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  // One request per connection: the pages close it after answering. The
  // pages pack replies themselves (Reply::gzip), so the client's
  // Accept-Encoding stays here.
  std::string forward = requestLine + "\r\n";
  for (const auto& h : r.headers)
    if (strcasecmp(h.first.c_str(), "Accept-Encoding") != 0) forward += h.first + ": " + h.second + "\r\n";
  forward += "Connection: close\r\n\r\n" + body;
  SendAll(upstream, forward.data(), forward.size());
  while (true) {
    ssize_t n = recv(upstream, buf, sizeof buf, 0);
    if (n <= 0) break;
    if (!SendAll(client, buf, size_t(n))) break;
  }
  close(upstream);
}

SilentPort::SilentPort() {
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

SilentPort::~SilentPort() { close(m_fd); }

}  // namespace tstest
