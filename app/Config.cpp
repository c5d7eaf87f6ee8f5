#include "app/Config.h"

#include "koUtil/KocUtil.h"
#include "koUtil/XmlDoc.h"

namespace {
CConfig theConfig;
}

CConfig* g_pConfig = &theConfig;

CConfig::~CConfig() {
  if (m_bInitialized) {
    CString folder = GetConfigPath();
    CKocUtil::FolderDelFiles(folder, "*.kpg");
    CKocUtil::FolderDelFiles(folder, "*.TMP");
  }
}

BOOL CConfig::Init(HINSTANCE) {
  m_strAppPath = CKocUtil::GetModulePath();
  ::CreateDirectory(GetConfigPath(), nullptr);
  m_bInitialized = 1;
  return TRUE;
}

int CConfig::LoadXmlResource(int id, CXmlDoc& doc) {
  if (!m_bInitialized) return 0;
  return doc.LoadRes(UINT(id));
}
