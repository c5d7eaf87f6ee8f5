// Queues and messages: sending and posting (also across threads), the order
// of retrieval, filters, quit, registered messages, message maps and
// command routing, PreTranslateMessage and accelerators, modal loops.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "afx.h"
#include "testkit/testkit.h"

using namespace kotest;

namespace {

std::vector<UINT> g_seen;

LRESULT RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) return LRESULT(w * 2 + l);
  if (m >= WM_USER) g_seen.push_back(m);
  return DefWindowProc(h, m, w, l);
}

const char* PlainClass() {
  static const char* name = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "MsgTestPlain";
    RegisterClass(&wc);
    return "MsgTestPlain";
  }();
  return name;
}

HWND MakePlain(HWND parent = nullptr, DWORD style = WS_OVERLAPPED) {
  return CreateWindowEx(0, PlainClass(), "plain", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
}

class MsgTest : public ::testing::Test {
 protected:
  void SetUp() override { g_seen.clear(); }
};

}  // namespace

TEST_F(MsgTest, SendReturnsTheHandlersValueOnThisThreadAndAcrossThreads) {
  HWND w = MakePlain();
  EXPECT_EQ(SendMessage(w, WM_USER + 1, 20, 2), 42);
  LRESULT fromWorker = 0;
  std::thread worker([&] { fromWorker = SendMessage(w, WM_USER + 1, 100, 5); });
  // The worker waits until this thread handles the send in its pump.
  ASSERT_TRUE(pump_until([&] { return fromWorker != 0; }));
  worker.join();
  EXPECT_EQ(fromWorker, 205);
  DestroyWindow(w);
}

TEST_F(MsgTest, CrossThreadSendsDoNotDeadlock) {
  // The worker owns a window and, while handling our send, sends back to ours.
  HWND mine = MakePlain();
  std::atomic<HWND> theirs{nullptr};
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_USER + 7) return SendMessage(reinterpret_cast<HWND>(l), WM_USER + 1, w, 1) + 1000;
      return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "MsgTestWorker";
    RegisterClass(&wc);
    theirs = CreateWindowEx(0, "MsgTestWorker", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    MSG m;
    while (!stop) {
      if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
      else MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    DestroyWindow(theirs);
  });
  while (!theirs) std::this_thread::yield();
  // Our send waits for the worker, which sends to us; we handle it while waiting.
  EXPECT_EQ(SendMessage(theirs, WM_USER + 7, 3, reinterpret_cast<LPARAM>(mine)), 1007);
  stop = true;
  worker.join();
  DestroyWindow(mine);
}

TEST_F(MsgTest, PostedMessagesArriveInOrderAlsoFromWorkers) {
  HWND w = MakePlain();
  PostMessage(w, WM_USER + 10, 0, 0);
  std::thread worker([w] {
    PostMessage(w, WM_USER + 11, 0, 0);
    PostMessage(w, WM_USER + 12, 0, 0);
  });
  worker.join();
  PostMessage(w, WM_USER + 13, 0, 0);
  pump();
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_USER + 10, WM_USER + 11, WM_USER + 12, WM_USER + 13}));
  DestroyWindow(w);
}

TEST_F(MsgTest, PaintAndTimerComeOnlyWhenNothingElseIsQueued) {
  HWND w = MakePlain(nullptr, WS_OVERLAPPED | WS_VISIBLE);
  pump();
  InvalidateRect(w, nullptr, FALSE);
  SetTimer(w, 1, 10, nullptr);
  virtual_clock()->Advance(10);
  PostMessage(w, WM_USER + 20, 0, 0);
  PostMessage(w, WM_USER + 21, 0, 0);
  std::vector<UINT> order;
  MSG m;
  while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(m.message);
    DispatchMessage(&m);
    if (m.message == WM_TIMER) KillTimer(w, 1);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 20, WM_USER + 21, WM_PAINT, WM_TIMER}));
  DestroyWindow(w);
}

