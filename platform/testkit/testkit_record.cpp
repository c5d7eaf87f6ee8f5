// The message recorder, scripted modal answers and the per-test clean-up.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <sstream>

#include "testkit/testkit.h"
#include "ui/input.h"
#include "ui/modal.h"
#include "ui/monitors.h"
#include "ui/spy.h"
#include "ui/wm_internal.h"

namespace kotest {

const char* message_name(UINT m) {
  struct Name {
    UINT id;
    const char* name;
  };
  static const Name kNames[] = {
      {WM_NULL, "WM_NULL"}, {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"},
      {WM_SIZE, "WM_SIZE"}, {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"},
      {WM_KILLFOCUS, "WM_KILLFOCUS"}, {WM_ENABLE, "WM_ENABLE"}, {WM_SETREDRAW, "WM_SETREDRAW"},
      {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"}, {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
      {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"}, {WM_QUERYOPEN, "WM_QUERYOPEN"}, {WM_QUIT, "WM_QUIT"},
      {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SYSCOLORCHANGE, "WM_SYSCOLORCHANGE"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
      {WM_SETTINGCHANGE, "WM_SETTINGCHANGE"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"}, {WM_CANCELMODE, "WM_CANCELMODE"},
      {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"}, {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"},
      {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_DRAWITEM, "WM_DRAWITEM"}, {WM_MEASUREITEM, "WM_MEASUREITEM"},
      {WM_SETFONT, "WM_SETFONT"}, {WM_GETFONT, "WM_GETFONT"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
      {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_COPYDATA, "WM_COPYDATA"}, {WM_NOTIFY, "WM_NOTIFY"},
      {WM_NOTIFYFORMAT, "WM_NOTIFYFORMAT"}, {WM_CONTEXTMENU, "WM_CONTEXTMENU"}, {WM_STYLECHANGING, "WM_STYLECHANGING"},
      {WM_STYLECHANGED, "WM_STYLECHANGED"}, {WM_DISPLAYCHANGE, "WM_DISPLAYCHANGE"}, {WM_GETICON, "WM_GETICON"},
      {WM_SETICON, "WM_SETICON"}, {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"},
      {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"},
      {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_GETDLGCODE, "WM_GETDLGCODE"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
      {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}, {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
      {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"}, {WM_NCRBUTTONDOWN, "WM_NCRBUTTONDOWN"},
      {WM_NCRBUTTONUP, "WM_NCRBUTTONUP"}, {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
      {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"},
      {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"},
      {WM_VSCROLL, "WM_VSCROLL"}, {WM_ENTERIDLE, "WM_ENTERIDLE"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
      {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"}, {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
      {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_RBUTTONDBLCLK, "WM_RBUTTONDBLCLK"},
      {WM_MBUTTONDOWN, "WM_MBUTTONDOWN"}, {WM_MBUTTONUP, "WM_MBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
      {WM_MOUSEHWHEEL, "WM_MOUSEHWHEEL"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"}, {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
      {WM_MOUSEHOVER, "WM_MOUSEHOVER"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"},
      {WM_DPICHANGED, "WM_DPICHANGED"}, {WM_PRINT, "WM_PRINT"}, {WM_PRINTCLIENT, "WM_PRINTCLIENT"},
      {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"}, {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"}, {WM_KICKIDLE, "WM_KICKIDLE"},
      {WM_IDLEUPDATECMDUI, "WM_IDLEUPDATECMDUI"},
  };
  for (auto& n : kNames)
    if (n.id == m) return n.name;
  if (m >= WM_USER && m < WM_APP) return "WM_USER+n";
  if (m >= WM_APP && m < 0xC000) return "WM_APP+n";
  if (m >= 0xC000 && m <= 0xFFFF) return "registered";
  return "?";
}

// ---- Message recorder ----

struct MessageRecorder::Impl {
  std::mutex mutex;
  std::vector<HWND> windows;
  std::set<UINT> ignored;
  std::vector<Msg> log;
  bool children = false;
};

namespace {

std::mutex g_recMutex;
std::vector<std::weak_ptr<MessageRecorder::Impl>>& Recorders() {
  static auto* v = new std::vector<std::weak_ptr<MessageRecorder::Impl>>;
  return *v;
}

void OnDelivered(const ko::DeliveredMessage& d) {
  std::vector<std::shared_ptr<MessageRecorder::Impl>> live;
  {
    std::lock_guard<std::mutex> lock(g_recMutex);
    auto& v = Recorders();
    for (auto it = v.begin(); it != v.end();) {
      if (auto p = it->lock()) {
        live.push_back(p);
        ++it;
      } else {
        it = v.erase(it);
      }
    }
  }
  for (auto& r : live) {
    std::lock_guard<std::mutex> lock(r->mutex);
    bool watched = std::find(r->windows.begin(), r->windows.end(), d.msg.hwnd) != r->windows.end();
    if (!watched && r->children) {
      HWND parent = GetAncestor(d.msg.hwnd, GA_PARENT);
      if (std::find(r->windows.begin(), r->windows.end(), parent) != r->windows.end()) {
        r->windows.push_back(d.msg.hwnd);
        watched = true;
      }
    }
    if (!watched || r->ignored.count(d.msg.message)) continue;
    r->log.push_back(Msg{d.msg.hwnd, d.msg.message, d.msg.wParam, d.msg.lParam, d.posted});
  }
}

void EnsureSpy() {
  static std::once_flag once;
  std::call_once(once, [] { ko::SetMessageSpy(&OnDelivered); });
}

}  // namespace

MessageRecorder::MessageRecorder() : m_impl(std::make_shared<Impl>()) {
  EnsureSpy();
  std::lock_guard<std::mutex> lock(g_recMutex);
  Recorders().push_back(m_impl);
}

MessageRecorder::MessageRecorder(std::initializer_list<HWND> windows) : MessageRecorder() {
  for (HWND h : windows) watch(h);
}

MessageRecorder::~MessageRecorder() = default;

void MessageRecorder::watch(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->windows.push_back(hwnd);
  m_impl->children = m_children || m_impl->children;
}

void MessageRecorder::ignore(std::initializer_list<UINT> messages) {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->ignored.insert(messages.begin(), messages.end());
}

void MessageRecorder::clear() {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  m_impl->log.clear();
}

std::vector<Msg> MessageRecorder::messages() const {
  std::lock_guard<std::mutex> lock(m_impl->mutex);
  return m_impl->log;
}

std::vector<UINT> MessageRecorder::ids() const {
  std::vector<UINT> out;
  for (auto& m : messages()) out.push_back(m.message);
  return out;
}

std::vector<UINT> MessageRecorder::ids(HWND hwnd) const {
  std::vector<UINT> out;
  for (auto& m : messages())
    if (m.hwnd == hwnd) out.push_back(m.message);
  return out;
}

namespace {

std::string Describe(const Msg& m) {
  char buf[200];
  std::snprintf(buf, sizeof(buf), "%p %s(0x%04x) w=0x%llx l=0x%llx%s", static_cast<void*>(m.hwnd),
                message_name(m.message), m.message, static_cast<unsigned long long>(m.wParam),
                static_cast<unsigned long long>(m.lParam), m.posted ? " posted" : "");
  return buf;
}

}  // namespace

std::string MessageRecorder::dump() const {
  std::string out;
  for (auto& m : messages()) out += Describe(m) + "\n";
  return out;
}

::testing::AssertionResult sequence_matches(const std::vector<Msg>& got, const std::vector<Expect>& expected,
                                            HWND defaultHwnd) {
  size_t g = 0;
  auto dumpAll = [&] {
    std::string s = "\nrecorded:\n";
    for (auto& m : got) s += "  " + Describe(m) + "\n";
    return s;
  };
  for (size_t e = 0; e < expected.size(); ++e) {
    const Expect& x = expected[e];
    HWND want = x.hwnd ? x.hwnd : defaultHwnd;
    bool ok = false;
    if (g < got.size()) {
      const Msg& m = got[g];
      ok = m.message == x.message && ((x.flags & kAnyWindow) || !want || m.hwnd == want) &&
           (!(x.flags & kWParam) || m.wParam == x.wParam) && (!(x.flags & kLParam) || m.lParam == x.lParam) &&
           (!(x.flags & kPosted) || m.posted);
    }
    if (ok) {
      ++g;
      continue;
    }
    if (x.flags & kOptional) continue;
    char buf[200];
    std::snprintf(buf, sizeof(buf), "expected #%zu %s(0x%04x)", e, message_name(x.message), x.message);
    return ::testing::AssertionFailure() << buf << ", got "
                                         << (g < got.size() ? Describe(got[g]) : std::string("nothing")) << dumpAll();
  }
  if (g < got.size()) return ::testing::AssertionFailure() << "unexpected " << Describe(got[g]) << dumpAll();
  return ::testing::AssertionSuccess();
}

// ---- Scripted modal user interface ----

namespace {

struct DialogScript {
  UINT templateId;
  std::function<void(HWND)> fn;
};
struct BoxScript {
  std::string text;
  UINT textId;
  int answer;
};

class TestModalScript : public ko::ModalScript {
 public:
  bool OnDialog(UINT templateId, HWND dialog) override {
    std::function<void(HWND)> fn;
    {
      std::lock_guard<std::mutex> lock(mutex);
      auto it = std::find_if(dialogs.begin(), dialogs.end(), [&](const DialogScript& d) { return d.templateId == templateId; });
      if (it == dialogs.end()) return false;
      fn = it->fn;
      dialogs.erase(it);
    }
    fn(dialog);
    return true;
  }
  bool OnMessageBox(const std::string& text, UINT textId, UINT, int* answer) override {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = std::find_if(boxes.begin(), boxes.end(), [&](const BoxScript& b) {
      if (b.textId) return b.textId == textId;
      return text.find(b.text) != std::string::npos;
    });
    if (it == boxes.end()) return false;
    *answer = it->answer;
    boxes.erase(it);
    return true;
  }
  bool OnPopupMenu(HMENU, UINT, UINT* command) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (menus.empty()) return false;
    *command = menus.front();
    menus.pop_front();
    return true;
  }
  bool OnFileDialog(bool, const std::string&, std::string* path) override {
    std::lock_guard<std::mutex> lock(mutex);
    if (files.empty()) return false;
    *path = files.front();
    files.pop_front();
    return true;
  }
  void Unhandled(const std::string& what) override { ADD_FAILURE() << "modal user interface without a script: " << what; }

  std::mutex mutex;
  std::deque<DialogScript> dialogs;
  std::deque<BoxScript> boxes;
  std::deque<UINT> menus;
  std::deque<std::string> files;
};

TestModalScript& Script() {
  static auto* s = new TestModalScript;
  return *s;
}

// Modal loops on the test thread never wait on a virtual clock: the clock
// jumps to the next timer; with none, other threads get a moment of real
// time, and then the loop is abandoned as stuck.
struct ModalBudget {
  HWND owner = nullptr;
  uint64_t start = 0;
};
thread_local ModalBudget t_budget;
int g_patience = 2000;

bool ModalWait(HWND owner) {
  auto clk = virtual_clock();
  if (!clk) return true;
  uint64_t now = clk->TickMs();
  if (t_budget.owner != owner) t_budget = ModalBudget{owner, now};
  uint64_t due;
  if (ko::wm::NextTimerDueAfter(now, &due, GetCurrentThreadId())) {
    if (due - t_budget.start > 24ull * 3600 * 1000) {
      ADD_FAILURE() << "modal loop still running after a virtual day";
      return false;
    }
    clk->Advance(due - now);
    return true;
  }
  if (MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(g_patience), QS_ALLINPUT) == WAIT_OBJECT_0) return true;
  ADD_FAILURE() << "modal loop idle with nothing left to happen (no timer, no message)";
  return false;
}

class UiCleanup : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override {
    // Windows a test left behind go, as do pending messages and input state.
    std::vector<HWND> mine;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM p) -> BOOL {
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&mine));
    for (HWND h : mine)
      if (IsWindow(h)) DestroyWindow(h);
    ko::wm::KillThreadTimers();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    if (GetCapture()) ReleaseCapture();
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    ko::ResetInputState();
    ko::ResetMonitors();
    ClearScripts();
    t_budget = ModalBudget{};
    g_patience = 2000;
  }
};

}  // namespace

void ScriptDialog(UINT templateId, std::function<void(HWND)> fn) {
  std::lock_guard<std::mutex> lock(Script().mutex);
  Script().dialogs.push_back(DialogScript{templateId, std::move(fn)});
}

void ScriptMessageBox(const std::string& text, int answer) {
  std::lock_guard<std::mutex> lock(Script().mutex);
  Script().boxes.push_back(BoxScript{text, 0, answer});
}

void ScriptMessageBox(UINT textId, int answer) {
  std::lock_guard<std::mutex> lock(Script().mutex);
  Script().boxes.push_back(BoxScript{std::string(), textId, answer});
}

void ScriptPopupMenu(UINT command) {
  std::lock_guard<std::mutex> lock(Script().mutex);
  Script().menus.push_back(command);
}

void ScriptFileDialog(const std::string& path) {
  std::lock_guard<std::mutex> lock(Script().mutex);
  Script().files.push_back(path);
}

size_t PendingScripts() {
  std::lock_guard<std::mutex> lock(Script().mutex);
  return Script().dialogs.size() + Script().boxes.size() + Script().menus.size() + Script().files.size();
}

void ClearScripts() {
  std::lock_guard<std::mutex> lock(Script().mutex);
  Script().dialogs.clear();
  Script().boxes.clear();
  Script().menus.clear();
  Script().files.clear();
}

void SetModalPatience(int ms) { g_patience = ms; }

void InstallUiTestSupport() {
  ko::EnableSessionAtoms();
  ko::SetModalScript(&Script());
  ko::SetModalWaitHook(&ModalWait);
  ::testing::UnitTest::GetInstance()->listeners().Append(new UiCleanup);
}

}  // namespace kotest
