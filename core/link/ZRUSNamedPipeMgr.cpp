#include "core/link/ZRUSNamedPipeMgr.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <cstdlib>
#include <regex>
#include <set>
#include <vector>

#include "KOSObj/KOSObj.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "ipc/ipc.h"
#include "koCommon/koCommon.h"
#include "koSymbol/koSymbol.h"
#include "koTrade/koTrade.h"
#include "koUtil/KocUtil.h"
#include "shell/shell.h"

namespace {

const char* const kCompanionClass = "KOPFrameMgrKOPUS";
const char* const kOwnMarker = ";PWPARAM";
const char* const kPeerMarker = ";ZRUSPARAM";
const DWORD kBufferSize = 16384;

CString UserKey() { return g_pKoc ? g_pKoc->GetUserProfile()->Key() : CString(); }

CString JsonString(const CString& text) {
  CString out = "\"";
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text.GetString()[i];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out.AppendFormat("\\u%04x", unsigned(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool ParseParams(const CString& text, Json::Value& params) {
  Json::Value root;
  Json::Reader reader;
  if (!reader.parse(text.GetString(), root, true) || !root.isObject() || !root.isMember("params")) return false;
  params = root["params"];
  return true;
}

CString Member(const Json::Value& obj, const char* name) {
  if (!obj.isObject() || !obj.isMember(name) || !obj[name].isString()) return CString();
  return CString(obj[name].asString());
}

// A program file that may be started: an absolute path to a regular file
// that this user can run, owned by this user or by root, that nobody else
// can change.
bool IsTrustedProgram(const CString& path) {
  std::string p = ko::HostPath(path.GetString());
  struct stat st;
  if (p.empty() || p[0] != '/' || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (st.st_uid != getuid() && st.st_uid != 0) return false;
  if (st.st_mode & (S_IWGRP | S_IWOTH)) return false;
  return ::access(p.c_str(), X_OK) == 0;
}

CString ReadCompanionValue(const char* name, DWORD size) {
  CString keyPath;
  keyPath.LoadString(65152);
  HKEY key = nullptr;
  if (keyPath.IsEmpty() || RegOpenKeyEx(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return CString();
  std::vector<char> buf(size + 1, '\0');
  DWORD len = size;
  RegQueryValueEx(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &len);
  RegCloseKey(key);
  CString value(buf.data());
  value.Trim();
  return value;
}

const char* const kLaunchFilePrefix = "zrus-launch-";

// Launch files of earlier runs of this program that ended without removing
// them (a crash): every one whose process is gone, and this process id's
// own from an earlier life.
void RemoveStaleLaunchFiles() {
  std::error_code ec;
  std::filesystem::directory_iterator it(ko::RuntimeFolder(), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(kLaunchFilePrefix, 0) != 0 || name.size() < 6 || name.substr(name.size() - 5) != ".json") continue;
    std::string digits = name.substr(std::strlen(kLaunchFilePrefix), name.size() - 5 - std::strlen(kLaunchFilePrefix));
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
    pid_t pid = pid_t(std::atol(digits.c_str()));
    bool alive = pid > 0 && pid != getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
    if (!alive) std::filesystem::remove(it->path(), ec);
  }
}

}  // namespace

CString HideToken(const CString& text) {
  static const std::regex token("(\"token\"\\s*:\\s*)\"[^\"]*\"");
  return CString(std::regex_replace(text.str(), token, "$1\"\""));
}

BEGIN_MESSAGE_MAP(CZRUSNamedPipeMgr, CWnd)
  ON_MESSAGE(WM_ZRUS_PIPE_MESSAGE, &CZRUSNamedPipeMgr::OnDoPWAction)
  ON_MESSAGE(WM_ZRUS_STARTING, &CZRUSNamedPipeMgr::ShowStartingNotice)
END_MESSAGE_MAP()

CZRUSNamedPipeMgr::CZRUSNamedPipeMgr() = default;

CZRUSNamedPipeMgr::~CZRUSNamedPipeMgr() { Close(); }

BOOL CZRUSNamedPipeMgr::Init(CWnd* parent, UINT id) {
  if (!Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  m_strSendPipe.Format("\\\\.\\pipe\\DataPipe%s_ZRUS", "KOPUS");
  m_strRecvPipe.Format("\\\\.\\pipe\\DataPipe%s_PW", theApp.GetAppString("APPID").GetString());
  // The pipe lives in this user's own runtime folder: only this user's
  // processes can reach it.
  m_hRecvPipe = CreateNamedPipeA(m_strRecvPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, kBufferSize, kBufferSize, 0, nullptr);
  GetKOLog()(KOLOG_INFO).Write("CZRUSNamedPipeMgr::Init() CreatePipe status:%d", int(GetLastError()));
  DWORD tid = 0;
  m_hListenThread = CreateThread(nullptr, 0, &CZRUSNamedPipeMgr::ListenThread, this, CREATE_SUSPENDED, &tid);
  if (!m_hListenThread) {
    GetKOLog()(KOLOG_ERROR).Write("AfxBeginThread fail : Pipe_PW StartThread");
    return FALSE;
  }
  m_nListenThreadId = int(tid);
  ResumeThread(m_hListenThread);
  m_strSetupPath = CKocUtil::GetModulePath() + "\\SetupStatus.ini";
  RemoveStaleLaunchFiles();
  return TRUE;
}

void CZRUSNamedPipeMgr::RemoveLaunchFile() {
  if (m_strLaunchFile.IsEmpty()) return;
  std::error_code ec;
  std::filesystem::remove(m_strLaunchFile.GetString(), ec);
  m_strLaunchFile.Empty();
}

void CZRUSNamedPipeMgr::Close() {
  // The listener is ended and waited for, so it never uses a manager that
  // is gone.
  if (m_hListenThread) {
    HANDLE pipe = m_hRecvPipe;
    m_hRecvPipe = INVALID_HANDLE_VALUE;
    CancelSynchronousIo(m_hListenThread);
    if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
    while (WaitForSingleObject(m_hListenThread, 100) == WAIT_TIMEOUT) CancelSynchronousIo(m_hListenThread);
    CloseHandle(m_hListenThread);
    m_hListenThread = nullptr;
  } else if (m_hRecvPipe != INVALID_HANDLE_VALUE) {
    CloseHandle(m_hRecvPipe);
    m_hRecvPipe = INVALID_HANDLE_VALUE;
  }
  RemoveLaunchFile();
  if (GetSafeHwnd()) DestroyWindow();
}

DWORD WINAPI CZRUSNamedPipeMgr::ListenThread(LPVOID param) {
  static_cast<CZRUSNamedPipeMgr*>(param)->Listen();
  return 0;
}

void CZRUSNamedPipeMgr::Listen() {
  std::vector<char> buf(kBufferSize);
  for (;;) {
    HANDLE pipe = m_hRecvPipe;
    if (pipe == INVALID_HANDLE_VALUE) return;
    GetKOLog()(KOLOG_INFO).Write("Handle_PW_Message() : Start");
    if (!ConnectNamedPipe(pipe, nullptr) && GetLastError() != ERROR_PIPE_CONNECTED) return;
    GetKOLog()(KOLOG_INFO).Write("Handle_PW_Message() : ConnectNamedPipe ok");
    std::string text;
    bool failed = false;
    for (;;) {
      DWORD read = 0;
      BOOL ok = ReadFile(pipe, buf.data(), kBufferSize, &read, nullptr);
      DWORD err = ok ? 0 : GetLastError();
      if (ok || err == ERROR_MORE_DATA) {
        text.append(buf.data(), read);
        GetKOLog()(KOLOG_INFO).Write("Handle_PW_Message() : fFinishRead suss! : %s",
                                     HideToken(CString(text.c_str())).GetString());
        if (ok) break;
        continue;
      }
      GetKOLog()(KOLOG_ERROR).Write("Handle_PW_Message() : fFinishRead Error : %d", int(err));
      if (err == ERROR_OPERATION_ABORTED || err == ERROR_INVALID_HANDLE) return;
      failed = true;
      break;
    }
    // One failed read ends only that client's connection; the pipe keeps
    // receiving.
    if (!failed) {
      CString message(text.c_str());  // up to the first NUL
      if (message.Find(kPeerMarker) >= 0) {
        GetKOLog()(KOLOG_INFO).Write("Handle_PW_Message() : %s", HideToken(message).GetString());
        int number;
        {
          std::lock_guard<std::mutex> lock(m_tableLock);
          m_nSequence = m_nSequence >= 999 ? 0 : m_nSequence + 1;
          number = m_nSequence;
          m_messages[number] = message;
        }
        ::PostMessage(GetSafeHwnd(), WM_ZRUS_PIPE_MESSAGE, WPARAM(number), 0);
      }
    }
    DisconnectNamedPipe(pipe);
  }
}

LRESULT CZRUSNamedPipeMgr::OnDoPWAction(WPARAM wParam, LPARAM) {
  CString text;
  {
    std::lock_guard<std::mutex> lock(m_tableLock);
    auto it = m_messages.find(int(wParam));
    if (it != m_messages.end()) {
      text = it->second;
      m_messages.erase(it);
    }
  }
  GetKOLog()(KOLOG_INFO).Write("OnDoPWAction() : %s", HideToken(text).GetString());
  int marker = text.Find(kPeerMarker);
  if (marker < 0) return 0;
  CString command = text.Left(marker);
  CString params = text.Mid(marker + int(strlen(kPeerMarker)));
  Json::Value p;
  if (!ParseParams(params, p)) {
    GetKOLog()(KOLOG_INFO).Write("OnDoPWAction() parse params fail: sParams=[%s]", HideToken(params).GetString());
    return 0;
  }
  if (!p.isObject() || !p.isMember("token") || !p["token"].isString()) {
    GetKOLog()(KOLOG_INFO).Write("OnDoPWAction() strParams=[%s] empty", HideToken(params).GetString());
    return 0;
  }
  CString token(p["token"].asString());
  if (token.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("sHostZRUSKey.IsEmpty()");
    return 0;
  }
  if (token != UserKey()) {
    GetKOLog()(KOLOG_INFO).Write("OnDoPWAction() the message's key is not the key of the logged-in user");
    return 0;
  }
  RemoveLaunchFile();  // the companion speaks: it has read its parameters
  HandleAction(command, params);
  return 0;
}

BOOL CZRUSNamedPipeMgr::HandleAction(const CString& command, const CString& params) {
  BOOL handled = FALSE;
  if (command == "quote2trade") {
    handled = Quote2Trade(params);
  } else if (command == "refreshallholding") {
    handled = RefreshAllHolding();
  } else if (command == "loginstate") {
    handled = LoginStatus(params);
  } else if (command == "getlist") {
    handled = GetList(params);
  }
  GetKOLog()(KOLOG_INFO).Write("HandleAction() %s %s bHandle:%d", command.GetString(), HideToken(params).GetString(),
                               handled);
  return handled;
}

BOOL CZRUSNamedPipeMgr::Quote2Trade(const CString& params) {
  GetKOLog()(KOLOG_INFO).Write("Quote2Trade() Param:%s", HideToken(params).GetString());
  Json::Value p;
  if (!ParseParams(params, p)) {
    GetKOLog()(KOLOG_INFO).Write("Quote2Trade strParams=[%s] parse fail", HideToken(params).GetString());
    return FALSE;
  }
  try {
    CString symbol = Member(p, "symbolid");
    if (symbol.IsEmpty()) symbol = Member(p, "SymboID");
    CString bs = Member(p, "bs");
    if (bs.IsEmpty()) bs = Member(p, "BS");
    double price = std::atof(Member(p, "price"));
    char side = bs.CompareNoCase("66") == 0 ? 'B' : bs.CompareNoCase("83") == 0 ? 'S' : 'N';
    if (symbol.IsEmpty() || side == 'N') {
      GetKOLog()(KOLOG_INFO).Write("Quote2Trade() Error !! Symbol:%s BS:%c Price:%f", symbol.GetString(), side, price);
      return FALSE;
    }
    if (CFrameMgr* fm = GetFrameMgr()) fm->QuoteToTrade(symbol, side, price);
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

BOOL CZRUSNamedPipeMgr::LoginStatus(const CString& params) {
  Json::Value p;
  if (!ParseParams(params, p)) {
    GetKOLog()(KOLOG_INFO).Write("LoginStatus strParams=[%s] parse fail", HideToken(params).GetString());
    return FALSE;
  }
  if (!p.isObject() || !p.isMember("state") || !p["state"].isString()) {
    GetKOLog()(KOLOG_INFO).Write("LoginStatus strParams=[%s] empty", HideToken(params).GetString());
    return FALSE;
  }
  m_nZRUSstatus = p["state"].asString() == "1" ? 6 : 4;
  GetKOLog()(KOLOG_INFO).Write("LoginStatus m_nZRUSstatus%d", m_nZRUSstatus);
  return TRUE;
}

BOOL CZRUSNamedPipeMgr::GetList(const CString& params) {
  Json::Value p;
  if (!ParseParams(params, p)) {
    GetKOLog()(KOLOG_INFO).Write("GetList strParams=[%s] parse fail", HideToken(params).GetString());
    return FALSE;
  }
  if (!p.isObject() || !p.isMember("listid") || !p["listid"].isString()) {
    GetKOLog()(KOLOG_INFO).Write("GetList strParams=[%s] empty", HideToken(params).GetString());
    return FALSE;
  }
  CString id(p["listid"].asString());
  if (id.CompareNoCase("ALLUSLIST") == 0) {
    SyncAllUSList();
  } else {
    GetKOLog()(KOLOG_INFO).Write("GetList Not Support ListID:%s", id.GetString());
  }
  return TRUE;
}

BOOL CZRUSNamedPipeMgr::SyncAllUSList() {
  CKOSymbolListMgr* lists = g_pStkMgr ? g_pStkMgr->GetSymbolListMgr() : nullptr;
  if (!lists) return FALSE;
  std::set<CString> us;
  for (int i = 0; i < lists->GetKOSymbolListCount(1); ++i) {
    KOSymbolListInfo info = {};
    if (!lists->GetKOSymbolListInfo(i, &info, 1)) continue;
    CString symbols;
    lists->GetSymoblIDListNoSubTitle(info.szListID, symbols, 1);
    int start = 0;
    while (start <= symbols.GetLength() && !symbols.IsEmpty()) {
      int comma = symbols.Find(',', start);
      CString id = comma < 0 ? symbols.Mid(start) : symbols.Mid(start, comma - start);
      int dot = id.ReverseFind('.');
      CString suffix = dot < 0 ? id : id.Mid(dot + 1);
      if (!id.IsEmpty() && suffix.CompareNoCase("US") == 0) us.insert(id);
      if (comma < 0) break;
      start = comma + 1;
    }
  }
  CString joined;
  for (const CString& id : us) {
    if (!joined.IsEmpty()) joined += ",";
    joined += id;
  }
  CString name;
  name.LoadString(65151);
  SyncSymbolList(1, "ALLUSLIST", name, joined);
  return TRUE;
}

BOOL CZRUSNamedPipeMgr::RefreshAllHolding() {
  CKOSymbolListMgr* lists = g_pStkMgr ? g_pStkMgr->GetSymbolListMgr() : nullptr;
  if (!lists) return FALSE;
  for (int i = 0; i < lists->GetKOSymbolListCount(6); ++i) {
    KOSymbolListInfo info = {};
    if (!lists->GetKOSymbolListInfo(i, &info, 6)) continue;
    CString symbols;
    lists->GetSymoblIDListNoSubTitle(info.szListID, symbols, 6);
    SyncSymbolList(6, info.szListID, info.szName, symbols);
  }
  return TRUE;
}

void CZRUSNamedPipeMgr::BuildParamJson(const std::map<CString, CString>& members, BOOL wrap, CString& out) {
  Json::Value obj(Json::objectValue);
  for (const auto& [name, value] : members) obj[name.GetString()] = value.GetString();
  if (wrap) {
    Json::Value outer(Json::objectValue);
    outer["params"] = obj;
    out = outer.toStyledString();
  } else {
    out = obj.toStyledString();
  }
}

void CZRUSNamedPipeMgr::SendCommand(const char* command, const std::map<CString, CString>& members,
                                    const char* logName) {
  std::map<CString, CString> all = members;
  all["token"] = UserKey();
  CString params;
  BuildParamJson(all, TRUE, params);
  GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::%s Param:[%s]", logName, HideToken(params).GetString());
  SendPipeCommand(command, params);
}

void CZRUSNamedPipeMgr::OpenPage(const CString& pageNo) {
  CString action;
  action.Format("openpage?%s", pageNo.GetString());
  if (!EnsureCompanion(action)) return;
  SendCommand("openpageno", {{"pageno", pageNo}}, "OpenPage");
}

void CZRUSNamedPipeMgr::ExecTick(const CString& symbol) {
  CString action;
  action.Format("exectick?%s", symbol.GetString());
  if (!EnsureCompanion(action)) return;
  SendCommand("exectick", {{"id", symbol}}, "ExecTick");
}

void CZRUSNamedPipeMgr::Execk(const CString& symbol) {
  CString action;
  action.Format("execk?%s", symbol.GetString());
  if (!EnsureCompanion(action)) return;
  SendCommand("execk", {{"id", symbol}}, "Execk");
}

void CZRUSNamedPipeMgr::SyncSymbolList(int type, const CString& listId, const CString& listName,
                                       const CString& symbols) {
  CString t;
  t.Format("%d", type);
  SendCommand("syncSymbollist", {{"type", t}, {"listid", listId}, {"listname", listName}, {"symbols", symbols}},
              "SyncSymbolList");
}

void CZRUSNamedPipeMgr::closezrus() { SendCommand("closezrus", {}, "closezrus"); }

void CZRUSNamedPipeMgr::SendPipeCommand(const CString& command, const CString& params) {
  if (command.IsEmpty()) return;
  if (!::FindWindow(kCompanionClass, nullptr)) {
    GetKOLog()(KOLOG_INFO).Write("%s Can't Find ZRUS Window !!!", kCompanionClass);
    return;
  }
  CString message = command + kOwnMarker + params;
  HANDLE pipe = CreateFileA(m_strSendPipe, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                            nullptr);
  if (pipe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY) {
    if (!WaitNamedPipeA(m_strSendPipe, 120000)) {
      GetKOLog()(KOLOG_INFO).Write("WaitNamedPipe Error");
      return;
    }
    pipe = CreateFileA(m_strSendPipe, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                       nullptr);
  }
  if (pipe == INVALID_HANDLE_VALUE) {
    GetKOLog()(KOLOG_INFO).Write("ZRUS - CreatePipe fail: %d", int(GetLastError()));
    return;
  }
  DWORD mode = PIPE_READMODE_MESSAGE;
  if (!SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr)) {
    GetKOLog()(KOLOG_INFO).Write("SetNamedPipeHandleState error");
    CloseHandle(pipe);
    return;
  }
  DWORD written = 0;
  if (!WriteFile(pipe, message.GetString(), DWORD(message.GetLength()), &written, nullptr)) {
    GetKOLog()(KOLOG_INFO).Write("WriteFile Error");
  } else {
    GetKOLog()(KOLOG_INFO).Write("SendData ok!!");
  }
  CloseHandle(pipe);
}

LRESULT CZRUSNamedPipeMgr::ShowStartingNotice(WPARAM, LPARAM) {
  ShowNotice(65153, 0);
  return 0;
}

int CZRUSNamedPipeMgr::ShowNotice(UINT textId, UINT style) {
  return koShowMessage(GetSafeHwnd(), textId, style);
}

// ===========================================================================
// The companion: installation state, checks, launch

CString CZRUSNamedPipeMgr::ReadProgress() {
  char buf[260] = {};
  GetPrivateProfileString("ZRUS_Setup", "Progress", "NoFile", buf, sizeof buf, m_strSetupPath);
  m_strSetupProgress = buf;
  return m_strSetupProgress;
}

void CZRUSNamedPipeMgr::WriteProgress(const CString& value) {
  m_strSetupProgress = value;
  WritePrivateProfileString("ZRUS_Setup", "Progress", value, m_strSetupPath);
}

CString CZRUSNamedPipeMgr::GetInstallPath() { return ReadCompanionValue("FullPath", 128); }
CString CZRUSNamedPipeMgr::GetHostKey() { return ReadCompanionValue("PWRHKey", 512); }

BOOL CZRUSNamedPipeMgr::CheckInstaller() {
  CString path = GetInstallPath();
  if (path.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::CheckInstaller: IntallerPath Is Empty");
    m_nZRUSstatus = 1;
    return FALSE;
  }
  if (!CKocUtil::IsFile(path)) {
    GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::CheckInstaller: No Exe File");
    m_nZRUSstatus = 1;
    return FALSE;
  }
  return TRUE;
}

BOOL CZRUSNamedPipeMgr::CheckLanched() {
  if (::FindWindow(kCompanionClass, nullptr)) {
    RemoveLaunchFile();  // the companion is up: it has read its parameters
    return TRUE;
  }
  GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::CheckLanched: kopus.exe did't running now");
  return FALSE;
}

BOOL CZRUSNamedPipeMgr::AskInstall() {
  if (ShowNotice(65158, MB_OKCANCEL) != IDOK) return FALSE;
  StartDownload();
  return TRUE;
}

void CZRUSNamedPipeMgr::StartDownload() {
  if (CFrameMgr* fm = GetFrameMgr()) fm->StartZRUSDownload();
}

BOOL CZRUSNamedPipeMgr::EnsureCompanion(const CString& action) {
  if (!m_bLoggedIn) return FALSE;
  CString progress = ReadProgress();
  if (!CheckInstaller() && (progress.CompareNoCase("NoFile") == 0 || progress.CompareNoCase("End") == 0)) {
    if (!AskInstall()) {
      WriteProgress("NoFile");
      return FALSE;
    }
    WriteProgress("Begin");
    progress = "Begin";
  }
  if (progress.CompareNoCase("NoFile") != 0) {
    if (progress.CompareNoCase("Begin") == 0) return FALSE;
    if (progress.CompareNoCase("Download") == 0) {
      StartDownload();
      return FALSE;
    }
    if (progress.CompareNoCase("Setup") == 0) {
      ShowNotice(65155, 0);
      return FALSE;
    }
  }
  if (CheckLanched()) {
    if (GetHostKey().CompareNoCase(UserKey()) != 0) {
      ShowNotice(65154, 0);
      return FALSE;
    }
    if (m_nZRUSstatus == 6) return TRUE;
    ShowNotice(35101, 0);
    return FALSE;
  }
  Lanch(action);
  return FALSE;
}

BOOL CZRUSNamedPipeMgr::Lanch(const CString& action) {
  CString path = GetInstallPath();
  if (path.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::Lanch: No Lanched");
    return FALSE;
  }
  // The path comes from the registry: it is started only when it names a
  // program that nobody but this user (or the system) can change.
  if (!IsTrustedProgram(path)) {
    GetKOLog()(KOLOG_ERROR).Write("ZRUSNamedPipeMgr::Lanch: program refused: %s", path.GetString());
    return FALSE;
  }
  char* records = nullptr;
  int count = 0;
  if (!KOSGetLoginInfoAuth(0, &records, &count)) {
    GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::Lanch: Get Login Auth Fail!!");
    return FALSE;
  }
  CString auth;
  for (int i = 0; i < count; ++i) {
    const char* r = records + size_t(i) * 556;
    if (i) auth += ",";
    auth.AppendFormat("%s:%s", r, r + 425);
  }
  delete[] records;

  CUserLoginData* user = g_pKoc ? g_pKoc->GetUserProfile() : nullptr;
  CString name = user ? user->Name() : CString(), key = UserKey(), appId = user ? user->AppID() : CString();
  CString version = g_pKoc ? g_pKoc->GetVersionText() : CString();
  CString tsid;  // the brokerage code comes from the trade manager (absent in this build)
  auto member = [](const char* n, const CString& v) { return CString("\"") + n + "\":" + JsonString(v); };

  // The user key and the authorisation values never go on the command
  // line: the whole parameter is written to a file only this user can read,
  // and the command line names it.
  CString full = "{" + member("Ver", "1.0") + "," + member("ID", name) + "," + member("RHKey", key) + "," +
                 member("APPID", appId) + "," + member("TSID", tsid) + "," + member("RealAuth", auth) + "," +
                 member("KOCVER", version) + "," + member("Action", action) + "}";
  // The file lives until the companion shows up (its window or its first
  // message), at the latest until this program ends.
  RemoveLaunchFile();
  std::string folder = ko::RuntimeFolder();
  CString file;
  file.Format("%s/%s%d.json", folder.c_str(), kLaunchFilePrefix, int(getpid()));
  int fd = folder.empty() ? -1 : ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (!f) {
    if (fd >= 0) ::close(fd);
    GetKOLog()(KOLOG_ERROR).Write("ZRUSNamedPipeMgr::Lanch: launch file cannot be written");
    return FALSE;
  }
  ::fchmod(fd, 0600);
  std::fputs(full, f);
  std::fclose(f);
  m_strLaunchFile = file;
  CString param = "{" + member("Ver", "1.0") + "," + member("ID", name) + "," + member("APPID", appId) + "," +
                  member("TSID", tsid) + "," + member("KOCVER", version) + "," + member("Action", action) + "," +
                  member("ParamFile", file) + "}";

  m_nZRUSstatus = 5;
  GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::Lanch Path:[%s] Param:[%s]", path.GetString(), param.GetString());
  HANDLE h = ko::StartProcess({ko::HostPath(path.GetString()), param.GetString()});
  if (h) CloseHandle(h);
  return TRUE;
}

void CZRUSNamedPipeMgr::SilentDownload() {
  CString folder = g_pConfig ? g_pConfig->GetAppPath() : CString();
  CString path, params;
  path.Format("%s\\CheckKopUS.exe", folder.GetString());
  params.Format("/S /D=%s", folder.GetString());
  GetKOLog()(KOLOG_INFO).Write("ZRUSNamedPipeMgr::SilentDownload(): Path:%s, Params:%s", path.GetString(),
                               params.GetString());
  ShellExecuteA(nullptr, "runas", path, params, nullptr, SW_HIDE);
}
