#include "core/endpoints/MultiCondFilterURL.h"

#include <rapidjson/document.h>

#include "KOSObj/KOSObj.h"
#include "app/AppLog.h"
#include "koUtil/JsonUtil.h"

namespace {

struct HostRecord {
  CString host;
  CString host2;
};

HostRecord& Record() {
  static HostRecord record;
  return record;
}

CString Refresh(CString& text, int item) {
  char buf[128] = {};
  KOSGetLoginInfo(item, buf, 127);
  text = buf;
  return text;
}

}  // namespace

void CMultiCondFilterURLMgr_Impl::Load() {
  char buf[1024] = {};
  KOSGetUserExtraValue("", "MultiCondFilterURL", buf, sizeof(buf));
  if (!buf[0]) {
    GetKOLog()(KOLOG_ERROR).Write("MultiCondFilterURL KOS - MultiCondFilterURL IsEmpty()!!!");
    return;
  }
  m_strConfig = buf;
}

CString CMultiCondFilterURLMgr_Impl::GetUrl(const CString& key) {
  rapidjson::Document doc;
  if (!JsonUtil::Parse(m_strConfig, doc)) {
    GetKOLog()(KOLOG_ERROR).Write("Parser Json fail!!");
    return CString();
  }
  if (!doc.IsObject()) return CString();
  auto it = doc.FindMember(key.GetString());
  if (it == doc.MemberEnd() || !it->value.IsString()) return CString();
  return CString(it->value.GetString(), int(it->value.GetStringLength()));
}

CString& MultiCondFilterHost() { return Record().host; }
CString& MultiCondFilterHost2() { return Record().host2; }
CString RefreshMultiCondFilterHost() { return Refresh(Record().host, 64); }
CString RefreshMultiCondFilterHost2() { return Refresh(Record().host2, 66); }
