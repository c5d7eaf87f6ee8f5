// koWebEngineCtl: the web engine control behind the program's web windows.
//
// This build has no page renderer. A control is a real child window of its
// host that does everything but draw pages: it keeps its page address,
// history, zoom, visibility, focus, rectangle, key filter and page text,
// paints its background colour, and records every request it gets
// (navigations, script calls, commands, options) for the tests to read
// through the kowebctl namespace below. The first control logs once that
// pages are not rendered.
//
// Engine events reach the host's script bridge (CHtmlExternal) on the UI
// thread, posted to the control's window as a real engine posts them:
//   OnBrowserReady      once, after creation
//   OnDocumentComplete  after each load (the start address, Navigate,
//                       Reload, GoBack, GoForward), unless Stop came first
//   OnBeforeNavigate    before each of those loads, with the address and
//                       an empty frame name (the page itself)
// A page's own navigation (a link, kowebctl::PageNavigate) loads like
// Navigate kind 0; an address of one of the program's own schemes (any
// scheme but http, https, about, file, data and javascript) loads nothing
// and goes to the host instead, when the bridge is also an ISchemeExternal:
// OnSchemeRequest gets a request whose GetURL is the address; the host
// answers non-zero when it took the address and may Cancel the request.
// The answer and the cancel are recorded.
//
// Library functions:
//   InitkoWebEngineCtl   starts the engine (TRUE); FinikoWebEngineCtl ends it
//   IsBrowserShutDown    true before Init and after Fini, false in between
//   SetLoadingTimeLimit  keeps the limit (GetLoadingTimeLimit reads it)
//   CreatekoWebEngineCtl a new control in `parent` (null without a parent
//                        window); the start address loads at once
//   GetZRWebByID         a live control by id, else null
//
// IZRWebCtrl is the control's interface in slot order. What the slots do
// here:
//   0 Destroy        destroys the window and the control
//   1 IsValid        true while its window exists
//   7 IsSuspended    false unless kowebctl::SetSuspended made it true
//   8 GetID          1, 2, 3 ... in order of creation
//   9 Reload         loads the current address again
//  10 SetOption      option 3 sets the zoom level (log base 1.2 of the
//                    ratio, "%f"); every option is recorded
//  11 Command        0 fits the window to its parent's client area, 2 shows,
//                    3 hides, 4 takes the focus, 5 copies the selection to
//                    the clipboard, 6 pastes the clipboard's text into the
//                    page, 7 selects the whole page text; 9 (developer tools),
//                    13 (download: "URL,folder") and 15 (print) are recorded
//                    only. FALSE for other codes.
//  12 CallScript     the page's answer set by kowebctl::SetScriptResult;
//                    FALSE (empty result) for a function the page lacks
//  13/15 GoBack/GoForward  move in the history and load; FALSE at its end
//  14 Navigate       kind 0 loads the address (headers kept), kind 5 shows
//                    the data as the page's HTML under the address; FALSE for
//                    other kinds or an empty address
//  16 Stop           cancels a load whose completion has not come yet
//  17 GetText        the page text (kind 5: the HTML without its markup)
//  18 GetRect        the window rectangle on the screen
//  19 Draw           fills the rectangle with the background colour
//  20 SetRect        moves the window to a screen rectangle
//  21 SetKeyFilter   keys ("F5", "A", or a decimal virtual-key code) that,
//                    pressed in the control, go to the host window instead
//                    of the page
//  22 GetBrowser     the control's browser object (IZRWebBrowser): RunCommand
//                    runs the page's function of that name with the
//                    parameter text and fills the answer before it returns
//                    (FALSE and an empty answer when the page lacks it);
//                    SetBrowserSettings keeps the key-to-value settings
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/collections.h"
#include "base/cstring.h"
#include "base/wintypes.h"

class CHtmlExternal;

class IZRSchemeRequest {
 public:
  virtual CString GetURL() = 0;
  virtual void Cancel() = 0;

 protected:
  ~IZRSchemeRequest() = default;
};

// Hosts that take the addresses of the program's own schemes derive from
// this beside CHtmlExternal.
class ISchemeExternal {
 public:
  virtual int OnSchemeRequest(IZRSchemeRequest* request) = 0;

 protected:
  ~ISchemeExternal() = default;
};

class IZRWebBrowser {
 public:
  virtual BOOL RunCommand(const char* command, const char* params, CString& answer) = 0;
  virtual void SetBrowserSettings(const std::map<std::string, std::string>& settings) = 0;

 protected:
  ~IZRWebBrowser() = default;
};

