#include "XmlDoc.h"

namespace ts {

BOOL CXmlDoc::LoadXml(const char* text) {
  if (!text || !*text) return FALSE;
  MSXML2::IXMLDOMElementPtr root;
  try {
    MSXML2::IXMLDOMDocumentPtr doc;
    if (FAILED(doc.CreateInstance(MSXML2::CLSID_DOMDocument30))) return FALSE;
    doc->Putasync(VARIANT_FALSE);
    if (doc->loadXML(text) != VARIANT_TRUE) return FALSE;
    root = doc->GetdocumentElement();
  } catch (const _com_error&) {
    return FALSE;
  }
  if (!root) return FALSE;
  m_root = root;
  return TRUE;
}

BOOL CXmlDoc::ReadText(const MSXML2::IXMLDOMElementPtr& root, const char* path, CString& out) {
  if (!root || !path || !*path) return FALSE;
  try {
    MSXML2::IXMLDOMNodePtr node = root->selectSingleNode(path);
    if (!node) return FALSE;
    out = node->Gettext();
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

BOOL CXmlDoc::ReadUnsigned(const MSXML2::IXMLDOMElementPtr& root, const char* path, DWORD& out) {
  CString text;
  if (!ReadText(root, path, text)) return FALSE;
  unsigned long long value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return FALSE;
    value = value * 10 + unsigned(c - '0');
    if (value > 0xFFFFFFFFull) return FALSE;
  }
  out = DWORD(value);
  return TRUE;
}

BOOL CXmlDoc::LoadReplyDocument(const CString& text, MSXML2::IXMLDOMDocument2Ptr& doc) {
  try {
    if (FAILED(doc.CreateInstance(MSXML2::CLSID_DOMDocument30))) return FALSE;
    doc->PutvalidateOnParse(VARIANT_FALSE);
    doc->Putasync(VARIANT_FALSE);
    return doc->loadXML(text) == VARIANT_TRUE;
  } catch (const _com_error& e) {
    (void)e.Description();
    return FALSE;
  }
}

CString CXmlDoc::GetAttributeText(const MSXML2::IXMLDOMElementPtr& element, const char* name, const char* def) {
  std::optional<CString> value = element->getAttribute(name);
  return value ? *value : CString(def);
}

BOOL CXmlDoc::GetAttributeString(const MSXML2::IXMLDOMElementPtr& element, const char* name, CString& out) {
  if (!element || !name || !*name) return FALSE;
  try {
    std::optional<CString> value = element->getAttribute(name);
    if (!value) return FALSE;
    out = *value;
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

BOOL CXmlDoc::GetAttributeString(const MSXML2::IXMLDOMNodePtr& node, const char* name, CString& out) {
  if (!node) return FALSE;
  return GetAttributeString(MSXML2::IXMLDOMElementPtr(node), name, out);
}

CString XmlEscape(const CString& text) { return ko::XmlEscape(text); }

}  // namespace ts
