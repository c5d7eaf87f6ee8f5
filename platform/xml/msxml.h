// MSXML DOM shape over pugixml, in the form of the COM smart-pointer wrappers
// that code written against MSXML uses:
//
//   MSXML2::IXMLDOMDocument2Ptr doc;
//   doc.CreateInstance(MSXML2::CLSID_DOMDocument30);      // HRESULT
//   doc->Putasync(VARIANT_FALSE);
//   doc->PutvalidateOnParse(VARIANT_FALSE);
//   if (doc->loadXML(text) != VARIANT_TRUE) ...
//   MSXML2::IXMLDOMElementPtr root = doc->GetdocumentElement();
//   MSXML2::IXMLDOMNodePtr node = root->selectSingleNode("/TSInitData/Server");
//   CString value = node->Gettext();
//   MSXML2::IXMLDOMElementPtr row = node;                 // QueryInterface: null unless an element
//   std::optional<CString> v = row->getAttribute("Code");  // nullopt: the attribute is missing
//
// Shape of the mapping:
//  - Interfaces are classes in namespace MSXML2; `XxxPtr` are counted
//    references. Assigning one kind of pointer to another asks for the other
//    interface and gives a null pointer when the node does not have it.
//    Calling through a null pointer throws _com_error(E_POINTER).
//  - Properties are Getxxx()/Putxxx() as the wrapper generator names them;
//    methods keep their MSXML names. Methods that fail throw _com_error with
//    the HRESULT (loadXML/load report a parse failure as VARIANT_FALSE and in
//    GetparseError(), as MSXML does).
//  - Texts are CString (UTF-8). loadXML takes UTF-8 and ignores the encoding
//    an XML declaration names; load(path) decodes a file whose declaration
//    names big5 (or cp950) from Big5, and any other file as UTF-8. save(path)
//    writes UTF-8, or Big5 when the declaration names big5.
//  - getAttribute returns std::optional<CString> in place of a VARIANT:
//    nullopt stands for the VT_NULL that MSXML gives for a missing attribute.
//  - selectSingleNode/selectNodes take XPath 1.0 (the selection language
//    property is accepted and makes no difference); no match gives a null
//    pointer or an empty list; a bad expression throws _com_error(E_FAIL).
//  - Gettext() is the concatenated text of the node and its descendants;
//    white-space-only text between elements is dropped at load, as MSXML
//    does with preserveWhiteSpace off.
//  - Validation against DTDs and schemas is not offered; validateOnParse is
//    kept and reported only.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/cstring.h"
#include "base/wintypes.h"

#ifndef VARIANT_TRUE
typedef short VARIANT_BOOL;
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)
#endif

// The error that the COM wrappers throw for a failing HRESULT.
class _com_error {
 public:
  explicit _com_error(HRESULT hr, const char* description = "") : m_hr(hr), m_description(description) {}
  HRESULT Error() const { return m_hr; }
  CString Description() const { return m_description; }
  const char* ErrorMessage() const { return m_description.IsEmpty() ? "Unspecified error" : m_description.GetString(); }

 private:
  HRESULT m_hr;
  CString m_description;
};

namespace MSXML2 {

enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

// Document classes: DOMDocument and DOMDocument30 (free-threaded or not)
// create the same document.
extern const CLSID CLSID_DOMDocument;
extern const CLSID CLSID_DOMDocument30;
extern const CLSID CLSID_FreeThreadedDOMDocument;
extern const CLSID CLSID_FreeThreadedDOMDocument30;

class IXMLDOMNode;
class IXMLDOMElement;
class IXMLDOMAttribute;
class IXMLDOMDocument;
class IXMLDOMDocument2;
class IXMLDOMNodeList;
class IXMLDOMNamedNodeMap;
class IXMLDOMParseError;

// A counted interface reference (the _com_ptr_t of the wrappers).
template <class T>
class DomPtr {
 public:
  DomPtr() = default;
  DomPtr(std::nullptr_t) {}
  explicit DomPtr(std::shared_ptr<T> p) : m_p(std::move(p)) {}
  // QueryInterface between the node interfaces.
  template <class U>
  DomPtr(const DomPtr<U>& other) : m_p(std::dynamic_pointer_cast<T>(other.Shared())) {}
  template <class U>
  DomPtr& operator=(const DomPtr<U>& other) {
    m_p = std::dynamic_pointer_cast<T>(other.Shared());
    return *this;
  }
  DomPtr& operator=(std::nullptr_t) {
    m_p.reset();
    return *this;
  }

  // Creates a document; E_NOINTERFACE when T is not a document interface,
  // REGDB_E_CLASSNOTREG for an unknown class.
  HRESULT CreateInstance(const CLSID& clsid);
  HRESULT CreateInstance(LPCSTR progId);

  T* operator->() const {
    if (!m_p) throw _com_error(E_POINTER, "null interface pointer");
    return m_p.get();
  }
  T& operator*() const { return *operator->(); }
  T* GetInterfacePtr() const { return m_p.get(); }
  explicit operator bool() const { return m_p != nullptr; }
  bool operator!() const { return !m_p; }
  bool operator==(std::nullptr_t) const { return !m_p; }
  bool operator!=(std::nullptr_t) const { return m_p != nullptr; }
  template <class U>
  bool operator==(const DomPtr<U>& o) const;
  void Release() { m_p.reset(); }
  const std::shared_ptr<T>& Shared() const { return m_p; }

