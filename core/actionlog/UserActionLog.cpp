#include "core/actionlog/UserActionLog.h"

#include <rapidjson/document.h>

#include <cstdlib>
#include <ctime>
#include <mutex>

#include "RHUtil/RHUtil.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/koApp.h"
#include "koUtil/Base64Util.h"
#include "koUtil/FileUtil.h"
#include "koUtil/JsonUtil.h"
#include "koUtil/UrlEncoder.h"
#include "koXmlKit3/koXmlKit3.h"
#include "koZipper2/koZipper2.h"
#include "store/SqlCloth.h"

namespace {

std::mutex g_partnerLock;
CString g_partnerMode = "PartnerTV";
CString g_partnerPath = "/partnertv/";

void AppendJsonString(CString& out, const CString& text) {
  out += '"';
  for (int i = 0; i < text.GetLength(); ++i) {
    unsigned char c = static_cast<unsigned char>(text.GetString()[i]);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          CString esc;
          esc.Format("\\u%04x", c);
          out += esc;
        } else {
          out += char(c);  // other bytes, those above 127 too, as they are
        }
    }
  }
  out += '"';
}

void AppendMember(CString& out, const char* name, const CString& value) {
  if (out.GetLength() > 1) out += ',';
  AppendJsonString(out, name);
  out += ':';
  AppendJsonString(out, value);
}

CString MemberText(const rapidjson::Value& doc, const char* name, bool* present = nullptr) {
  if (present) *present = false;
  if (!doc.IsObject()) return CString();
  auto it = doc.FindMember(name);
  if (it == doc.MemberEnd()) return CString();
  if (present) *present = true;
  if (!it->value.IsString()) return CString();
  return CString(it->value.GetString(), int(it->value.GetStringLength()));
}

}  // namespace

// ===========================================================================
// CUserActionLogUtilImp

IUserActionLogUtil* GetUserActionLogUtil() {
  static CUserActionLogUtilImp util;
  return &util;
}

void CUserActionLogUtilImp::SetPartnerChannel(const CString& mode, const CString& path) {
  std::lock_guard<std::mutex> lock(g_partnerLock);
  g_partnerMode = mode;
  g_partnerPath = path;
}

BOOL CUserActionLogUtilImp::IsLogEnabled() { return GetAPIUserActionLogSvc().IsEnabled(); }

CString CUserActionLogUtilImp::BuildActionJson(const UserActionRecord& r) {
  if (!IsLogEnabled()) return CString();
  CString json = "{";
  AppendMember(json, "Mode", r.Mode);
  if (!r.Action.IsEmpty()) AppendMember(json, "Action", r.Action);
  if (!r.GUID.IsEmpty()) AppendMember(json, "GUID", r.GUID);
  if (!r.PageType.IsEmpty()) AppendMember(json, "PageType", r.PageType);
  if (!r.PageURL.IsEmpty()) AppendMember(json, "PageURL", r.PageURL);
  json += '}';
  return json;
}

CString CUserActionLogUtilImp::MakeTimeStamp() {
  CFrameMgr* fm = GetFrameMgr();
  if (!fm) return CString();
  time_t t = time_t(fm->GetServerTime(1));
  struct tm lt = {};
  localtime_r(&t, &lt);
  CString s;
  s.Format("%04d%02d%02d-%02d%02d%02d", lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
           lt.tm_sec);
  return s;
}

BOOL CUserActionLogUtilImp::LogActionJson(const CString& json, const ActionParamList& params) {
  if (!IsLogEnabled() || json.IsEmpty()) return FALSE;
  rapidjson::Document doc;
  if (!JsonUtil::Parse(json, doc)) {
    GetKOLog()(KOLOG_INFO).Write("UserActionLog: Parser Json Error!");
    return FALSE;
  }
  CString mode = MemberText(doc, "Mode");
  CString action = MemberText(doc, "Action");
  if (action == "run_user") action = "run/user";
  if (action == "run_system") action = "run/system";

  CString partnerMode, partnerPath;
  {
    std::lock_guard<std::mutex> lock(g_partnerLock);
    partnerMode = g_partnerMode;
    partnerPath = g_partnerPath;
  }

  CString path;
  if (mode == "News") {
    CString guid = MemberText(doc, "GUID");
    if (!guid.IsEmpty()) path = "/news/" + action + "/" + guid;
  } else if (mode == "Alert") {
    path = "/alert/" + action;
  } else if (mode == "indicator") {
    path = "/lm/indicator/" + action;
  } else if (mode == "ide") {
    path = "/lm/ide/" + action;
  } else if (mode == "sensor") {
    path = "/lm/sensor/" + action;
  } else if (mode == "filter") {
    path = "/lm/filter/" + action;
  } else if (mode == "backtest") {
    path = "/lm/backtest/run";
  } else if (mode == "trade") {
    path = "/trade/" + action;
  } else if (mode == "Page") {
    CString type = MemberText(doc, "PageType");
    CString url = MemberText(doc, "PageURL");
    if (!type.IsEmpty() && !url.IsEmpty()) path = "/pageview/" + type + "/" + url;
  } else if (mode == "symbolist") {
    path = "/setchange/update";
  } else if (!partnerMode.IsEmpty() && mode == partnerMode) {
    path = partnerPath + action;
  } else if (mode == "zrlite_login") {
    path = "/zrllogin/";
  }

  GetAPIUserActionLogSvc().AddLog(MakeTimeStamp(), path, params);
  return TRUE;
}