TEST_F(MsgTest, PeekFiltersAndNoRemove) {
  HWND a = MakePlain(), b = MakePlain();
  PostMessage(a, WM_USER + 30, 0, 0);
  PostMessage(b, WM_USER + 31, 0, 0);
  PostMessage(a, WM_USER + 40, 0, 0);
  MSG m;
  // Window filter.
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 31));
  // Range filter; PM_NOREMOVE leaves it in place.
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 35, WM_USER + 45, PM_NOREMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 40));
  ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 35, WM_USER + 45, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 40));
  EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 35, WM_USER + 45, PM_REMOVE));
  // Thread messages only (hwnd -1).
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 50, 1, 2);
  ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 50));
  EXPECT_EQ(m.hwnd, nullptr);
  pump();
  DestroyWindow(a);
  DestroyWindow(b);
}

TEST_F(MsgTest, QueueStatusReportsWhatIsWaiting) {
  HWND w = MakePlain();
  GetQueueStatus(QS_ALLINPUT);  // forget earlier changes
  PostMessage(w, WM_USER, 0, 0);
  DWORD s = GetQueueStatus(QS_POSTMESSAGE | QS_TIMER);
  EXPECT_EQ(HIWORD(s), QS_POSTMESSAGE);
  EXPECT_EQ(LOWORD(s), QS_POSTMESSAGE);
  // The change is reported once; the state stays.
  s = GetQueueStatus(QS_POSTMESSAGE);
  EXPECT_EQ(HIWORD(s), QS_POSTMESSAGE);
  EXPECT_EQ(LOWORD(s), 0);
  pump();
  EXPECT_EQ(HIWORD(GetQueueStatus(QS_POSTMESSAGE)), 0);
  DestroyWindow(w);
}

TEST_F(MsgTest, QuitComesAfterPostedMessages) {
  HWND w = MakePlain();
  PostMessage(w, WM_USER + 60, 0, 0);
  PostQuitMessage(3);
  PostMessage(w, WM_USER + 61, 0, 0);
  MSG m;
  std::vector<UINT> order;
  while (GetMessage(&m, nullptr, 0, 0)) {
    order.push_back(m.message);
    DispatchMessage(&m);
  }
  EXPECT_EQ(m.message, UINT(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 60, WM_USER + 61}));
  DestroyWindow(w);
}

TEST_F(MsgTest, RegisteredMessagesAreOneIdPerName) {
  UINT a = RegisterWindowMessage("KO_Test_Message");
  EXPECT_GE(a, 0xC000u);
  EXPECT_LE(a, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("ko_test_MESSAGE"), a);
  EXPECT_NE(RegisterWindowMessage("KO_Other_Message"), a);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(MsgTest, InSendMessageAndReplyMessage) {
  static std::atomic<int> stage{0};
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_USER + 70) {
      EXPECT_TRUE(InSendMessage());
      EXPECT_TRUE(ReplyMessage(55));
      // The sender runs on while this handler goes on.
      stage = 1;
      return 99;
    }
    if (m == WM_USER + 71) return InSendMessage() ? 1 : 0;
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "MsgTestReply";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "MsgTestReply", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(SendMessage(w, WM_USER + 71, 0, 0), 0);  // same thread: not an inter-thread send
  LRESULT r = 0;
  std::thread worker([&] { r = SendMessage(w, WM_USER + 70, 0, 0); });
  ASSERT_TRUE(pump_until([&] { return stage == 1; }));
  worker.join();
  EXPECT_EQ(r, 55);
  EXPECT_FALSE(InSendMessage());
  DestroyWindow(w);
}

TEST_F(MsgTest, SendMessageTimeoutGivesUpOnABusyThread) {
  std::atomic<HWND> theirs{nullptr};
  HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    theirs = MakePlain();
    // Busy: not pumping until released.
    WaitForSingleObject(release, INFINITE);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    DestroyWindow(theirs);
  });
  while (!theirs) std::this_thread::yield();
  DWORD_PTR result = 1;
  EXPECT_EQ(SendMessageTimeout(theirs, WM_USER + 1, 1, 1, SMTO_NORMAL, 20, &result), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TIMEOUT));
  SetEvent(release);
  worker.join();
  CloseHandle(release);
}

TEST_F(MsgTest, MsgWaitWakesOnObjectsAndOnPostedMessages) {
  HANDLE ev = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  GetQueueStatus(QS_ALLINPUT);
  SetEvent(ev);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
  DWORD me = GetCurrentThreadId();
  std::thread poster([me] { PostThreadMessage(me, WM_USER + 80, 0, 0); });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 5000, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
  poster.join();
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_USER + 80));
  CloseHandle(ev);
}