class IZRWebCtrl {
 public:
  virtual void Destroy() = 0;                                     // 0
  virtual bool IsValid() = 0;                                     // 1
  virtual HWND GetHwnd() = 0;                                     // 2
  virtual HWND GetParentHwnd() = 0;                               // 3
  virtual void SetParentHwnd(HWND parent) = 0;                    // 4
  virtual void SetExternal(CHtmlExternal* external) = 0;          // 5
  virtual CHtmlExternal* GetExternal() = 0;                       // 6
  virtual bool IsSuspended() = 0;                                 // 7
  virtual int GetID() = 0;                                        // 8
  virtual void Reload() = 0;                                      // 9
  virtual BOOL SetOption(int id, const CStringArray& values) = 0;  // 10
  virtual BOOL Command(int id, const CStringArray& values) = 0;    // 11
  virtual BOOL CallScript(const char* function, const CStringArray& args, CString& result, int flag) = 0;  // 12
  virtual BOOL GoBack() = 0;                                       // 13
  virtual BOOL Navigate(int kind, const char* url, int arg1, int arg2, const char* headers, const char* data,
                        int dataLength, int arg3) = 0;              // 14
  virtual BOOL GoForward() = 0;                                     // 15
  virtual void Stop() = 0;                                          // 16
  virtual BOOL GetText(CString& text) = 0;                          // 17
  virtual BOOL GetRect(RECT* rect) = 0;                             // 18
  virtual BOOL Draw(HDC dc, int left, int top, int right, int bottom) = 0;  // 19
  virtual void SetRect(RECT rect) = 0;                              // 20
  virtual void SetKeyFilter(const CStringArray& keys) = 0;          // 21
  virtual IZRWebBrowser* GetBrowser() = 0;                          // 22

  // The names some windows use for slots 10, 11 and 12.
  BOOL SetValue(int id, const CStringArray& values) { return SetOption(id, values); }
  BOOL DoCommand(int id, const CStringArray& values) { return Command(id, values); }
  BOOL CallFunction(const char* function, const CStringArray& args, CString& result, int flag) {
    return CallScript(function, args, result, flag);
  }
  // The keyboard focus is in the control's window.
  bool HasFocus();

 protected:
  ~IZRWebCtrl() = default;
};

// (sub-process file, switches, language code, GPU enabled, flags)
BOOL InitkoWebEngineCtl(const char* subProcess, const CStringArray& switches, const char* lang, BOOL gpu, int flags);
void FinikoWebEngineCtl();
bool IsBrowserShutDown();
void SetLoadingTimeLimit(int seconds);
int GetLoadingTimeLimit();
// (parent, bridge, application id, start URL, flag, background colour)
IZRWebCtrl* CreatekoWebEngineCtl(HWND parent, CHtmlExternal* external, const char* appId, const char* url, bool flag,
                                 COLORREF colour);
IZRWebCtrl* GetZRWebByID(int id);

// What a control was asked to do, and the page side of a control, for tests
// and diagnostics.
namespace kowebctl {

struct Navigation {
  int kind = 0;
  CString url;
  int arg1 = 0, arg2 = 0, arg3 = 0;
  CString headers;
  std::string data;  // dataLength bytes
};

struct ScriptCall {
  CString function;
  std::vector<CString> args;
  int flag = 0;
};

// A command or an option with its texts.
struct Request {
  int id = 0;
  std::vector<CString> values;
};

// A download of command 13, done on a thread of its own.
struct Download {
  CString url;
  CString folder;
  std::string path;           // the file it writes
  std::atomic<int> state{0};  // 0 under way, 1 saved, -1 failed
};

struct SchemeRequest {
  CString url;
  int answer = 0;         // the host's answer (0 also without a host)
  bool cancelled = false; // the host called Cancel
};

struct Record {
  CString appId;                    // as given at creation
  bool forbidDownload = false;      // the creation flag
  COLORREF background = 0;
  std::vector<Navigation> navigations;
  std::vector<ScriptCall> scripts;
  std::vector<Request> commands;
  std::vector<Request> options;
  std::vector<CString> loads;       // every address whose load completed, in order
  std::vector<CString> keyFilter;
  std::vector<UINT> pageKeys;       // keys the page received (not filtered)
  std::vector<CString> pasted;      // texts pasted into the page
  std::vector<ScriptCall> browserCommands;  // RunCommand (the parameter text as the one argument)
  std::map<std::string, std::string> browserSettings;
  std::vector<std::shared_ptr<Download>> downloads;
  std::vector<SchemeRequest> schemeRequests;
  CString url;                      // current page address
  double zoomLevel = 0;             // option 3
  int draws = 0;                    // Draw calls
};

// The record of a control made here (null for anything else).
const Record* GetRecord(IZRWebCtrl* ctrl);
// The page's function answers `result` to CallScript and RunCommand.
void SetScriptResult(IZRWebCtrl* ctrl, const char* function, const char* result);
// The text of the current page (what GetText gives, what select-all selects).
void SetPageText(IZRWebCtrl* ctrl, const char* text);
void SetSuspended(IZRWebCtrl* ctrl, bool suspended);
// A load has started and its completion has not come yet.
bool IsLoading(IZRWebCtrl* ctrl);

// Page-to-program calls. Each is posted to the control's window and made on
// its thread, as the engine makes them, with the bridge the program set
// last; nothing is called when the control is gone or has no bridge by
// then. False when the control is not one of this library's.
bool PostPageCall(IZRWebCtrl* ctrl, std::function<void(CHtmlExternal& bridge)> call);
// The page navigates by itself (a link or a script), as described above.
// False when the control is not one of this library's or is gone.
bool PageNavigate(IZRWebCtrl* ctrl, const char* url);
// A named page action (the bridge's OnScriptAction), made at once on the
// calling (UI) thread. `handled` gets its answer; false without a bridge.
bool PageAction(IZRWebCtrl* ctrl, const char* name, const char* message, CString& result, int* handled = nullptr);

// Live controls.
int ControlCount();

}  // namespace kowebctl
