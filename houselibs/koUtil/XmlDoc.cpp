#include "koUtil/XmlDoc.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/cp950.h"
#include "base/module.h"
#include "base/paths.h"
#include "koXmlKit3/koXmlKit3.h"

namespace {

MSXML2::IXMLDOMDocument2Ptr NewDocument() {
  MSXML2::IXMLDOMDocument2Ptr doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
  doc->Putasync(VARIANT_FALSE);
  doc->PutvalidateOnParse(VARIANT_FALSE);
  return doc;
}

MSXML2::IXMLDOMElementPtr AsElement(const MSXML2::IXMLDOMNodePtr& node) {
  MSXML2::IXMLDOMElementPtr e = node;
  return e;
}

}  // namespace

bool KoDecodeXmlBytes(const std::string& bytes, CString& text) {
  CString version, encoding;
  PugiXMLHelper::ReadDeclaration(bytes, version, encoding);
  unsigned cp = PugiXMLHelper::CodePageOfEncoding(encoding);
  std::string utf8;
  if (cp == 950) {
    utf8 = ko::Cp950ToUtf8(bytes);
  } else if (cp != 0) {
    if (!ko::CodePageToUtf8(cp, bytes, utf8)) return false;
  } else {
    utf8 = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
  }
  text = CString(std::move(utf8));
  return true;
}

