#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "afx.h"

extern char** environ;

namespace {

std::string Pattern(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = char('A' + (i * 7 + n) % 26);
  return s;
}

// A pipe name of this test run.
std::string PipeName(const char* what) {
  return std::string("\\\\.\\pipe\\KoTest_") + what + "_" + std::to_string(getpid());
}

HANDLE NewServer(const std::string& name, DWORD maxInstances = PIPE_UNLIMITED_INSTANCES, DWORD openMode = PIPE_ACCESS_DUPLEX) {
  return CreateNamedPipeA(name.c_str(), openMode, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                          maxInstances, 16384, 16384, 0, nullptr);
}

HANDLE OpenClient(const std::string& name, bool messageMode = true) {
  HANDLE h = CreateFile(name.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE && messageMode) {
    DWORD mode = PIPE_READMODE_MESSAGE;
    EXPECT_TRUE(SetNamedPipeHandleState(h, &mode, nullptr, nullptr));
  }
  return h;
}

bool Write(HANDLE h, const std::string& msg) {
  DWORD n = 0;
  return WriteFile(h, msg.data(), DWORD(msg.size()), &n, nullptr) && n == msg.size();
}

// Reads one message in 16 KiB pieces, as the program's listeners do.
bool ReadMessage(HANDLE h, std::string& msg, int* pieces = nullptr) {
  msg.clear();
  char buf[16384];
  int count = 0;
  for (;;) {
    DWORD n = 0;
    BOOL ok = ReadFile(h, buf, sizeof buf, &n, nullptr);
    msg.append(buf, n);
    ++count;
    if (ok) break;
    if (GetLastError() != ERROR_MORE_DATA) return false;
  }
  if (pieces) *pieces = count;
  return true;
}

bool Connect(HANDLE server) { return ConnectNamedPipe(server, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED; }

// A second process running the test peer, with its standard output readable.
struct Peer {
  pid_t pid = -1;
  FILE* out = nullptr;
  Peer(const char* mode, const std::string& name) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv = {const_cast<char*>(KO_TEST_PEER), const_cast<char*>(mode),
                               const_cast<char*>(name.c_str()), nullptr};
    EXPECT_EQ(posix_spawn(&pid, KO_TEST_PEER, &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out = fdopen(fds[0], "r");
  }
  std::string Line() {
    char buf[256] = {};
    return fgets(buf, sizeof buf, out) ? std::string(buf) : std::string();
  }
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    fclose(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST(PipeTest, TwoProcessesExchangeMessagesLargerThanTheBuffers) {
  const std::string name = PipeName("server");
  HANDLE server = NewServer(name);
  ASSERT_NE(server, INVALID_HANDLE_VALUE);
  Peer peer("pipe-client", name);
  ASSERT_TRUE(Connect(server));
  for (size_t size : {100u, 40000u, 300000u}) {
    std::string msg;
    int pieces = 0;
    ASSERT_TRUE(ReadMessage(server, msg, &pieces)) << GetLastError();
    EXPECT_EQ(msg, Pattern(size));
    EXPECT_EQ(pieces, int((size + 16383) / 16384));
  }
  const std::string reply = Pattern(50000);
  ASSERT_TRUE(Write(server, reply));
  std::string ack;
  ASSERT_TRUE(ReadMessage(server, ack));
  unsigned long sum = 0;
  for (unsigned char c : reply) sum += c;
  EXPECT_EQ(ack, "got 50000 " + std::to_string(sum));
  EXPECT_EQ(peer.Wait(), 0);
  std::string rest;
  EXPECT_FALSE(ReadMessage(server, rest));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BROKEN_PIPE));
  CloseHandle(server);
}

TEST(PipeTest, ClientOfAPipeServedByAnotherProcess) {
  const std::string name = PipeName("peer");
  Peer peer("pipe-server", name);
  ASSERT_EQ(peer.Line(), "ready\n");
  EXPECT_TRUE(WaitNamedPipeA(name.c_str(), 120000));
  // The name is served by the other process: no instance of it here.
  EXPECT_EQ(NewServer(name), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  HANDLE client = OpenClient(name);
  ASSERT_NE(client, INVALID_HANDLE_VALUE) << GetLastError();
  const std::string msg = Pattern(20000);
  ASSERT_TRUE(Write(client, msg));
  std::string reply;
  ASSERT_TRUE(ReadMessage(client, reply));
  EXPECT_EQ(reply, "echo:" + msg);
  CloseHandle(client);
  EXPECT_EQ(peer.Wait(), 0);
  // Once the other process has gone its name is free again.
  EXPECT_FALSE(WaitNamedPipeA(name.c_str(), 0));
  HANDLE mine = NewServer(name);
  EXPECT_NE(mine, INVALID_HANDLE_VALUE);
  CloseHandle(mine);
}

TEST(PipeTest, MessageModeKeepsBoundariesAndReportsMoreData) {
  const std::string name = PipeName("modes");
  HANDLE server = NewServer(name);
  HANDLE client = OpenClient(name);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  // The client came first: the server's connect says so.
  EXPECT_FALSE(ConnectNamedPipe(server, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_CONNECTED));

  ASSERT_TRUE(Write(client, "one"));
  ASSERT_TRUE(Write(client, ""));
  ASSERT_TRUE(Write(client, Pattern(40000)));
  char peekBuf[8];
  DWORD read = 0, total = 0, left = 0;
  ASSERT_TRUE(PeekNamedPipe(server, peekBuf, sizeof peekBuf, &read, &total, &left));
  EXPECT_EQ(std::string(peekBuf, read), "one");
  EXPECT_EQ(total, 40003u);
  EXPECT_EQ(left, 0u);

  char buf[16384];
  DWORD n = 0;
  ASSERT_TRUE(ReadFile(server, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "one");
  ASSERT_TRUE(ReadFile(server, buf, sizeof buf, &n, nullptr));  // the empty message
  EXPECT_EQ(n, 0u);
  std::string big;
  for (DWORD expect : {16384u, 16384u}) {
    EXPECT_FALSE(ReadFile(server, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MORE_DATA));
    EXPECT_EQ(n, expect);
    big.append(buf, n);
  }
  ASSERT_TRUE(PeekNamedPipe(server, nullptr, 0, nullptr, &total, &left));
  EXPECT_EQ(left, 40000u - 32768u);
  ASSERT_TRUE(ReadFile(server, buf, sizeof buf, &n, nullptr));
  big.append(buf, n);
  EXPECT_EQ(big, Pattern(40000));

  // A client in byte read mode takes what has come, across messages.
  HANDLE byteClient = INVALID_HANDLE_VALUE;
  ASSERT_TRUE(DisconnectNamedPipe(server));
  CloseHandle(client);
  byteClient = OpenClient(name, false);
  ASSERT_TRUE(Connect(server));
  ASSERT_TRUE(Write(server, "abc"));
  ASSERT_TRUE(Write(server, "def"));
  ASSERT_TRUE(ReadFile(byteClient, buf, 4, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "abcd");
  ASSERT_TRUE(ReadFile(byteClient, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "ef");
  CloseHandle(byteClient);
  CloseHandle(server);
}

TEST(PipeTest, DisconnectAndClosedEnds) {
  const std::string name = PipeName("ends");
  HANDLE server = NewServer(name);
  char buf[16];
  DWORD n = 0;
  EXPECT_FALSE(ReadFile(server, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_LISTENING));

  HANDLE client = OpenClient(name);
  ASSERT_TRUE(Connect(server));
  ASSERT_TRUE(Write(server, "bye"));
  ASSERT_TRUE(DisconnectNamedPipe(server));
  // What was sent before the disconnect still arrives; then the pipe is broken.
  ASSERT_TRUE(ReadFile(client, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "bye");
  EXPECT_FALSE(ReadFile(client, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BROKEN_PIPE));
  EXPECT_FALSE(WriteFile(client, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_DATA));
  EXPECT_FALSE(ReadFile(server, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_NOT_CONNECTED));
  CloseHandle(client);

  // The next client; this time the client goes first.
  client = OpenClient(name);
  ASSERT_TRUE(Connect(server));
  CloseHandle(client);
  EXPECT_FALSE(ReadFile(server, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BROKEN_PIPE));
  EXPECT_FALSE(ConnectNamedPipe(server, nullptr));  // must be disconnected first
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_DATA));

  // A reader blocked on the server end ends when its client goes.
  ASSERT_TRUE(DisconnectNamedPipe(server));
  client = OpenClient(name);
  ASSERT_TRUE(Connect(server));
  DWORD readerError = 0;
  std::thread reader([&] {
    char b[8];
    DWORD got = 0;
    if (!ReadFile(server, b, sizeof b, &got, nullptr)) readerError = GetLastError();
  });
  CloseHandle(client);
  reader.join();
  EXPECT_EQ(readerError, DWORD(ERROR_BROKEN_PIPE));
  CloseHandle(server);
}

TEST(PipeTest, ListenerLoopServesClientsOneAfterAnother) {
  const std::string name = PipeName("loop");
  HANDLE server = NewServer(name);
  std::vector<std::string> received;
  std::thread listener([&] {
    for (int i = 0; i < 3; ++i) {
      if (!Connect(server)) return;
      std::string msg;
      if (ReadMessage(server, msg)) received.push_back(msg);
      DisconnectNamedPipe(server);
    }
  });
  for (const char* text : {"openpageno;PWPARAM{}", "exectick;PWPARAM{}", "closezrus;PWPARAM{}"}) {
    HANDLE client = OpenClient(name);
    ASSERT_NE(client, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(Write(client, text));
    // Waits for the listener to take it (the disconnect ends the pipe).
    char c;
    DWORD n;
    EXPECT_FALSE(ReadFile(client, &c, 1, &n, nullptr));
    CloseHandle(client);
  }
  listener.join();
  EXPECT_EQ(received, (std::vector<std::string>{"openpageno;PWPARAM{}", "exectick;PWPARAM{}", "closezrus;PWPARAM{}"}));
  CloseHandle(server);
}

TEST(PipeTest, NamesInstancesAndAccess) {
  const std::string name = PipeName("names");
  EXPECT_EQ(OpenClient(name), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(WaitNamedPipeA(name.c_str(), NMPWAIT_USE_DEFAULT_WAIT));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  HANDLE one = NewServer(name, 1);
  ASSERT_NE(one, INVALID_HANDLE_VALUE);
  EXPECT_EQ(NewServer(name, 1), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PIPE_BUSY));
  EXPECT_EQ(CreateNamedPipeA(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE, PIPE_TYPE_MESSAGE, 1,
                             0, 0, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // Names do not depend on letter case or the kind of slash.
  std::string other = name;
  for (char& c : other) c = char(c == '\\' ? '/' : std::toupper((unsigned char)c));
  EXPECT_TRUE(WaitNamedPipeA(other.c_str(), 0));
  HANDLE client = OpenClient(other);
  ASSERT_NE(client, INVALID_HANDLE_VALUE);
  DWORD flags = 0, maxInstances = 0, out = 0;
  ASSERT_TRUE(GetNamedPipeInfo(one, &flags, &out, nullptr, &maxInstances));
  EXPECT_EQ(flags, DWORD(PIPE_SERVER_END | PIPE_TYPE_MESSAGE));
  EXPECT_EQ(out, 16384u);
  EXPECT_EQ(maxInstances, 1u);
  CloseHandle(client);
  CloseHandle(one);
  EXPECT_FALSE(WaitNamedPipeA(name.c_str(), 0));  // the last instance took the name with it

  // The sockets live in the owner-only runtime folder.
  struct stat st;
  ASSERT_EQ(stat(ko::RuntimeFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // An inbound pipe: the server only reads.
  HANDLE in = NewServer(name, 1, PIPE_ACCESS_INBOUND);
  client = OpenClient(name);
  ASSERT_TRUE(Connect(in));
  DWORD n = 0;
  EXPECT_FALSE(WriteFile(in, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(Write(client, "up"));
  std::string msg;
  ASSERT_TRUE(ReadMessage(in, msg));
  EXPECT_EQ(msg, "up");
  CloseHandle(client);
  CloseHandle(in);
}

}  // namespace

namespace {

TEST(SessionAtomTest, IdsAgreeBetweenProcesses) {
  const std::string mine = "KoTestMessage_" + std::to_string(getpid());
  const UINT id = ko::SessionAtom(mine);
  ASSERT_GE(id, 0xC000u);
  EXPECT_EQ(ko::SessionAtom(mine), id);
  {
    Peer peer("atom", mine);
    EXPECT_EQ(UINT(std::stoul(peer.Line(), nullptr, 16)), id);
    EXPECT_EQ(peer.Wait(), 0);
  }
  // A name the other process registers first gets the same id here.
  const std::string theirs = "kotestfromthepeer_" + std::to_string(getpid());
  Peer peer("atom", theirs);
  const UINT fromPeer = UINT(std::stoul(peer.Line(), nullptr, 16));
  EXPECT_EQ(peer.Wait(), 0);
  EXPECT_EQ(ko::SessionAtom("KoTestFromThePeer_" + std::to_string(getpid())), fromPeer);
  EXPECT_EQ(ko::SessionAtomName(fromPeer), theirs);

  EXPECT_EQ(ko::SessionAtom(""), 0u);
  EXPECT_EQ(ko::SessionAtom("two\nlines"), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace

namespace {

struct BlockedConnect {
  HANDLE server;
  DWORD error = 0;
  BOOL result = TRUE;
};

DWORD WINAPI ConnectThread(LPVOID p) {
  auto* b = static_cast<BlockedConnect*>(p);
  b->result = ConnectNamedPipe(b->server, nullptr);
  b->error = GetLastError();
  return 0;
}

TEST(PipeTest, CancelSynchronousIoEndsABlockedConnect) {
  const std::string name = PipeName("cancel");
  BlockedConnect b{NewServer(name)};
  HANDLE thread = CreateThread(nullptr, 0, ConnectThread, &b, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  // Until the thread is in the call there is nothing to cancel.
  while (!CancelSynchronousIo(thread)) {
    ASSERT_EQ(GetLastError(), DWORD(ERROR_NOT_FOUND));
    std::this_thread::yield();
  }
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_FALSE(b.result);
  EXPECT_EQ(b.error, DWORD(ERROR_OPERATION_ABORTED));
  EXPECT_FALSE(CancelSynchronousIo(thread));
  CloseHandle(thread);
  CloseHandle(b.server);
}

}  // namespace

namespace {

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

TEST(WindowLinkTest, SecondProcessFindsTheHubAndHandsOverItsCommandLine) {
  const std::string cls = "KOPFrameMgrKOTEST" + std::to_string(getpid());
  Peer hub("window-hub", cls);
  ASSERT_EQ(hub.Line(), "ready\n");
  ASSERT_TRUE(ko::PublishWindows());  // so the hub can name us as the sender

  // FindWindow looks in the user's other processes when nothing here
  // matches; FindWindowEx stays within this process.
  EXPECT_EQ(FindWindowEx(nullptr, nullptr, cls.c_str(), nullptr), nullptr);
  HWND found = FindWindow(cls.c_str(), nullptr);
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(ko::IsRemoteWindow(found));
  EXPECT_EQ(ko::RemoteWindowProcessId(found), DWORD(hub.pid));
  EXPECT_EQ(FindWindow(nullptr, "KO Hub"), found);
  EXPECT_EQ(FindWindow((cls + "X").c_str(), nullptr), nullptr);

  WNDCLASS wc{};
  wc.lpfnWndProc = PlainProc;
  wc.lpszClassName = "KoTestSecondCopy";
  RegisterClass(&wc);
  HWND mine = CreateWindowEx(0, "KoTestSecondCopy", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mine, nullptr);

  const std::string text = "ShellCmd:/page 01 \"台積電 2330\"";
  COPYDATASTRUCT cds{0, DWORD(text.size()), const_cast<char*>(text.data())};
  EXPECT_EQ(SendMessage(found, WM_COPYDATA, reinterpret_cast<WPARAM>(mine), reinterpret_cast<LPARAM>(&cds)),
            TRUE);
  EXPECT_EQ(hub.Line(), "copydata 0 sender " + text + "\n");

  // Registered ids agree between the processes.
  EXPECT_EQ(SendMessage(found, RegisterWindowMessage("KoTestRegistered"), 0, 123), 7);
  EXPECT_EQ(hub.Line(), "registered 123\n");

  // Messages with pointers other than WM_COPYDATA do not cross; WM_COPYDATA
  // is not posted.
  EXPECT_EQ(SendMessage(found, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(PostMessage(found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)));

  EXPECT_TRUE(PostMessage(found, WM_USER + 900, 0, 0));
  EXPECT_EQ(hub.Line(), "activate 0 0\n");
  EXPECT_EQ(hub.Wait(), 0);
  EXPECT_EQ(SendMessage(found, WM_USER + 900, 0, 0), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(FindWindow(cls.c_str(), nullptr), nullptr);
  DestroyWindow(mine);
}

}  // namespace
