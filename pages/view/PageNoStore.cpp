#include "pages/view/PageNoStore.h"

#include "koUtil/KocUtil.h"
#include "koUtil/XmlDoc.h"

CPageNoStore::CPageNoStore() : m_pages(1000), m_names(1000), m_fallbackPages(1000), m_fallbackNames(1000) {}

CPageNoStore& CPageNoStore::GetInstance() {
  static CPageNoStore store;
  return store;
}

BOOL CPageNoStore::SetFolderAndLoad(const CString& folder) {
  m_strFolder = folder;
  return Load();
}

BOOL CPageNoStore::Load() {
  for (int n = 500; n < 1000; ++n) {
    m_pages[size_t(n)].Empty();
    m_names[size_t(n)].Empty();
  }
  CString path = m_strFolder + "\\PageNo.xml";
  if (!CKocUtil::IsFile(path)) return TRUE;
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXMLHelper::ParseXMLFile(path, doc)) return FALSE;
  MSXML2::IXMLDOMNodeListPtr pages = doc->selectNodes("/Configuration/Page");
  for (long i = 0; pages && i < pages->Getlength(); ++i) {
    MSXML2::IXMLDOMNodePtr node = pages->Getitem(i);
    int id = 0;
    CString url;
    if (!CXmlUtil::GetAttr(node, "ID", id)) continue;
    CXmlUtil::GetAttr(node, "URL", url);
    SetUserEntry(int(short(id)), url);
  }
  return TRUE;
}

BOOL CPageNoStore::GetEntry(int n, CString& page, CString& name) const {
  page.Empty();
  name.Empty();
  if (n < 0 || n > 999) return FALSE;
  if (!m_pages[size_t(n)].IsEmpty()) {
    page = m_pages[size_t(n)];
    name = m_names[size_t(n)];
    return TRUE;
  }
  if (!m_fallbackPages[size_t(n)].IsEmpty()) {
    page = m_fallbackPages[size_t(n)];
    name = m_fallbackNames[size_t(n)];
    return TRUE;
  }
  return FALSE;
}

void CPageNoStore::SetUserEntry(int n, const CString& page) {
  if (n < 500 || n > 999) return;
  m_pages[size_t(n)] = page;
  m_names[size_t(n)] = page.IsEmpty() ? CString() : GetPageNameFromPath(page);
}

BOOL CPageNoStore::IsNumberUsed(int n) const { return n >= 0 && n <= 999 && !m_pages[size_t(n)].IsEmpty(); }

CString CPageNoStore::GetPageNameFromPath(const CString& path) {
  int slash = path.ReverseFind('\\');
  CString name = slash >= 0 ? path.Mid(slash + 1) : path;
  if (slash < 0) return name;
  int dot = name.Find('.');
  return dot >= 0 ? name.Left(dot) : name;
}