 private:
  std::shared_ptr<T> m_p;
};

typedef DomPtr<IXMLDOMNode> IXMLDOMNodePtr;
typedef DomPtr<IXMLDOMElement> IXMLDOMElementPtr;
typedef DomPtr<IXMLDOMAttribute> IXMLDOMAttributePtr;
typedef DomPtr<IXMLDOMDocument> IXMLDOMDocumentPtr;
typedef DomPtr<IXMLDOMDocument2> IXMLDOMDocument2Ptr;
typedef DomPtr<IXMLDOMNodeList> IXMLDOMNodeListPtr;
typedef DomPtr<IXMLDOMNamedNodeMap> IXMLDOMNamedNodeMapPtr;
typedef DomPtr<IXMLDOMParseError> IXMLDOMParseErrorPtr;

struct DocumentData;

class IXMLDOMNode {
 public:
  virtual ~IXMLDOMNode() = default;

  DOMNodeType GetnodeType() const;
  CString GetnodeName() const;
  // The value of an attribute, text, CDATA, comment or processing
  // instruction; empty for elements and documents (MSXML's null).
  CString GetnodeValue() const;
  void PutnodeValue(const CString& value);
  CString Gettext() const;
  // Replaces the children of an element (or the value of another node) by
  // one text node.
  void Puttext(const CString& text);
  // The node written out, without indentation.
  CString Getxml() const;

  IXMLDOMNodePtr GetparentNode() const;
  IXMLDOMNodePtr GetfirstChild() const;
  IXMLDOMNodePtr GetlastChild() const;
  IXMLDOMNodePtr GetpreviousSibling() const;
  IXMLDOMNodePtr GetnextSibling() const;
  IXMLDOMNodeListPtr GetchildNodes() const;
  // Attributes of an element; null for other nodes.
  IXMLDOMNamedNodeMapPtr Getattributes() const;
  IXMLDOMDocumentPtr GetownerDocument() const;
  VARIANT_BOOL hasChildNodes() const;

  IXMLDOMNodePtr selectSingleNode(const CString& xpath) const;
  IXMLDOMNodeListPtr selectNodes(const CString& xpath) const;

  // Moves `child` (from anywhere in the same document; a node made by the
  // document's create functions is placed for the first time) to the end of
  // this node's children. Returns the child. Attributes go through the
  // element's attribute operations instead.
  IXMLDOMNodePtr appendChild(const IXMLDOMNodePtr& child);
  IXMLDOMNodePtr insertBefore(const IXMLDOMNodePtr& child, const IXMLDOMNodePtr& before);
  IXMLDOMNodePtr removeChild(const IXMLDOMNodePtr& child);
  IXMLDOMNodePtr replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild);
  IXMLDOMNodePtr cloneNode(VARIANT_BOOL deep) const;

  // For the implementation.
  struct Impl;
  std::shared_ptr<Impl> m_impl;
  bool SameNode(const IXMLDOMNode& other) const;
};

class IXMLDOMElement : public IXMLDOMNode {
 public:
  CString GettagName() const { return GetnodeName(); }
  std::optional<CString> getAttribute(const CString& name) const;
  void setAttribute(const CString& name, const CString& value);
  void removeAttribute(const CString& name);
  IXMLDOMAttributePtr getAttributeNode(const CString& name) const;
  IXMLDOMAttributePtr setAttributeNode(const IXMLDOMAttributePtr& attribute);
  IXMLDOMNodeListPtr getElementsByTagName(const CString& name) const;
};

class IXMLDOMAttribute : public IXMLDOMNode {
 public:
  CString Getname() const { return GetnodeName(); }
  CString Getvalue() const { return GetnodeValue(); }
  void Putvalue(const CString& value) { PutnodeValue(value); }
};

class IXMLDOMParseError {
 public:
  long GeterrorCode() const { return m_code; }
  CString Getreason() const { return m_reason; }
  long Getfilepos() const { return m_filepos; }
  CString Geturl() const { return m_url; }

  long m_code = 0;
  CString m_reason;
  long m_filepos = 0;
  CString m_url;
};

class IXMLDOMDocument : public IXMLDOMNode {
 public:
  IXMLDOMDocument();

  void Putasync(VARIANT_BOOL value) { m_async = value; }
  VARIANT_BOOL Getasync() const { return m_async; }
  void PutvalidateOnParse(VARIANT_BOOL value) { m_validate = value; }
  VARIANT_BOOL GetvalidateOnParse() const { return m_validate; }
  void PutpreserveWhiteSpace(VARIANT_BOOL value) { m_preserveWhiteSpace = value; }
  VARIANT_BOOL GetpreserveWhiteSpace() const { return m_preserveWhiteSpace; }
  void PutresolveExternals(VARIANT_BOOL value) { m_resolveExternals = value; }

