#include "store/SystemPageDB.h"

#include <rapidjson/document.h>

#include "app/Config.h"
#include "app/koApp.h"
#include "koUtil/FileUtil.h"
#include "koUtil/JsonUtil.h"
#include "store/CppSQLite3.h"
#include "store/SqlCloth.h"
#include "xml/msxml.h"

CString GetSysFileDBName() {
  CString lang = theApp.GetLanguage();
  if (lang == "TW") return "KoSysFileSQLiteTW.db";
  if (lang == "CN") return "KoSysFileSQLiteCN.db";
  return CString();
}

// ===========================================================================
// CSystemPageSQLiteSvc

CSystemPageSQLiteSvc::CSystemPageSQLiteSvc() : m_pStore(new CSqlCloth) {}
CSystemPageSQLiteSvc::~CSystemPageSQLiteSvc() = default;

void CSystemPageSQLiteSvc::SetLocation(const CString& folder, const CString& fileName) {
  m_strFolder = folder;
  m_strFileName = fileName;
}

bool CSystemPageSQLiteSvc::EnsureOpen() { return m_pStore->EnsureOpen(m_strFolder, m_strFileName); }

BOOL CSystemPageSQLiteSvc::Insert(const CString& key, CMemFile& file, CString& err) {
  if (!m_pStore || !EnsureOpen()) return FALSE;
  return m_pStore->Insert(key, file, err);
}

BOOL CSystemPageSQLiteSvc::Load(const CString& key, CMemFile& file, CString& err) {
  if (!m_pStore || !EnsureOpen()) return FALSE;
  return m_pStore->Load(key, file, err);
}

BOOL CSystemPageSQLiteSvc::Update(const CString& key, CMemFile& file, CString& err) {
  return m_pStore ? m_pStore->Update(key, file, err) : FALSE;
}

BOOL CSystemPageSQLiteSvc::Delete(const CString& key, CString& err) {
  return m_pStore ? m_pStore->Delete(key, err) : FALSE;
}

BOOL CSystemPageSQLiteSvc::Close() {
  return m_pStore ? m_pStore->Close() : FALSE;
}

// ===========================================================================
// CUpdatePageTable

void CUpdatePageTable::Load(const CString& setName) {
  m_strSetName = setName;
  if (g_pConfig) {
    CString lang = theApp.GetLanguage();
    CString name = lang == "TW" ? "UpdatePage_TW.json" : lang == "CN" ? "UpdatePage_TWCN.json" : "";
    m_strPath.Format("%s\\%s\\%s", g_pConfig->GetSystemPageTransferPath().GetString(), setName.GetString(),
                     name.GetString());
  }
  if (ReadFile()) Parse();
}

bool CUpdatePageTable::ReadFile() {
  CFileUtil::MakeWritable(m_strPath);
  try {
    CFile f;
    if (!f.Open(m_strPath, CFile::modeReadWrite | CFile::shareDenyNone)) return false;
    ULONGLONG len = f.GetLength();
    std::string buf(size_t(len) + 1, '\0');
    f.Read(buf.data(), UINT(len));
    f.Close();
    m_strContent = buf.c_str();  // up to the first NUL
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

bool CUpdatePageTable::Parse() {
  m_renames.clear();
  try {
    rapidjson::Document doc;
    if (!JsonUtil::Parse(m_strContent, doc)) return false;
    if (!doc.IsObject()) return true;
    auto it = doc.FindMember("UpdatePages");
    if (it == doc.MemberEnd() || !it->value.IsArray()) return true;
    for (const auto& e : it->value.GetArray()) {
      if (!e.IsObject()) continue;
      // A missing member counts as empty; an element whose member is not a
      // text is left out.
      CString oldName, newName;
      auto o = e.FindMember("OldName");
      if (o != e.MemberEnd()) {
        if (!o->value.IsString()) continue;
        oldName = o->value.GetString();
      }
      auto n = e.FindMember("NewName");
      if (n != e.MemberEnd()) {
        if (!n->value.IsString()) continue;
        newName = n->value.GetString();
      }
      if (!oldName.IsEmpty() || !newName.IsEmpty()) m_renames[oldName] = newName;
    }
  } catch (...) {
    return false;
  }
  return true;
}

// ===========================================================================
// CSysParamAccInfo

void CSysParamAccInfo::Setup(const CString& account) {
  if (!g_pConfig) return;
  m_strAccount = account;
  m_strAccountPath.Format("%s\\%s\\%s\\%s\\%s", g_pConfig->GetOldDataPath().GetString(), account.GetString(), "User",
                          "Data", "SysParam.xml");
  m_strCurrentPath.Format("%s\\%s\\%s\\%s", g_pConfig->GetAppPath().GetString(), "User", "Data", "SysParam.xml");
  ReadFlag(m_strAccountPath, m_nAccountFlag);
  ReadFlag(m_strCurrentPath, m_nCurrentFlag);
}

void CSysParamAccInfo::ReadFlag(const CString& path, int& flag) {
  try {
    MSXML2::IXMLDOMDocument2Ptr doc;
    if (FAILED(doc.CreateInstance(MSXML2::CLSID_DOMDocument30))) return;
    doc->Putasync(VARIANT_FALSE);
    if (doc->load(path) != VARIANT_TRUE) return;
    MSXML2::IXMLDOMNodeListPtr nodes = doc->selectNodes("/SysParam");
    if (!nodes || nodes->Getlength() < 1) return;
    MSXML2::IXMLDOMElementPtr root = nodes->Getitem(0);
    if (!root) return;
    std::optional<CString> v = root->getAttribute("SaveSettingByAcc");
    if (!v) return;
    short n = short(std::atoi(v->GetString()));
    flag = n >= 1 ? 1 : 0;
  } catch (_com_error&) {
  }
}
