// The second process of the inter-process tests.
//   test_peer pipe-client NAME   connects to NAME, sends three messages (100,
//                                40000 and 300000 bytes), reads one reply and
//                                answers "got <size> <sum>"
//   test_peer pipe-server NAME   serves NAME: prints "ready", takes one
//                                message and answers with "echo:" and it
//   test_peer atom NAME          prints the session id of NAME in hex
// Message bytes: byte i of a message of n bytes is 'A' + (i * 7 + n) % 26.
#include <cstdio>
#include <string>

#include "afx.h"

namespace {

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char('A' + (i * 7 + n) % 26);
  return s;
}

bool ReadMessage(HANDLE h, std::string& msg) {
  msg.clear();
  char buf[16384];
  for (;;) {
    DWORD n = 0;
    BOOL ok = ReadFile(h, buf, sizeof buf, &n, nullptr);
    msg.append(buf, n);
    if (ok) return true;
    if (GetLastError() != ERROR_MORE_DATA) return false;
  }
}

bool WriteMessage(HANDLE h, const std::string& msg) {
  DWORD n = 0;
  return WriteFile(h, msg.data(), DWORD(msg.size()), &n, nullptr) && n == msg.size();
}

int PipeClient(const std::string& name) {
  HANDLE h = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                        nullptr);
  if (h == INVALID_HANDLE_VALUE) return 10;
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(h, &mode, nullptr, nullptr)) return 11;
  for (size_t size : {100, 40000, 300000})
    if (!WriteMessage(h, Pattern(size))) return 12;
  std::string reply;
  if (!ReadMessage(h, reply)) return 13;
  unsigned long sum = 0;
  for (unsigned char c : reply) sum += c;
  if (!WriteMessage(h, "got " + std::to_string(reply.size()) + " " + std::to_string(sum))) return 14;
  CloseHandle(h);
  return 0;
}

int PipeServer(const std::string& name) {
  HANDLE h = CreateNamedPipe(name.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                             PIPE_UNLIMITED_INSTANCES, 16384, 16384, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 20;
  std::printf("ready\n");
  std::fflush(stdout);
  if (!ConnectNamedPipe(h, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return 21;
  std::string msg;
  if (!ReadMessage(h, msg)) return 22;
  if (!WriteMessage(h, "echo:" + msg)) return 23;
  // Waits for the client to finish reading and go.
  char c;
  DWORD n;
  if (ReadFile(h, &c, 1, &n, nullptr) || GetLastError() != ERROR_BROKEN_PIPE) return 24;
  DisconnectNamedPipe(h);
  CloseHandle(h);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "pipe-client") return PipeClient(argv[2]);
  if (mode == "pipe-server") return PipeServer(argv[2]);
  if (mode == "atom") {
    std::printf("%X\n", ko::SessionAtom(argv[2]));
    return 0;
  }
  return 2;
}
