#include "koNoticeSvc/koNoticeSvc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <set>

#include "KOSObj/KOSLibLog.h"
#include "RHNewsCenter/NewsPump.h"
#include "base/paths.h"
#include "koXmlKit3/koXmlKit3.h"

namespace {

struct Announce {
  CAnnounceData data;
  __time64_t when = -1;
};

struct Message {
  CMsgData data;
  __time64_t when = -1;
  std::string key;
};

// "yyyymmdd?hhmmss" -> local time; -1 when it is not one.
__time64_t FrameTime(const std::string& text) {
  int y, mo, d, h, mi, s;
  if (text.size() < 15 || sscanf(text.c_str(), "%4d%2d%2d", &y, &mo, &d) != 3 ||
      sscanf(text.c_str() + 9, "%2d%2d%2d", &h, &mi, &s) != 3)
    return -1;
  return CTime(y, mo, d, h, mi, s).GetTime();
}

struct Service {
  std::mutex mutex;
  std::vector<NoticeListener> listeners;
  std::vector<Announce> announces;
  std::vector<Message> messages;
  std::vector<CMsgData> waiting;
  std::set<std::string> delivered;
  bool connected = false;
  __time64_t connTime = 0;
  long long fileTime = -1;  // change stamp of the file read: nanoseconds and size
  std::unique_ptr<rhnews::CNewsPump> pump;
  IZRTradeHelper* tradeHelper = nullptr;

  static std::string File() { return ko::JoinPath(ko::JoinPath(ko::HomeFolder(), "Notice"), "Notice.xml"); }

  // Reads the file again when it changed. Called with `mutex` held.
  void Load() {
    struct stat st;
    long long mtime = stat(ko::HostPath(File()).c_str(), &st) == 0
                          ? (st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec) ^ (static_cast<long long>(st.st_size) << 1)
                          : -2;
    if (mtime == fileTime) return;
    fileTime = mtime;
    announces.clear();
    messages.clear();
    CPugiXmlDocument doc;
    if (mtime == -2 || !doc.LoadFile(ko::HostPath(File()).c_str())) return;
    for (const CPugiXmlNode& n : doc.SelectNodes("/Notice/Announce")) {
      Announce a;
      a.data.m_idType = unsigned(CPugiXmlUtil::GetAttr_Int(n, "IDType"));
      a.data.m_id = CPugiXmlUtil::GetAttr_String(n, "ID").GetString();
      a.data.m_appId = CPugiXmlUtil::GetAttr_String(n, "AppID").GetString();
      a.data.m_sourceId = CPugiXmlUtil::GetAttr_String(n, "SourceID").GetString();
      a.data.m_seqNo = unsigned(CPugiXmlUtil::GetAttr_Int(n, "SeqNo"));
      a.data.m_title = CPugiXmlUtil::GetAttr_String(n, "Title").GetString();
      a.data.m_url = CPugiXmlUtil::GetAttr_String(n, "Url").GetString();
      a.data.m_text = CPugiXmlUtil::GetNodeValue_String(n).GetString();
      a.data.m_clientDate = CPugiXmlUtil::GetAttr_String(n, "Date").GetString();
      CTime t;
      if (!CkoNoticeSvc::ConvertClientFormatDateToCTime(a.data.m_clientDate, t)) continue;
      a.when = t.GetTime();
      a.data.m_serverDate = t.Format("%Y%m%d%H%M%S").GetString();
      announces.push_back(std::move(a));
    }
    for (const CPugiXmlNode& n : doc.SelectNodes("/Notice/Message")) {
      Message m;
      m.data.m_type = CPugiXmlUtil::GetAttr_Int(n, "Type");
      m.data.m_frameTime = CPugiXmlUtil::GetAttr_String(n, "FrameTime").GetString();
      m.data.m_additional = CPugiXmlUtil::GetNodeValue_String(n).GetString();
      m.when = FrameTime(m.data.m_frameTime);
      if (m.when < 0) continue;
      m.key = "M" + std::to_string(m.data.m_type) + " " + m.data.m_frameTime + " " + m.data.m_additional;
      messages.push_back(std::move(m));
    }
  }