bool KoReadXmlText(const char* path, CString& text) {
  if (!path || !*path) return false;
  std::ifstream f(ko::HostPath(path), std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  return KoDecodeXmlBytes(s.str(), text);
}

// CXmlDoc ---------------------------------------------------------------------

CXmlDoc::CXmlDoc() : m_doc(NewDocument()) {}
CXmlDoc::~CXmlDoc() = default;

BOOL CXmlDoc::LoadText(const CString& text) {
  try {
    if (m_doc->loadXML(text) == VARIANT_TRUE && m_doc->GetdocumentElement()) {
      m_error.Empty();
      return TRUE;
    }
    m_error = m_doc->GetparseError()->Getreason();
    if (m_error.IsEmpty()) m_error = "no document element";
  } catch (const _com_error& e) {
    m_error = e.ErrorMessage();
  }
  m_doc = NewDocument();
  return FALSE;
}

BOOL CXmlDoc::LoadFile(const char* path) {
  CString text;
  if (!KoReadXmlText(path, text)) {
    m_doc = NewDocument();
    m_error = "cannot read the file";
    return FALSE;
  }
  return LoadText(text);
}

BOOL CXmlDoc::LoadStringA(const char* text) { return LoadText(text ? text : ""); }

BOOL CXmlDoc::LoadRes(UINT id) {
  const unsigned char* data = nullptr;
  size_t size = 0;
  CString text;
  if (!ko::FindResourceBytes(MAKEINTRESOURCE(id), "TEXTFILE", &data, &size) ||
      !KoDecodeXmlBytes(std::string(reinterpret_cast<const char*>(data), size), text)) {
    m_doc = NewDocument();
    m_error = "no such resource";
    return FALSE;
  }
  return LoadText(text);
}

MSXML2::IXMLDOMElementPtr CXmlDoc::GetRootNode() const { return m_doc ? m_doc->GetdocumentElement() : nullptr; }

void CXmlDoc::Clear2(const MSXML2::IXMLDOMNodePtr& node) {
  if (!node) {
    m_doc = NewDocument();
    return;
  }
  while (MSXML2::IXMLDOMNodePtr child = node->GetfirstChild()) node->removeChild(child);
  if (MSXML2::IXMLDOMElementPtr e = node) {
    MSXML2::IXMLDOMNamedNodeMapPtr attrs = e->Getattributes();
    std::vector<CString> names;
    for (long i = 0; attrs && i < attrs->Getlength(); ++i) names.push_back(attrs->Getitem(i)->GetnodeName());
    for (const CString& n : names) e->removeAttribute(n);
  }
}

// CXmlUtil --------------------------------------------------------------------

BOOL CXmlUtil::GetAttr(const MSXML2::IXMLDOMNodePtr& node, const char* name, CString& value) {
  MSXML2::IXMLDOMElementPtr e = AsElement(node);
  if (!e || !name) return FALSE;
  std::optional<CString> v = e->getAttribute(name);
  if (!v) return FALSE;
  value = *v;
  return TRUE;
}

BOOL CXmlUtil::GetAttr(const MSXML2::IXMLDOMNodePtr& node, const char* name, int& value) {
  CString text;
  if (!GetAttr(node, name, text)) return FALSE;
  value = atoi(text);
  return TRUE;
}

BOOL CXmlUtil::GetValue(const MSXML2::IXMLDOMNodePtr& node, const char* name, CString& value) {
  if (GetAttr(node, name, value)) return TRUE;
  MSXML2::IXMLDOMElementPtr e = AsElement(node);
  if (!e || !name) return FALSE;
  for (MSXML2::IXMLDOMNodePtr c = e->GetfirstChild(); c; c = c->GetnextSibling()) {
    if (c->GetnodeType() == MSXML2::NODE_ELEMENT && c->GetnodeName() == name) {
      value = c->Gettext();
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CXmlUtil::GetNodeName(const MSXML2::IXMLDOMNodePtr& node, CString& name) {
  if (!node) return FALSE;
  name = node->GetnodeName();
  return TRUE;
}

// CXMLHelper ------------------------------------------------------------------

BOOL CXMLHelper::ParseXMLFile(const char* path, MSXML2::IXMLDOMDocument2Ptr& doc) {
  CString text;
  if (!KoReadXmlText(path, text)) return FALSE;
  return ParseXML(text, doc);
}

BOOL CXMLHelper::ParseXML(const char* text, MSXML2::IXMLDOMDocument2Ptr& doc) {
  MSXML2::IXMLDOMDocument2Ptr d = NewDocument();
  try {
    if (!text || d->loadXML(text) != VARIANT_TRUE || !d->GetdocumentElement()) return FALSE;
  } catch (const _com_error&) {
    return FALSE;
  }
  doc = d;
  return TRUE;
}

int CXMLHelper::GetOptionalAttr(const MSXML2::IXMLDOMNodePtr& node, const char* name, int def) {
  int v = def;
  return CXmlUtil::GetAttr(node, name, v) ? v : def;
}

// Trees -----------------------------------------------------------------------

CXmlTreeNode* CXmlTreeNode::GetChildNode(int index) const {
  return index >= 0 && index < GetChildNodeSize() ? m_children[size_t(index)].get() : nullptr;
}

BOOL CXmlTreeNode::GetAttribute(const char* name, CString& value) const {
  for (const auto& a : m_attributes) {
    if (name && a.first == name) {
      value = a.second;
      return TRUE;
    }
  }
  return FALSE;
}

void CXmlTreeNode::Clear() {
  m_name.Empty();
  m_attributes.clear();
  m_children.clear();
}

BOOL CXmlHelperMgr::ConvertDOMNode2TreeNode(const MSXML2::IXMLDOMNodePtr& node, CXmlTreeNode& tree, int withChildren) {
  MSXML2::IXMLDOMElementPtr e = AsElement(node);
  if (!e) return FALSE;
  tree.Clear();
  tree.m_name = e->GetnodeName();
  MSXML2::IXMLDOMNamedNodeMapPtr attrs = e->Getattributes();
  for (long i = 0; attrs && i < attrs->Getlength(); ++i) {
    MSXML2::IXMLDOMNodePtr a = attrs->Getitem(i);
    tree.m_attributes.emplace_back(a->GetnodeName(), a->GetnodeValue());
  }
  if (withChildren) {
    for (MSXML2::IXMLDOMNodePtr c = e->GetfirstChild(); c; c = c->GetnextSibling()) {
      if (c->GetnodeType() != MSXML2::NODE_ELEMENT) continue;
      auto child = std::make_unique<CXmlTreeNode>();
      if (!ConvertDOMNode2TreeNode(c, *child, withChildren)) return FALSE;
      tree.m_children.push_back(std::move(child));
    }
  }
  return TRUE;
}