BOOL CUserActionLogUtilImp::LogActionPath(const CString& path, const ActionParamList& params) {
  if (!IsLogEnabled()) return FALSE;
  GetAPIUserActionLogSvc().AddLog(MakeTimeStamp(), path, params);
  return TRUE;
}

// ===========================================================================
// CUserLogPageData

CUserLogPageData::CUserLogPageData() {
  m_fields[5] = "0";
  m_fields[6] = "0";
  m_fields[9] = "0";
  m_fields[2] = "nu";
}

CString CUserLogPageData::GetField(int key) const {
  auto it = m_fields.find(key);
  return it == m_fields.end() ? CString() : it->second;
}

// ===========================================================================
// CUserActionLogSQLiteSvcImp

CUserActionLogSQLiteSvcImp::CUserActionLogSQLiteSvcImp() : m_pStore(new CSqlCloth) {}
CUserActionLogSQLiteSvcImp::~CUserActionLogSQLiteSvcImp() = default;

CString CUserActionLogSQLiteSvcImp::GetFolder() const { return g_pConfig ? g_pConfig->GetLogPath() : CString(); }

CString CUserActionLogSQLiteSvcImp::GetFileName() const {
  CString name;
  name.Format("%s%s.db", "KoUserLogSQLite", theApp.GetLanguage().GetString());
  return name;
}

bool CUserActionLogSQLiteSvcImp::EnsureOpen() { return m_pStore->EnsureOpen(GetFolder(), GetFileName()); }

bool CUserActionLogSQLiteSvcImp::InsertLogToSQLite(const CString& id, CMemFile& content, CString& error) {
  if (!EnsureOpen()) return false;
  return m_pStore->Insert(id, content, error) != FALSE;
}

bool CUserActionLogSQLiteSvcImp::UpdateLogToSQLite(const CString& id, CMemFile& content, CString& error) {
  GetKOLog()(KOLOG_INFO).Write("CUserActionLogSQLiteSvcImp::UpdateLogToSQLite() - [Begin]");
  bool ok = EnsureOpen() && m_pStore->Update(id, content, error);
  GetKOLog()(KOLOG_INFO).Write("CUserActionLogSQLiteSvcImp::UpdateLogToSQLite() - [End]");
  return ok;
}

bool CUserActionLogSQLiteSvcImp::LoadLogFromSQLite(const CString& id, CMemFile& content, CString& error) {
  GetKOLog()(KOLOG_INFO).Write("CUserActionLogSQLiteSvcImp::LoadLogFromSQLite() - [Begin]");
  bool ok = EnsureOpen() && m_pStore->Load(id, content, error);
  GetKOLog()(KOLOG_INFO).Write("CUserActionLogSQLiteSvcImp::LoadLogFromSQLite() - [End]");
  return ok;
}

bool CUserActionLogSQLiteSvcImp::DeleteLog(const CString& id, CString& error) {
  return m_pStore->Delete(id, error) != FALSE;
}

bool CUserActionLogSQLiteSvcImp::DeleteLogSQLiteFile() {
  // A closed database is opened again by the next operation.
  m_pStore->Close();
  CString path = CFileUtil::FilePathAppend(GetFolder(), GetFileName());
  return ::DeleteFile(path) != FALSE;
}

bool CUserActionLogSQLiteSvcImp::IsLogSQLiteFileExist() {
  CFileFind find;
  return find.FindFile(CFileUtil::FilePathAppend(GetFolder(), GetFileName())) != FALSE;
}

