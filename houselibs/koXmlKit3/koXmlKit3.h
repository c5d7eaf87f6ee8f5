// koXmlKit3: XML documents, nodes and attributes over pugixml.
//
// Text in memory is UTF-8. Files are read and written in the encoding their
// declaration names, through the platform's code-page tables:
//   - "big5" (also "cp950", "x-big5", any case): Big5 bytes on disk;
//   - "gb2312" / "gbk" / "gb18030": GBK bytes on disk;
//   - anything else, or no declaration: pugixml's own detection (UTF-8 and
//     the UTF-16/32 forms with their byte-order marks) on load, UTF-8 on save.
// LoadXml takes text already in memory, so it is always read as UTF-8
// whatever its declaration says.
//
// Parse options are pugixml's numbers: 116 (0x74) is pugi::parse_default,
// 256 parse_declaration, 887 parse_full. The declared version and encoding
// are remembered at load whatever the options, for GetVersion/GetEncoding.
#pragma once

#include <pugixml.hpp>

#include <memory>
#include <vector>

#include "base/cstring.h"
#include "xml/msxml.h"

namespace PugiXMLHelper {

class CPugiXmlAttribute {
 public:
  CPugiXmlAttribute() = default;
  explicit CPugiXmlAttribute(pugi::xml_attribute a) : m_attr(a) {}
  bool Empty() const { return m_attr.empty(); }
  CString Name() const { return m_attr.name(); }
  // The value; an empty text for an empty attribute.
  CString Value() const { return m_attr.value(); }
  int AsInt(int def = 0) const { return m_attr.as_int(def); }
  bool SetValue(const char* value) { return m_attr.set_value(value ? value : ""); }
  CPugiXmlAttribute Next() const { return CPugiXmlAttribute(m_attr.next_attribute()); }
  pugi::xml_attribute Raw() const { return m_attr; }

 private:
  pugi::xml_attribute m_attr;
};

class CPugiXmlNodeList;

class CPugiXmlNode {
 public:
  CPugiXmlNode() = default;
  explicit CPugiXmlNode(pugi::xml_node n) : m_node(n) {}
  bool Empty() const { return m_node.empty(); }
  CString Name() const { return m_node.name(); }
  // The node's own value (text and CDATA nodes).
  CString Value() const { return m_node.value(); }
  // The value of the first text or CDATA child.
  CString ChildValue() const { return m_node.child_value(); }
  // The value of the first text child of the named child element.
  CString ChildValue(const char* name) const { return m_node.child_value(name); }
  CPugiXmlAttribute Attribute(const char* name) const { return CPugiXmlAttribute(m_node.attribute(name)); }
  CPugiXmlAttribute FirstAttribute() const { return CPugiXmlAttribute(m_node.first_attribute()); }
  CPugiXmlNode Child(const char* name) const { return CPugiXmlNode(m_node.child(name)); }
  CPugiXmlNode FirstChild() const { return CPugiXmlNode(m_node.first_child()); }
  CPugiXmlNode NextSibling() const { return CPugiXmlNode(m_node.next_sibling()); }
  CPugiXmlNode NextSibling(const char* name) const { return CPugiXmlNode(m_node.next_sibling(name)); }
  CPugiXmlNode Parent() const { return CPugiXmlNode(m_node.parent()); }
  // XPath queries relative to this node. A query that does not parse finds nothing.
  CPugiXmlNode SelectSingleNode(const char* xpath) const;
  CPugiXmlNodeList SelectNodes(const char* xpath) const;

  CPugiXmlNode AppendChild(const char* name) { return CPugiXmlNode(m_node.append_child(name)); }
  CPugiXmlNode AppendText(const char* text);
  // Sets (adding when missing) an attribute.
  bool SetAttribute(const char* name, const char* value);
  bool SetAttribute(const char* name, int value);
  bool RemoveAttribute(const char* name) { return m_node.remove_attribute(name); }
  bool SetChildValue(const char* text);
  // The markup of this node and its children on one line.
  CString OuterXml() const;

  pugi::xml_node Raw() const { return m_node; }

