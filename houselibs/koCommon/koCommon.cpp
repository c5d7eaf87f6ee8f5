#include "koCommon/koCommon.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "res/HouseLibsRes.h"
#include "ui/msgbox.h"
#include "ui/sheet.h"

namespace {

// ---- Filters ----

struct Filters {
  std::mutex mutex;
  std::vector<HWND> windows;
  std::vector<HWND> popups;
};

Filters& TheFilters() {
  static Filters f;
  return f;
}

void Prune(std::vector<HWND>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](HWND h) { return !::IsWindow(h); }), list.end());
}

int AddTo(std::vector<HWND>& list, const std::vector<HWND>& add, int bReplace) {
  std::lock_guard<std::mutex> lock(TheFilters().mutex);
  if (bReplace) list.clear();
  Prune(list);
  for (HWND h : add)
    if (h && ::IsWindow(h) && std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
  return int(list.size());
}

int RemoveFrom(std::vector<HWND>& list, const std::vector<HWND>& remove) {
  std::lock_guard<std::mutex> lock(TheFilters().mutex);
  for (HWND h : remove) list.erase(std::remove(list.begin(), list.end(), h), list.end());
  Prune(list);
  return int(list.size());
}

bool Contains(std::vector<HWND>& list, HWND h) {
  std::lock_guard<std::mutex> lock(TheFilters().mutex);
  Prune(list);
  return h && std::find(list.begin(), list.end(), h) != list.end();
}

std::vector<HWND> FromPtrList(CPtrList& windows) {
  std::vector<HWND> out;
  for (POSITION pos = windows.GetHeadPosition(); pos;) out.push_back(static_cast<HWND>(windows.GetNext(pos)));
  return out;
}

// ---- Modal runs ----

struct ModalFrame {
  CWnd* dialog = nullptr;  // its m_hWnd is the window while the loop runs
};
thread_local std::vector<ModalFrame*> t_modal;

// Disables the other visible top-level windows of the thread (not the
// owner's, which the dialog's own loop disables, and not the filtered ones)
// and gives them back when it ends.
class OtherWindowsDisabled {
 public:
  explicit OtherWindowsDisabled(HWND ownerTop) {
    struct Ctx {
      HWND ownerTop;
      std::vector<HWND>* out;
    } ctx{ownerTop, &m_disabled};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM p) -> BOOL {
          auto* c = reinterpret_cast<Ctx*>(p);
          if (h == c->ownerTop || !::IsWindowVisible(h) || !::IsWindowEnabled(h)) return TRUE;
          if (koIsFilterHwnd(h) || koIsFilterPopupHwnd(h)) return TRUE;
          c->out->push_back(h);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    for (HWND h : m_disabled) ::EnableWindow(h, FALSE);
  }
  ~OtherWindowsDisabled() {
    for (HWND h : m_disabled)
      if (::IsWindow(h)) ::EnableWindow(h, TRUE);
  }
  OtherWindowsDisabled(const OtherWindowsDisabled&) = delete;
  OtherWindowsDisabled& operator=(const OtherWindowsDisabled&) = delete;

 private:
  std::vector<HWND> m_disabled;
};

void HideOpenPopups() {
  std::vector<HWND> popups;
  {
    std::lock_guard<std::mutex> lock(TheFilters().mutex);
    Prune(TheFilters().popups);
    popups = TheFilters().popups;
  }
  for (HWND h : popups)
    if (::IsWindowVisible(h)) ::ShowWindow(h, SW_HIDE);
}

HWND TopOf(HWND h) {
  if (!h) return nullptr;
  HWND top = ::GetAncestor(h, GA_ROOT);
  return top ? top : h;
}

// A message window of the thread that centres the dialog from inside the
// dialog's own modal loop (its window exists by then).
constexpr UINT kCenterMsg = WM_APP + 0x3A1;

LRESULT CALLBACK HelperProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCenterMsg) {
    auto* frame = reinterpret_cast<ModalFrame*>(lParam);
    if (std::find(t_modal.begin(), t_modal.end(), frame) == t_modal.end()) return 0;
    HWND dlg = frame->dialog->GetSafeHwnd();
    if (dlg && ::IsWindow(dlg)) CWnd::FromHandle(dlg)->CenterWindow(CWnd::GetDesktopWindow());
    return 0;
  }
  return ::DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND Helper() {
  thread_local HWND helper = nullptr;
  if (helper && ::IsWindow(helper)) return helper;
  static ATOM atom = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = HelperProc;
    wc.lpszClassName = "koCommonModalHelper";
    return ::RegisterClass(&wc);
  }();
  (void)atom;
  helper = ::CreateWindowEx(0, "koCommonModalHelper", "", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                            nullptr);
  return helper;
}