  void Tick() {
    std::vector<int> news;
    bool messagesWait = false;
    std::vector<NoticeListener> targets;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (!connected) return;
      Load();
      __time64_t now = CTime::GetCurrentTime().GetTime();
      for (size_t i = 0; i < announces.size(); ++i) {
        const Announce& a = announces[i];
        std::string key = "A" + a.data.m_sourceId + " " + a.data.m_id + " " + std::to_string(a.data.m_seqNo);
        if (a.when > now || !delivered.insert(key).second) continue;
        if (a.when > connTime) news.push_back(int(i));
      }
      for (const Message& m : messages) {
        if (m.when > now || !delivered.insert(m.key).second) continue;
        if (m.when > connTime) {
          waiting.push_back(m.data);
          messagesWait = true;
        }
      }
      targets = listeners;
    }
    for (NoticeListener l : targets) {
      for (int index : news) l(0, nullptr, index);
      if (messagesWait) l(0, nullptr, -1);
    }
  }
};

Service& Svc() {
  static Service* svc = new Service;  // kept until the process ends
  return *svc;
}

}  // namespace

BOOL CkoNoticeSvc::Init() {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.pump) s.pump = std::make_unique<rhnews::CNewsPump>([&s] { s.Tick(); });
  return TRUE;
}

void CkoNoticeSvc::Fini() {
  ConnOff();
  Service& s = Svc();
  std::unique_ptr<rhnews::CNewsPump> pump;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    pump.swap(s.pump);
    s.listeners.clear();
  }
  pump.reset();  // waits for a tick in progress
}

BOOL CkoNoticeSvc::ConnOn(const char* version, const char* userIdFull, const char* region) {
  Init();
  Service& s = Svc();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.connected = true;
    s.connTime = CTime::GetCurrentTime().GetTime();
    s.waiting.clear();
    s.delivered.clear();  // what a connection told belongs to that connection
    s.fileTime = -1;
  }
  koslib::Log()(64).Write("koNoticeSvc: on for %s (%s, %s)", userIdFull ? userIdFull : "", version ? version : "",
                          region ? region : "");
  if (!s.pump->IsRunning() && !s.pump->Start()) return FALSE;
  s.pump->Wake();
  return TRUE;
}

void CkoNoticeSvc::ConnOff() {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.connected = false;
  s.waiting.clear();
}

void CkoNoticeSvc::SetITradeHelper(IZRTradeHelper* helper) {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.tradeHelper = helper;
}

IZRTradeHelper* CkoNoticeSvc::GetITradeHelper() {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.tradeHelper;
}

BOOL CkoNoticeSvc::AddListener(NoticeListener listener) {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!listener || std::find(s.listeners.begin(), s.listeners.end(), listener) != s.listeners.end()) return FALSE;
  s.listeners.push_back(listener);
  return TRUE;
}

BOOL CkoNoticeSvc::RemoveListener(NoticeListener listener) {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = std::find(s.listeners.begin(), s.listeners.end(), listener);
  if (it == s.listeners.end()) return FALSE;
  s.listeners.erase(it);
  return TRUE;
}

bool CkoNoticeSvc::GetNoneAnnounceMsg(std::vector<CMsgData>& messages) {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  messages.clear();
  if (s.waiting.empty()) return false;
  messages.swap(s.waiting);
  return true;
}

bool CkoNoticeSvc::GetAnnounceByIndex(int index, CAnnounceData& announce) {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.Load();
  if (index < 0 || index >= int(s.announces.size())) return false;
  announce = s.announces[index].data;
  return true;
}

bool CkoNoticeSvc::GetAllAnnounce(std::vector<CAnnounceData>& announces) {
  Service& s = Svc();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.Load();
  announces.clear();
  __time64_t now = CTime::GetCurrentTime().GetTime();
  for (const Announce& a : s.announces)
    if (a.when <= now) announces.push_back(a.data);
  return !announces.empty();
}

bool CkoNoticeSvc::ConvertClientFormatDateToCTime(const std::string& text, CTime& time) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  int n = sscanf(text.c_str(), "%d/%d/%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec);
  if (n != 3 && n != 6) return false;
  CTime t(y, mo, d, h, mi, sec);
  if (t.GetTime() == -1) return false;
  time = t;
  return true;
}
