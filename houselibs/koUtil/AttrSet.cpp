#include "koUtil/AttrSet.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace {

// Whole-text integer.
bool ParseInt(const std::string& s, long long& v) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  size_t e = s.find_last_not_of(" \t");
  std::string t = s.substr(b, e - b + 1);
  char* end = nullptr;
  errno = 0;
  v = strtoll(t.c_str(), &end, 10);
  return end && *end == '\0' && errno != ERANGE;
}

bool ParseIntList(const std::string& s, std::vector<long long>& out) {
  out.clear();
  if (s.empty()) return true;
  size_t start = 0;
  while (true) {
    size_t comma = s.find(',', start);
    long long v = 0;
    if (!ParseInt(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start), v)) return false;
    out.push_back(v);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool ParseInts(const char* text, size_t count, std::vector<long long>& out) {
  if (!ParseIntList(text ? text : "", out) || out.size() != count) return false;
  for (long long v : out)
    if (v < INT_MIN || v > INT_MAX) return false;
  return true;
}

}  // namespace

// CXmlAttrSet -----------------------------------------------------------------

IAttrSet* CXmlAttrSet::Create(const MSXML2::IXMLDOMElementPtr& element, bool writable) {
  if (!element) return nullptr;
  return new CXmlAttrSet(element, writable);
}

void CXmlAttrSet::Release() { delete this; }

// Reads, look-ups and additions go straight to the pugixml tree behind the
// element: a page holds hundreds of children, and a DOM reference per child
// looked at costs far more than the look-up itself. The markup is the same.

pugi::xml_node CXmlAttrSet::Node() const { return ko::XmlPugiNode(m_element.GetInterfacePtr()); }

BOOL CXmlAttrSet::HasAttr(const char* name) { return name && Node().attribute(name) ? TRUE : FALSE; }

BOOL CXmlAttrSet::SetAttr(const char* name, const char* value) {
  if (!m_writable || !name || !*name) return FALSE;
  pugi::xml_node node = Node();
  if (!node) return FALSE;
  pugi::xml_attribute a = node.attribute(name);
  if (!a) a = node.append_attribute(name);
  return a.set_value(value ? value : "") ? TRUE : FALSE;
}

BOOL CXmlAttrSet::SetAttr(const char* name, int value) {
  char buf[16];
  snprintf(buf, sizeof buf, "%d", value);
  return SetAttr(name, buf);
}

BOOL CXmlAttrSet::GetAttr(const char* name, CString& value) {
  if (!name) return FALSE;
  pugi::xml_attribute a = Node().attribute(name);
  if (!a) return FALSE;
  value = a.value();
  return TRUE;
}

BOOL CXmlAttrSet::GetAttr(const char* name, int& value) {
  CString text;
  long long v = 0;
  if (!GetAttr(name, text) || !ParseInt(text.str(), v) || v < INT_MIN || v > INT_MAX) return FALSE;
  value = int(v);
  return TRUE;
}

pugi::xml_node CXmlAttrSet::FindChild(const char* element, const char* keyAttr, const char* keyValue) const {
  if (!element) return pugi::xml_node();
  for (pugi::xml_node c = Node().first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element || strcmp(c.name(), element) != 0) continue;
    if (!keyAttr) return c;
    pugi::xml_attribute a = c.attribute(keyAttr);
    if (a && strcmp(a.value(), keyValue ? keyValue : "") == 0) return c;
  }
  return pugi::xml_node();
}

IAttrSet* CXmlAttrSet::Wrap(pugi::xml_node child) const {
  MSXML2::IXMLDOMElementPtr e = ko::XmlDomNode(m_element.GetInterfacePtr(), child);
  return e ? new CXmlAttrSet(e, m_writable) : nullptr;
}

IAttrSet* CXmlAttrSet::GetKeyedChild(const char* element, const char* keyAttr, const char* keyValue) {
  if (!element || !*element || !keyAttr || !*keyAttr) return nullptr;
  pugi::xml_node child = FindChild(element, keyAttr, keyValue);
  if (!child && m_writable && Node()) {
    child = Node().append_child(element);
    child.append_attribute(keyAttr).set_value(keyValue ? keyValue : "");
  }
  return child ? Wrap(child) : nullptr;
}

IAttrSet* CXmlAttrSet::GetChild(const char* element) {
  if (!element || !*element) return nullptr;
  pugi::xml_node child = FindChild(element, nullptr, nullptr);
  if (!child && m_writable && Node()) child = Node().append_child(element);
  return child ? Wrap(child) : nullptr;
}

