#include "koCloud/koCloud.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include <sys/stat.h>
#include <time.h>

#include "KOSObj/KOSLibLog.h"
#include "base/paths.h"
#include "base/time.h"
#include "koXmlKit3/koXmlKit3.h"

namespace fs = std::filesystem;

namespace {

const char* FileOfKind(int kind) {
  switch (kind) {
    case koCloudFile_SymbolList: return "SymbolList.xml";
    case koCloudFile_AlertList: return "AlertList.xml";
    case koCloudFile_FavIndicator: return "FavIndicator.xml";
    default: return nullptr;
  }
}

CString StampOfTime(time_t secs) {
  struct tm local;
  localtime_r(&secs, &local);
  char buf[16];
  strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &local);
  return buf;
}

// yyyymmddhhmmss of a file's modification time (local time).
CString StampOfFile(const fs::path& p) {
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return CString();
  return StampOfTime(st.st_mtime);
}

std::string ReadText(const fs::path& p) {
  FILE* f = fopen(p.c_str(), "rb");
  if (!f) return std::string();
  std::string s;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  fclose(f);
  return s;
}

bool WriteText(const fs::path& p, const std::string& text) {
  FILE* f = fopen(p.c_str(), "wb");
  if (!f) return false;
  bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
  return fclose(f) == 0 && ok;
}

// Copies `from` over `to`, keeping the modification time.
bool CopyKeepingTime(const fs::path& from, const fs::path& to, std::error_code& ec) {
  fs::create_directories(to.parent_path(), ec);
  if (ec) return false;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) return false;
  fs::last_write_time(to, fs::last_write_time(from, ec), ec);
  return !ec;
}

}  // namespace

class CKOCloud::Settings final : public ISyncSetting {
 public:
  bool IsSyncAlertList() override { return alertList; }
  bool IsSyncSymbolList() override { return symbolList; }
  bool IsSyncFavIndicator() override { return favIndicator; }
  void SetSyncAlertList(bool on) override { alertList = on; }
  void SetSyncSymbolList(bool on) override { symbolList = on; }
  void SetSyncFavIndicator(bool on) override { favIndicator = on; }
  CString GetStoreFolder() override { return storeFolder; }
  void SetStoreFolder(const CString& folder) override { storeFolder = folder; }
  CString GetLastSyncTime(int kind) override { return last.count(kind) ? last[kind].first : CString(); }
  int GetLastSyncResult(int kind) override { return last.count(kind) ? last[kind].second : -1; }
  bool IsConfigured() override { return !storeFolder.IsEmpty() && (alertList || symbolList || favIndicator); }
  int GetFlag() override { return flag; }
  void SetFlag(int f) override { flag = f; }

  bool IsSynced(int kind) const {
    return (kind == koCloudFile_SymbolList && symbolList) || (kind == koCloudFile_AlertList && alertList) ||
           (kind == koCloudFile_FavIndicator && favIndicator);
  }

  bool alertList = false, symbolList = false, favIndicator = false;
  CString storeFolder;
  int flag = 0;
  std::map<int, std::pair<CString, int>> last;
};

CKOCloud::CKOCloud() : m_settings(new Settings) {}

CKOCloud::~CKOCloud() {
  FiniKOCloud();
  delete m_settings;
}

BOOL CKOCloud::InitKOCloud(ICloudUserInfo* user, ICloudDeviceInfo* device, IZRAppV2*) {
  if (!user) return FALSE;
  FiniKOCloud();
  m_appId = user->GetAppID();
  m_userId = user->GetUserID();
  m_userPath = user->GetUserPath();
  m_historyName = user->GetHistoryName();
  m_storeStatus = user->GetStoreStatus();
  m_device = device ? device->GetDeviceName() : CString();
  *m_settings = Settings();
  CPugiXmlDocument doc;
  if (doc.LoadFile(ko::HostPath(DataFile("CloudSync.xml").GetString()).c_str())) {
    CPugiXmlNode root = doc.SelectSingleNode("/CloudSync");
    m_settings->storeFolder = CPugiXmlUtil::GetAttr_String(root, "StoreFolder");
    m_settings->alertList = CPugiXmlUtil::GetAttr_Int(root, "AlertList") != 0;
    m_settings->symbolList = CPugiXmlUtil::GetAttr_Int(root, "SymbolList") != 0;
    m_settings->favIndicator = CPugiXmlUtil::GetAttr_Int(root, "FavIndicator") != 0;
    m_settings->flag = CPugiXmlUtil::GetAttr_Int(root, "Flag");
    m_syncUserList = CPugiXmlUtil::GetAttr_Int(root, "SyncUserList") != 0;
    m_symbolListStamp = CPugiXmlUtil::GetAttr_String(root, "SymbolListLastUpdate");
    for (const CPugiXmlNode& n : doc.SelectNodes("/CloudSync/Last"))
      m_settings->last[CPugiXmlUtil::GetAttr_Int(n, "Kind")] = {CPugiXmlUtil::GetAttr_String(n, "Time"),
                                                                CPugiXmlUtil::GetAttr_Int(n, "Result", -1)};
  }
  m_inited = true;
  return TRUE;
}

