#include "koUserActionLog/koUserActionLog.h"

#include <mutex>
#include <set>
#include <string>

#include "KOSObj/KOSLibLog.h"

namespace {

CString Clean(const CString& text) {
  CString out = text;
  out.Replace('\t', ' ');
  out.Replace('\r', ' ');
  out.Replace('\n', ' ');
  return out;
}

CString InfoText(const LogUserInfo& u) {
  CString text;
  text.Format("uid=%s;app=%s;ver=%s;lang=%s", u.UserID.GetString(), u.AppID.GetString(), u.Version.GetString(),
              u.Lang.GetString());
  return text;
}

class LogService final : public IUserActionLogSvc {
 public:
  LogUserInfo GetUserInfo() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_user;
  }

  void AddLog(const CString& timeStamp, const CString& path, const ActionParamList& params) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_enabled) return;
    CString line = Clean(timeStamp) + "\t" + Clean(path) + "\t";
    for (size_t i = 0; i < params.size(); ++i) {
      if (i) line += "&";
      line += Clean(params[i].first) + "=" + Clean(params[i].second);
    }
    m_pending += line + "\n";
    Store();
    int limitKB = m_poster ? m_poster->GetMaxSizeKB() : 0;
    if (limitKB > 0 && m_pending.GetLength() >= limitKB * 1024) Post();
  }

  void AddSavedLog(const CString& userInfo, const CString& logText) override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!m_enabled || logText.IsEmpty()) return;
    koslib::Log()(64).Write("UserActionLog: saved log taken back (%d bytes, %s)", logText.GetLength(),
                            userInfo.GetString());
    CString saved = logText;
    if (saved.Right(1) != "\n") saved += "\n";
    m_pending = saved + m_pending;
    Store();
  }

  bool IsEnabled() override {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_enabled;
  }

  void Start(const LogUserInfo& user, std::shared_ptr<IUserActionLogPostDataSvc> poster,
             std::shared_ptr<IUserActionLogSQLiteSvc> store, bool enabled) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_enabled) Stop();
    m_user = user;
    m_poster = std::move(poster);
    m_store = std::move(store);
    m_inFile.clear();
    m_pending.Empty();
    m_enabled = enabled;
  }

  void Stop() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_enabled && !m_pending.IsEmpty()) Post();
    m_enabled = false;
    m_poster.reset();
    m_store.reset();
    m_inFile.clear();
    m_pending.Empty();
  }

 private:
  // The program's store updates only rows that are there, and an update of
  // an id without a row stores nothing yet reports success; an insert adds
  // a row every time. So an id goes into a file by one insert and is
  // updated after that. Ids already in the file are remembered, and found
  // by loading them when the file was there before this service wrote to it.
  bool Write(const char* id, const CString& text) {
    IUserActionLogSQLiteSvc& store = *m_store;
    if (!store.IsLogSQLiteFileExist()) m_inFile.clear();  // a new file has no rows
    CString error;
    if (!m_inFile.count(id)) {
      CMemFile probe;
      if (store.LoadLogFromSQLite(id, probe, error)) m_inFile.insert(id);
    }
    CMemFile file;
    file.Write(text.GetString(), UINT(text.GetLength()));
    file.SeekToBegin();
    if (m_inFile.count(id)) return store.UpdateLogToSQLite(id, file, error);
    if (!store.InsertLogToSQLite(id, file, error)) return false;
    m_inFile.insert(id);
    return true;
  }

  void Store() {
    if (!m_store) return;
    if (!Write("UserInfo", InfoText(m_user)) || !Write("UserLog", m_pending))
      koslib::Log()(8).Write("UserActionLog: the store refused the pending log");
  }

  void Post() {
    if (!m_poster || m_pending.IsEmpty()) return;
    if (!m_poster->PostData(m_pending, 0, InfoText(m_user), 1, true, CString())) return;
    m_pending.Empty();
    Store();
  }

  std::recursive_mutex m_mutex;
  bool m_enabled = false;
  LogUserInfo m_user;
  std::shared_ptr<IUserActionLogPostDataSvc> m_poster;
  std::shared_ptr<IUserActionLogSQLiteSvc> m_store;
  CString m_pending;
  std::set<std::string> m_inFile;  // ids with a row in the store's file
};

LogService& Service() {
  static LogService* service = new LogService;  // kept until the process ends
  return *service;
}

}  // namespace

IUserActionLogSvc& GetAPIUserActionLogSvc() { return Service(); }

void InitAPIUserActionLogSvc(const LogUserInfo& user, std::shared_ptr<IUserActionLogPostDataSvc> poster,
                             std::shared_ptr<IUserActionLogSQLiteSvc> store, bool mainEdition) {
  Service().Start(user, std::move(poster), std::move(store), mainEdition);
}

void FiniAPIUserActionLogSvc() { Service().Stop(); }
