// XML access of the trade server: the settings document, reply documents,
// attribute reads and the shared escape. Texts are UTF-8; Big5 is decoded
// before a text gets here.
#pragma once

#include "afx.h"

namespace ts {

class CXmlDoc {
 public:
  CXmlDoc() = default;
  virtual ~CXmlDoc() = default;

  void Release() { m_root = nullptr; }
  // FALSE for an empty or malformed text; the previous root is then kept.
  BOOL LoadXml(const char* text);
  MSXML2::IXMLDOMElementPtr GetRoot() const { return m_root; }

  static BOOL ReadText(const MSXML2::IXMLDOMElementPtr& root, const char* path, CString& out);
  // Decimal digits only (an empty text reads as 0).
  static BOOL ReadUnsigned(const MSXML2::IXMLDOMElementPtr& root, const char* path, DWORD& out);
  static BOOL LoadReplyDocument(const CString& text, MSXML2::IXMLDOMDocument2Ptr& doc);
  // The default when the attribute is missing; a missing element throws.
  static CString GetAttributeText(const MSXML2::IXMLDOMElementPtr& element, const char* name, const char* def = "");
  static BOOL GetAttributeString(const MSXML2::IXMLDOMNodePtr& node, const char* name, CString& out);
  static BOOL GetAttributeString(const MSXML2::IXMLDOMElementPtr& element, const char* name, CString& out);

 private:
  MSXML2::IXMLDOMElementPtr m_root;
};

CString XmlEscape(const CString& text);

}  // namespace ts
