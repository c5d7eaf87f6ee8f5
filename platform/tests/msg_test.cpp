// Queues and messages: sending and posting (also across threads), the order
// of retrieval, filters, quit, registered messages, message maps and
// command routing, PreTranslateMessage and accelerators, modal loops.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "afx.h"
#include "ipc/atoms.h"
#include "testkit/testkit.h"

using namespace kotest;

namespace {

std::vector<UINT> g_seen;
// Registered by a static initialiser, as class libraries often do.
UINT g_registered = RegisterWindowMessage("KO_MsgTest_Registered");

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
  // The session's table: the user's other processes get the same id.
  EXPECT_EQ(RegisterWindowMessage("KO_Shared_Message"), ko::SessionAtom("KO_Shared_Message"));
  // Registered before the program started (a static initialiser): its own id, still one per name.
  EXPECT_EQ(RegisterWindowMessage("KO_MsgTest_Registered"), g_registered);
}

TEST_F(MsgTest, InSendMessageAndReplyMessage) {
  static std::atomic<int> stage;
  stage = 0;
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

// ---- Message maps and command routing ----

namespace {

constexpr UINT kNotifyCode = 0U - 900U;

class CBaseWnd : public CWnd {
 public:
  std::vector<std::string> log;
  BOOL Make(CWnd* parent = nullptr, UINT id = 0) {
    if (parent) return Create(nullptr, "child", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), parent, id);
    return CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "base", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr,
                    nullptr);
  }
  afx_msg LRESULT OnUser5(WPARAM w, LPARAM) {
    log.push_back("base user5");
    return LRESULT(w + 1);
  }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    log.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    CWnd::OnSize(type, cx, cy);
  }
  afx_msg void OnBaseCommand() { log.push_back("base 100"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
ON_MESSAGE(WM_USER + 5, &CBaseWnd::OnUser5)
ON_WM_SIZE()
ON_COMMAND(100, &CBaseWnd::OnBaseCommand)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
 public:
  BOOL m_enable200 = TRUE;
  afx_msg LRESULT OnRegistered(WPARAM w, LPARAM l) { return LRESULT(w * 10 + l); }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    log.push_back("derived size");
    CBaseWnd::OnSize(type, cx, cy);
  }
  afx_msg void OnCommand200() { log.push_back("200"); }
  afx_msg void OnUpdate200(CCmdUI* ui) { ui->Enable(m_enable200); }
  afx_msg void OnRange(UINT id) { log.push_back("range " + std::to_string(id)); }
  afx_msg BOOL OnEx(UINT id) {
    log.push_back("ex " + std::to_string(id));
    return id == 301;  // 300 goes on to the next command target
  }
  // Commands this window does not take go on to another target, as a frame
  // passes them to its application.
  class CNext : public CCmdTarget {
   public:
    std::vector<std::string>* log = nullptr;
    afx_msg void OnNext300() { log->push_back("next target 300"); }
    DECLARE_MESSAGE_MAP()
  } m_next;
  BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) override {
    if (CBaseWnd::OnCmdMsg(id, code, extra, info)) return TRUE;
    m_next.log = &log;
    return m_next.OnCmdMsg(id, code, extra, info);
  }
  afx_msg void OnNotifyOne(NMHDR* h, LRESULT* r) {
    log.push_back("notify " + std::to_string(h->idFrom));
    *r = 17;
  }
  afx_msg void OnNotifyRange(UINT id, NMHDR*, LRESULT* r) {
    log.push_back("notify range " + std::to_string(id));
    *r = 18;
  }
  afx_msg void OnClicked() { log.push_back("clicked 7"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
ON_REGISTERED_MESSAGE(g_registered, &CDerivedWnd::OnRegistered)
ON_WM_SIZE()
ON_COMMAND(200, &CDerivedWnd::OnCommand200)
ON_UPDATE_COMMAND_UI(200, &CDerivedWnd::OnUpdate200)
ON_COMMAND_RANGE(210, 219, &CDerivedWnd::OnRange)
ON_COMMAND_EX(300, &CDerivedWnd::OnEx)
ON_COMMAND_EX(301, &CDerivedWnd::OnEx)
ON_NOTIFY(kNotifyCode, 5, &CDerivedWnd::OnNotifyOne)
ON_NOTIFY_RANGE(kNotifyCode, 6, 9, &CDerivedWnd::OnNotifyRange)
ON_BN_CLICKED(7, &CDerivedWnd::OnClicked)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDerivedWnd::CNext, CCmdTarget)
ON_COMMAND(300, &CDerivedWnd::CNext::OnNext300)
ON_COMMAND(301, &CDerivedWnd::CNext::OnNext300)
END_MESSAGE_MAP()

// A control that handles its own notifications (reflection).
class CReflectingWnd : public CBaseWnd {
 public:
  BOOL m_eat = TRUE;
  afx_msg void OnReflectedNotify(NMHDR*, LRESULT* r) {
    log.push_back("reflected notify");
    *r = 5;
  }
  afx_msg BOOL OnReflectedClick() {
    log.push_back("reflected click");
    return m_eat;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingWnd, CBaseWnd)
ON_NOTIFY_REFLECT(kNotifyCode, &CReflectingWnd::OnReflectedNotify)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectingWnd::OnReflectedClick)
END_MESSAGE_MAP()

LRESULT Notify(HWND to, HWND from, UINT code) {
  NMHDR h{from, UINT_PTR(GetDlgCtrlID(from)), code};
  return SendMessage(to, WM_NOTIFY, GetDlgCtrlID(from), reinterpret_cast<LPARAM>(&h));
}

}  // namespace

