#include "koXmlKit3/koXmlKit3.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "base/cp950.h"
#include "base/paths.h"

namespace PugiXMLHelper {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(tolower(static_cast<unsigned char>(c)));
  return s;
}

bool ReadAll(const char* path, std::string& bytes) {
  std::ifstream f(ko::HostPath(path), std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  bytes = s.str();
  return !f.bad();
}

bool WriteAll(const char* path, const std::string& bytes) {
  std::ofstream f(ko::HostPath(path), std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(bytes.data(), std::streamsize(bytes.size()));
  f.flush();
  return bool(f);
}

// Value of pseudo-attribute `name` inside a declaration's text.
CString PseudoAttribute(const std::string& decl, const char* name) {
  size_t pos = 0;
  const size_t n = strlen(name);
  while ((pos = decl.find(name, pos)) != std::string::npos) {
    size_t p = pos + n;
    bool boundary = pos > 0 && isspace(static_cast<unsigned char>(decl[pos - 1]));
    while (p < decl.size() && isspace(static_cast<unsigned char>(decl[p]))) ++p;
    if (boundary && p < decl.size() && decl[p] == '=') {
      ++p;
      while (p < decl.size() && isspace(static_cast<unsigned char>(decl[p]))) ++p;
      if (p < decl.size() && (decl[p] == '"' || decl[p] == '\'')) {
        char q = decl[p];
        size_t end = decl.find(q, p + 1);
        if (end != std::string::npos) return CString(decl.substr(p + 1, end - p - 1));
      }
    }
    pos += n;
  }
  return CString();
}

pugi::xml_node DeclarationNode(const pugi::xml_document& doc) {
  for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_declaration) return n;
  }
  return pugi::xml_node();
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

}  // namespace

unsigned CodePageOfEncoding(const char* encoding) {
  if (!encoding) return 0;
  std::string e = Lower(encoding);
  if (e == "big5" || e == "cp950" || e == "x-big5" || e == "big5-hkscs" || e == "ms950") return 950;
  if (e == "gb2312" || e == "gbk" || e == "gb18030" || e == "cp936") return 936;
  return 0;
}

bool ReadDeclaration(const std::string& bytes, CString& version, CString& encoding) {
  size_t start = 0;
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  if (bytes.compare(start, 5, "<?xml") != 0) return false;
  if (start + 5 < bytes.size() && !isspace(static_cast<unsigned char>(bytes[start + 5]))) return false;
  size_t end = bytes.find("?>", start);
  if (end == std::string::npos) return false;
  std::string decl = bytes.substr(start + 5, end - start - 5);
  decl.insert(decl.begin(), ' ');
  version = PseudoAttribute(decl, "version");
  encoding = PseudoAttribute(decl, "encoding");
  return true;
}

// Node ------------------------------------------------------------------

CPugiXmlNode CPugiXmlNode::SelectSingleNode(const char* xpath) const {
  if (!xpath || m_node.empty()) return CPugiXmlNode();
  try {
    return CPugiXmlNode(m_node.select_node(xpath).node());
  } catch (const pugi::xpath_exception&) {
    return CPugiXmlNode();
  }
}

CPugiXmlNodeList CPugiXmlNode::SelectNodes(const char* xpath) const {
  if (!xpath || m_node.empty()) return CPugiXmlNodeList();
  try {
    return CPugiXmlNodeList(m_node.select_nodes(xpath));
  } catch (const pugi::xpath_exception&) {
    return CPugiXmlNodeList();
  }
}

CPugiXmlNode CPugiXmlNode::AppendText(const char* text) {
  pugi::xml_node t = m_node.append_child(pugi::node_pcdata);
  t.set_value(text ? text : "");
  return CPugiXmlNode(t);
}

bool CPugiXmlNode::SetAttribute(const char* name, const char* value) {
  if (m_node.empty() || !name) return false;
  pugi::xml_attribute a = m_node.attribute(name);
  if (!a) a = m_node.append_attribute(name);
  return a && a.set_value(value ? value : "");
}

bool CPugiXmlNode::SetAttribute(const char* name, int value) {
  if (m_node.empty() || !name) return false;
  pugi::xml_attribute a = m_node.attribute(name);
  if (!a) a = m_node.append_attribute(name);
  return a && a.set_value(value);
}

bool CPugiXmlNode::SetChildValue(const char* text) { return m_node.text().set(text ? text : ""); }

CString CPugiXmlNode::OuterXml() const {
  if (m_node.empty()) return CString();
  StringWriter w;
  m_node.print(w, "", pugi::format_raw);
  return CString(std::move(w.out));
}

// Node list ---------------------------------------------------------------

CPugiXmlNodeList::CPugiXmlNodeList(const pugi::xpath_node_set& set) {
  m_nodes.reserve(set.size());
  for (const pugi::xpath_node& n : set) {
    if (n.node()) m_nodes.emplace_back(n.node());
  }
}

CPugiXmlNode CPugiXmlNodeList::Item(int i) const {
  return i >= 0 && i < Count() ? m_nodes[size_t(i)] : CPugiXmlNode();
}

// Document ----------------------------------------------------------------

bool CPugiXmlDocument::LoadXml(const char* text, unsigned options) {
  Reset();
  if (!text) {
    m_result.status = pugi::status_io_error;
    return false;
  }
  std::string bytes(text);
  ReadDeclaration(bytes, m_version, m_encoding);
  m_result = m_doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_utf8);
  if (!m_result) m_doc.reset();
  return bool(m_result);
}

