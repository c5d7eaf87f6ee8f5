// The second process of the inter-process tests.
//   test_peer pipe-client NAME   connects to NAME, sends three messages (100,
//                                40000 and 300000 bytes), reads one reply and
//                                answers "got <size> <sum>"
//   test_peer pipe-server NAME   serves NAME: prints "ready", takes one
//                                message and answers with "echo:" and it
//   test_peer atom NAME          prints the session id of NAME in hex
//   test_peer wait               waits until it is ended
//   test_peer window-hub CLASS   publishes a window of CLASS titled "KO Hub",
//                                prints "ready", then a line for each
//                                WM_COPYDATA, registered "KoTestRegistered"
//                                message and WM_USER+900 (which ends it)
// With KO_PEER_RECORD set, whatever the arguments, the peer appends them to
// that file (one a line, then "--") and ends: it then stands in for a
// program another one starts.
// Message bytes: byte i of a message of n bytes is 'A' + (i * 7 + n) % 26.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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

UINT g_registered = 0;

LRESULT CALLBACK HubProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COPYDATA) {
    auto* cds = reinterpret_cast<COPYDATASTRUCT*>(lParam);
    HWND sender = reinterpret_cast<HWND>(wParam);
    const bool fromParent = ko::IsRemoteWindow(sender) && ko::RemoteWindowProcessId(sender) == DWORD(getppid());
    std::printf("copydata %lu %s %s\n", (unsigned long)cds->dwData, fromParent ? "sender" : "nosender",
                std::string(static_cast<const char*>(cds->lpData), cds->cbData).c_str());
    std::fflush(stdout);
    return TRUE;
  }
  if (msg == g_registered) {
    std::printf("registered %lld\n", (long long)lParam);
    std::fflush(stdout);
    return 7;
  }
  if (msg == WM_USER + 900) {
    std::printf("activate %llu %lld\n", (unsigned long long)wParam, (long long)lParam);
    std::fflush(stdout);
    PostQuitMessage(0);
    return 1;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

int WindowHub(const char* cls) {
  g_registered = ko::SessionAtom("KoTestRegistered");
  if (!ko::PublishWindows()) return 30;
  WNDCLASS wc{};
  wc.lpfnWndProc = HubProc;
  wc.lpszClassName = cls;
  if (!RegisterClass(&wc)) return 31;
  if (!CreateWindowEx(0, cls, "KO Hub", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr))
    return 32;
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* record = std::getenv("KO_PEER_RECORD")) {
    FILE* f = std::fopen(record, "a");
    if (!f) return 3;
    for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    std::fprintf(f, "--\n");
    std::fclose(f);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "wait") {
    for (;;) pause();
  }
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (mode == "pipe-client") return PipeClient(argv[2]);
  if (mode == "pipe-server") return PipeServer(argv[2]);
  if (mode == "window-hub") return WindowHub(argv[2]);
  if (mode == "atom") {
    std::printf("%X\n", ko::SessionAtom(argv[2]));
    return 0;
  }
  return 2;
}