TEST_F(MsgTest, MessageMapsChainToTheBaseClass) {
  CDerivedWnd w;
  ASSERT_TRUE(w.Make());
  EXPECT_EQ(w.SendMessage(WM_USER + 5, 41), 42);  // base entry
  EXPECT_EQ(w.SendMessage(g_registered, 4, 2), 42);  // registered message
  w.log.clear();
  w.SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The derived handler runs and passes on to the base with MFC's signature.
  EXPECT_EQ(w.log, (std::vector<std::string>{"derived size", "base size 0 284x161"}));
}

TEST_F(MsgTest, CommandsRouteThroughTheMapWithRangesExAndUpdateHandlers) {
  CDerivedWnd w;
  ASSERT_TRUE(w.Make());
  w.log.clear();
  w.SendMessage(WM_COMMAND, 100);             // base class map
  w.SendMessage(WM_COMMAND, 200);             // enabled by its update handler
  w.m_enable200 = FALSE;
  w.SendMessage(WM_COMMAND, 200);             // disabled: not routed
  w.SendMessage(WM_COMMAND, MAKEWPARAM(215, 1));  // accelerator form, in a range
  w.SendMessage(WM_COMMAND, 300);             // EX handler declines: routing goes on
  w.SendMessage(WM_COMMAND, 301);             // EX handler takes it
  EXPECT_EQ(w.log, (std::vector<std::string>{"base 100", "200", "range 215", "ex 300", "next target 300", "ex 301"}));
  // CCmdUI: no handler means disabled when asked to.
  CTestCmdUI ui;
  ui.m_nID = 999;
  ui.DoUpdate(&w, TRUE);
  EXPECT_FALSE(ui.m_bEnabled);
  CTestCmdUI ui2;
  ui2.m_nID = 100;
  ui2.DoUpdate(&w, TRUE);
  EXPECT_TRUE(ui2.m_bEnabled);
}

TEST_F(MsgTest, NotificationsAndControlCommandsReachTheParentUnlessTheControlTakesThem) {
  CDerivedWnd parent;
  ASSERT_TRUE(parent.Make());
  CBaseWnd c5, c7;
  ASSERT_TRUE(c5.Make(&parent, 5));
  ASSERT_TRUE(c7.Make(&parent, 7));
  CReflectingWnd c8;
  ASSERT_TRUE(c8.Make(&parent, 8));
  parent.log.clear();
  c8.log.clear();
  EXPECT_EQ(Notify(parent, c5, kNotifyCode), 17);
  EXPECT_EQ(Notify(parent, c8, kNotifyCode), 5);  // reflected to the control, which handles it
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(c7.m_hWnd));
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), reinterpret_cast<LPARAM>(c8.m_hWnd));
  c8.m_eat = FALSE;
  parent.SendMessage(WM_COMMAND, MAKEWPARAM(8, BN_CLICKED), reinterpret_cast<LPARAM>(c8.m_hWnd));
  EXPECT_EQ(parent.log, (std::vector<std::string>{"notify 5", "clicked 7"}));
  EXPECT_EQ(c8.log, (std::vector<std::string>{"reflected notify", "reflected click", "reflected click"}));
}

// ---- PreTranslateMessage, accelerators, modal loops, UI threads ----

namespace {

class CTranslatingWnd : public CBaseWnd {
 public:
  UINT m_eatKey = 0;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN) log.push_back("pre " + std::string(GetDlgCtrlID() ? "child" : "top"));
    return msg->message == WM_KEYDOWN && msg->wParam == m_eatKey;
  }
  afx_msg void OnKeyDown(UINT ch, UINT, UINT) { log.push_back("keydown " + std::to_string(ch)); }
  afx_msg void OnSave() { log.push_back("save"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTranslatingWnd, CBaseWnd)
ON_WM_KEYDOWN()
ON_COMMAND(500, &CTranslatingWnd::OnSave)
END_MESSAGE_MAP()

}  // namespace

