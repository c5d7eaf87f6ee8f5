#include "core/link/WmCopyDataMgr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <unordered_set>

#include "app/AppLog.h"
#include "app/StockMgr.h"
#include "koSymbol/koSymbol.h"
#include "koUtil/Split.h"

// What the worker thread shares with the manager; the thread keeps it alive
// so that a thread ended by force never uses a freed manager.
struct CWmCopyDataMgr::State {
  CRITICAL_SECTION queueLock;
  CRITICAL_SECTION countLock;
  std::deque<std::unique_ptr<CWmData>> queue;
  std::unordered_set<HWND> handlers;  // worker thread only
  int handlerCount = 0;
  HWND owner = nullptr;
  HANDLE wake = nullptr;
  int running = 1;

  State() {
    InitializeCriticalSection(&queueLock);
    InitializeCriticalSection(&countLock);
    wake = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  }
  ~State() {
    CloseHandle(wake);
    DeleteCriticalSection(&queueLock);
    DeleteCriticalSection(&countLock);
  }
};

namespace {

int DurationMs(const LARGE_INTEGER& a, const LARGE_INTEGER& b) {
  LARGE_INTEGER f;
  QueryPerformanceFrequency(&f);
  return f.QuadPart ? int((b.QuadPart - a.QuadPart) / (f.QuadPart / 1000 ? f.QuadPart / 1000 : 1)) : 0;
}

// A window of a process that runs under this user.
bool IsSameUserWindow(HWND hwnd) {
  if (!::IsWindow(hwnd)) return false;
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  if (pid == 0) return false;
  if (pid == DWORD(getpid())) return true;
  struct stat st;
  CString proc;
  proc.Format("/proc/%u", unsigned(pid));
  return ::stat(proc, &st) == 0 && st.st_uid == getuid();
}

struct SetSizeLock {
  explicit SetSizeLock(CRITICAL_SECTION* cs) : m_cs(cs) { EnterCriticalSection(cs); }
  ~SetSizeLock() { LeaveCriticalSection(m_cs); }
  CRITICAL_SECTION* m_cs;
};

}  // namespace

CWmCopyDataMgr::CWmCopyDataMgr() : m_state(std::make_shared<State>()) {}

CWmCopyDataMgr::~CWmCopyDataMgr() { Clear(); }

BOOL CWmCopyDataMgr::SetOwner(HWND owner) {
  if (!owner) return FALSE;
  m_state->owner = owner;
  return TRUE;
}

void CWmCopyDataMgr::StartStop(BOOL start) {
  if (start) {
    Start();
  } else {
    Stop();
  }
}

BOOL CWmCopyDataMgr::IsStarted() const { return m_hThread != nullptr; }

BOOL CWmCopyDataMgr::Start() {
  Stop();
  {
    SetSizeLock lock(&m_state->queueLock);
    m_state->running = 1;
  }
  ResetEvent(m_state->wake);
  auto* keep = new std::shared_ptr<State>(m_state);
  DWORD id = 0;
  m_hThread = CreateThread(nullptr, 0, &CWmCopyDataMgr::OnThreadProc, keep, CREATE_SUSPENDED, &id);
  if (!m_hThread) {
    delete keep;
    GetKOLog()(KOLOG_ERROR).Write("CWmCopyDataMgr::Start() CreateThread fail");
    return FALSE;
  }
  ResumeThread(m_hThread);
  return TRUE;
}

BOOL CWmCopyDataMgr::Stop() {
  if (!m_hThread) return TRUE;
  {
    SetSizeLock lock(&m_state->queueLock);
    m_state->running = 0;
  }
  SetEvent(m_state->wake);
  if (WaitForSingleObject(m_hThread, 5000) == WAIT_TIMEOUT) {
    DWORD code = 0;
    if (GetExitCodeThread(m_hThread, &code) && code == STILL_ACTIVE) TerminateThread(m_hThread, 0);
  }
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  return TRUE;
}

BOOL CWmCopyDataMgr::Clear() {
  Stop();
  // A thread ended by force still holds the old state: the manager goes on
  // with a fresh one.
  auto fresh = std::make_shared<State>();
  fresh->owner = m_state->owner;
  m_state = fresh;
  return TRUE;
}

int CWmCopyDataMgr::GetHandlerCount() const {
  SetSizeLock lock(&m_state->countLock);
  return m_state->handlerCount;
}

BOOL CWmCopyDataMgr::HandleNotify(HWND sender, const COPYDATASTRUCT* data) {
  if (!sender || !data) {
    GetKOLog()(KOLOG_ERROR).Write("Function:%s , Param:%s", "HandleDEDAzirNotify", "Handle == NULL");
    return FALSE;
  }
  const char* bytes = static_cast<const char*>(data->lpData);
  CString payload;
  if (bytes) payload = CString(bytes, int(strnlen(bytes, data->cbData)));
  CStringArray fields;
  if (koUtil::koUtil_fnSplit(payload, fields, ',', TRUE) == 0) return FALSE;
  CString first = fields[0];
  if (first.Left(3) != "CMD") return FALSE;
  first.Trim();
  bool ref = first == "CMD=REF", unref = first == "CMD=UNREF";
  if (!ref && !unref) {
    GetKOLog()(KOLOG_ERROR).Write("Function:%s , Param:%s", "HandleDEDAzirNotify", first.GetString());
    return FALSE;
  }
  // Only windows of this user's own processes may register.
  if (!IsSameUserWindow(sender)) {
    GetKOLog()(KOLOG_ERROR).Write("Function:%s , Param:%s", "HandleDEDAzirNotify", "sender refused");
    return FALSE;
  }
  CString note;
  note.Format(ref ? "Ref %x" : "Unref %x", unsigned(reinterpret_cast<uintptr_t>(sender)));
  if (ref) {
    AddHandler(sender);
  } else {
    RemoveHandler(sender);
  }
  GetKOLog()(KOLOG_INFO).Write("Function:%s , Param:%s", "HandleDEDAzirNotify", note.GetString());
  return TRUE;
}

