#include "ZUDObj.h"

#include <atomic>
#include <cstring>
#include <filesystem>

#include "ParserEngine.h"
#include "ReqMgr.h"
#include "XmlDoc.h"
#include "ZUdVantrelApp.h"
#include "TextCodec.h"

namespace ts {

namespace {

// The library-wide objects, in the order of their construction.
ZUdVantrelApp theApp;
ZUDObj theSession;
CKOLog theKOLog;
CKOLog theTSLog;
std::atomic<int> g_serverTimeOffset{0};

// Shared with the trading server; settings override them.
const char kDefaultSalt[] = "6f1C9e27-3B8d-4a50-9E7f-2d1A84c0B5e3";
const char kDefaultTokenConstant[] = "KoTsToken@2026";

struct BadResetTime {};

// Today's hh:mm at second 0, or tomorrow's when that lies before now.
__time64_t NextReset(int hhmm) {
  int hour = hhmm / 100;
  int minute = hhmm % 100;
  if (hhmm < 0 || hour > 23 || minute > 59) throw BadResetTime();
  CTime now = CTime::GetCurrentTime();
  CTime at(now.GetYear(), now.GetMonth(), now.GetDay(), hour, minute, 0, -1);
  __time64_t t = at.GetTime();
  if (t < now.GetTime()) t += 86400;
  return t;
}

void CopyOut(const CString& text, char* buffer) { std::memcpy(buffer, text.GetString(), size_t(text.GetLength()) + 1); }

}  // namespace

ZUdVantrelApp& TsApp() { return theApp; }
CKOLog& KoLog() { return theKOLog; }
CKOLog& TsLog() { return theTSLog; }

__time64_t GetServerTime() { return CTime::GetCurrentTime().GetTime() - g_serverTimeOffset.load(); }

ZUDObj& ZUDObj::Instance() { return theSession; }

void ZUDObj::Term() {
  delete m_pReqMgr;
  m_pReqMgr = nullptr;
  for (char*& text : m_pConfigTexts) {
    delete[] text;
    text = nullptr;
  }
}

CString ZUDObj::GetTSIDString() {
  if (m_strTSID.IsEmpty()) m_strTSID = TsApp().LoadString(2001);
  return m_strTSID;
}

int ZUDObj::GetTSID(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  CString code = GetTSIDString();
  if (code.GetLength() + 1 > size) {
    buffer[0] = 0;
    return 0;
  }
  CopyOut(code, buffer);
  return 1;
}

int ZUDObj::GetTSName(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  CString name = TsApp().LoadString(2000);
  if (name.GetLength() + 1 > size) {
    buffer[0] = 0;
    return 0;
  }
  CopyOut(name, buffer);
  return 1;
}

int ZUDObj::SetProxy(const char* server, const char* bypass, const char* user, const char* password) {
  if (!m_pReqMgr) return 0;
  m_pReqMgr->SetProxy(server, bypass, user, password);
  return 1;
}

DWORD* ZUDObj::GetMarketFlags(DWORD* out) {
  if (out) *out = m_dwMarketFlags;
  return out;
}

void ZUDObj::SetServerTimeOffset(int seconds) { g_serverTimeOffset = seconds; }

void ZUDObj::SetUserFieldLists(const CStringArray* listA, const CStringArray* listB, const char* text) {
  auto merge = [](CStringArray& to, const CStringArray* from) {
    if (!from) return;
    for (INT_PTR i = 0; i < from->GetSize(); ++i) {
      bool present = false;
      for (INT_PTR j = 0; j < to.GetSize() && !present; ++j) present = to[j] == from->GetAt(i);
      if (!present) to.Add(from->GetAt(i));
    }
  };
  merge(m_userListA, listA);
  merge(m_userListB, listB);
  m_strUserText = text ? text : "";
}

char* ZUDObj::LoadTextResource(HMODULE module, UINT id) {
  if (!module) return nullptr;
  HRSRC res = FindResource(module, MAKEINTRESOURCE(id), "TEXTFILE");
  if (!res) return nullptr;
  HGLOBAL data = LoadResource(module, res);
  if (!data) return nullptr;
  DWORD size = SizeofResource(module, res);
  if (size == 0) return nullptr;
  const void* bytes = LockResource(data);
  if (!bytes) return nullptr;
  char* text = new (std::nothrow) char[size + 1];
  if (!text) return nullptr;
  std::memcpy(text, bytes, size);
  text[size] = 0;
  return text;
}

int ZUDObj::LoadConfigTexts() {
  static const UINT kIds[4] = {3001, 3000, 3002, 3003};
  for (int i = 0; i < 4; ++i) {
    delete[] m_pConfigTexts[i];
    m_pConfigTexts[i] = LoadTextResource(TsApp().GetModule(), kIds[i]);
  }
  return 1;
}

const char* ZUDObj::GetConfigText(int index) {
  if (index < 0 || index > 3) return nullptr;
  return m_pConfigTexts[index];
}

HBITMAP ZUDObj::GetLogoBitmap() {
  // The library draws with its own private copy of the platform, whose GDI
  // handles mean nothing to the caller's drawing layer; it hands out no
  // bitmap handle. The logo stays in the library's resources as bitmap 2500.
  return nullptr;
}

CString ZUDObj::GetResText2002() {
  if (m_strRes2002.IsEmpty()) m_strRes2002 = TsApp().LoadString(2002);
  return m_strRes2002;
}

CString ZUDObj::GetResText2003() {
  if (m_strRes2003.IsEmpty()) m_strRes2003 = TsApp().LoadString(2003);
  return m_strRes2003;
}

void ZUDObj::SetServers(const char* stock, const char* stockForTrade, const char* hk, const char* hkForTrade) {
  if (stock && *stock) {
    m_strStockServer = stock;
    m_strStockTradeServer = stockForTrade && *stockForTrade ? stockForTrade : stock;
  }
  if (hk && *hk) {
    m_strHKServer = hk;
    m_strHKTradeServer = hkForTrade && *hkForTrade ? hkForTrade : hk;
  }
}

int ZUDObj::GetUnitSize(CString* symbol, int* value) {
  if (m_pUnitSize && value) return m_pUnitSize->QueryUnitSize(symbol, value);
  return 1000;
}

int ZUDObj::GetPwdLevel(int cmd, int marketKind) const {
  if (cmd == 4) return m_nFuturePwdLevel;
  if (cmd == 5 || (cmd == 6 && marketKind == 2)) return m_nHKPwdLevel;
  return m_nStockPwdLevel;
}

namespace {

bool IsMultiTrade(int cmd, int subCmd) {
  return (cmd == 2 && (subCmd == 10 || subCmd == 12)) || (cmd == 4 && (subCmd == 10 || subCmd == 11)) ||
         (cmd == 6 && (subCmd == 1 || subCmd == 2));
}

}  // namespace

int ZUDObj::GetHttpTimeout(BOOL trade, int cmd, int subCmd) const {
  if (!trade) return m_nHttpTimeout;
  return IsMultiTrade(cmd, subCmd) ? m_nMultiHttpTimeout : m_nTradeHttpTimeout;
}

int ZUDObj::GetSocketTimeout(BOOL trade, int cmd, int subCmd) const {
  if (!trade) return m_nSocketTimeout;
  return IsMultiTrade(cmd, subCmd) ? m_nMultiSocketTimeout : m_nTradeSocketTimeout;
}

CString ZUDObj::GetUserValueSalt() const {
  CSingleLock lock(&m_settingsLock, TRUE);
  return m_strSalt.IsEmpty() ? CString(kDefaultSalt) : m_strSalt;
}

CString ZUDObj::GetRequestTokenConstant() const {
  CSingleLock lock(&m_settingsLock, TRUE);
  return m_strTokenConstant.IsEmpty() ? CString(kDefaultTokenConstant) : m_strTokenConstant;
}

void ZUDObj::ReadSettings(const MSXML2::IXMLDOMElementPtr& root, int first, int last) {
  auto text = [&](const char* path, CString& member) {
    CString value;
    if (CXmlDoc::ReadText(root, path, value)) member = value;
  };
  auto number = [&](const char* path, int& member) {
    DWORD value = 0;
    if (CXmlDoc::ReadUnsigned(root, path, value)) member = int(value);
  };
  for (int order = first; order <= last; ++order) {
    switch (order) {
      case 1: text("/TSInitData/StockServer", m_strStockServer); break;
      case 2: text("/TSInitData/HKStockServer", m_strHKServer); break;
      case 3: number("/TSInitData/StockTradeCheckPeriod", m_nStockCheckPeriod); break;
      case 4: number("/TSInitData/HKStockTradeCheckPeriod", m_nHKCheckPeriod); break;
      case 5: number("/TSInitData/StockPwdLevel", m_nStockPwdLevel); break;
      case 6: number("/TSInitData/FuturePwdLevel", m_nFuturePwdLevel); break;
      case 7: number("/TSInitData/HKPwdLevel", m_nHKPwdLevel); break;
      case 8: number("/TSInitData/Encrypt", m_nEncrypt); break;
      case 9: text("/TSInitData/EncryptMethod", m_strEncryptMethod); break;
      case 10: number("/TSInitData/LogLevel", m_nLogLevel); break;
      case 11: number("/TSInitData/SocketOrder", m_nSocketOrder); break;
      case 12: number("/TSInitData/SocketEncrypt", m_nSocketEncrypt); break;
      case 13: number("/TSInitData/StockOrderExpireTime", m_nStockOrderExpire); break;
      case 14: number("/TSInitData/FutureOrderExpireTime", m_nFutureOrderExpire); break;
      case 15: number("/TSInitData/StockResetTime", m_nStockResetTime); break;
      case 16: number("/TSInitData/FutureResetTime", m_nFutureResetTime); break;
      case 17: number("/TSInitData/KOSEncrypt", m_nKOSEncrypt); break;
      case 18: text("/TSInitData/KOSEncryptMethod", m_strKOSEncryptMethod); break;
      case 19: {
        CString v;
        if (CXmlDoc::ReadText(root, "/TSInitData/StockServerForTrade", v)) m_strStockTradeServer = v;
        else m_strStockTradeServer = m_strStockServer;
        break;
      }
      case 20: {
        CString v;
        if (CXmlDoc::ReadText(root, "/TSInitData/HKStockServerForTrade", v)) m_strHKTradeServer = v;
        else m_strHKTradeServer = m_strHKServer;
        break;
      }
      case 21: text("/TSInitData/StockServerSim", m_strSimServer); break;
      case 22: {
        CString v;
        if (CXmlDoc::ReadText(root, "/TSInitData/StockServerSimForTrade", v)) m_strSimTradeServer = v;
        else m_strSimTradeServer = m_strSimServer;
        break;
      }
      case 23: number("/TSInitData/SocketTimeout", m_nSocketTimeout); break;
      case 24: number("/TSInitData/HttpTimeout", m_nHttpTimeout); break;
      case 25: {
        DWORD v = 0;
        m_nTradeSocketTimeout = CXmlDoc::ReadUnsigned(root, "/TSInitData/TradeSocketTimeout", v) ? int(v) : m_nSocketTimeout;
        break;
      }
      case 26: {
        DWORD v = 0;
        m_nTradeHttpTimeout = CXmlDoc::ReadUnsigned(root, "/TSInitData/TradeHttpTimeout", v) ? int(v) : m_nHttpTimeout;
        break;
      }
      case 27: {
        DWORD v = 0;
        m_nMultiSocketTimeout =
            CXmlDoc::ReadUnsigned(root, "/TSInitData/MultiTradeSocketTimeout", v) ? int(v) : m_nSocketTimeout;
        break;
      }
      case 28: {
        DWORD v = 0;
        m_nMultiHttpTimeout = CXmlDoc::ReadUnsigned(root, "/TSInitData/MultiTradeHttpTimeout", v) ? int(v) : m_nHttpTimeout;
        break;
      }
      case 29: {
        // The "M1" key table: exactly 32 lines, else the table stays.
        MSXML2::IXMLDOMNodeListPtr lines;
        try {
          lines = root->selectNodes("/TSInitData/EncryptKeyTable/Line");
        } catch (const _com_error&) {
        }
        if (lines && lines->Getlength() == 32) {
          std::vector<CString> table;
          for (long i = 0; i < 32; ++i) {
            CString line = lines->Getitem(i)->Gettext();
            if (line.IsEmpty()) break;
            table.push_back(line);
          }
          if (table.size() == 32) TsApp().Engine().SetKeyTable(table);
        }
        break;
      }
      case 30: {
        CString v;
        if (CXmlDoc::ReadText(root, "/TSInitData/UserValueSalt", v) && !v.IsEmpty()) {
          CSingleLock lock(&m_settingsLock, TRUE);
          m_strSalt = v;
        }
        break;
      }
      case 31: {
        CString v;
        if (CXmlDoc::ReadText(root, "/TSInitData/RequestTokenConstant", v) && !v.IsEmpty()) {
          CSingleLock lock(&m_settingsLock, TRUE);
          m_strTokenConstant = v;
        }
        break;
      }
      default: break;
    }
  }
}

int ZUDObj::Init(const char* settings) {
  if (!TsApp().EnsureCipherEngine()) return 0;
  if (!settings || !*settings) return 0;
  CXmlDoc doc;
  if (!doc.LoadXml(CString(FromBig5(settings)))) return 0;
  MSXML2::IXMLDOMElementPtr root = doc.GetRoot();
  try {
    ReadSettings(root, 1, 16);
    m_tNextStockReset = NextReset(m_nStockResetTime);
    m_tNextFutureReset = NextReset(m_nFutureResetTime);
    ReadSettings(root, 17, 31);
  } catch (...) {
    DiscardCurrentException();
    return 0;
  }

  try {
    CReqMgr* manager = new CReqMgr(m_nEncrypt, m_nSocketEncrypt, m_strEncryptMethod);
    manager->Init();
    delete m_pReqMgr;
    m_pReqMgr = manager;
  } catch (...) {
    DiscardCurrentException();
  }

  std::filesystem::path module(ko::NativeSeparators(TsApp().GetModuleFile().str()));
  std::string folder = (module.parent_path().parent_path() / "Log").string();
  CString code = GetTSIDString();
  KoLog().storage(folder.c_str(), "KO", code, TRUE, FALSE);
  KoLog()(64).Write("REDEV Init OK Enc=%d EncMethod=%s", m_nEncrypt, m_strEncryptMethod);
  TsLog().storage(folder.c_str(), "TS", code, TRUE, TRUE);
  return 1;
}

int ZUDObj::CheckDailyReset(int marketKind) {
  __time64_t* next = marketKind == 2 ? &m_tNextStockReset : marketKind == 4 ? &m_tNextFutureReset : nullptr;
  if (!next) return 0;
  if (*next <= CTime::GetCurrentTime().GetTime()) {
    *next += 86400;
    return 1;
  }
  return 0;
}

ZUDObj::Settings ZUDObj::GetSettings() const {
  Settings s;
  s.stockServer = m_strStockServer;
  s.hkServer = m_strHKServer;
  s.stockTradeServer = m_strStockTradeServer;
  s.hkTradeServer = m_strHKTradeServer;
  s.simServer = m_strSimServer;
  s.simTradeServer = m_strSimTradeServer;
  s.stockCheckPeriod = m_nStockCheckPeriod;
  s.hkCheckPeriod = m_nHKCheckPeriod;
  s.stockPwdLevel = m_nStockPwdLevel;
  s.futurePwdLevel = m_nFuturePwdLevel;
  s.hkPwdLevel = m_nHKPwdLevel;
  s.encrypt = m_nEncrypt;
  s.socketEncrypt = m_nSocketEncrypt;
  s.logLevel = m_nLogLevel;
  s.stockResetTime = m_nStockResetTime;
  s.futureResetTime = m_nFutureResetTime;
  s.httpTimeout = m_nHttpTimeout;
  s.tradeHttpTimeout = m_nTradeHttpTimeout;
  s.multiHttpTimeout = m_nMultiHttpTimeout;
  s.socketTimeout = m_nSocketTimeout;
  s.tradeSocketTimeout = m_nTradeSocketTimeout;
  s.multiSocketTimeout = m_nMultiSocketTimeout;
  s.nextStockReset = m_tNextStockReset;
  s.nextFutureReset = m_tNextFutureReset;
  s.encryptMethod = m_strEncryptMethod;
  s.hasReqMgr = m_pReqMgr != nullptr;
  return s;
}

}  // namespace ts
