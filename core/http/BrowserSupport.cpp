#include "core/http/BrowserSupport.h"

#include <rapidjson/document.h>

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "KoJSON/KoJSON.h"
#include "RHUtil/RHUtil.h"
#include "app/AppLog.h"
#include "app/FrameMgr.h"
#include "app/koApp.h"
#include "core/link/RequestEncrypt.h"
#include "koUtil/DefaultBrowserUtil.h"
#include "koUtil/EncryptEngine.h"
#include "koUtil/JsonUtil.h"
#include "koUtil/Split.h"
#include "koUtil/UrlEncoder.h"
#include "koUtil/XmlDoc.h"
#include "web/UrlRecord.h"

namespace {

const unsigned kFlushBytes = 0x80000;

CString UrlEncode(const CString& text) {
  CString result;
  if (char* encoded = CUrlEncoder::Encode(text)) {
    result = encoded;
    delete[] encoded;
  }
  return result;
}

// The seed of the request key text.
bool RequestSeed(CEncryptEngine& engine, CString& seed) {
  return engine.Init() >= 0 && engine.GenSeed(GetRequestKeyText(), seed) >= 0;
}

CString HostOf(const CString& url) {
  CString rest = url;
  int sep = rest.Find("://");
  if (sep >= 0) rest = rest.Mid(sep + 3);
  int end = rest.FindOneOf("/?#");
  if (end >= 0) rest = rest.Left(end);
  int at = rest.ReverseFind('@');
  if (at >= 0) rest = rest.Mid(at + 1);
  if (!rest.IsEmpty() && rest[0] != '[') {
    int colon = rest.Find(':');
    if (colon >= 0) rest = rest.Left(colon);
  }
  rest.MakeLower();
  return rest;
}

// Application values that hold no secret of the user's.
bool IsSecretKey(const CString& key) {
  CString upper = key;
  upper.MakeUpper();
  const char* words[] = {"KEY", "PASS", "PWD", "TOKEN", "SECRET", "AUTH"};
  for (const char* w : words)
    if (upper.Find(w) >= 0) return true;
  return false;
}

}  // namespace

CBrowserSupport& CBrowserSupport::GetInstance() {
  static CBrowserSupport instance;
  return instance;
}

CBrowserSupport::CBrowserSupport() : m_uploads(std::make_shared<Uploads>()) { RegisterActions(); }

CBrowserSupport::~CBrowserSupport() { Shutdown(5000); }

void CBrowserSupport::RegisterActions() {
  auto bind = [this](bool (CBrowserSupport::*handler)(const CString&, CString&)) {
    return BrowserAction([this, handler](const CString& a, CString& r) { return (this->*handler)(a, r); });
  };
  m_actions["app-id"] = bind(&CBrowserSupport::OnAppId);
  m_actions["openbrowser"] = bind(&CBrowserSupport::OnOpenBrowser);
  m_actions["domaincheck"] = bind(&CBrowserSupport::OnDomainCheck);
  m_actions["DoLog"] = bind(&CBrowserSupport::OnDoLog);
  m_actions["GetApInfo"] = bind(&CBrowserSupport::OnGetApInfo);
  m_actions["GetHttpRespData"] = bind(&CBrowserSupport::OnGetHttpRespData);
}

bool CBrowserSupport::Call(const CString& request, CString& reply) {
  reply.Empty();
  int eq = request.Find('=');
  CString name = eq >= 0 ? request.Left(eq) : CString();
  CString argument = eq >= 0 ? request.Mid(eq + 1) : request;
  auto it = m_actions.find(name.GetString());
  if (it == m_actions.end()) return false;
  return it->second(argument, reply);
}

bool CBrowserSupport::OnAppId(const CString&, CString& reply) {
  CString appId = theApp.GetAppString("APPID");
  UINT id = 57344;
  if (appId.CompareNoCase("KOP") == 0) {
    id = 64768;
  } else if (appId.CompareNoCase("KOPZRLITE") == 0) {
    id = 64767;
  }
  reply.LoadString(id);
  return true;
}

bool CBrowserSupport::OnOpenBrowser(const CString& argument, CString& reply) {
  // Only web addresses reach the browser.
  CString url = argument;
  url.Trim();
  CString lower = url;
  lower.MakeLower();
  if (lower.Left(7) == "http://" || lower.Left(8) == "https://") {
    CDefaultBrowserUtil::OpenDefaultBrowser(url, 0);
  } else {
    GetKOLog()(KOLOG_INFO).Write("CBrowserSupport::OnOpenBrowser - not a web address, not opened");
  }
  return true;
}

bool CBrowserSupport::OnDomainCheck(const CString& argument, CString& reply) {
  CString domain = argument;
  domain.MakeLower();
  if (m_blackList.find(domain) == m_blackList.end()) reply = "pass";
  return true;
}

