#include "core/services/FeatureSwitch.h"

#include "app/AppLog.h"
#include "koUtil/XmlDoc.h"
#include "koXmlKit3/koXmlKit3.h"

CZRFeatureSwitch& CZRFeatureSwitch::GetInstance() {
  static CZRFeatureSwitch instance = [] {
    CZRFeatureSwitch s;
    s.Init();
    return s;
  }();
  return instance;
}

void CZRFeatureSwitch::Init() {
  std::string bytes;
  HMODULE module = AfxGetResourceHandle();
  if (HRSRC res = ::FindResource(module, MAKEINTRESOURCE(148), "FILE")) {
    HGLOBAL data = ::LoadResource(module, res);
    DWORD size = ::SizeofResource(module, res);
    const char* p = data ? static_cast<const char*>(::LockResource(data)) : nullptr;
    if (p && size) bytes.assign(p, size);
    if (data) ::FreeResource(data);
  }
  if (bytes.empty()) GetKOLog()(KOLOG_ERROR).Write("CZRFeatureSwitch::Init: file load failed\n");
  CString text;
  if (!KoDecodeXmlBytes(bytes, text)) text.Empty();
  if (!Parse(text)) GetKOLog()(KOLOG_ERROR).Write("CZRFeatureSwitch::Init: xml parse failed\n");
}

bool CZRFeatureSwitch::Parse(const CString& text) {
  CPugiXmlDocument doc;
  if (!doc.LoadXml(text)) return false;
  CPugiXmlNode root = doc.SelectSingleNode("feature_switch");
  for (const CPugiXmlNode& node : root.SelectNodes("feature")) {
    if (node.Empty()) continue;
    int id = node.Raw().attribute("id").as_int(0);
    bool enable = node.Raw().attribute("enable").as_bool(false);
    m_switches[id] = enable;
  }
  return true;
}

BOOL CZRFeatureSwitch::IsEnabled(int feature) const {
  auto it = m_switches.find(feature);
  return it == m_switches.end() ? TRUE : (it->second ? TRUE : FALSE);
}
