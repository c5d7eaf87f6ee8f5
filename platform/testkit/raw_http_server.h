// A small HTTP/1.1 server on 127.0.0.1 for tests of HTTP clients: it keeps every
// request as it came on the wire (header order included) and answers with
// the raw bytes a handler returns.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kotest {

struct RawRequest {
  std::string head;  // request line and headers, CRLF-separated, without the blank line
  std::string requestLine;
  std::vector<std::pair<std::string, std::string>> headers;  // in wire order
  std::string body;
  int connection = 0;  // which accepted connection carried it (1-based)

  std::string Header(const std::string& name) const {
    for (const auto& h : headers)
      if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return h.second;
    return "";
  }
  std::vector<std::string> HeaderNames() const {
    std::vector<std::string> names;
    for (const auto& h : headers) names.push_back(h.first);
    return names;
  }
};

// nullopt holds the connection open without an answer until the server stops;
// an empty answer closes it without one.
using RawHandler = std::function<std::optional<std::string>(const RawRequest&)>;

inline std::string Response(int status, const std::string& reason, const std::string& body,
                            const std::vector<std::string>& headers = {}) {
  std::string r = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  for (const auto& h : headers) r += h + "\r\n";
  r += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  return r;
}

class RawHttpServer {
 public:
  explicit RawHttpServer(RawHandler handler) : m_handler(std::move(handler)) {
    m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(m_fd, 16);
    socklen_t len = sizeof a;
    getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    m_port = ntohs(a.sin_port);
    m_thread = std::thread([this] { AcceptLoop(); });
  }
  ~RawHttpServer() { Stop(); }

  void Stop() {
    if (m_stopped.exchange(true)) return;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_cv.notify_all();
    }
    shutdown(m_fd, SHUT_RDWR);
    m_thread.join();
    for (auto& t : m_connections) t.join();
    for (int fd : m_fds) close(fd);
    close(m_fd);
  }

  int Port() const { return m_port; }
  std::vector<RawRequest> Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
  }
  int Connections() const { return m_accepted; }

 private:
  void AcceptLoop() {
    for (;;) {
      pollfd p{m_fd, POLLIN, 0};
      if (poll(&p, 1, 100) < 0 || m_stopped) break;
      if (!(p.revents & POLLIN)) continue;
      int c = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) break;
      int id = ++m_accepted;
      std::lock_guard<std::mutex> lock(m_mutex);
      m_fds.push_back(c);
      m_connections.emplace_back([this, c, id] { Serve(c, id); });
    }
  }

  bool ReadMore(int fd, std::string& buf) {
    for (;;) {
      pollfd p{fd, POLLIN, 0};
      int r = poll(&p, 1, 100);
      if (m_stopped) return false;
      if (r <= 0) continue;
      char tmp[4096];
      ssize_t n = recv(fd, tmp, sizeof tmp, 0);
      if (n <= 0) return false;
      buf.append(tmp, size_t(n));
      return true;
    }
  }

  void Serve(int fd, int id) {
    std::string buf;
    for (;;) {
      size_t end;
      while ((end = buf.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(fd, buf)) return;
      RawRequest req;
      req.connection = id;
      req.head = buf.substr(0, end);
      buf.erase(0, end + 4);
      size_t lineEnd = req.head.find("\r\n");
      req.requestLine = req.head.substr(0, lineEnd);
      size_t pos = lineEnd == std::string::npos ? req.head.size() : lineEnd + 2;
      while (pos < req.head.size()) {
        size_t e = req.head.find("\r\n", pos);
        if (e == std::string::npos) e = req.head.size();
        std::string line = req.head.substr(pos, e - pos);
        size_t colon = line.find(':');
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        req.headers.emplace_back(line.substr(0, colon), value);
        pos = e + 2;
      }
      size_t length = std::strtoul(req.Header("Content-Length").c_str(), nullptr, 10);
      while (buf.size() < length)
        if (!ReadMore(fd, buf)) return;
      req.body = buf.substr(0, length);
      buf.erase(0, length);
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(req);
      }
      std::optional<std::string> answer = m_handler(req);
      if (!answer) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cv.wait(lock, [this] { return m_stopped.load(); });
        return;
      }
      size_t sent = 0;
      while (sent < answer->size()) {
        ssize_t n = send(fd, answer->data() + sent, answer->size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += size_t(n);
      }
      if (answer->empty() || answer->find("Connection: close") != std::string::npos) {
        shutdown(fd, SHUT_RDWR);
        return;
      }
    }
  }

  RawHandler m_handler;
  int m_fd = -1;
  int m_port = 0;
  std::atomic<bool> m_stopped{false};
  std::atomic<int> m_accepted{0};
  std::thread m_thread;
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::vector<std::thread> m_connections;
  std::vector<int> m_fds;
  std::vector<RawRequest> m_requests;
};

}  // namespace kotest