bool CBrowserSupport::OnDoLog(const CString& argument, CString& reply) {
  auto escaped = [](CString text) {
    text.Replace("\r", "\\r");
    text.Replace("\n", "\\n");
    return text;
  };
  if (argument.Find("LogLvl=") < 0 || argument.Find("LogInfo=") < 0) {
    GetKOLog()(KOLOG_INFO).Write(escaped(argument));
    return false;
  }
  int lvl = argument.Find("Lvl=");
  int comma = argument.Find(',', lvl);
  CString levelText = comma >= 0 ? argument.Mid(lvl + 4, comma - lvl - 4) : CString();
  int level = atoi(levelText);
  switch (level) {
    case 1: case 2: case 4: case 8: case 16: case 32: case 64: case 128: case 256: case 512: break;
    default: level = 64;
  }
  CString rest = comma >= 0 ? argument.Mid(comma + 1) : argument;
  int info = rest.Find("LogInfo=");
  CString message = info >= 0 ? rest.Mid(info + 8) : CString();
  GetKOLog()(level).Write(escaped(message));
  return true;
}

bool CBrowserSupport::OnGetApInfo(const CString& argument, CString& reply) {
  if (!IsSecretKey(argument)) reply = theApp.GetAppString(argument);
  return true;
}

bool CBrowserSupport::IsOwnServerAddress(const CString& url) {
  CString host = HostOf(url);
  if (host.IsEmpty()) return false;
  if (host[0] == '[') return true;  // the host itself is one of the program's markers
  std::vector<CString> own;
  RHSInfo info;
  if (KOSGetRHSInfo(info))
    for (const CString& t : info.text) own.push_back(HostOf(t));
  for (int item : {32, 51}) {
    char buf[260] = {};
    if (KOSGetLoginInfo(item, buf, sizeof(buf) - 1)) own.push_back(HostOf(buf));
  }
  char html[260] = {};
  if (KOSGetHtmlHost(html)) own.push_back(HostOf(html));
  for (const CString& h : own)
    if (!h.IsEmpty() && h == host) return true;
  return false;
}

bool CBrowserSupport::OnGetHttpRespData(const CString& argument, CString& reply) {
  Json::Value request;
  if (!JsonUtil::Parse(argument, request) || !request.isObject()) return false;
  auto text = [&](const char* name) {
    const Json::Value& v = request[name];
    return v.isString() ? CString(v.asCString()) : CString();
  };
  CString url = text("url"), encparam = text("encparam"), dectag = text("dectag");
  int timeout = JsonUtil::GetValue_AsInt("timeout", request, 7);
  CString target = encparam.IsEmpty() ? url : EncryptQuery(encparam, url);
  // The user's markers (key, id) go only to the program's own servers.
  if (IsOwnServerAddress(target)) target = theApp.ExpandMacros(target);
  CString body = HttpGet(target, timeout);
  reply = dectag.IsEmpty() ? body : DecryptTag(dectag, body);
  return true;
}

CString CBrowserSupport::HttpGet(const CString& url, int seconds) {
  CString text;
  int code = RHUtil_gfnReadHTML(url, RHUtil::HeaderList(), text, static_cast<unsigned long>(std::max(0, seconds)) * 1000, 0, 0);
  return code == 0 ? text : CString();
}

CString CBrowserSupport::EncryptValue(CEncryptEngine& engine, const CString& key, const CString& text) {
  CString cipher;
  engine.EncryptMessage(key, text, cipher);
  return UrlEncode(cipher);
}

CString CBrowserSupport::EncryptNamedParams(const CStringArray& names, const CStringArray& pairs) {
  CEncryptEngine engine;
  CString key;
  RequestSeed(engine, key);
  CString query;
  for (INT_PTR i = 0; i < pairs.GetSize(); ++i) {
    CString pair = pairs[i];
    bool last = i + 1 == pairs.GetSize();
    bool matched = false;
    for (INT_PTR n = 0; n < names.GetSize(); ++n) {
      CString marker = names[n] + "=";
      if (pair.Find(marker) < 0) continue;
      pair.Replace(marker, "");
      query += names[n] + "=" + EncryptValue(engine, key, pair);
      if (!last) query += "&";
      matched = true;
    }
    if (!matched) {
      query += pair;
      if (!last) query += "&";
    }
  }
  return query;
}

CString CBrowserSupport::EncryptQuery(const CString& encparam, const CString& url) {
  CUrlRecord record;
  record.Parse(url);
  CString query = record.GetQuery();
  if (encparam == "All") {
    CEncryptEngine engine;
    CString key;
    RequestSeed(engine, key);
    return record.GetAddress() + "?" + EncryptValue(engine, key, query);
  }
  CStringArray names, pairs;
  koUtil_fnSplit(encparam, names, ',', TRUE);
  koUtil_fnSplit(query, pairs, '&', TRUE);
  CString rebuilt = EncryptNamedParams(names, pairs);
  if (rebuilt.IsEmpty()) return url;
  return GetUrlSchemeName(record.GetSchemeId()) + "://" + record.GetAddress() + "?" + rebuilt;
}