template <class Run>
INT_PTR RunModal(CWnd* dialog, HWND ownerHwnd, int nCenter, int nDisableAll, Run run) {
  HideOpenPopups();
  ModalFrame frame;
  frame.dialog = dialog;
  t_modal.push_back(&frame);
  INT_PTR result = -1;
  {
    std::unique_ptr<OtherWindowsDisabled> disabled;
    if (nDisableAll) disabled = std::make_unique<OtherWindowsDisabled>(TopOf(ownerHwnd));
    if (nCenter)
      if (HWND h = Helper()) ::PostMessage(h, kCenterMsg, 0, reinterpret_cast<LPARAM>(&frame));
    result = run();
  }
  t_modal.erase(std::find(t_modal.begin(), t_modal.end(), &frame));
  return result;
}

// ---- Errors ----

struct ErrorState {
  std::mutex mutex;
  int code = 0;
  CString text;  // set for exceptions; codes take their text from the chain
};

ErrorState& TheError() {
  static ErrorState e;
  return e;
}

std::mutex g_captionMutex;
CString g_caption;

std::string Caption() {
  std::lock_guard<std::mutex> lock(g_captionMutex);
  return g_caption.IsEmpty() ? ko::AppTitle() : g_caption.str();
}

}  // namespace

// ---- Modal dialogs ----

INT_PTR koDoModal(CDialog* dialog, int nCenter, int nDisableAll, CWnd* owner) {
  if (!dialog) return -1;
  hlres::Ensure();
  if (owner) dialog->m_pParentWnd = owner;
  HWND ownerHwnd = dialog->m_pParentWnd->GetSafeHwnd();
  if (!ownerHwnd) ownerHwnd = ::GetActiveWindow();
  return RunModal(dialog, ownerHwnd, nCenter, nDisableAll, [&] { return dialog->DoModal(); });
}

namespace {
// The sheet's parent, reached through the class the way a derived class may.
struct SheetParent : CPropertySheet {
  static CWnd*& Of(CPropertySheet* sheet) {
    constexpr CWnd* CPropertySheet::*member = &SheetParent::m_pParentWnd;
    return sheet->*member;
  }
};
}  // namespace

INT_PTR koDoModal(CPropertySheet* sheet, int nCenter, int nDisableAll, CWnd* owner) {
  if (!sheet) return -1;
  hlres::Ensure();
  if (owner) SheetParent::Of(sheet) = owner;
  HWND ownerHwnd = SheetParent::Of(sheet)->GetSafeHwnd();
  if (!ownerHwnd) ownerHwnd = ::GetActiveWindow();
  return RunModal(sheet, ownerHwnd, nCenter, nDisableAll, [&] { return sheet->DoModal(); });
}

int koGetModalDepth() { return int(t_modal.size()); }

HWND koGetModalHwnd() { return t_modal.empty() ? nullptr : t_modal.back()->dialog->GetSafeHwnd(); }

// ---- Window filters ----

int koSetFilterHwnd(HWND hwnd, int bReplace) { return AddTo(TheFilters().windows, {hwnd}, bReplace); }
int koSetFilterHwnd(CPtrList& windows, int bReplace) {
  return AddTo(TheFilters().windows, FromPtrList(windows), bReplace);
}
int koRemoveFilterHwnd(HWND hwnd) { return RemoveFrom(TheFilters().windows, {hwnd}); }
int koRemoveFilterHwnd(CPtrList& windows) { return RemoveFrom(TheFilters().windows, FromPtrList(windows)); }
int koSetFilterPopupHwnd(HWND hwnd, int bReplace) { return AddTo(TheFilters().popups, {hwnd}, bReplace); }
int koSetFilterPopupHwnd(CPtrList& windows, int bReplace) {
  return AddTo(TheFilters().popups, FromPtrList(windows), bReplace);
}
int koRemoveFilterPopupHwnd(HWND hwnd) { return RemoveFrom(TheFilters().popups, {hwnd}); }
int koRemoveFilterPopupHwnd(CPtrList& windows) { return RemoveFrom(TheFilters().popups, FromPtrList(windows)); }
BOOL koIsFilterHwnd(HWND hwnd) { return Contains(TheFilters().windows, hwnd); }
BOOL koIsFilterPopupHwnd(HWND hwnd) { return Contains(TheFilters().popups, hwnd); }

