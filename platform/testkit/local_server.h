// A web server on 127.0.0.1 for the duration of one test.
#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace kotest {

class LocalServer {
 public:
  LocalServer() {
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::yield();
  }
  ~LocalServer() {
    m_server.stop();
    m_thread.join();
  }
  httplib::Server& server() { return m_server; }
  int port() const { return m_port; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

 private:
  httplib::Server m_server;
  int m_port = 0;
  std::thread m_thread;
};

}  // namespace kotest