CString CBrowserSupport::DecryptTag(const CString& tag, const CString& xml) {
  CXmlDoc doc;
  if (!doc.LoadString(xml)) return CString();
  try {
    MSXML2::IXMLDOMElementPtr root = doc.GetRootNode();
    if (!root) return CString();
    MSXML2::IXMLDOMNodePtr node = root->selectSingleNode("/Result/Data/" + tag);
    if (!node) return CString();
    CEncryptEngine engine;
    CString key, plain;
    if (!RequestSeed(engine, key) || engine.DecryptMessage(key, node->Gettext(), plain) < 0) return CString();
    return plain;
  } catch (const _com_error&) {
    return CString();
  }
}

void CBrowserSupport::LoadBlackList() {
  CString address = theApp.GetUserString("BlackList");
  if (address.IsEmpty()) return;
  CString reply = HttpGet(address, 10);
  Json::Value root;
  if (!JsonUtil::Parse(reply, root)) return;
  CStringArray pieces;
  koUtil_fnSplit(JsonUtil::GetValue_AsCString("data", root), pieces, ';', TRUE);
  for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
    CString entry = pieces[i];
    entry.MakeLower();
    m_blackList.insert(entry);
  }
}

void CBrowserSupport::AddLoadingTimeLog(CString entry) {
  unsigned pending;
  {
    std::lock_guard<std::mutex> lock(m_logLock);
    m_pendingBytes += unsigned(entry.GetLength());
    m_pendingLogs.push_back(std::move(entry));
    pending = m_pendingBytes;
  }
  if (pending > kFlushBytes) FlushLoadingTimeLog();
}

CString CBrowserSupport::TakePendingLogs() {
  std::lock_guard<std::mutex> lock(m_logLock);
  CString joined;
  for (const CString& e : m_pendingLogs) joined += e + ",";
  m_pendingLogs.clear();
  m_pendingBytes = 0;
  return joined;
}

void CBrowserSupport::FlushLoadingTimeLog() {
  CString joined = TakePendingLogs();
  if (joined.IsEmpty()) return;
  joined.TrimRight(',');
  CString payload;
  payload.Format("{\"LogInfo\":[%s]}", joined.GetString());
  CString setting = theApp.GetUserString("WebLoadingTimeSetting");
  std::shared_ptr<Uploads> uploads = m_uploads;
  {
    std::lock_guard<std::mutex> lock(uploads->lock);
    ++uploads->running;
  }
  std::thread([uploads, setting, payload] {
    UploadLogThread(setting, payload);
    std::lock_guard<std::mutex> lock(uploads->lock);
    --uploads->running;
    uploads->done.notify_all();
  }).detach();
}

bool CBrowserSupport::Shutdown(DWORD waitMs) {
  FlushLoadingTimeLog();
  std::unique_lock<std::mutex> lock(m_uploads->lock);
  return m_uploads->done.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return m_uploads->running == 0; });
}

void CBrowserSupport::UploadLogThread(const CString& setting, const CString& payload) {
  rapidjson::Document doc;
  if (!JsonUtil::Parse(setting, doc) || !doc.IsObject()) return;
  auto server = doc.FindMember("LogServer");
  if (server == doc.MemberEnd() || !server->value.IsString()) return;
  CString url(server->value.GetString(), int(server->value.GetStringLength()));
  CFrameMgr* frames = GetFrameMgr();
  CString value = frames ? frames->EncryptText(payload, "") : CString();
  CString body;
  body.Format("LogInfo=%s", UrlEncode(value).GetString());
  const int length = body.GetLength() + 1;  // the NUL goes with the body
  std::unique_ptr<char[]> data(new (std::nothrow) char[size_t(length)]);
  if (!data) {
    GetKOLog()(KOLOG_ERROR).Write("%s: [%s] LoadingTime Log PostData copy Error", "BrowserSupport",
                                  "CBrowserSupport::UploadLogThread");
    return;
  }
  std::memcpy(data.get(), body.GetString(), size_t(length));
  CNewHttpFetcher fetcher;
  if (!fetcher.Init()) return;
  fetcher.AddHeader("Content-type", "application/x-www-form-urlencoded");
  char* reply = nullptr;
  int replyLength = 0;
  int code = fetcher.ReadHTMLWithPostData(url, &reply, &replyLength, 10000, data.get(), length, 1, 0, 0);
  if (code != 0) {
    GetKOLog()(KOLOG_ERROR).Write("%s: [%s] LoadingTime Log Request Error, ErrorCode: %d ", "BrowserSupport",
                                  "CBrowserSupport::UploadLogThread", code);
  }
  fetcher.EndRequest();
}