void WriteUserLogFromSqlite(IUserActionLogSQLiteSvc* store) {
  if (!store || !GetUserActionLogUtil()->IsLogEnabled()) return;
  CString info, log, err;
  CMemFile infoFile(1024), logFile(1024);
  store->LoadLogFromSQLite("UserInfo", infoFile, err);
  store->LoadLogFromSQLite("UserLog", logFile, err);
  info = CFileUtil::GetMemFileString(infoFile);
  log = CFileUtil::GetMemFileString(logFile);
  if (log.IsEmpty()) {
    if (info.IsEmpty()) GetKOLog()(KOLOG_INFO).Write("WriteUserLogFromSqlite: UserInfo Is Empty!!");
    GetKOLog()(KOLOG_INFO).Write("WriteUserLogFromSqlite: LogInfo Is Empty!!");
    store->DeleteLogSQLiteFile();
    return;
  }
  GetAPIUserActionLogSvc().AddSavedLog(info, log);
  store->DeleteLogSQLiteFile();
}

// ===========================================================================
// CUserActionLogPostDataSvcImp

bool CUserActionLogPostDataSvcImp::Init(const CString& keyUrl, const CString& postUrl, const CString& third) {
  m_strKeyUrl = keyUrl;
  m_strPostUrl = postUrl;
  m_strThird = third;
  LoadKey();
  return true;
}

void CUserActionLogPostDataSvcImp::LoadKey() {
  if (!GetUserActionLogUtil()->IsLogEnabled() || m_strKeyUrl.IsEmpty()) return;
  CString reply;
  if (RHUtil_gfnReadHTML(m_strKeyUrl, RHUtil::HeaderList(), reply, 7000, 0, 0) != 0) reply.Empty();
  CPugiXmlDocument doc;
  doc.LoadXml(reply);
  CPugiXmlNode modulus = doc.SelectSingleNode("Result/PublicKey/Modulus");
  if (!modulus.Empty()) {
    m_strModulus = modulus.Attribute("Value").Value();
  } else {
    m_strModulus.Empty();
    GetKOLog()(KOLOG_INFO).Write("UserActionLog Init RSA PublicKey_Modules failed");
  }
  CPugiXmlNode exponent = doc.SelectSingleNode("Result/PublicKey/Exponent");
  if (!exponent.Empty()) {
    m_strExponent = exponent.Attribute("Value").Value();
  } else {
    m_strExponent.Empty();
    GetKOLog()(KOLOG_INFO).Write("UserActionLog Init RSA PublicKey_ExponentVal failed");
  }
  CPugiXmlNode size = doc.SelectSingleNode("Result/MaximumSizeKB");
  if (!size.Empty()) {
    m_nMaxSizeKB = std::atoi(size.Attribute("Value").Value());
  } else {
    m_nMaxSizeKB = 0;
    GetKOLog()(KOLOG_INFO).Write("UserActionLog Init MaxSizeKB failed");
  }
}

bool CUserActionLogPostDataSvcImp::PostData(const CString& body, int infoMode, const CString& info, int bodyMode,
                                            bool compress, const CString& enc) {
  GetKOLog()(KOLOG_INFO).Write("UserActionLog PostData - [Begin]");
  bool enabled = GetUserActionLogUtil()->IsLogEnabled();
  CString encInfo, encBody, url;
  if (enabled) {
    if (infoMode == 0) encInfo = CBase64Util::Encode(info);
    else if (infoMode == 1) encInfo = info;
    if (bodyMode == 1) encBody = CBase64Util::Encode(body);
    else if (bodyMode == 2) encBody = body;
    // Query values are percent-encoded: Base64 and free texts carry '+',
    // '/', '=' and '&'.
    CString query;
    query.Format("?a=%d&b=%s&c=%d&d=%d&enc=%s", infoMode, CUrlEncoder::EncodeText(encInfo).GetString(), bodyMode,
                 compress ? 1 : 0, CUrlEncoder::EncodeText(enc).GetString());
    url.Format("%s%s", m_strPostUrl.GetString(), query.GetString());
  }
  if (encBody.IsEmpty()) return false;

  std::string bytes(encBody.GetString(), size_t(encBody.GetLength()) + 1);  // with a terminating zero
  const char* data = bytes.data();
  int len = encBody.GetLength();
  char* packed = nullptr;
  int packedLen = 0;
  if (compress) {
    if (!A2Gzip(int(bytes.size()), bytes.data(), &packed, &packedLen)) return false;
    data = packed;
    len = packedLen;
  }
  RHUtil::HeaderList headers;
  headers.emplace_back("RH-COOKIE", theApp.GetUserString("RHKEY"));
  CString reply;
  int err = RHUtil_gfnReadHTMLWithPostData(url, headers, 15000, data, len, reply, 0, 0);
  delete[] packed;
  if (err != 0) {
    // Not sent: the service keeps its entries for the next try.
    GetKOLog()(KOLOG_ERROR).Write("UserActionLog PostData - post failed: %d", err);
    return false;
  }
  GetKOLog()(KOLOG_INFO).Write("UserActionLog PostData - [End]");
  return true;
}