bool CPugiXmlDocument::LoadFile(const char* path, unsigned options, pugi::xml_encoding encoding) {
  Reset();
  std::string bytes;
  if (!path || !ReadAll(path, bytes)) {
    m_result.status = pugi::status_file_not_found;
    return false;
  }
  ReadDeclaration(bytes, m_version, m_encoding);
  if (encoding == pugi::encoding_auto) {
    unsigned cp = CodePageOfEncoding(m_encoding);
    if (cp == 950) {
      bytes = ko::Cp950ToUtf8(bytes);
      encoding = pugi::encoding_utf8;
    } else if (cp != 0) {
      std::string utf8;
      if (!ko::CodePageToUtf8(cp, bytes, utf8)) {
        m_result.status = pugi::status_io_error;
        return false;
      }
      bytes.swap(utf8);
      encoding = pugi::encoding_utf8;
    }
  }
  m_result = m_doc.load_buffer(bytes.data(), bytes.size(), options, encoding);
  if (!m_result) m_doc.reset();
  return bool(m_result);
}

bool CPugiXmlDocument::SaveFile(const char* path, const char* indent, unsigned flags,
                                pugi::xml_encoding encoding) const {
  if (!path) return false;
  pugi::xml_node decl = DeclarationNode(m_doc);
  CString declared = decl ? CString(decl.attribute("encoding").value()) : m_encoding;
  unsigned cp = encoding == pugi::encoding_auto ? CodePageOfEncoding(declared) : 0;
  if (cp == 0) {
    std::ostringstream s;
    m_doc.save(s, indent ? indent : "", flags, encoding == pugi::encoding_auto ? pugi::encoding_utf8 : encoding);
    return WriteAll(path, s.str());
  }
  StringWriter w;
  if (!decl && !(flags & pugi::format_no_declaration)) {
    // The declaration node was not kept at load: write the one read then.
    w.out = "<?xml version=\"" + std::string(m_version.IsEmpty() ? "1.0" : m_version.GetString()) +
            "\" encoding=\"" + declared.str() + "\"?>";
    if (!(flags & pugi::format_raw)) w.out += '\n';
    flags |= pugi::format_no_declaration;
  }
  m_doc.save(w, indent ? indent : "", flags, pugi::encoding_utf8);
  std::string bytes;
  if (cp == 950) {
    bytes = ko::Utf8ToCp950(w.out);
  } else if (!ko::Utf8ToCodePage(cp, w.out, bytes)) {
    return false;
  }
  return WriteAll(path, bytes);
}

CString CPugiXmlDocument::GetLastError() const { return m_result.description(); }

CString CPugiXmlDocument::GetVersion() const {
  pugi::xml_node decl = DeclarationNode(m_doc);
  return decl ? CString(decl.attribute("version").value()) : m_version;
}

CString CPugiXmlDocument::GetEncoding() const {
  pugi::xml_node decl = DeclarationNode(m_doc);
  return decl ? CString(decl.attribute("encoding").value()) : m_encoding;
}

void CPugiXmlDocument::SetDeclaration(const char* version, const char* encoding) {
  pugi::xml_node decl = DeclarationNode(m_doc);
  if (decl) m_doc.remove_child(decl);
  decl = m_doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version") = version && *version ? version : "1.0";
  if (encoding && *encoding) decl.append_attribute("encoding") = encoding;
  m_version = version && *version ? version : "1.0";
  m_encoding = encoding ? encoding : "";
}

CPugiXmlNode CPugiXmlDocument::SelectSingleNode(const char* xpath) const {
  return CPugiXmlNode(m_doc).SelectSingleNode(xpath);
}

CPugiXmlNodeList CPugiXmlDocument::SelectNodes(const char* xpath) const {
  return CPugiXmlNode(m_doc).SelectNodes(xpath);
}

CString CPugiXmlDocument::OuterXml() const {
  StringWriter w;
  m_doc.print(w, "", pugi::format_raw);
  return CString(std::move(w.out));
}

void CPugiXmlDocument::Reset() {
  m_doc.reset();
  m_result = pugi::xml_parse_result();
  m_version.Empty();
  m_encoding.Empty();
}

// Util --------------------------------------------------------------------

CString CPugiXmlUtil::GetAttr_String(const CPugiXmlNode& node, const char* name) {
  if (node.Empty() || !name) return CString();
  return node.Attribute(name).Value();
}

int CPugiXmlUtil::GetAttr_Int(const CPugiXmlNode& node, const char* name, int def) {
  if (node.Empty() || !name) return def;
  CPugiXmlAttribute a = node.Attribute(name);
  return a.Empty() ? def : a.AsInt(def);
}

CString CPugiXmlUtil::GetNodeValue_String(const CPugiXmlNode& node, const char* childName) {
  if (node.Empty()) return CString();
  return childName ? node.ChildValue(childName) : node.ChildValue();
}

}  // namespace PugiXMLHelper

namespace koXmlKit3 {

BOOL ParseXML(const char* text, MSXML2::IXMLDOMDocument2Ptr& doc) {
  if (!text) return FALSE;
  try {
    MSXML2::IXMLDOMDocument2Ptr d;
    if (d.CreateInstance(MSXML2::CLSID_DOMDocument30) != S_OK) return FALSE;
    d->Putasync(VARIANT_FALSE);
    d->PutvalidateOnParse(VARIANT_FALSE);
    if (d->loadXML(text) != VARIANT_TRUE || !d->GetdocumentElement()) return FALSE;
    doc = d;
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

}  // namespace koXmlKit3
