// Attribute sets: one XML element seen as named attributes and child
// elements, through which modes, panes and pages are written and read.
//
// Markup: GetXml and GetFileXml both give the element as one line of XML,
// attributes in the order they were first set, double quotes, and the
// characters & < " and the line breaks and tabs of attribute values
// escaped; the two texts are the same. Loading that text and asking again
// gives the same bytes, so check sums over it are stable across save and
// load.
//
// Text forms of CAttrSetHelper values:
//   int "%d"; bool "1" or "0" (read: any non-zero integer is true);
//   double the shortest text that reads back as the same double;
//   CRect "left,top,right,bottom"; CSize "cx,cy";
//   CUIntArray "1,2,3" (empty for an empty array);
//   CStringArray the items joined by ",", with "\" written "\\" and ","
//   written "\," inside an item (an empty text is an empty array);
//   a list id its own ToString text, read back with its FromString.
// A value that does not read back in its form counts as absent.
#pragma once

#include <string>
#include <utility>

#include "base/collections.h"
#include "base/cstring.h"
#include "base/geometry.h"
#include "xml/msxml.h"

class IAttrSet {
 public:
  // Ends the use of this set (deletes it).
  virtual void Release() = 0;
  virtual BOOL HasAttr(const char* name) = 0;
  virtual BOOL SetAttr(const char* name, const char* value) = 0;
  virtual BOOL SetAttr(const char* name, int value) = 0;
  virtual BOOL GetAttr(const char* name, CString& value) = 0;
  virtual BOOL GetAttr(const char* name, int& value) = 0;
  // The first child `element` whose `keyAttr` is `keyValue`; created (with
  // that attribute) when missing in a writable set. Null on failure.
  virtual IAttrSet* GetKeyedChild(const char* element, const char* keyAttr, const char* keyValue) = 0;
  // The first child `element`; created when missing in a writable set.
  virtual IAttrSet* GetChild(const char* element) = 0;
  // As GetKeyedChild, but never creates.
  virtual IAttrSet* FindKeyedChild(const char* element, const char* keyAttr, const char* keyValue) = 0;
  // A further set on the same element, released on its own.
  virtual IAttrSet* Clone() = 0;
  virtual BOOL GetXml(CString& xml) = 0;
  virtual BOOL GetFileXml(CString& xml) = 0;
  // Appends a copy of another set's element as the last child.
  virtual BOOL AppendNode(IAttrSet* other) = 0;
  virtual MSXML2::IXMLDOMElementPtr GetNode() = 0;
  virtual ~IAttrSet() = default;
};

class CXmlAttrSet : public IAttrSet {
 public:
  // The set of an element, or null for a null element. Writers pass
  // `writable` true; a read-only set refuses every change. The caller
  // deletes the set (or calls Release).
  static IAttrSet* Create(const MSXML2::IXMLDOMElementPtr& element, bool writable);

  void Release() override;
  BOOL HasAttr(const char* name) override;
  BOOL SetAttr(const char* name, const char* value) override;
  BOOL SetAttr(const char* name, int value) override;
  BOOL GetAttr(const char* name, CString& value) override;
  BOOL GetAttr(const char* name, int& value) override;
  IAttrSet* GetKeyedChild(const char* element, const char* keyAttr, const char* keyValue) override;
  IAttrSet* GetChild(const char* element) override;
  IAttrSet* FindKeyedChild(const char* element, const char* keyAttr, const char* keyValue) override;
  IAttrSet* Clone() override;
  BOOL GetXml(CString& xml) override;
  BOOL GetFileXml(CString& xml) override;
  BOOL AppendNode(IAttrSet* other) override;
  MSXML2::IXMLDOMElementPtr GetNode() override { return m_element; }
  ~CXmlAttrSet() override = default;

  bool IsWritable() const { return m_writable; }

 private:
  CXmlAttrSet(MSXML2::IXMLDOMElementPtr element, bool writable) : m_element(std::move(element)), m_writable(writable) {}
  pugi::xml_node Node() const;
  pugi::xml_node FindChild(const char* element, const char* keyAttr, const char* keyValue) const;
  IAttrSet* Wrap(pugi::xml_node child) const;

  MSXML2::IXMLDOMElementPtr m_element;
  bool m_writable;
};

// A CRect with its attribute text form.
class CRect2 : public CRect {
 public:
  using CRect::CRect;
  CRect2() = default;
  CRect2(const RECT& r) : CRect(r.left, r.top, r.right, r.bottom) {}
  CString ToString() const;
  BOOL FromString(const char* text);
};

// A CUIntArray with its attribute text form.
class CUIntArray2 : public CUIntArray {
 public:
  CString ToString() const;
  BOOL FromString(const char* text);
};

// Typed access to an attribute set. SetAttr writes always (FALSE on
// failure); GetOptionalAttr stores the value read, or the default when the
// attribute is absent or does not read in its form, and returns whether it
// was read.
class CAttrSetHelper {
 public:
  explicit CAttrSetHelper(IAttrSet* set) : m_set(set) {}

  BOOL SetAttr(const char* name, int value);
  BOOL SetAttr(const char* name, bool value);
  BOOL SetAttr(const char* name, double value);
  BOOL SetAttr(const char* name, const char* value);
  BOOL SetAttr(const char* name, const CString& value) { return SetAttr(name, value.GetString()); }
  BOOL SetAttr(const char* name, const RECT& value);
  BOOL SetAttr(const char* name, const SIZE& value);
  BOOL SetAttr(const char* name, const CStringArray& value);
  BOOL SetAttr(const char* name, const CUIntArray& value);
  BOOL SetAttr(const char* name, const int* values, int count);
  // A list id (any class with ToString and FromString).
  template <typename ListId>
    requires requires(const ListId& id) { id.ToString(); }
  BOOL SetAttr(const char* name, const ListId& id) {
    return SetAttr(name, CString(id.ToString()).GetString());
  }

  BOOL GetOptionalAttr(const char* name, int& value, int def);
  BOOL GetOptionalAttr(const char* name, bool& value, bool def);
  BOOL GetOptionalAttr(const char* name, double& value, double def);
  BOOL GetOptionalAttr(const char* name, CString& value, const char* def);
  BOOL GetOptionalAttr(const char* name, CRect& value, const RECT& def);
  BOOL GetOptionalAttr(const char* name, CSize& value, const SIZE& def);
  BOOL GetOptionalAttr(const char* name, CStringArray& value, const CStringArray& def);
  BOOL GetOptionalAttr(const char* name, CUIntArray& value, const CUIntArray& def);
  // `count` ints; each position missing from the text takes its default.
  BOOL GetOptionalAttr(const char* name, int* values, int count, const int* defs);
  template <typename ListId>
    requires requires(ListId& id, const char* t) { id.FromString(t); }
  BOOL GetOptionalAttr(const char* name, ListId& id, const ListId& def) {
    CString text;
    if (m_set && m_set->GetAttr(name, text) && id.FromString(text)) return TRUE;
    id = def;
    return FALSE;
  }

  IAttrSet* GetSet() const { return m_set; }

  // The text forms, for other writers of the same values.
  static CString FormatDouble(double value);
  static CString FormatStringArray(const CStringArray& value);
  static bool ParseStringArray(const char* text, CStringArray& value);

 private:
  IAttrSet* m_set;
};
