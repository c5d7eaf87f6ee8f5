#include "ZUdVantrelApp.h"

#include <dlfcn.h>

// The library's resource table, compiled from tsBRVN.rc and kept inside the
// library (it is not exported).
extern "C" const KoResourceTableData* tsBRVN_ResourceTable();

namespace ts {

namespace {

std::string OwnFile() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&tsBRVN_ResourceTable), &info) && info.dli_fname) return info.dli_fname;
  return std::string();
}

}  // namespace

ZUdVantrelApp::ZUdVantrelApp() { m_hModule = ko::ModuleFromTable(tsBRVN_ResourceTable(), OwnFile()); }

BOOL ZUdVantrelApp::EnsureCipherEngine() {
  CSingleLock lock(&m_lock, TRUE);
  if (m_bEngineOpen) return TRUE;
  if (FAILED(m_engine.Init())) return FALSE;
  m_bEngineOpen = TRUE;
  return TRUE;
}

CEncryptEngine* ZUdVantrelApp::GetCipherEngine() {
  CSingleLock lock(&m_lock, TRUE);
  return m_bEngineOpen ? &m_engine : nullptr;
}

CString ZUdVantrelApp::LoadString(UINT id) const {
  CString text;
  if (m_hModule) text.LoadString(m_hModule, id);
  return text;
}

CString ZUdVantrelApp::GetModuleFile() const {
  if (!m_strModuleFile.IsEmpty()) return m_strModuleFile;
  char path[4096] = {};
  if (m_hModule) ::GetModuleFileName(m_hModule, path, sizeof path);
  return path;
}

void ZUdVantrelApp::SetModuleFile(const CString& path) { m_strModuleFile = path; }

}  // namespace ts