 private:
  pugi::xml_node m_node;
};

// The result of an XPath selection, in document order.
class CPugiXmlNodeList {
 public:
  CPugiXmlNodeList() = default;
  explicit CPugiXmlNodeList(const pugi::xpath_node_set& set);
  int Count() const { return int(m_nodes.size()); }
  int GetLength() const { return Count(); }
  // An empty node for an index out of range.
  CPugiXmlNode Item(int i) const;
  CPugiXmlNode operator[](int i) const { return Item(i); }
  std::vector<CPugiXmlNode>::const_iterator begin() const { return m_nodes.begin(); }
  std::vector<CPugiXmlNode>::const_iterator end() const { return m_nodes.end(); }

 private:
  std::vector<CPugiXmlNode> m_nodes;
};

class CPugiXmlDocument {
 public:
  CPugiXmlDocument() = default;
  CPugiXmlDocument(const CPugiXmlDocument&) = delete;
  CPugiXmlDocument& operator=(const CPugiXmlDocument&) = delete;

  // Parses UTF-8 text. True on success; on failure the document is empty.
  bool LoadXml(const char* text, unsigned options = pugi::parse_default);
  // Reads and parses a file, decoding it by its declaration (see above).
  bool LoadFile(const char* path, unsigned options = pugi::parse_default,
                pugi::xml_encoding encoding = pugi::encoding_auto);
  // Writes the document, replacing the file. With encoding_auto the bytes
  // follow the declared encoding (the declaration node, or the one read at
  // load when the options dropped the node). `indent` is the indentation
  // unit; an empty one writes everything on one line.
  bool SaveFile(const char* path, const char* indent = "\t",
                unsigned flags = pugi::format_default, pugi::xml_encoding encoding = pugi::encoding_auto) const;

  // The description of the last load's failure ("No error" after success).
  CString GetLastError() const;
  // The version and encoding named by the declaration of the last load or
  // of the declaration node; empty when none.
  CString GetVersion() const;
  CString GetEncoding() const;

  // Adds "<?xml version=... encoding=...?>" as the first node (replacing one
  // already there). An empty encoding writes only the version.
  void SetDeclaration(const char* version, const char* encoding);
  CPugiXmlNode DocumentElement() const { return CPugiXmlNode(m_doc.document_element()); }
  CPugiXmlNode AppendChild(const char* name) { return CPugiXmlNode(m_doc.append_child(name)); }
  CPugiXmlNode SelectSingleNode(const char* xpath) const;
  CPugiXmlNodeList SelectNodes(const char* xpath) const;
  // The whole document as text on one line (declaration node included).
  CString OuterXml() const;
  void Reset();

  pugi::xml_document& Raw() { return m_doc; }
  const pugi::xml_document& Raw() const { return m_doc; }

 private:
  pugi::xml_document m_doc;
  pugi::xml_parse_result m_result;
  CString m_version;
  CString m_encoding;
};

class CPugiXmlUtil {
 public:
  // The attribute's value; an empty text when the node or attribute is missing.
  static CString GetAttr_String(const CPugiXmlNode& node, const char* name);
  static int GetAttr_Int(const CPugiXmlNode& node, const char* name, int def = 0);
  // The text of the node itself, or, with a name, of its named child; empty
  // when missing.
  static CString GetNodeValue_String(const CPugiXmlNode& node, const char* childName = nullptr);
};

// Code page of a declared encoding name: 950 (Big5), 936 (GBK), 0 for the
// rest (UTF-8 and whatever pugixml detects itself).
unsigned CodePageOfEncoding(const char* encoding);
// Reads `version` and `encoding` out of the XML declaration at the start of
// `bytes` (after an optional UTF-8 byte-order mark); false when there is none.
bool ReadDeclaration(const std::string& bytes, CString& version, CString& encoding);

}  // namespace PugiXMLHelper

namespace koXmlKit3 {
// Parses UTF-8 text into a new MSXML-shaped DOM document. Non-zero when it
// parsed and has a document element; `doc` is left as it was otherwise.
BOOL ParseXML(const char* text, MSXML2::IXMLDOMDocument2Ptr& doc);
}  // namespace koXmlKit3

using PugiXMLHelper::CPugiXmlAttribute;
using PugiXMLHelper::CPugiXmlDocument;
using PugiXMLHelper::CPugiXmlNode;
using PugiXMLHelper::CPugiXmlNodeList;
using PugiXMLHelper::CPugiXmlUtil;
