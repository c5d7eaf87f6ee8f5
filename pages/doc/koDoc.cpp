#include "pages/doc/koDoc.h"

IMPLEMENT_DYNCREATE(CkoDoc, CDocument)

BOOL CkoDoc::OpenLinkFile(const MSXML2::IXMLDOMElementPtr& root, CString& url) {
  url.Empty();
  if (!root || root->GetnodeName() != "Link") return FALSE;
  MSXML2::IXMLDOMElementPtr param = root->selectSingleNode("Param");
  if (!param) return FALSE;
  std::optional<CString> value = param->getAttribute("Url");
  if (!value || value->IsEmpty()) return FALSE;
  url = *value;
  return TRUE;
}