IAttrSet* CXmlAttrSet::FindKeyedChild(const char* element, const char* keyAttr, const char* keyValue) {
  if (!element || !*element || !keyAttr || !*keyAttr) return nullptr;
  pugi::xml_node child = FindChild(element, keyAttr, keyValue);
  return child ? Wrap(child) : nullptr;
}

IAttrSet* CXmlAttrSet::Clone() { return new CXmlAttrSet(m_element, m_writable); }

BOOL CXmlAttrSet::GetXml(CString& xml) {
  try {
    xml = m_element->Getxml();
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

BOOL CXmlAttrSet::GetFileXml(CString& xml) { return GetXml(xml); }

BOOL CXmlAttrSet::AppendNode(IAttrSet* other) {
  if (!m_writable || !other) return FALSE;
  try {
    MSXML2::IXMLDOMElementPtr source = other->GetNode();
    if (!source) return FALSE;
    MSXML2::IXMLDOMDocumentPtr ownDoc = m_element->GetownerDocument();
    MSXML2::IXMLDOMNodePtr copy;
    if (source->GetownerDocument() == ownDoc) {
      copy = source->cloneNode(VARIANT_TRUE);
    } else {
      // Another document: carry the element over through its markup.
      MSXML2::IXMLDOMDocument2Ptr tmp;
      tmp.CreateInstance(MSXML2::CLSID_DOMDocument30);
      if (tmp->loadXML(source->Getxml()) != VARIANT_TRUE) return FALSE;
      copy = ownDoc->createElement(source->GetnodeName());
      MSXML2::IXMLDOMElementPtr target = copy;
      MSXML2::IXMLDOMElementPtr loaded = tmp->GetdocumentElement();
      MSXML2::IXMLDOMNamedNodeMapPtr attrs = loaded->Getattributes();
      for (long i = 0; i < attrs->Getlength(); ++i) {
        MSXML2::IXMLDOMNodePtr a = attrs->Getitem(i);
        target->setAttribute(a->GetnodeName(), a->GetnodeValue());
      }
      std::unique_ptr<IAttrSet> from(CXmlAttrSet::Create(loaded, false));
      std::unique_ptr<IAttrSet> to(CXmlAttrSet::Create(target, true));
      for (MSXML2::IXMLDOMNodePtr c = loaded->GetfirstChild(); c; c = c->GetnextSibling()) {
        if (MSXML2::IXMLDOMElementPtr ce = c) {
          std::unique_ptr<IAttrSet> child(CXmlAttrSet::Create(ce, false));
          if (!to->AppendNode(child.get())) return FALSE;
        } else {
          target->appendChild(c->GetnodeType() == MSXML2::NODE_CDATA_SECTION
                                  ? ownDoc->createCDATASection(c->GetnodeValue())
                                  : ownDoc->createTextNode(c->Gettext()));
        }
      }
    }
    m_element->appendChild(copy);
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

// CRect2, CUIntArray2 ------------------------------------------------------------

CString CRect2::ToString() const {
  CString s;
  s.Format("%ld,%ld,%ld,%ld", long(left), long(top), long(right), long(bottom));
  return s;
}

BOOL CRect2::FromString(const char* text) {
  std::vector<long long> v;
  if (!ParseInts(text, 4, v)) return FALSE;
  left = LONG(v[0]);
  top = LONG(v[1]);
  right = LONG(v[2]);
  bottom = LONG(v[3]);
  return TRUE;
}

CString CUIntArray2::ToString() const {
  std::string s;
  for (INT_PTR i = 0; i < GetSize(); ++i) {
    if (i) s += ',';
    s += std::to_string(GetAt(i));
  }
  return CString(std::move(s));
}

BOOL CUIntArray2::FromString(const char* text) {
  std::vector<long long> v;
  if (!ParseIntList(text ? text : "", v)) return FALSE;
  for (long long x : v)
    if (x < 0 || x > UINT_MAX) return FALSE;
  RemoveAll();
  for (long long x : v) Add(UINT(x));
  return TRUE;
}

// CAttrSetHelper ------------------------------------------------------------------

CString CAttrSetHelper::FormatDouble(double value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return CString(std::string(buf, r.ptr));
}

CString CAttrSetHelper::FormatStringArray(const CStringArray& value) {
  std::string s;
  for (INT_PTR i = 0; i < value.GetSize(); ++i) {
    if (i) s += ',';
    for (char c : value[i].str()) {
      if (c == '\\' || c == ',') s += '\\';
      s += c;
    }
  }
  return CString(std::move(s));
}

bool CAttrSetHelper::ParseStringArray(const char* text, CStringArray& value) {
  std::string s = text ? text : "";
  std::vector<std::string> items;
  if (!s.empty()) {
    std::string cur;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '\\') {
        if (i + 1 >= s.size()) return false;
        cur += s[++i];
      } else if (s[i] == ',') {
        items.push_back(cur);
        cur.clear();
      } else {
        cur += s[i];
      }
    }
    items.push_back(cur);
  }
  value.RemoveAll();
  for (const auto& it : items) value.Add(CString(it));
  return true;
}

BOOL CAttrSetHelper::SetAttr(const char* name, int value) { return m_set && m_set->SetAttr(name, value); }
BOOL CAttrSetHelper::SetAttr(const char* name, bool value) { return m_set && m_set->SetAttr(name, value ? 1 : 0); }
BOOL CAttrSetHelper::SetAttr(const char* name, double value) {
  return m_set && m_set->SetAttr(name, FormatDouble(value).GetString());
}
BOOL CAttrSetHelper::SetAttr(const char* name, const char* value) { return m_set && m_set->SetAttr(name, value); }
BOOL CAttrSetHelper::SetAttr(const char* name, const RECT& value) {
  return m_set && m_set->SetAttr(name, CRect2(value).ToString().GetString());
}
BOOL CAttrSetHelper::SetAttr(const char* name, const SIZE& value) {
  CString s;
  s.Format("%ld,%ld", long(value.cx), long(value.cy));
  return m_set && m_set->SetAttr(name, s.GetString());
}
BOOL CAttrSetHelper::SetAttr(const char* name, const CStringArray& value) {
  return m_set && m_set->SetAttr(name, FormatStringArray(value).GetString());
}
BOOL CAttrSetHelper::SetAttr(const char* name, const CUIntArray& value) {
  CUIntArray2 a;
  a.Copy(value);
  return m_set && m_set->SetAttr(name, a.ToString().GetString());
}
BOOL CAttrSetHelper::SetAttr(const char* name, const int* values, int count) {
  if (!values && count > 0) return FALSE;
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i) s += ',';
    s += std::to_string(values[i]);
  }
  return m_set && m_set->SetAttr(name, s.c_str());
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, int& value, int def) {
  if (m_set && m_set->GetAttr(name, value)) return TRUE;
  value = def;
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, bool& value, bool def) {
  int v = 0;
  if (m_set && m_set->GetAttr(name, v)) {
    value = v != 0;
    return TRUE;
  }
  value = def;
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, double& value, double def) {
  CString text;
  if (m_set && m_set->GetAttr(name, text) && !text.IsEmpty()) {
    char* end = nullptr;
    double v = strtod(text, &end);
    if (end && *end == '\0') {
      value = v;
      return TRUE;
    }
  }
  value = def;
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, CString& value, const char* def) {
  CString text;
  if (m_set && m_set->GetAttr(name, text)) {
    value = text;
    return TRUE;
  }
  value = def ? def : "";
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, CRect& value, const RECT& def) {
  CString text;
  CRect2 r;
  if (m_set && m_set->GetAttr(name, text) && r.FromString(text)) {
    value = r;
    return TRUE;
  }
  value = CRect(def.left, def.top, def.right, def.bottom);
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, CSize& value, const SIZE& def) {
  CString text;
  std::vector<long long> v;
  if (m_set && m_set->GetAttr(name, text) && ParseInts(text, 2, v)) {
    value = CSize(int(v[0]), int(v[1]));
    return TRUE;
  }
  value = CSize(def.cx, def.cy);
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, CStringArray& value, const CStringArray& def) {
  CString text;
  CStringArray parsed;
  if (m_set && m_set->GetAttr(name, text) && ParseStringArray(text, parsed)) {
    value.Copy(parsed);
    return TRUE;
  }
  value.Copy(def);
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, CUIntArray& value, const CUIntArray& def) {
  CString text;
  CUIntArray2 parsed;
  if (m_set && m_set->GetAttr(name, text) && parsed.FromString(text)) {
    value.Copy(parsed);
    return TRUE;
  }
  value.Copy(def);
  return FALSE;
}

BOOL CAttrSetHelper::GetOptionalAttr(const char* name, int* values, int count, const int* defs) {
  if (!values || count <= 0) return FALSE;
  CString text;
  std::vector<long long> v;
  bool read = m_set && m_set->GetAttr(name, text) && ParseIntList(text.str(), v);
  for (int i = 0; i < count; ++i) {
    values[i] = read && size_t(i) < v.size() ? int(v[size_t(i)]) : (defs ? defs[i] : 0);
  }
  return read ? TRUE : FALSE;
}