  // Loading replaces the content; on a parse failure the document is left
  // empty and GetparseError() tells why.
  VARIANT_BOOL loadXML(const CString& xml);
  VARIANT_BOOL load(const CString& path);
  // Writes the document to a file (throws _com_error when it cannot).
  void save(const CString& path);
  IXMLDOMParseErrorPtr GetparseError() const;

  IXMLDOMElementPtr GetdocumentElement() const;
  // Replaces the document element (or adds one).
  void putref_documentElement(const IXMLDOMElementPtr& element);

  IXMLDOMElementPtr createElement(const CString& tagName);
  IXMLDOMAttributePtr createAttribute(const CString& name);
  IXMLDOMNodePtr createTextNode(const CString& data);
  IXMLDOMNodePtr createCDATASection(const CString& data);
  IXMLDOMNodePtr createComment(const CString& data);
  IXMLDOMNodePtr createProcessingInstruction(const CString& target, const CString& data);
  IXMLDOMNodeListPtr getElementsByTagName(const CString& name) const;

  std::shared_ptr<DocumentData> m_data;

 protected:
  VARIANT_BOOL m_async = VARIANT_TRUE;
  VARIANT_BOOL m_validate = VARIANT_TRUE;
  VARIANT_BOOL m_preserveWhiteSpace = VARIANT_FALSE;
  VARIANT_BOOL m_resolveExternals = VARIANT_TRUE;
};

class IXMLDOMDocument2 : public IXMLDOMDocument {
 public:
  // "SelectionLanguage" ("XPath" or "XSLPattern"), "SelectionNamespaces" and
  // "ServerHTTPRequest" are kept and read back; others are refused with
  // E_INVALIDARG.
  void setProperty(const CString& name, const CString& value);
  CString getProperty(const CString& name) const;

 private:
  CString m_selectionLanguage = "XSLPattern";
  CString m_selectionNamespaces;
  CString m_serverHttp = "false";
};

class IXMLDOMNodeList {
 public:
  long Getlength() const { return long(m_nodes.size()); }
  // Null past the end.
  IXMLDOMNodePtr Getitem(long index) const;
  IXMLDOMNodePtr nextNode();
  void reset() { m_next = 0; }

  std::vector<IXMLDOMNodePtr> m_nodes;
  size_t m_next = 0;
};

class IXMLDOMNamedNodeMap {
 public:
  long Getlength() const;
  IXMLDOMNodePtr Getitem(long index) const;
  IXMLDOMNodePtr getNamedItem(const CString& name) const;
  IXMLDOMNodePtr nextNode();
  void reset() { m_next = 0; }

  IXMLDOMElementPtr m_owner;
  size_t m_next = 0;
};

// For CreateInstance.
std::shared_ptr<IXMLDOMNode> NewDocument();
bool IsDocumentClass(const CLSID& clsid);
bool IsDocumentProgId(LPCSTR progId);

template <class T>
HRESULT DomPtr<T>::CreateInstance(const CLSID& clsid) {
  if (!IsDocumentClass(clsid)) return HRESULT(0x80040154);  // REGDB_E_CLASSNOTREG
  m_p = std::dynamic_pointer_cast<T>(NewDocument());
  return m_p ? S_OK : E_NOINTERFACE;
}

template <class T>
HRESULT DomPtr<T>::CreateInstance(LPCSTR progId) {
  if (!IsDocumentProgId(progId)) return HRESULT(0x800401F3);  // CO_E_CLASSSTRING
  m_p = std::dynamic_pointer_cast<T>(NewDocument());
  return m_p ? S_OK : E_NOINTERFACE;
}

template <class T>
template <class U>
bool DomPtr<T>::operator==(const DomPtr<U>& o) const {
  if (!m_p || !o.Shared()) return !m_p && !o.Shared();
  return m_p->SameNode(*o.Shared());
}

}  // namespace MSXML2

namespace pugi {
class xml_node;
}

namespace ko {

// The pugixml node behind a DOM node, for code of ours that walks or fills
// large trees without making a DOM reference per node; an empty node for
// null, attributes and nodes whose document was reloaded. Attributes and
// children may be added and values changed through it; nodes must not be
// removed or moved that way (their DOM references would not follow).
pugi::xml_node XmlPugiNode(const MSXML2::IXMLDOMNode* node);
// The DOM reference of `node`, which belongs to the same document as
// `sameDocument` (placed or not yet placed); null otherwise.
MSXML2::IXMLDOMNodePtr XmlDomNode(const MSXML2::IXMLDOMNode* sameDocument, pugi::xml_node node);
// As XmlDomNode for an element, reusing `element` when it is the only
// reference to its node and `node` has none: the reference moves to `node`
// instead of a new one being made. For code that visits many elements one
// after another.
void XmlDomNodeMove(MSXML2::IXMLDOMElementPtr& element, pugi::xml_node node);

// The XML escape of values written into documents by hand: a text without
// any of & < > " ' comes back unchanged; otherwise "&" becomes "&amp;" first,
// then ">" "&gt;", "<" "&lt;", '"' "&quot;" and "'" "&apos;".
CString XmlEscape(const CString& text);

}  // namespace ko