// ---- Error codes ----

void koSetErrCode(int code) {
  std::lock_guard<std::mutex> lock(TheError().mutex);
  TheError().code = code;
  TheError().text.Empty();
}

void _koSetErrCode(int code) { koSetErrCode(code); }

int koGetErrCode() {
  std::lock_guard<std::mutex> lock(TheError().mutex);
  return TheError().code;
}

void koResetErrCode() { koSetErrCode(0); }

void koSetErrException(CException* e) {
  if (!e) return;
  char message[512] = {};
  BOOL has = e->GetErrorMessage(message, sizeof message);
  auto* fe = dynamic_cast<CFileException*>(e);
  CString text;
  if (fe) {
    CString reason = has ? CString(message) : CString();
    text.Format(hlres::String(IDS_HL_ERR_FILE), fe->m_strFileName.GetString(), reason.GetString());
  } else if (has) {
    text = message;
  }
  std::lock_guard<std::mutex> lock(TheError().mutex);
  TheError().code = fe ? 20001 : 20003;
  TheError().text = text;
}

void _koSetErrException(CException* e) { koSetErrException(e); }

CString koGetErrCodeString(int code) {
  if (code == 0) return CString();
  CString text = hlres::String(UINT(code));
  if (text.IsEmpty()) text.Format(hlres::String(IDS_HL_ERR_UNKNOWN), code);
  return text;
}

CString koGetErrString() {
  int code;
  CString text;
  {
    std::lock_guard<std::mutex> lock(TheError().mutex);
    code = TheError().code;
    text = TheError().text;
  }
  return text.IsEmpty() ? koGetErrCodeString(code) : text;
}

int koGetErrString(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  CString text = koGetErrString();
  std::string s = text.str();
  size_t n = s.size();
  if (n > size_t(size - 1)) {
    n = size_t(size - 1);
    // Never cut a UTF-8 character in two.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(buffer, s.data(), n);
  buffer[n] = 0;
  return int(n);
}

int koShowErrMessage(HWND owner) { return koShowMessageStr(owner, koGetErrString(), MB_OK | MB_ICONSTOP); }

// ---- Message boxes ----

void koSetCaption(LPCTSTR caption) {
  std::lock_guard<std::mutex> lock(g_captionMutex);
  g_caption = caption ? caption : "";
}

CString koGetCaption() { return CString(Caption().c_str()); }

int koShowMessageStr(HWND owner, LPCTSTR text, UINT style) {
  hlres::Ensure();
  return ko::ShowMessageBox(owner, text ? text : "", Caption(), style, 0);
}

int koShowMessage(HWND owner, UINT stringId, UINT style, LPCTSTR arg1, LPCTSTR arg2, LPCTSTR arg3) {
  CString format = hlres::String(stringId);
  if (format.IsEmpty()) format.Format("%u", stringId);
  // Only "%s" takes an argument (in order) and "%%" gives "%"; anything
  // else stays as written, so a text never reads arguments it was not given.
  const char* args[3] = {arg1, arg2, arg3};
  int next = 0;
  std::string fmt = format.str(), text;
  bool any = arg1 || arg2 || arg3;
  for (size_t i = 0; i < fmt.size(); ++i) {
    if (any && fmt[i] == '%' && i + 1 < fmt.size() && (fmt[i + 1] == 's' || fmt[i + 1] == '%')) {
      if (fmt[i + 1] == '%') {
        text += '%';
      } else if (next < 3) {
        const char* a = args[next++];
        text += a ? a : "";
      }
      ++i;
      continue;
    }
    text += fmt[i];
  }
  return ko::ShowMessageBox(owner, text, Caption(), style, stringId);
}

BOOL IsTraditionChinese() { return TRUE; }