void CKOCloud::FiniKOCloud() {
  m_inited = false;
  m_sinks.clear();
}

void CKOCloud::AddCloudSyncEvent(IKOCloudSyncEvent* sink) {
  if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end()) m_sinks.push_back(sink);
}

void CKOCloud::RemoveCloudSyncEvent(IKOCloudSyncEvent* sink) {
  m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

BOOL CKOCloud::Save() {
  if (!m_inited || m_userPath.IsEmpty()) return FALSE;
  CPugiXmlDocument doc;
  doc.SetDeclaration("1.0", "utf-8");
  CPugiXmlNode root = doc.AppendChild("CloudSync");
  root.SetAttribute("StoreFolder", m_settings->storeFolder);
  root.SetAttribute("AlertList", m_settings->alertList ? 1 : 0);
  root.SetAttribute("SymbolList", m_settings->symbolList ? 1 : 0);
  root.SetAttribute("FavIndicator", m_settings->favIndicator ? 1 : 0);
  root.SetAttribute("Flag", m_settings->flag);
  root.SetAttribute("SyncUserList", m_syncUserList ? 1 : 0);
  root.SetAttribute("SymbolListLastUpdate", m_symbolListStamp);
  for (const auto& [kind, entry] : m_settings->last) {
    CPugiXmlNode n = root.AppendChild("Last");
    n.SetAttribute("Kind", kind);
    n.SetAttribute("Time", entry.first);
    n.SetAttribute("Result", entry.second);
  }
  std::string path = ko::HostPath(DataFile("CloudSync.xml").GetString());
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  return doc.SaveFile(path.c_str()) ? TRUE : FALSE;
}

ISyncSetting* CKOCloud::GetISyncSetting() { return m_inited ? m_settings : nullptr; }

CString CKOCloud::DataFile(const char* name) const {
  return ko::JoinPath(ko::JoinPath(m_userPath.GetString(), "Data"), name).c_str();
}

CString CKOCloud::StoreFile(const char* name) const {
  std::string out;
  std::string relative = std::string(m_appId.GetString()) + "/" + m_userId.GetString() + "/" + name;
  if (m_appId.IsEmpty() || m_userId.IsEmpty() || !ko::SafeJoin(m_settings->storeFolder.GetString(), relative, &out))
    return CString();
  return out.c_str();
}

void CKOCloud::Fire(int kind, int state, int code, const CString& message) {
  std::vector<IKOCloudSyncEvent*> sinks = m_sinks;
  for (IKOCloudSyncEvent* sink : sinks) sink->OnCloudSyncEvent(kind, state, code, 0, message);
}

int CKOCloud::DoSync(int kind, int action, int option, int status, BOOL) {
  m_actType = action;
  m_option = option;
  m_storeStatus = status;
  const char* file = FileOfKind(kind);
  if (!m_inited || !file || !m_settings->IsSynced(kind) || m_settings->storeFolder.IsEmpty()) return 0;
  Fire(kind, 3, koStorage::ZRStore_OK, CString());

  fs::path local = ko::HostPath(DataFile(file).GetString());
  CString storeName = StoreFile(file);
  fs::path remote = storeName.IsEmpty() ? fs::path() : fs::path(ko::HostPath(storeName.GetString()));
  std::error_code ec;
  CString failure;
  if (remote.empty()) {
    failure = "the store folder does not take this user";
  } else {
    bool haveLocal = fs::is_regular_file(local, ec), haveRemote = fs::is_regular_file(remote, ec);
    auto localTime = haveLocal ? fs::last_write_time(local, ec) : fs::file_time_type::min();
    auto remoteTime = haveRemote ? fs::last_write_time(remote, ec) : fs::file_time_type::min();
    fs::path device = remote.string() + ".device";
    if (haveRemote && remoteTime > localTime) {
      if (kind == koCloudFile_SymbolList && haveLocal) BackUpDataToHistory_ForSymbolList(StampOfFile(remote));
      if (!CopyKeepingTime(remote, local, ec)) failure = ec.message().c_str();
      if (failure.IsEmpty()) {
        if (kind == koCloudFile_SymbolList) m_symbolListStamp = StampOfFile(remote);
        if (ReadText(device) != m_device.GetString()) m_fromOtherDevice = true;
      }
    } else if (haveLocal && localTime > remoteTime) {
      if (!CopyKeepingTime(local, remote, ec) || !WriteText(device, m_device.GetString()))
        failure = ec ? CString(ec.message().c_str()) : CString("the store copy cannot be written");
      else if (kind == koCloudFile_SymbolList)
        m_symbolListStamp = StampOfFile(local);
    }
  }
  CString now = CTime::GetCurrentTime().Format("%Y%m%d%H%M%S");
  if (!failure.IsEmpty()) {
    WriteLog("DoSync " + CString(file) + " failed: " + failure, 8);
    m_settings->last[kind] = {now, 2};
    Fire(kind, 2, koStorage::ZRStore_Error, failure);
    return 0;
  }
  m_settings->last[kind] = {now, 0};
  Fire(kind, 0, koStorage::ZRStore_OK, CString());
  return 1;
}

BOOL CKOCloud::DoSyncDlg(CWnd*, const CString&) {
  koslib::LogAbsentOnce("koCloud dialogs", "the synchronisation dialogs come with the library's windows");
  return FALSE;
}

BOOL CKOCloud::DoSyncHistDlg(CWnd*) { return DoSyncDlg(nullptr, CString()); }

void CKOCloud::SetConnectState(BOOL connected) { m_connected = connected; }
BOOL CKOCloud::GetConnectState() const { return m_connected; }
BOOL CKOCloud::GetLogin() const { return m_login; }
void CKOCloud::SetLogin(BOOL login) { m_login = login; }
bool CKOCloud::IsSyncUserList() const { return m_syncUserList; }
void CKOCloud::SetIsSyncUserList(bool on) { m_syncUserList = on; }
void CKOCloud::SetAppID(const CString& appId) { m_appId = appId; }
CString CKOCloud::GetAppID() const { return m_appId; }
bool CKOCloud::GetFirstLoginSync(int kind) const { return (m_firstLoginSync & kind) != 0; }
void CKOCloud::SetFirstLoginSync(int kind, bool on) { m_firstLoginSync = on ? (m_firstLoginSync | kind) : (m_firstLoginSync & ~kind); }
void CKOCloud::ResetFirstLoginSync(int kind) { SetFirstLoginSync(kind, false); }
int CKOCloud::GetZRStoreStatus() const { return m_storeStatus; }
int CKOCloud::GetCloudActType() const { return m_actType; }
int CKOCloud::GetCloudOption() const { return m_option; }
CString CKOCloud::GetSymbolListLastUpdate() const { return m_symbolListStamp; }
void CKOCloud::SetSymbolListLastUpdate_ForSymbolList(const CString& stamp) { m_symbolListStamp = stamp; }
void CKOCloud::SetSymbolListChange(bool changed) { m_symbolListChange = changed; }
bool CKOCloud::GetSymbolListChange() const { return m_symbolListChange; }
void CKOCloud::SetSyncFromOtherDevice(bool on) { m_fromOtherDevice = on; }
bool CKOCloud::GetSyncFromOtherDevice() const { return m_fromOtherDevice; }

BOOL CKOCloud::BackUpDataToHistory_ForSymbolList(const CString& stamp) {
  if (!m_inited || m_userPath.IsEmpty()) return FALSE;
  fs::path local = ko::HostPath(DataFile("SymbolList.xml").GetString());
  std::string name = std::string(stamp.GetString()) + "_SymbolList.xml";
  std::string history = ko::JoinPath(m_userPath.GetString(), m_historyName.IsEmpty() ? "CloudHistory" : m_historyName.GetString());
  std::string target;
  if (!ko::SafeJoin(ko::HostPath(history), name, &target)) return FALSE;
  std::error_code ec;
  if (!fs::is_regular_file(local, ec)) return FALSE;
  return CopyKeepingTime(local, target, ec) ? TRUE : FALSE;
}

void CKOCloud::WriteLog(const CString& text, int level) { koslib::Log()(level).Write("koCloud: %s", text.GetString()); }
