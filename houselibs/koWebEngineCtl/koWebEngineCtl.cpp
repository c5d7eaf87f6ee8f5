#include "koWebEngineCtl/koWebEngineCtl.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "KOSObj/KOSLibLog.h"
#include "RHUtil/RHUtil.h"
#include "afx.h"
#include "base/paths.h"
#include "web/HtmlExternal.h"

namespace {

// Engine events queued on the control's window.
const UINT kEngineEvent = WM_USER + 1001;

std::atomic<int> g_loadingLimit{0};
std::atomic<bool> g_running{false};
std::atomic<int> g_nextId{1};
std::once_flag g_noted;

void NoteNoRendering() {
  std::call_once(g_noted, [] {
    koslib::Log()(64).Write("koWebEngineCtl: no page rendering in this build; web controls keep and record what "
                            "they are asked");
  });
}

// The page text of an HTML document: the markup removed, script and style
// bodies dropped, the common character references decoded.
CString TextOfHtml(const std::string& html) {
  std::string out;
  size_t i = 0;
  auto lowerAt = [&](size_t at, const char* word) {
    for (size_t k = 0; word[k]; ++k) {
      if (at + k >= html.size() || std::tolower(static_cast<unsigned char>(html[at + k])) != word[k]) return false;
    }
    return true;
  };
  while (i < html.size()) {
    char c = html[i];
    if (c == '<') {
      bool skipBody = lowerAt(i + 1, "script") || lowerAt(i + 1, "style");
      const char* closing = lowerAt(i + 1, "script") ? "</script" : "</style";
      size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      i = end + 1;
      if (skipBody) {
        size_t close = i;
        while (close < html.size() && !lowerAt(close, closing)) ++close;
        size_t gt = html.find('>', close);
        i = gt == std::string::npos ? html.size() : gt + 1;
      }
      continue;
    }
    if (c == '&') {
      static const std::pair<const char*, const char*> refs[] = {
          {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
      bool done = false;
      for (const auto& r : refs) {
        if (html.compare(i, std::strlen(r.first), r.first) == 0) {
          out += r.second;
          i += std::strlen(r.first);
          done = true;
          break;
        }
      }
      if (done) continue;
    }
    out += c;
    ++i;
  }
  return CString(out.c_str());
}

// A key text of the key filter as a virtual-key code (0: not a key).
UINT KeyOfText(const CString& text) {
  CString t = text;
  t.Trim();
  t.MakeUpper();
  if (t.GetLength() == 1) {
    char c = t[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return UINT(c);
    return 0;
  }
  if (t.GetLength() >= 2 && t[0] == 'F') {
    int n = std::atoi(t.Mid(1));
    if (n >= 1 && n <= 24 && t.Mid(1) == CString(std::to_string(n).c_str())) return VK_F1 + n - 1;
  }
  bool digits = !t.IsEmpty();
  for (int k = 0; k < t.GetLength(); ++k) digits = digits && t[k] >= '0' && t[k] <= '9';
  if (digits && t.GetLength() <= 3) {
    int code = std::atoi(t);
    if (code > 0 && code < 256) return UINT(code);
  }
  return 0;
}

class CZRWebCtrl;

std::mutex g_tableMutex;
std::map<int, CZRWebCtrl*>& Table() {
  static std::map<int, CZRWebCtrl*> table;
  return table;
}

class CZRWebCtrl : public CWnd, public IZRWebCtrl, public IZRWebBrowser {
 public:
  CZRWebCtrl(CHtmlExternal* external, int id) : m_external(external), m_id(id) {}

  BOOL Make(HWND parent, const char* appId, const char* url, bool flag, COLORREF colour) {
    m_record.appId = appId ? appId : "";
    m_record.forbidDownload = flag;
    m_record.background = colour;
    CRect rc;
    ::GetClientRect(parent, &rc);
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    if (!CreateEx(0, cls, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, rc.left, rc.top, rc.Width(),
                  rc.Height(), parent, nullptr))
      return FALSE;
    {
      std::lock_guard<std::mutex> lock(g_tableMutex);
      Table()[m_id] = this;
    }
    Post([this] {
      if (m_external) m_external->OnBrowserReady();
    });
    if (url && *url) Load(Entry{url, CString(), false}, true);
    return TRUE;
  }

  // ---- IZRWebCtrl ----
  void Destroy() override {
    if (m_hWnd) DestroyWindow();
    if (m_dispatching > 0) {
      m_deleteLater = true;
    } else {
      delete this;
    }
  }
  bool IsValid() override { return m_hWnd != nullptr && ::IsWindow(m_hWnd); }
  HWND GetHwnd() override { return m_hWnd; }
  HWND GetParentHwnd() override { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }
  void SetParentHwnd(HWND parent) override {
    if (m_hWnd && parent) ::SetParent(m_hWnd, parent);
  }
  void SetExternal(CHtmlExternal* external) override { m_external = external; }
  CHtmlExternal* GetExternal() override { return m_external; }
  bool IsSuspended() override { return m_suspended; }
  int GetID() override { return m_id; }
  void Reload() override {
    if (m_pos >= 0) Load(m_history[size_t(m_pos)], false);
  }

  BOOL SetOption(int id, const CStringArray& values) override {
    m_record.options.push_back(kowebctl::Request{id, Copy(values)});
    if (id == 3) {
      if (values.GetSize() < 1) return FALSE;
      char* end = nullptr;
      const char* text = values[0];
      double level = std::strtod(text, &end);
      if (end == text) return FALSE;
      m_record.zoomLevel = level;
    }
    return TRUE;
  }

  BOOL Command(int id, const CStringArray& values) override {
    m_record.commands.push_back(kowebctl::Request{id, Copy(values)});
    if (!m_hWnd) return FALSE;
    switch (id) {
      case 0:  // lay the page out again in the window
      case 1:
        Invalidate();
        return TRUE;
      case 2:
        ShowWindow(SW_SHOW);
        return TRUE;
      case 3:
        ShowWindow(SW_HIDE);
        return TRUE;
      case 4:
        SetFocus();
        return TRUE;
      case 5:
        if (m_selected && !m_pageText.IsEmpty()) CopyToClipboard(m_pageText);
        return TRUE;
      case 6: {
        CString text = ClipboardText();
        if (!text.IsEmpty()) m_record.pasted.push_back(text);
        return TRUE;
      }
      case 7:
        m_selected = true;
        return TRUE;
      case 13:
        return StartDownload(values);
      case 9:   // developer tools
      case 15:  // print
        return TRUE;
      default:
        return FALSE;
    }
  }

  BOOL CallScript(const char* function, const CStringArray& args, CString& result, int flag) override {
    CString name = function ? function : "";
    m_record.scripts.push_back(ScriptCallOf(name, args, flag));
    auto it = m_scriptResults.find(std::string(name));
    if (it == m_scriptResults.end()) {
      result.Empty();
      return FALSE;
    }
    result = it->second.c_str();
    return TRUE;
  }

  BOOL GoBack() override {
    if (m_pos <= 0) return FALSE;
    --m_pos;
    Load(m_history[size_t(m_pos)], false);
    return TRUE;
  }

  BOOL Navigate(int kind, const char* url, int arg1, int arg2, const char* headers, const char* data, int dataLength,
                int arg3) override {
    kowebctl::Navigation n;
    n.kind = kind;
    n.url = url ? url : "";
    n.arg1 = arg1;
    n.arg2 = arg2;
    n.arg3 = arg3;
    n.headers = headers ? headers : "";
    if (data && dataLength > 0) n.data.assign(data, size_t(dataLength));
    m_record.navigations.push_back(n);
    if (n.url.IsEmpty() || (kind != 0 && kind != 5)) return FALSE;
    Load(Entry{n.url, kind == 5 ? TextOfHtml(n.data) : CString(), kind == 5}, true);
    return TRUE;
  }

  BOOL GoForward() override {
    if (m_pos < 0 || size_t(m_pos) + 1 >= m_history.size()) return FALSE;
    ++m_pos;
    Load(m_history[size_t(m_pos)], false);
    return TRUE;
  }

  void Stop() override { m_loading = false; }

  BOOL GetText(CString& text) override {
    text = m_pageText;
    return m_pos >= 0;
  }

  BOOL GetRect(RECT* rect) override {
    if (!rect || !m_hWnd) return FALSE;
    return ::GetWindowRect(m_hWnd, rect);
  }

  BOOL Draw(HDC dc, int left, int top, int right, int bottom) override {
    CDC* cdc = dc ? CDC::FromHandle(dc) : nullptr;
    if (!cdc) return FALSE;
    ++m_record.draws;
    cdc->FillSolidRect(left, top, right - left, bottom - top, m_record.background);
    return TRUE;
  }

  void SetRect(RECT rect) override {
    if (!m_hWnd) return;
    CRect rc(rect);
    if (HWND parent = ::GetParent(m_hWnd)) {
      POINT pts[2] = {{rc.left, rc.top}, {rc.right, rc.bottom}};
      ::ScreenToClient(parent, &pts[0]);
      ::ScreenToClient(parent, &pts[1]);
      rc.SetRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    }
    MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
  }

  void SetKeyFilter(const CStringArray& keys) override {
    m_record.keyFilter = Copy(keys);
    m_filter.clear();
    for (INT_PTR i = 0; i < keys.GetSize(); ++i) {
      if (UINT vk = KeyOfText(keys[i])) m_filter.push_back(vk);
    }
  }

  IZRWebBrowser* GetBrowser() override { return m_hWnd ? this : nullptr; }

  // ---- IZRWebBrowser ----
  BOOL RunCommand(const char* command, const char* params, CString& answer) override {
    kowebctl::ScriptCall c;
    c.function = command ? command : "";
    c.args.push_back(params ? params : "");
    m_record.browserCommands.push_back(c);
    auto it = m_scriptResults.find(std::string(c.function));
    if (it == m_scriptResults.end()) {
      answer.Empty();
      return FALSE;
    }
    answer = it->second.c_str();
    return TRUE;
  }
  void SetBrowserSettings(const std::map<std::string, std::string>& settings) override {
    for (const auto& [key, value] : settings) m_record.browserSettings[key] = value;
  }

  // ---- the page side ----
  kowebctl::Record m_record;
  std::map<std::string, std::string> m_scriptResults;
  bool m_suspended = false;
  bool m_loading = false;
  CString m_pageText;

  void SetPageText(const char* text) {
    m_pageText = text ? text : "";
    if (m_pos >= 0) m_history[size_t(m_pos)].text = m_pageText;
  }

  // A navigation of the page itself.
  bool PageNavigate(const CString& url) {
    if (!IsValid() || url.IsEmpty()) return false;
    CString scheme;
    int colon = url.Find(':');
    if (colon > 0) scheme = url.Left(colon);
    scheme.MakeLower();
    static const char* const kWeb[] = {"http", "https", "about", "file", "data", "javascript"};
    bool web = colon <= 0;
    for (const char* w : kWeb) web = web || scheme == w;
    if (web) {
      Load(Entry{url, CString(), false}, true);
      return true;
    }
    kowebctl::SchemeRequest rec;
    rec.url = url;
    if (auto* host = dynamic_cast<ISchemeExternal*>(m_external)) {
      struct Request : IZRSchemeRequest {
        CString url;
        bool cancelled = false;
        CString GetURL() override { return url; }
        void Cancel() override { cancelled = true; }
      } request;
      request.url = url;
      rec.answer = host->OnSchemeRequest(&request);
      rec.cancelled = request.cancelled;
    }
    m_record.schemeRequests.push_back(rec);
    return true;
  }

  // Runs fn on the control's thread from its message queue.
  void Post(std::function<void()> fn) {
    m_events.push_back(std::move(fn));
    ::PostMessage(m_hWnd, kEngineEvent, 0, 0);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    ++m_dispatching;
    LRESULT result = Dispatch(message, wParam, lParam);
    --m_dispatching;
    if (m_deleteLater && m_dispatching == 0) {
      delete this;
    }
    return result;
  }

  void PostNcDestroy() override {
    std::lock_guard<std::mutex> lock(g_tableMutex);
    Table().erase(m_id);
  }

 private:
  struct Entry {
    CString url;
    CString text;
    bool html = false;
  };

  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
      case kEngineEvent: {
        if (m_events.empty()) return 0;
        std::function<void()> fn = std::move(m_events.front());
        m_events.pop_front();
        fn();
        return 0;
      }
      case WM_ERASEBKGND:
        return TRUE;
      case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        CRect rc;
        GetClientRect(&rc);
        CDC::FromHandle(dc)->FillSolidRect(&rc, m_record.background);
        ::EndPaint(m_hWnd, &ps);
        return 0;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
        SetFocus();
        m_selected = false;
        break;
      case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYUP:
        for (UINT vk : m_filter) {
          if (vk == UINT(wParam)) {
            HWND parent = ::GetParent(m_hWnd);
            return parent ? ::SendMessage(parent, message, wParam, lParam) : 0;
          }
        }
        if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) m_record.pageKeys.push_back(UINT(wParam));
        return 0;
      default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  static std::vector<CString> Copy(const CStringArray& values) {
    std::vector<CString> out;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) out.push_back(values[i]);
    return out;
  }

  static kowebctl::ScriptCall ScriptCallOf(const CString& name, const CStringArray& args, int flag) {
    kowebctl::ScriptCall c;
    c.function = name;
    c.args = Copy(args);
    c.flag = flag;
    return c;
  }

  // Shows an entry; a new one replaces the history after the current entry.
  // Its completion comes later from the queue, unless Stop or another load
  // comes first.
  void Load(const Entry& entry, bool newEntry) {
    if (newEntry) {
      if (m_pos + 1 < int(m_history.size())) m_history.resize(size_t(m_pos + 1));
      m_history.push_back(entry);
      m_pos = int(m_history.size()) - 1;
    }
    m_record.url = entry.url;
    m_pageText = entry.text;
    m_selected = false;
    m_loading = true;
    int serial = ++m_loadSerial;
    CString url = entry.url;
    Post([this, serial, url] {
      if (serial != m_loadSerial || !m_loading || !m_external) return;
      m_external->OnBeforeNavigate(DWORD_PTR(url.GetString()), 0, DWORD_PTR(""), 0, 0, 0);
    });
    Post([this, serial, url] {
      if (serial != m_loadSerial || !m_loading) return;
      m_loading = false;
      m_record.loads.push_back(url);
      if (m_external) m_external->OnDocumentComplete(url);
    });
  }

  // "URL,folder": the file goes into the folder under the last part of the
  // URL's path.
  BOOL StartDownload(const CStringArray& values) {
    if (values.GetSize() < 1 || m_record.forbidDownload) return FALSE;
    CString text = values[0];
    int comma = text.ReverseFind(',');
    if (comma <= 0) return FALSE;
    CString url = text.Left(comma), folder = text.Mid(comma + 1);
    url.Trim();
    folder.Trim();
    if (url.IsEmpty() || folder.IsEmpty()) return FALSE;
    std::string u = url.str();
    size_t start = u.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = u.find_first_of("?#", start);
    std::string path = u.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t slash = path.find('/');
    std::string name = slash == std::string::npos ? std::string() : path.substr(path.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") name = "download";
    auto d = std::make_shared<kowebctl::Download>();
    d->url = url;
    d->folder = folder;
    std::string base = ko::HostPath(folder.str());
    std::error_code ec;
    if (!std::filesystem::is_directory(base, ec) || !ko::SafeJoin(base, name, &d->path)) return FALSE;
    m_record.downloads.push_back(d);
    std::thread([d] {
      bool ok = false;
      CNewHttpFetcher fetcher;
      if (fetcher.Init()) {
        char* reply = nullptr;
        int length = 0;
        if (fetcher.ReadHTML(d->url, &reply, &length, 60000, 1, 0, 0) == 0 && reply && length >= 0) {
          std::string part = d->path + ".part";
          if (FILE* f = std::fopen(part.c_str(), "wb")) {
            ok = std::fwrite(reply, 1, size_t(length), f) == size_t(length);
            ok = std::fclose(f) == 0 && ok;
            ok = ok && std::rename(part.c_str(), d->path.c_str()) == 0;
            if (!ok) std::remove(part.c_str());
          }
        }
        fetcher.EndRequest();
        fetcher.Fini();
      }
      d->state = ok ? 1 : -1;
    }).detach();
    return TRUE;
  }

  void CopyToClipboard(const CString& text) {
    if (!::OpenClipboard(m_hWnd)) return;
    ::EmptyClipboard();
    std::string bytes = text.str();
    if (HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1)) {
      auto* p = static_cast<char*>(::GlobalLock(mem));
      std::memcpy(p, bytes.c_str(), bytes.size() + 1);
      ::GlobalUnlock(mem);
      ::SetClipboardData(CF_TEXT, mem);
    }
    ::CloseClipboard();
  }

  CString ClipboardText() {
    CString out;
    if (!::OpenClipboard(m_hWnd)) return out;
    if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
      if (auto* p = static_cast<const char*>(::GlobalLock(h))) {
        out = p;
        ::GlobalUnlock(h);
      }
    }
    ::CloseClipboard();
    return out;
  }

  CHtmlExternal* m_external = nullptr;
  int m_id = 0;
  std::vector<Entry> m_history;
  int m_pos = -1;
  int m_loadSerial = 0;
  bool m_selected = false;
  std::vector<UINT> m_filter;
  std::deque<std::function<void()>> m_events;
  int m_dispatching = 0;
  bool m_deleteLater = false;
};

CZRWebCtrl* Own(IZRWebCtrl* ctrl) { return dynamic_cast<CZRWebCtrl*>(ctrl); }

}  // namespace

