// CkoApp: the bracketed markers of stored URLs and texts, expanded for the
// current user and installation and collapsed back before storing.
#include <cstdint>

#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/KocLogin.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "core/services/DefaultSystemList.h"
#include "settings/SysParam.h"
#include "trade/PWVersionMgr.h"
#include "trade/UserLoginData.h"
#include "web/UrlRecord.h"

namespace {

// The multiplier and modulus of the "[KO.KEY]" check value, shared with the
// web servers that verify it.
constexpr int32_t kCheckMultiplier = 31;
constexpr int32_t kCheckModulus = 1000003;

// Arithmetic of signed 32-bit numbers that wraps as the machine does.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

void ReplaceIfPresent(CString& text, const char* marker, const CString& value) {
  if (text.Find(marker) >= 0) text.Replace(marker, value);
}

}  // namespace

CString CkoApp::ExpandMacros(const CString& text, const char* symbol) const {
  CString out = text;
  if (out.Find('[') < 0) {
    // Nothing to replace; only the cut of step 5 can apply.
    CUrlRecord url;
    int id = url.Parse(out) ? url.GetSchemeId() : 0;
    if ((id == 4 || id == 5 || id == 9 || id == 10) && out.Find('|') >= 0) out = out.Left(out.Find('|'));
    return out;
  }
  CString p = g_pConfig->GetAppPath();
  CUserLoginData* user = g_pKoc ? g_pKoc->GetUserProfile() : nullptr;
  // 1.
  ReplaceIfPresent(out, "[KOP.USER]", "User" + g_pConfig->GetUserSubFolder(FALSE));
  if (out.Find("[KOP.HTMLSERVER") >= 0) {
    out.Replace("[KOP.HTMLSERVER]", g_pStkMgr ? g_pStkMgr->GetHtmlServer() : CString());
    out.Replace("[KOP.HTMLSERVERRD2]", m_strHtmlServerRD2);
  }
  ReplaceIfPresent(out, "[KOP.RHKEY]", user ? user->Key() : CString());
  ReplaceIfPresent(out, "[KOP.INSTALLFOLDER]", p);
  ReplaceIfPresent(out, "[KOP.SYSTEMPAGEFOLDER]", p + "\\System\\Page");
  ReplaceIfPresent(out, "[KOP.WEBTEMPLATE]", g_pConfig->GetWebTemplatePath());
  ReplaceIfPresent(out, "[KOP.WEBTEMPLATE.FILE]", "file:///" + g_pConfig->GetWebTemplatePath());
  if (out.Find("[KOP.KMSERVER]") >= 0) out.Replace("[KOP.KMSERVER]", GetUserString("KMSERVER"));
  // 2.
  if (symbol) {
    CString whole(symbol);
    ReplaceIfPresent(out, "[KOP.SYMBOL]", whole);
    CString s = whole;
    int bar = s.Find('|');
    if (bar >= 0) s = s.Left(bar);
    int dot = s.ReverseFind('.');
    if (dot >= 0) ReplaceIfPresent(out, "[KOP.SYMBOLUNEXCH]", s.Left(dot));
  }
  // 3-4.
  ReplaceIfPresent(out, "[KO.APPNAME]", m_strAppName);
  ReplaceIfPresent(out, "[KO.KOPAPPID]", m_strAppID);
  if (out.Find("[KO.USERID]") >= 0) out.Replace("[KO.USERID]", g_pStkMgr ? g_pStkMgr->GetUserID() : CString());
  if (out.Find("[KOP.KOS]") >= 0) {
    CString host, path;
    CKocLogin::GetCurrentServer(host, path);
    out.Replace("[KOP.KOS]", host);
  }
  // 5.
  {
    CUrlRecord url;
    int id = url.Parse(out) ? url.GetSchemeId() : 0;
    if ((id == 4 || id == 5 || id == 9 || id == 10) && out.Find('|') >= 0) out = out.Left(out.Find('|'));
  }
  // 6.
  if (out.Find("[KO.UID]") >= 0) out.Replace("[KO.UID]", user ? user->Name() : CString());
  if (out.Find("[KO.BID]") >= 0) out.Replace("[KO.BID]", user ? user->BID() : CString());
  if (out.Find("[KO.KEY]") >= 0) {
    CString key;
    key.Format("%d", ComputeCheckValue((user ? user->BID() : CString()) + (user ? user->Name() : CString())));
    out.Replace("[KO.KEY]", key);
  }
  // 7.
  ReplaceDefaultSymbolMarker(out);
  return out;
}

BOOL CkoApp::ReplaceDefaultSymbolMarker(CString& text) const {
  if (text.Find("[KOP.DEFSYMBOL") < 0) return FALSE;
  IDefaultSystemListSvc* lists = GetDefaultSystemListSvc();
  for (int i = 0; lists && i < lists->GetCount(); ++i) {
    CString marker;
    marker.Format("[KOP.DEFSYMBOL%d]", i);
    CString value = lists->GetValue(i);
    if (!value.IsEmpty() && text.Replace(marker, value) > 0) break;
  }
  return TRUE;
}

int CkoApp::ComputeCheckValue(const CString& text) const {
  IPWVersionMgr* reg = GetPWVersionMgr();
  if (!reg) return 0;
  int32_t add = reg->GetIntValue("GenKeyAdd", "");
  int32_t v = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    int32_t c = static_cast<signed char>(text[i]);
    v = Wrap(int64_t(c) + Wrap(int64_t(v) * kCheckMultiplier) % kCheckModulus + add);
  }
  return v % kCheckModulus;
}

CString CkoApp::CollapseMacros(const CString& text) const {
  CString out = text;
  CString server = g_pStkMgr ? g_pStkMgr->GetHtmlServer() : CString();
  if (server.IsEmpty() || out.Replace(server, "[KOP.HTMLSERVER]") == 0) {
    CString known = g_pStkMgr ? g_pStkMgr->FindKnownHtmlServer(out) : CString();
    if (!known.IsEmpty()) out.Replace(known, "[KOP.HTMLSERVER]");
  }
  CString p = g_pConfig->GetAppPath();
  if (!p.IsEmpty()) out.Replace(p, "[KOP.INSTALLFOLDER]");
  out.Replace("User", "[KOP.USER]");
  CString note = GetUserString("KMSERVER");
  if (!note.IsEmpty()) out.Replace(note, "[KOP.KMSERVER]");
  return out;
}

CString CkoApp::StripRcFileMarker(const CString& text) const {
  if (text.Find("[KOP.RCFILE]") != 0) return CString();
  CString out = text;
  out.Replace("[KOP.RCFILE]\\", "");
  return out;
}

CString CkoApp::GetSymbolPageUrl(int variant, const char* symbol) const {
  if (!g_pSysData) return CString();
  CString page = g_pSysData->GetCustomPage(variant ? 0 : 1);
  if (page.IsEmpty()) return CString();
  CString url;
  url.Format("page://%s?[KOP.SYMBOL]", page.GetString());
  return ExpandMacros(url, symbol);
}

CString CkoApp::GetSymbolLinkUrl(int, const char*, CString& title) const {
  // The menu configuration's URL items by symbol kind need the stock
  // manager's symbol attributes 110 and 111, which this build does not
  // answer yet: no link URL.
  title.Empty();
  return CString();
}

CString CkoApp::GetSymbolUrl(int variant, const char* symbol, CString& title) const {
  CString url = GetSymbolPageUrl(variant, symbol);
  if (!url.IsEmpty()) return url;
  return GetSymbolLinkUrl(variant, symbol, title);
}
