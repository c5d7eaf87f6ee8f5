// Message loops: the standard loop, one-message pumping and modal loops that
// keep posted messages, sends and timers running; and the scripted answers
// through which tests drive modal user interface.
#pragma once

#include <functional>
#include <string>

#include "ui/user32.h"

namespace ko {

// Gets one message (waiting for it) and processes it: the thread's
// PreTranslateMessage, then TranslateMessage and DispatchMessage. Returns
// false when the message was WM_QUIT (left for the caller to act on).
bool PumpMessage(MSG* out = nullptr);
// Processes a message already retrieved.
void ProcessMessage(MSG* msg);
// The standard loop of a UI thread: pumps until WM_QUIT, with idle
// processing when the queue is empty. Returns the WM_QUIT exit code.
int RunMessageLoop();

// PreTranslateMessage of the calling thread: its CWinThread's when it has
// one, else the walk up the window tree and the window's accelerators.
BOOL ThreadPreTranslate(MSG* msg);
// Idle work of the calling thread (CWinThread::OnIdle, else the clean-up of
// temporary window objects); true while more idle work is wanted.
bool ThreadIdle(long count);
// Installs the UI-thread loop into CWinThread (done at start-up).
void InstallThreadMessageLoop();

// A modal loop: pumps messages until done() is true (returns 0), the window
// is destroyed or the loop is abandoned (returns -1), or WM_QUIT arrives
// (returns -1 and posts the quit again for the outer loop).
int RunModalLoop(HWND hwnd, const std::function<bool()>& done);

// Called by modal loops when their queue is empty, before they wait. The
// test kit moves its virtual clock to the next timer here. Returns false to
// abandon the loop.
using ModalWaitHook = std::function<bool(HWND owner)>;
void SetModalWaitHook(ModalWaitHook hook);
// Runs the hook (true when none is installed).
bool RunModalWaitHook(HWND owner);

// Scripted answers for modal user interface. The program runs without one;
// the test kit installs one so that dialogs, message boxes, popup menus and
// file dialogs answer as the test says, and unscripted ones fail the test.
class ModalScript {
 public:
  virtual ~ModalScript() = default;
  // A modal dialog from template `templateId` runs (called inside its loop
  // after WM_INITDIALOG). True when a script took it; the script ends the
  // dialog itself (EndDialog) or leaves it to the test.
  virtual bool OnDialog(UINT templateId, HWND dialog) = 0;
  // A message box with its text, the string id it came from (0 if none)
  // and its MB_ flags. True with *answer set when scripted.
  virtual bool OnMessageBox(const std::string& text, UINT textId, UINT type, int* answer) = 0;
  // A popup menu; true with *command set (0: dismissed) when scripted.
  virtual bool OnPopupMenu(HMENU menu, UINT flags, UINT* command) = 0;
  // A file dialog; true with *path set (empty: cancelled) when scripted.
  virtual bool OnFileDialog(bool open, const std::string& initialPath, std::string* path) = 0;
  // Modal user interface that no script answered; `what` describes it.
  // The caller then gives the default answer (message box: its default
  // button; menu: 0; dialog: IDCANCEL).
  virtual void Unhandled(const std::string& what) = 0;
};
void SetModalScript(ModalScript* script);
ModalScript* GetModalScript();

}  // namespace ko