TEST_F(MsgTest, PreTranslateWalksUpToTheTopLevelWindowThenAcceleratorsRun) {
  CTranslatingWnd top, child;
  ASSERT_TRUE(top.Make());
  ASSERT_TRUE(child.Make(&top, 3));
  top.ShowWindow(SW_SHOW);
  child.SetFocus();
  ACCEL accel{FVIRTKEY | FCONTROL, 'S', 500};
  HACCEL table = CreateAcceleratorTable(&accel, 1);
  ko::SetWindowAccelerators(top, table);
  pump();
  top.log.clear();
  child.log.clear();
  key('A');
  EXPECT_EQ(child.log, (std::vector<std::string>{"pre child", "keydown 65"}));
  EXPECT_EQ(top.log, (std::vector<std::string>{"pre top"}));
  top.log.clear();
  child.log.clear();
  top.m_eatKey = 'B';
  key('B');
  EXPECT_EQ(child.log, (std::vector<std::string>{"pre child"}));  // eaten by the top-level window
  top.log.clear();
  key('S', kCtrl);
  EXPECT_EQ(top.log.back(), "save");
  ko::SetWindowAccelerators(top, nullptr);
  DestroyAcceleratorTable(table);
}

TEST_F(MsgTest, ModalLoopsKeepPostedMessagesAndTimersRunning) {
  HWND w = MakePlain();
  bool done = false;
  bool posted = false;
  int ticks = 0;
  static int* s_ticks;
  static bool* s_done;
  static bool* s_posted;
  s_ticks = &ticks;
  s_done = &done;
  s_posted = &posted;
  // A timer procedure counts to three and stops; the loop ends once the
  // worker's posted message and the third tick have both come, in whichever
  // order. (A message that posted itself again would keep the queue busy,
  // and timers come only when nothing else is queued.)
  UINT_PTR timer = SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) {
    if (++*s_ticks < 3) return;
    KillTimer(nullptr, id);
    if (*s_posted) *s_done = true;
  });
  WNDPROC old = reinterpret_cast<WNDPROC>(SetWindowLongPtr(
      w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_USER + 90) {
          *s_posted = true;
          if (*s_ticks >= 3) *s_done = true;
        }
        return DefWindowProc(h, m, wp, lp);
      })));
  std::thread worker([w] { PostMessage(w, WM_USER + 90, 0, 0); });
  int r = ko::RunModalLoop(w, [&] { return done; });
  worker.join();
  EXPECT_EQ(r, 0);
  EXPECT_GE(ticks, 3);
  KillTimer(nullptr, timer);
  SetWindowLongPtr(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
  DestroyWindow(w);
}

TEST_F(MsgTest, QuitEndsAModalLoopAndIsPostedAgain) {
  HWND w = MakePlain();
  PostQuitMessage(9);
  EXPECT_EQ(ko::RunModalLoop(w, [] { return false; }), -1);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, UINT(WM_QUIT));
  EXPECT_EQ(m.wParam, 9u);
  DestroyWindow(w);
}

class CPumpingThread : public CWinThread {
  DECLARE_DYNCREATE(CPumpingThread)
 public:
  static std::atomic<HWND> s_window;
  static std::atomic<int> s_handled;
  BOOL InitInstance() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (m == WM_USER + 95) ++s_handled;
      return DefWindowProc(h, m, w, l);
    };
    wc.lpszClassName = "MsgTestUiThread";
    RegisterClass(&wc);
    // The main window deletes itself when destroyed, as frames do.
    struct CSelfDeletingWnd : CWnd {
      void PostNcDestroy() override { delete this; }
    };
    m_pMainWnd = new CSelfDeletingWnd;
    m_pMainWnd->CreateEx(0, "MsgTestUiThread", "ui thread", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    s_window = m_pMainWnd->m_hWnd;
    return TRUE;
  }
};
std::atomic<HWND> CPumpingThread::s_window{nullptr};
std::atomic<int> CPumpingThread::s_handled{0};
IMPLEMENT_DYNCREATE(CPumpingThread, CWinThread)

TEST_F(MsgTest, UiThreadsFromAfxBeginThreadPumpMessages) {
  CPumpingThread::s_window = nullptr;
  CPumpingThread::s_handled = 0;
  ko::InstallThreadMessageLoop();
  CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CPumpingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(t, nullptr);
  t->m_bAutoDelete = FALSE;
  t->ResumeThread();
  while (!CPumpingThread::s_window) std::this_thread::yield();
  HWND w = CPumpingThread::s_window;
  PostMessage(w, WM_USER + 95, 0, 0);
  // A send is handled by the other thread's loop (before its posted
  // messages) and returns its result.
  EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 9);
  EXPECT_TRUE(pump_until([] { return CPumpingThread::s_handled == 1; }));
  // Closing the main window ends the thread's loop.
  PostMessage(w, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
  delete t;
  ko::SetThreadMessageLoop(nullptr);
  ko::SetThreadMessageHooks(ko::ThreadMessageHooks{});
}