BOOL CWmCopyDataMgr::Broadcast(int kind, const CString& text) {
  if (GetHandlerCount() == 0) return FALSE;
  CString command;
  if (kind == 0) {
    command.Format("CMD=LOGIN,PARAM=%s", text.GetString());
  } else if (kind == 1) {
    command.Format("CMD=LOGOUT,PARAM=%s", text.GetString());
  } else if (kind == 2 || kind == 3) {
    CSymbolTableMgr* table = g_pStkMgr ? g_pStkMgr->GetSymbolTableMgr() : nullptr;
    if (table) {
      CString list;
      CString rest = text;
      while (!rest.IsEmpty()) {
        int comma = rest.Find(',');
        CString item = comma < 0 ? rest : rest.Left(comma);
        rest = comma < 0 ? CString() : rest.Mid(comma + 1);
        if (item.IsEmpty()) break;
        int dot = item.Find('.');
        CString code = dot < 0 ? item : item.Left(dot);
        CString suffix = dot < 0 ? CString() : item.Mid(dot + 1);
        int next = suffix.Find('.');
        if (next >= 0) suffix = suffix.Left(next);
        int number = 0;
        if (!table->FindExchCode(suffix, number)) continue;
        CString converted;
        converted.Format("%s.%d", code.GetString(), number);
        if (!list.IsEmpty()) list += ",";
        list += converted;
      }
      command.Format(kind == 2 ? "CMD=QUOTE2TRADE,PARAM=%s" : "CMD=TRADEBAR2QUOTE,PARAM=%s", list.GetString());
    }
  }
  if (command.IsEmpty()) return FALSE;
  AddData(command);
  return TRUE;
}

BOOL CWmCopyDataMgr::Queue(int kind, const CString& text, HWND hwnd, const char* what) {
  SetSizeLock lock(&m_state->queueLock);
  LARGE_INTEGER a, b;
  QueryPerformanceCounter(&a);
  m_state->queue.push_back(std::make_unique<CWmData>(kind, text, hwnd));
  QueryPerformanceCounter(&b);
  GetKOLog()(KOLOG_INFO).Write("CWmCopyDataMgr::%s m_arData(%d) Add Dur:%d", what, int(m_state->queue.size()),
                               DurationMs(a, b));
  SetEvent(m_state->wake);
  return TRUE;
}

BOOL CWmCopyDataMgr::AddData(CString text) { return text.IsEmpty() ? FALSE : Queue(0, text, nullptr, "AddData"); }
BOOL CWmCopyDataMgr::AddHandler(HWND hwnd) { return hwnd ? Queue(1, CString(), hwnd, "AddHandler") : FALSE; }
BOOL CWmCopyDataMgr::RemoveHandler(HWND hwnd) { return hwnd ? Queue(2, CString(), hwnd, "RemoveHandler") : FALSE; }

DWORD WINAPI CWmCopyDataMgr::OnThreadProc(LPVOID param) {
  std::unique_ptr<std::shared_ptr<State>> keep(static_cast<std::shared_ptr<State>*>(param));
  State& s = **keep;
  for (;;) {
    int length = 0;
    {
      SetSizeLock lock(&s.queueLock);
      if (!s.running) break;
      length = int(s.queue.size());
    }
    if (length == 0) {
      WaitForSingleObject(s.wake, INFINITE);
      continue;
    }
    LARGE_INTEGER a, b;
    QueryPerformanceCounter(&a);
    std::unique_ptr<CWmData> item;
    {
      SetSizeLock lock(&s.queueLock);
      item = std::move(s.queue.front());
      s.queue.pop_front();
    }
    QueryPerformanceCounter(&b);
    GetKOLog()(KOLOG_INFO).Write("CWmCopyDataMgr::OnThreadProc() m_arData(%d) RemoveAt(0) Dur:%d", length,
                                 DurationMs(a, b));
    int kind = item->nKind;
    HWND hwnd = item->hWnd;
    CString text = item->strText;
    item.reset();
    if (kind == 1 || kind == 2) {
      // The count follows the set, so a second REF or an UNREF of an unknown
      // window leaves it as it is.
      if (kind == 1) {
        s.handlers.insert(hwnd);
      } else {
        s.handlers.erase(hwnd);
      }
      SetSizeLock lock(&s.countLock);
      s.handlerCount = int(s.handlers.size());
    } else if (kind == 0) {
      for (HWND h : std::vector<HWND>(s.handlers.begin(), s.handlers.end())) {
        GetKOLog()(KOLOG_INFO).Write("Function:%s , Param:%s", "SendMessage2DEDAzir", text.GetString());
        COPYDATASTRUCT cds = {0, DWORD(text.GetLength()), const_cast<char*>(text.GetString())};
        DWORD start = GetTickCount();
        ::SendMessage(h, WM_COPYDATA, WPARAM(s.owner), LPARAM(&cds));
        GetKOLog()(KOLOG_INFO).Write("CWmCopyDataMgr Send WM_COPYDATA To Hnadler:%d, Dur:%d",
                                     int(reinterpret_cast<intptr_t>(h)), int(GetTickCount() - start));
      }
    }
  }
  return 0;
}
