// XML documents of the utility library, over the platform's MSXML DOM.
//
// Reading files and resources: the bytes are decoded by the encoding their
// declaration names ("big5"/"cp950" from Big5, "gb2312"/"gbk"/"gb18030"
// from GBK, anything else read as UTF-8); text already in memory is UTF-8.
// A document holds whatever parsed last; a failed load leaves it empty.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/cstring.h"
#include "xml/msxml.h"

// Reads an XML file's bytes as UTF-8 text, decoding them by their
// declaration; false when the file cannot be read or decoded.
bool KoReadXmlText(const char* path, CString& text);
// The same for bytes already read (a resource, a reply).
bool KoDecodeXmlBytes(const std::string& bytes, CString& text);

class CXmlDoc {
 public:
  CXmlDoc();
  ~CXmlDoc();

  BOOL LoadFile(const char* path);
  BOOL LoadStringA(const char* text);
  BOOL LoadString(const char* text) { return LoadStringA(text); }
  // A TEXTFILE resource of the resource chain (the resource library first).
  BOOL LoadRes(UINT id);
  // The document element; null when nothing is loaded.
  MSXML2::IXMLDOMElementPtr GetRootNode() const;
  MSXML2::IXMLDOMDocument2Ptr GetDocument() const { return m_doc; }
  // Empties a node (its children and attributes); with no node, empties
  // the whole document.
  void Clear2(const MSXML2::IXMLDOMNodePtr& node = nullptr);
  // Why the last load failed; empty after success.
  CString GetLastError() const { return m_error; }

 private:
  BOOL LoadText(const CString& text);
  MSXML2::IXMLDOMDocument2Ptr m_doc;
  CString m_error;
};

class CXmlUtil {
 public:
  // Non-zero when the node is an element that has the attribute.
  static BOOL GetAttr(const MSXML2::IXMLDOMNodePtr& node, const char* name, CString& value);
  static BOOL GetAttr(const MSXML2::IXMLDOMNodePtr& node, const char* name, int& value);
  // A named value of an element: its attribute, else the text of its first
  // child element of that name.
  static BOOL GetValue(const MSXML2::IXMLDOMNodePtr& node, const char* name, CString& value);
  static BOOL GetNodeName(const MSXML2::IXMLDOMNodePtr& node, CString& name);
};

class CXMLHelper {
 public:
  // A new document from a file or from text (see the file note above).
  // Non-zero when it parsed and has a document element.
  static BOOL ParseXMLFile(const char* path, MSXML2::IXMLDOMDocument2Ptr& doc);
  static BOOL ParseXML(const char* text, MSXML2::IXMLDOMDocument2Ptr& doc);
  // The element's integer attribute, or the default when the node is not an
  // element or has no such attribute.
  static int GetOptionalAttr(const MSXML2::IXMLDOMNodePtr& node, const char* name, int def);
};

// A plain copy of an element and (optionally) its element children.
class CXmlTreeNode {
 public:
  int GetChildNodeSize() const { return int(m_children.size()); }
  // Null out of range.
  CXmlTreeNode* GetChildNode(int index) const;
  CString GetNodeName() const { return m_name; }
  // Non-zero when the attribute is present.
  BOOL GetAttribute(const char* name, CString& value) const;
  void Clear();

 private:
  friend class CXmlHelperMgr;
  CString m_name;
  std::vector<std::pair<CString, CString>> m_attributes;
  std::vector<std::unique_ptr<CXmlTreeNode>> m_children;
};

class CXmlHelperMgr {
 public:
  // Copies the element (with its element children, all the way down, when
  // `withChildren` is non-zero) into `tree`. Non-zero on success; zero when
  // the node is not an element.
  static BOOL ConvertDOMNode2TreeNode(const MSXML2::IXMLDOMNodePtr& node, CXmlTreeNode& tree, int withChildren);
};
