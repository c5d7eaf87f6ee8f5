#include "app/Config.h"

#include <cstdio>
#include <filesystem>

#include "app/koApp.h"
#include "base/paths.h"
#include "koUtil/APInfoUtil.h"
#include "koUtil/KocUtil.h"
#include "koUtil/XmlDoc.h"
#include "koCommon/koCommon.h"

namespace {
CConfig theConfig;
int g_tempCounter = 0;
}  // namespace

CConfig* g_pConfig = &theConfig;

CConfig::~CConfig() {
  if (m_strAppPath.IsEmpty()) return;
  CString folder = GetConfigPath();
  CKocUtil::FolderDelFiles(folder, "*.kpg");
  CKocUtil::FolderDelFiles(folder, "*.TMP");
}

BOOL CConfig::Init(HINSTANCE) {
  m_strAppPath = CKocUtil::GetModulePath();
  ::CreateDirectory(GetConfigPath(), nullptr);
  m_bInitialized = 1;
  return TRUE;
}

CString CConfig::GetLMDataPath() const { return m_strAppPath + "\\LM" + "\\Data" + "\\" + theApp.m_strAppID + "\\"; }

CString CConfig::GetTempFileName() {
  CString name;
  name.Format("%s\\Config\\%d.TMP", m_strAppPath.GetString(), g_tempCounter++);
  return name;
}

CString CConfig::GetUserSubFolder(BOOL withSeparator) const {
  if (withSeparator && !m_strUserSub.IsEmpty()) return "\\" + m_strUserSub;
  return m_strUserSub;
}

BOOL CConfig::LoadXmlFile(CXmlDoc& doc, const CString& path) {
  if (!CKocUtil::IsFile(path)) return FALSE;
  if (doc.LoadFile(path)) return TRUE;
  // An override that does not parse is set aside, so the built-in copy is
  // used from now on and the file is still there to look at.
  std::string from = ko::HostPath(path.GetString());
  std::error_code ec;
  std::filesystem::rename(from, from + ".bad", ec);
  if (ec) std::filesystem::remove(from, ec);
  return FALSE;
}

BOOL CConfig::LoadXmlResource(CXmlDoc& doc, const CString& name) {
  HINSTANCE module = AfxFindResourceHandle(name, MAKEINTRESOURCE(RT_RCDATA));
  HRSRC res = module ? ::FindResource(module, name, MAKEINTRESOURCE(RT_RCDATA)) : nullptr;
  if (!res) return FALSE;
  DWORD size = ::SizeofResource(module, res);
  const char* data = static_cast<const char*>(::LockResource(::LoadResource(module, res)));
  if (!data || size == 0) return FALSE;
  CString text;
  try {
    if (!KoDecodeXmlBytes(std::string(data, size), text)) return FALSE;
  } catch (...) {
    koSetErrCode(20003);
    return FALSE;
  }
  return doc.LoadString(text);
}

BOOL CConfig::LoadTextResource(int id, CXmlDoc& doc) {
  if (!m_bInitialized) return FALSE;
  return doc.LoadRes(UINT(id));
}

BOOL CConfig::LoadMenuConfig(CXmlDoc& doc) {
  CString name = theApp.m_strCfgFileName;
  CString file = m_strAppPath + "\\" + name;
  CString lang = theApp.GetLanguage();
  if (!lang.IsEmpty() && lang != "TW") {
    if (LoadXmlResource(doc, name)) return TRUE;
    return LoadXmlFile(doc, file);
  }
  if (LoadXmlFile(doc, file)) return TRUE;
  return LoadXmlResource(doc, name);
}

CString CConfig::GetPluginListFile() const {
  char self[MAX_PATH] = {};
  ::GetModuleFileName(nullptr, self, sizeof self);
  CString base = std::filesystem::path(self).filename().string().c_str();
  int dot = base.Find('.');
  if (dot >= 0) base = base.Left(dot);
  if (base.CompareNoCase("KO") == 0) base = "KOP";
  CString name = base + "_ZRPlugin.xml";
  name.MakeUpper();
  return m_strAppPath + "\\" + name;
}

BOOL CConfig::LoadPluginList(CXmlDoc& doc) {
  if (LoadXmlFile(doc, GetPluginListFile())) return TRUE;
  return doc.LoadRes(140);
}

CString CConfig::GetSymbolListFile(const CString& appId) const {
  CString lang = theApp.GetLanguage();
  CString file;
  if (lang.CompareNoCase("TW") == 0) file = "kopSymbol.xml";
  else if (lang.CompareNoCase("CN") == 0) file = "kopSymbol_TWCN.xml";
  else return CString();
  CString s = GetSymbolListPath();
  if (CAPInfoUtil::IsZRBase(appId)) return s + "\\" + appId + "\\" + file;
  CString custom = s + "\\KOPPW\\Custom\\" + appId + "\\" + file;
  if (CKocUtil::IsFile(custom)) return custom;
  return s + "\\KOPPW\\PW\\" + file;
}

BOOL CConfig::LoadSymbolListDoc(CXmlDoc& doc) {
  if (theApp.GetLanguage().IsEmpty()) return FALSE;
  CString path = GetSymbolListFile(theApp.GetAppString("APPID"));
  if (path.IsEmpty() || !CKocUtil::IsFile(path)) return FALSE;
  return LoadXmlFile(doc, path);
}
