#include "core/util/WebCtrlUtil.h"

#include <rapidjson/document.h>

#include "app/koApp.h"
#include "koUtil/JsonUtil.h"
#include "koUtil/UrlEncoder.h"
#include "koWebEngineCtl/koWebEngineCtl.h"
#include "trade/UserHtmlSink.h"
#include "ui/ui.h"

IZRWebCtrl* CWebCtrlUtil::CreateChromeCtrl(int engineKind, const RECT&, CWnd* parent, CHtmlExternal* bridge, UINT,
                                           DWORD, DWORD, const CString& url, bool flag, COLORREF colour) {
  if (engineKind != 0) return nullptr;
  return CreatekoWebEngineCtl(parent ? parent->GetSafeHwnd() : nullptr, bridge, theApp.GetAppString("APPID"), url,
                              flag, colour);
}

void CallPageScript(IZRWebCtrl* ctrl, const CString& first, const CString& second) {
  if (!ctrl) return;
  CStringArray args;
  args.Add(second);
  CString result;
  ctrl->CallScript(first, args, result, 1);
}

bool CUserHtmlSink::DispatchParams(const CString& name, const CString& json, CString& result) {
  rapidjson::Document doc;
  if (!JsonUtil::Parse(json, doc) || !doc.IsObject()) return false;
  auto it = doc.FindMember("Params");
  if (it == doc.MemberEnd()) return false;
  const rapidjson::Value& list = it->value;
  int count = list.IsArray() ? int(list.Size()) : 0;
  auto p = [&](int i) -> CString {
    if (i >= count || !list[rapidjson::SizeType(i)].IsString()) return CString();
    return list[rapidjson::SizeType(i)].GetString();
  };
  if (name == "SetUrl") {
    if (p(2) == "1") {
      SetUrl(p(0), CUrlEncoder::DecodeText(p(1)), TRUE);
    } else {
      SetUrl(p(0), p(1), FALSE);
    }
  } else if (name == "SetUrlV2") {
    SetUrlV2(p(0), p(1), p(2));
  } else if (name == "SetPageParam") {
    if (count >= 3) SetPageParam(p(0), p(1), p(2));
  } else if (name == "GetSize") {
    GetSize(result);
  } else if (name == "SymbolContextMenu") {
    if (count >= 1) ShowSymbolMenu(p(0));
  } else if (name == "GetAttr") {
    if (count >= 1) GetHostValue(p(0), p(1), p(2), result);
  } else if (name == "GetHtmlSetting") {
    if (count >= 1) GetHtmlSetting(p(0), result);
  } else if (name == "SetHtmlSetting") {
    if (count >= 2) SetHtmlSetting(p(0), p(1));
  } else if (name == "Search") {
    if (count >= 1) Search(p(0));
  } else {
    return false;
  }
  return true;
}