bool IZRWebCtrl::HasFocus() {
  HWND own = GetHwnd();
  HWND focus = ::GetFocus();
  return own && focus && (focus == own || ::IsChild(own, focus));
}

BOOL InitkoWebEngineCtl(const char*, const CStringArray&, const char*, BOOL, int) {
  NoteNoRendering();
  g_running = true;
  return TRUE;
}

void FinikoWebEngineCtl() { g_running = false; }

bool IsBrowserShutDown() { return !g_running; }

void SetLoadingTimeLimit(int seconds) { g_loadingLimit = seconds; }
int GetLoadingTimeLimit() { return g_loadingLimit; }

IZRWebCtrl* CreatekoWebEngineCtl(HWND parent, CHtmlExternal* external, const char* appId, const char* url, bool flag,
                                 COLORREF colour) {
  NoteNoRendering();
  if (!parent || !::IsWindow(parent)) return nullptr;
  auto* ctrl = new CZRWebCtrl(external, g_nextId++);
  if (!ctrl->Make(parent, appId, url, flag, colour)) {
    delete ctrl;
    return nullptr;
  }
  return ctrl;
}

IZRWebCtrl* GetZRWebByID(int id) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto it = Table().find(id);
  return it == Table().end() ? nullptr : it->second;
}

namespace kowebctl {

const Record* GetRecord(IZRWebCtrl* ctrl) {
  CZRWebCtrl* own = Own(ctrl);
  return own ? &own->m_record : nullptr;
}

void SetScriptResult(IZRWebCtrl* ctrl, const char* function, const char* result) {
  if (CZRWebCtrl* own = Own(ctrl)) own->m_scriptResults[function ? function : ""] = result ? result : "";
}

void SetPageText(IZRWebCtrl* ctrl, const char* text) {
  if (CZRWebCtrl* own = Own(ctrl)) own->SetPageText(text);
}

void SetSuspended(IZRWebCtrl* ctrl, bool suspended) {
  if (CZRWebCtrl* own = Own(ctrl)) own->m_suspended = suspended;
}

bool IsLoading(IZRWebCtrl* ctrl) {
  CZRWebCtrl* own = Own(ctrl);
  return own && own->m_loading;
}

bool PostPageCall(IZRWebCtrl* ctrl, std::function<void(CHtmlExternal&)> call) {
  CZRWebCtrl* own = Own(ctrl);
  if (!own || !own->IsValid() || !call) return false;
  own->Post([own, call] {
    if (CHtmlExternal* bridge = own->GetExternal()) call(*bridge);
  });
  return true;
}

bool PageNavigate(IZRWebCtrl* ctrl, const char* url) {
  CZRWebCtrl* own = Own(ctrl);
  return own && own->PageNavigate(url ? url : "");
}

bool PageAction(IZRWebCtrl* ctrl, const char* name, const char* message, CString& result, int* handled) {
  CZRWebCtrl* own = Own(ctrl);
  CHtmlExternal* bridge = own && own->IsValid() ? own->GetExternal() : nullptr;
  if (!bridge) return false;
  int answer = bridge->OnScriptAction(name ? name : "", message ? message : "", result);
  if (handled) *handled = answer;
  return true;
}

int ControlCount() {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  return int(Table().size());
}

}  // namespace kowebctl
