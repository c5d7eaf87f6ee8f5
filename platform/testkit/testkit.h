// The window test kit: pumping on the virtual clock, synthesised input
// through the real message path, pixels and snapshots, the window tree, a
// message recorder for message-order tests, and scripted answers for modal
// user interface. Everything runs on the test's own (UI) thread.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/clock.h"
#include "ui/user32.h"

namespace kotest {

// ---- Pumping and time ----

// Handles everything pending on this thread (sends, posted messages, input,
// paints, timers due now) until the queue is idle. Fails the test when still
// busy after `cap` messages. Returns the number of messages handled.
int pump(int cap = 100000);
// Moves the virtual clock forward by ms, stopping at each timer that comes
// due on the way (in time order) and pumping in between.
void advance(uint64_t ms);
// Pumps, and while timers are pending jumps the clock to the next one, up to
// `capMs` of virtual time. Returns the virtual milliseconds that passed.
uint64_t run_until_idle(uint64_t capMs = 60000);
// Pumps until pred() holds or `timeoutMs` of real time passed (for work done
// by other threads). Returns pred()'s last value.
bool pump_until(const std::function<bool()>& pred, int timeoutMs = 5000);
// The virtual clock of the test process.
std::shared_ptr<ko::VirtualClock> virtual_clock();
// Exit code of the last WM_QUIT that pump() met, or -1.
int last_quit_code();

// ---- Input (client coordinates of hwnd) ----

enum Button { kLeft = 0, kRight = 1, kMiddle = 2 };
// Modifier keys for key(): held down around the key.
enum Mods : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

POINT to_screen(HWND hwnd, int x, int y);
void move(HWND hwnd, int x, int y);
void mouse_down(HWND hwnd, int x, int y, Button button = kLeft);
void mouse_up(HWND hwnd, int x, int y, Button button = kLeft);
void click(HWND hwnd, int x, int y, Button button = kLeft);
void double_click(HWND hwnd, int x, int y, Button button = kLeft);
// Button down at `from`, moves in `steps` to `to`, button up; pumps between steps.
void drag(HWND hwnd, POINT from, POINT to, Button button = kLeft, int steps = 4);
void key_down(UINT vk);
void key_up(UINT vk);
// Presses and releases a key with the given modifiers held.
void key(UINT vk, unsigned mods = kNone);
// Types UTF-8 text: keys of the US layout for ASCII, VK_PACKET otherwise.
void type_text(const std::string& utf8);
// The mouse wheel over a point (the focus window receives WM_MOUSEWHEEL).
void wheel(HWND hwnd, int x, int y, int delta);
// A right click at a point (WM_CONTEXTMENU with screen coordinates).
void context_menu(HWND hwnd, int x, int y);
// Shift+F10 to the focus window (WM_CONTEXTMENU with (-1,-1)).
void context_menu_key();
// Rests the mouse at a point until a tooltip shows; returns its text ("" if none).
std::string hover(HWND hwnd, int x, int y, uint64_t maxWaitMs = 3000);

// ---- Inspecting ----

// Client-area pixel of a window as RGB (what its top-level surface holds).
COLORREF pixel(HWND hwnd, int x, int y);
// A pixel of the composed screen (windows and the screen overlay).
COLORREF screen_pixel(int x, int y);
// PNG of a window (its whole window rectangle; a child is cut from its top-level surface).
bool snapshot(HWND hwnd, const std::string& path);
bool snapshot_screen(const std::string& path);
// Every window under root (all top-level windows when null), one per line:
// handle, class, id, text, rectangle in its parent's client area, state.
std::string window_tree(HWND root = nullptr);

// ---- Message recorder ----

const char* message_name(UINT message);

struct Msg {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool posted = false;
};

enum MsgFlags : unsigned {
  kSent = 0,
  kPosted = 1,     // must have come from the queue
  kWParam = 2,     // compare wParam
  kLParam = 4,     // compare lParam
  kOptional = 8,   // may be missing
  kAnyWindow = 16, // any of the recorded windows (default: the first one watched)
};

struct Expect {
  UINT message;
  unsigned flags = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  HWND hwnd = nullptr;  // the window expected to receive it; null: see kAnyWindow
};

// Records the messages that reach the window procedures of the watched
// windows, in order, with their parameters.
class MessageRecorder {
 public:
  MessageRecorder();
  explicit MessageRecorder(std::initializer_list<HWND> windows);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  void watch(HWND hwnd);
  // Children (and, for the desktop, top-level windows) of watched windows are watched too.
  void watch_new_children(bool on) { m_children = on; }
  // Messages never recorded.
  void ignore(std::initializer_list<UINT> messages);
  void clear();
  std::vector<Msg> messages() const;
  // Just the message ids, for compact assertions.
  std::vector<UINT> ids() const;
  std::vector<UINT> ids(HWND hwnd) const;
  std::string dump() const;

  struct Impl;

 private:
  std::shared_ptr<Impl> m_impl;
  bool m_children = false;
};

// Compares a recording with an expected sequence (optional entries may be
// missing; nothing unexpected may appear).
::testing::AssertionResult sequence_matches(const std::vector<Msg>& got, const std::vector<Expect>& expected,
                                            HWND defaultHwnd);
#define EXPECT_SEQUENCE(recorder, hwnd, ...) \
  EXPECT_TRUE(::kotest::sequence_matches((recorder).messages(), __VA_ARGS__, hwnd))

// ---- Scripted modal user interface ----

// The dialog of `templateId` runs fn(dialog) inside its modal loop, once.
void ScriptDialog(UINT templateId, std::function<void(HWND dialog)> fn);
// A message box whose text contains `text` (or comes from string `textId`) answers `answer`, once.
void ScriptMessageBox(const std::string& text, int answer);
void ScriptMessageBox(UINT textId, int answer);
// The next popup menu returns `command` (0: dismissed).
void ScriptPopupMenu(UINT command);
// The next file dialog returns `path` ("": cancelled).
void ScriptFileDialog(const std::string& path);
// Scripts registered but not used yet.
size_t PendingScripts();
void ClearScripts();

// How long (real milliseconds) a modal loop on the test thread waits for
// other threads when nothing else can happen before it gives up (default 2000).
void SetModalPatience(int ms);

// Called by the common test main: scripted answers, the modal-loop clock
// hook and the clean-up of windows between tests.
void InstallUiTestSupport();

}  // namespace kotest
