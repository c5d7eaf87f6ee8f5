#include "xml/msxml.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <unordered_map>

#include "base/cp950.h"
#include "base/paths.h"

namespace MSXML2 {

const CLSID CLSID_DOMDocument = {0x2933bf90, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
const CLSID CLSID_DOMDocument30 = {0xf5078f32, 0xc551, 0x11d3, {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};
const CLSID CLSID_FreeThreadedDOMDocument = {0x2933bf91, 0x7b36, 0x11d2,
                                             {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
const CLSID CLSID_FreeThreadedDOMDocument30 = {0xf5078f33, 0xc551, 0x11d3,
                                               {0x89, 0xb9, 0x00, 0x00, 0xf8, 0x1f, 0xe2, 0x21}};

namespace {

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool IsDocumentClass(const CLSID& clsid) {
  return SameGuid(clsid, CLSID_DOMDocument) || SameGuid(clsid, CLSID_DOMDocument30) ||
         SameGuid(clsid, CLSID_FreeThreadedDOMDocument) || SameGuid(clsid, CLSID_FreeThreadedDOMDocument30);
}

bool IsDocumentProgId(LPCSTR progId) {
  if (!progId) return false;
  for (const char* id : {"Msxml2.DOMDocument", "Msxml2.DOMDocument.3.0", "Msxml2.FreeThreadedDOMDocument",
                         "Msxml2.FreeThreadedDOMDocument.3.0", "Microsoft.XMLDOM", "MSXML.DOMDocument"}) {
    if (strcasecmp(progId, id) == 0) return true;
  }
  return false;
}

// The pugixml document behind a DOM document, the scratch document that
// holds nodes made but not yet placed (and nodes taken out), and the table
// that makes every reference to one node share one record, so that a node
// moved between the two keeps its references.
struct DocumentData {
  pugi::xml_document doc;
  pugi::xml_document scratch;
  pugi::xml_node attributeHolder;
  std::weak_ptr<IXMLDOMDocument> owner;
  std::unordered_map<const void*, std::weak_ptr<IXMLDOMNode::Impl>> records;
  IXMLDOMParseError parseError;

  DocumentData() { attributeHolder = scratch.append_child("attributes"); }
};

struct IXMLDOMNode::Impl {
  std::shared_ptr<DocumentData> data;
  pugi::xml_node node;
  pugi::xml_attribute attr;
  const void* Key() const {
    return attr ? static_cast<const void*>(attr.internal_object()) : static_cast<const void*>(node.internal_object());
  }
};

namespace {

using Impl = IXMLDOMNode::Impl;

[[noreturn]] void Throw(HRESULT hr, const char* what) { throw _com_error(hr, what); }

std::shared_ptr<Impl> Record(const std::shared_ptr<DocumentData>& data, pugi::xml_node node,
                             pugi::xml_attribute attr = pugi::xml_attribute()) {
  const void* key = attr ? static_cast<const void*>(attr.internal_object())
                         : static_cast<const void*>(node.internal_object());
  auto it = data->records.find(key);
  if (it != data->records.end()) {
    if (auto live = it->second.lock()) return live;
  }
  auto impl = std::make_shared<Impl>();
  impl->data = data;
  impl->node = node;
  impl->attr = attr;
  data->records[key] = impl;
  if (data->records.size() > 256 && data->records.size() % 256 == 0) {
    for (auto i = data->records.begin(); i != data->records.end();)
      i = i->second.expired() ? data->records.erase(i) : std::next(i);
  }
  return impl;
}

std::shared_ptr<IXMLDOMDocument> OwnerOf(const std::shared_ptr<DocumentData>& data) {
  if (auto doc = data->owner.lock()) return doc;
  auto doc = std::make_shared<IXMLDOMDocument2>();
  doc->m_data = data;
  doc->m_impl = Record(data, data->doc);
  data->owner = doc;
  return doc;
}

IXMLDOMNodePtr Wrap(const std::shared_ptr<DocumentData>& data, pugi::xml_node node,
                    pugi::xml_attribute attr = pugi::xml_attribute()) {
  if (attr) {
    auto a = std::make_shared<IXMLDOMAttribute>();
    a->m_impl = Record(data, node, attr);
    return IXMLDOMNodePtr(a);
  }
  if (!node) return nullptr;
  if (node == data->doc) return IXMLDOMNodePtr(OwnerOf(data));
  if (node == data->scratch) return nullptr;
  std::shared_ptr<IXMLDOMNode> n;
  if (node.type() == pugi::node_element)
    n = std::make_shared<IXMLDOMElement>();
  else
    n = std::make_shared<IXMLDOMNode>();
  n->m_impl = Record(data, node);
  return IXMLDOMNodePtr(n);
}

Impl& Check(const std::shared_ptr<Impl>& impl) {
  if (!impl || (!impl->node && !impl->attr)) Throw(E_POINTER, "node is not usable");
  return *impl;
}

// Text of a node and its descendants.
void CollectText(pugi::xml_node n, std::string& out) {
  switch (n.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata: out += n.value(); break;
    case pugi::node_element:
    case pugi::node_document:
      for (pugi::xml_node c : n.children()) CollectText(c, out);
      break;
    default: break;
  }
}

struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

std::string Print(pugi::xml_node n) {
  StringWriter w;
  n.print(w, "", pugi::format_raw, pugi::encoding_utf8);
  return w.text;
}

// A document as MSXML writes it: its top-level nodes, each followed by CRLF.
std::string PrintDocument(const pugi::xml_document& doc) {
  std::string out;
  for (pugi::xml_node c : doc.children()) out += Print(c) + "\r\n";
  return out;
}

// Repoints the records of `from` and its descendants to the same places in
// `to` (a copy of it with the same shape).
void Repoint(DocumentData& data, pugi::xml_node from, pugi::xml_node to) {
  auto move = [&](const void* oldKey, const void* newKey, auto apply) {
    auto it = data.records.find(oldKey);
    if (it == data.records.end()) return;
    if (auto live = it->second.lock()) {
      apply(*live);
      data.records[newKey] = live;
    }
    data.records.erase(oldKey);
  };
  move(from.internal_object(), to.internal_object(), [&](Impl& i) { i.node = to; });
  pugi::xml_attribute fa = from.first_attribute(), ta = to.first_attribute();
  for (; fa && ta; fa = fa.next_attribute(), ta = ta.next_attribute())
    move(fa.internal_object(), ta.internal_object(), [&](Impl& i) {
      i.node = to;
      i.attr = ta;
    });
  pugi::xml_node fc = from.first_child(), tc = to.first_child();
  for (; fc && tc; fc = fc.next_sibling(), tc = tc.next_sibling()) Repoint(data, fc, tc);
}

bool InTree(pugi::xml_node n, pugi::xml_node root) {
  for (; n; n = n.parent())
    if (n == root) return true;
  return false;
}

// Places `child` under `parent` before `before` (or last), moving it within
// its pugixml document or copying it across and repointing its records.
void Place(DocumentData& data, pugi::xml_node parent, pugi::xml_node child, pugi::xml_node before) {
  if (InTree(parent, child)) Throw(E_INVALIDARG, "a node cannot go below itself");
  const bool sameTree = InTree(child, data.doc) == InTree(parent, data.doc);
  if (sameTree) {
    pugi::xml_node moved = before ? parent.insert_move_before(child, before) : parent.append_move(child);
    if (!moved) Throw(E_FAIL, "the node cannot be placed there");
    return;
  }
  pugi::xml_node copy = before ? parent.insert_copy_before(child, before) : parent.append_copy(child);
  if (!copy) Throw(E_FAIL, "the node cannot be placed there");
  Repoint(data, child, copy);
  child.parent().remove_child(child);
}

const std::shared_ptr<Impl>& ImplOf(const IXMLDOMNodePtr& p) {
  if (!p) Throw(E_INVALIDARG, "null node");
  return p->m_impl;
}

std::string LowerAscii(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The encoding an XML declaration at the start of `bytes` names, lower-cased.
std::string DeclaredEncoding(const std::string& bytes) {
  if (bytes.compare(0, 5, "<?xml") != 0) return "";
  size_t end = bytes.find("?>");
  std::string decl = bytes.substr(0, end);
  size_t e = decl.find("encoding");
  if (e == std::string::npos) return "";
  size_t q = decl.find_first_of("\"'", e);
  if (q == std::string::npos) return "";
  size_t q2 = decl.find(decl[q], q + 1);
  return LowerAscii(decl.substr(q + 1, q2 == std::string::npos ? std::string::npos : q2 - q - 1));
}

bool IsBig5Name(const std::string& enc) {
  return enc == "big5" || enc == "cp950" || enc == "ms950" || enc == "x-big5" || enc == "big5-hkscs" ||
         enc == "windows-950";
}

unsigned ParseOptions(VARIANT_BOOL preserveWhiteSpace) {
  unsigned o = pugi::parse_full;
  if (preserveWhiteSpace) o |= pugi::parse_ws_pcdata;
  return o;
}

void CollectByName(pugi::xml_node n, const std::string& name, const std::shared_ptr<DocumentData>& data,
                   IXMLDOMNodeList& out) {
  for (pugi::xml_node c : n.children()) {
    if (c.type() != pugi::node_element) continue;
    if (name == "*" || name == c.name()) out.m_nodes.push_back(Wrap(data, c));
    CollectByName(c, name, data, out);
  }
}

}  // namespace

std::shared_ptr<IXMLDOMNode> NewDocument() {
  auto doc = std::make_shared<IXMLDOMDocument2>();
  doc->m_data->owner = doc;
  return doc;
}

// ---- IXMLDOMNode ----

bool IXMLDOMNode::SameNode(const IXMLDOMNode& other) const {
  if (!m_impl || !other.m_impl) return m_impl == other.m_impl;
  return m_impl->node == other.m_impl->node && m_impl->attr == other.m_impl->attr;
}

DOMNodeType IXMLDOMNode::GetnodeType() const {
  Impl& i = Check(m_impl);
  if (i.attr) return NODE_ATTRIBUTE;
  switch (i.node.type()) {
    case pugi::node_document: return NODE_DOCUMENT;
    case pugi::node_element: return NODE_ELEMENT;
    case pugi::node_pcdata: return NODE_TEXT;
    case pugi::node_cdata: return NODE_CDATA_SECTION;
    case pugi::node_comment: return NODE_COMMENT;
    case pugi::node_pi:
    case pugi::node_declaration: return NODE_PROCESSING_INSTRUCTION;
    case pugi::node_doctype: return NODE_DOCUMENT_TYPE;
    default: return NODE_INVALID;
  }
}

CString IXMLDOMNode::GetnodeName() const {
  Impl& i = Check(m_impl);
  if (i.attr) return i.attr.name();
  switch (i.node.type()) {
    case pugi::node_document: return "#document";
    case pugi::node_pcdata: return "#text";
    case pugi::node_cdata: return "#cdata-section";
    case pugi::node_comment: return "#comment";
    case pugi::node_doctype: return i.node.value();
    default: return i.node.name();
  }
}

CString IXMLDOMNode::GetnodeValue() const {
  Impl& i = Check(m_impl);
  if (i.attr) return i.attr.value();
  switch (i.node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: return i.node.value();
    case pugi::node_declaration: {
      std::string v;
      for (pugi::xml_attribute a : i.node.attributes())
        v += std::string(v.empty() ? "" : " ") + a.name() + "=\"" + a.value() + "\"";
      return v;
    }
    default: return "";
  }
}

void IXMLDOMNode::PutnodeValue(const CString& value) {
  Impl& i = Check(m_impl);
  if (i.attr) {
    i.attr.set_value(value);
    return;
  }
  switch (i.node.type()) {
    case pugi::node_pcdata:
    case pugi::node_cdata:
    case pugi::node_comment:
    case pugi::node_pi: i.node.set_value(value); return;
    default: Throw(E_FAIL, "this node has no value to set");
  }
}

CString IXMLDOMNode::Gettext() const {
  Impl& i = Check(m_impl);
  if (i.attr) return i.attr.value();
  switch (i.node.type()) {
    case pugi::node_comment:
    case pugi::node_pi: return i.node.value();
    default: {
      std::string out;
      CollectText(i.node, out);
      return out;
    }
  }
}

void IXMLDOMNode::Puttext(const CString& text) {
  Impl& i = Check(m_impl);
  if (i.attr || i.node.type() == pugi::node_pcdata || i.node.type() == pugi::node_cdata ||
      i.node.type() == pugi::node_comment || i.node.type() == pugi::node_pi) {
    PutnodeValue(text);
    return;
  }
  if (i.node.type() != pugi::node_element) Throw(E_FAIL, "text cannot be set on this node");
  while (pugi::xml_node c = i.node.first_child()) {
    IXMLDOMNodePtr child = Wrap(i.data, c);
    removeChild(child);  // references to the old children stay usable
  }
  if (!text.IsEmpty()) i.node.append_child(pugi::node_pcdata).set_value(text);
}

CString IXMLDOMNode::Getxml() const {
  Impl& i = Check(m_impl);
  if (i.attr) {
    pugi::xml_document tmp;
    tmp.append_child("x").append_attribute(i.attr.name()).set_value(i.attr.value());
    std::string s = Print(tmp.first_child());  // <x name="value"/>
    return s.substr(3, s.size() - 6);
  }
  if (i.node.type() == pugi::node_document) return PrintDocument(i.data->doc);
  return Print(i.node);
}

IXMLDOMNodePtr IXMLDOMNode::GetparentNode() const {
  Impl& i = Check(m_impl);
  if (i.attr) return nullptr;
  return Wrap(i.data, i.node.parent());
}

IXMLDOMNodePtr IXMLDOMNode::GetfirstChild() const {
  Impl& i = Check(m_impl);
  return i.attr ? nullptr : Wrap(i.data, i.node.first_child());
}

IXMLDOMNodePtr IXMLDOMNode::GetlastChild() const {
  Impl& i = Check(m_impl);
  return i.attr ? nullptr : Wrap(i.data, i.node.last_child());
}

IXMLDOMNodePtr IXMLDOMNode::GetpreviousSibling() const {
  Impl& i = Check(m_impl);
  if (i.attr || i.node.parent() == i.data->scratch) return nullptr;
  return Wrap(i.data, i.node.previous_sibling());
}

IXMLDOMNodePtr IXMLDOMNode::GetnextSibling() const {
  Impl& i = Check(m_impl);
  if (i.attr || i.node.parent() == i.data->scratch) return nullptr;
  return Wrap(i.data, i.node.next_sibling());
}

IXMLDOMNodeListPtr IXMLDOMNode::GetchildNodes() const {
  Impl& i = Check(m_impl);
  auto list = std::make_shared<IXMLDOMNodeList>();
  if (!i.attr)
    for (pugi::xml_node c : i.node.children()) list->m_nodes.push_back(Wrap(i.data, c));
  return IXMLDOMNodeListPtr(list);
}

IXMLDOMNamedNodeMapPtr IXMLDOMNode::Getattributes() const {
  Impl& i = Check(m_impl);
  if (i.attr || i.node.type() != pugi::node_element) return nullptr;
  auto map = std::make_shared<IXMLDOMNamedNodeMap>();
  map->m_owner = Wrap(i.data, i.node);
  return IXMLDOMNamedNodeMapPtr(map);
}

IXMLDOMDocumentPtr IXMLDOMNode::GetownerDocument() const {
  Impl& i = Check(m_impl);
  if (i.node.type() == pugi::node_document && !i.attr) return nullptr;
  return IXMLDOMDocumentPtr(OwnerOf(i.data));
}

VARIANT_BOOL IXMLDOMNode::hasChildNodes() const {
  Impl& i = Check(m_impl);
  return !i.attr && i.node.first_child() ? VARIANT_TRUE : VARIANT_FALSE;
}

IXMLDOMNodePtr IXMLDOMNode::selectSingleNode(const CString& xpath) const {
  IXMLDOMNodeListPtr list = selectNodes(xpath);
  return list->Getitem(0);
}

IXMLDOMNodeListPtr IXMLDOMNode::selectNodes(const CString& xpath) const {
  Impl& i = Check(m_impl);
  auto list = std::make_shared<IXMLDOMNodeList>();
  try {
    pugi::xpath_query query(xpath);
    pugi::xpath_node context = i.attr ? pugi::xpath_node(i.attr, i.node) : pugi::xpath_node(i.node);
    pugi::xpath_node_set set = query.evaluate_node_set(context);
    set.sort();
    for (const pugi::xpath_node& n : set) list->m_nodes.push_back(Wrap(i.data, n.node() ? n.node() : n.parent(),
                                                                       n.attribute()));
  } catch (const pugi::xpath_exception& e) {
    Throw(E_FAIL, e.what());
  }
  return IXMLDOMNodeListPtr(list);
}

IXMLDOMNodePtr IXMLDOMNode::appendChild(const IXMLDOMNodePtr& child) { return insertBefore(child, nullptr); }

IXMLDOMNodePtr IXMLDOMNode::insertBefore(const IXMLDOMNodePtr& child, const IXMLDOMNodePtr& before) {
  Impl& i = Check(m_impl);
  Impl& c = Check(ImplOf(child));
  if (c.data != i.data) Throw(E_INVALIDARG, "the node belongs to another document");
  if (i.attr || c.attr) Throw(E_FAIL, "attributes are not children");
  pugi::xml_node ref;
  if (before) {
    ref = Check(ImplOf(before)).node;
    if (ref.parent() != i.node) Throw(E_INVALIDARG, "the reference node is not a child");
  }
  Place(*i.data, i.node, c.node, ref);
  return child;
}

IXMLDOMNodePtr IXMLDOMNode::removeChild(const IXMLDOMNodePtr& child) {
  Impl& i = Check(m_impl);
  Impl& c = Check(ImplOf(child));
  if (c.attr || c.node.parent() != i.node) Throw(E_INVALIDARG, "not a child of this node");
  Place(*i.data, i.data->scratch, c.node, pugi::xml_node());
  return child;
}

IXMLDOMNodePtr IXMLDOMNode::replaceChild(const IXMLDOMNodePtr& newChild, const IXMLDOMNodePtr& oldChild) {
  insertBefore(newChild, oldChild);
  return removeChild(oldChild);
}

IXMLDOMNodePtr IXMLDOMNode::cloneNode(VARIANT_BOOL deep) const {
  Impl& i = Check(m_impl);
  if (i.attr) {
    pugi::xml_attribute a = i.data->attributeHolder.append_attribute(i.attr.name());
    a.set_value(i.attr.value());
    return Wrap(i.data, i.data->attributeHolder, a);
  }
  if (i.node.type() == pugi::node_document) Throw(E_NOTIMPL, "documents are not cloned");
  pugi::xml_node copy = i.data->scratch.append_copy(i.node);
  if (!deep)
    while (pugi::xml_node c = copy.first_child()) copy.remove_child(c);
  return Wrap(i.data, copy);
}

// ---- IXMLDOMElement ----

std::optional<CString> IXMLDOMElement::getAttribute(const CString& name) const {
  Impl& i = Check(m_impl);
  pugi::xml_attribute a = i.node.attribute(name);
  if (!a) return std::nullopt;
  return CString(a.value());
}

void IXMLDOMElement::setAttribute(const CString& name, const CString& value) {
  Impl& i = Check(m_impl);
  if (name.IsEmpty()) Throw(E_INVALIDARG, "empty attribute name");
  pugi::xml_attribute a = i.node.attribute(name);
  if (!a) a = i.node.append_attribute(name);
  a.set_value(value);
}

void IXMLDOMElement::removeAttribute(const CString& name) {
  Impl& i = Check(m_impl);
  pugi::xml_attribute a = i.node.attribute(name);
  if (!a) return;
  // A reference to the attribute keeps it, outside the element.
  pugi::xml_attribute kept = i.data->attributeHolder.append_attribute(a.name());
  kept.set_value(a.value());
  auto it = i.data->records.find(a.internal_object());
  if (it != i.data->records.end()) {
    if (auto live = it->second.lock()) {
      live->node = i.data->attributeHolder;
      live->attr = kept;
      i.data->records[kept.internal_object()] = live;
    }
    i.data->records.erase(a.internal_object());
  }
  i.node.remove_attribute(a);
}

IXMLDOMAttributePtr IXMLDOMElement::getAttributeNode(const CString& name) const {
  Impl& i = Check(m_impl);
  pugi::xml_attribute a = i.node.attribute(name);
  if (!a) return nullptr;
  return Wrap(i.data, i.node, a);
}

IXMLDOMAttributePtr IXMLDOMElement::setAttributeNode(const IXMLDOMAttributePtr& attribute) {
  Impl& i = Check(m_impl);
  Impl& a = Check(ImplOf(attribute));
  if (a.data != i.data || !a.attr) Throw(E_INVALIDARG, "not an attribute of this document");
  if (a.node != i.data->attributeHolder) Throw(E_FAIL, "the attribute belongs to another element");
  IXMLDOMAttributePtr old = getAttributeNode(a.attr.name());
  if (old) removeAttribute(a.attr.name());
  pugi::xml_attribute placed = i.node.append_attribute(a.attr.name());
  placed.set_value(a.attr.value());
  const void* oldKey = a.attr.internal_object();
  pugi::xml_attribute stale = a.attr;
  auto live = ImplOf(attribute);
  live->node = i.node;
  live->attr = placed;
  i.data->records[placed.internal_object()] = live;
  i.data->records.erase(oldKey);
  i.data->attributeHolder.remove_attribute(stale);
  return old;
}

IXMLDOMNodeListPtr IXMLDOMElement::getElementsByTagName(const CString& name) const {
  Impl& i = Check(m_impl);
  auto list = std::make_shared<IXMLDOMNodeList>();
  CollectByName(i.node, name.str(), i.data, *list);
  return IXMLDOMNodeListPtr(list);
}

// ---- IXMLDOMDocument ----

IXMLDOMDocument::IXMLDOMDocument() : m_data(std::make_shared<DocumentData>()) {
  m_impl = Record(m_data, m_data->doc);
}

namespace {

VARIANT_BOOL LoadInto(DocumentData& data, const std::string& utf8, VARIANT_BOOL preserve, const CString& url) {
  // References into the old content become unusable (E_POINTER), not
  // dangling; references to the document itself stay.
  for (auto it = data.records.begin(); it != data.records.end();) {
    auto live = it->second.lock();
    if (live && (live->node != data.doc || live->attr)) {
      if (!InTree(live->node, data.scratch)) {
        live->node = pugi::xml_node();
        live->attr = pugi::xml_attribute();
        it = data.records.erase(it);
        continue;
      }
    }
    it = live ? std::next(it) : data.records.erase(it);
  }
  data.doc.reset();
  data.parseError = IXMLDOMParseError();
  data.parseError.m_url = url;
  pugi::xml_parse_result r = data.doc.load_buffer(utf8.data(), utf8.size(), ParseOptions(preserve),
                                                  pugi::encoding_utf8);
  if (!r || !data.doc.document_element()) {
    data.doc.reset();
    data.parseError.m_code = long(0xC00CE500u | unsigned(r ? pugi::status_no_document_element : r.status));
    data.parseError.m_reason = r ? "XML document must have a top level element." : r.description();
    data.parseError.m_filepos = long(r.offset);
    return VARIANT_FALSE;
  }
  return VARIANT_TRUE;
}

}  // namespace

VARIANT_BOOL IXMLDOMDocument::loadXML(const CString& xml) {
  return LoadInto(*m_data, xml.str(), m_preserveWhiteSpace, "");
}

VARIANT_BOOL IXMLDOMDocument::load(const CString& path) {
  std::ifstream in(ko::HostPath(path.str()), std::ios::binary);
  if (!in) {
    LoadInto(*m_data, "", m_preserveWhiteSpace, path);
    m_data->parseError = IXMLDOMParseError();
    m_data->parseError.m_code = long(0x800C0005);  // INET_E_RESOURCE_NOT_FOUND
    m_data->parseError.m_reason = "The system cannot locate the resource specified.";
    m_data->parseError.m_url = path;
    return VARIANT_FALSE;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (IsBig5Name(DeclaredEncoding(bytes))) bytes = ko::Cp950ToUtf8(bytes);
  return LoadInto(*m_data, bytes, m_preserveWhiteSpace, path);
}

void IXMLDOMDocument::save(const CString& path) {
  std::string text = PrintDocument(m_data->doc);
  pugi::xml_node decl = m_data->doc.first_child();
  if (decl.type() == pugi::node_declaration && IsBig5Name(LowerAscii(decl.attribute("encoding").value())))
    text = ko::Utf8ToCp950(text);
  std::ofstream out(ko::HostPath(path.str()), std::ios::binary | std::ios::trunc);
  if (!out) Throw(E_ACCESSDENIED, "the file cannot be written");
  out << text;
  if (!out.flush()) Throw(E_FAIL, "the file could not be written whole");
}

IXMLDOMParseErrorPtr IXMLDOMDocument::GetparseError() const {
  return IXMLDOMParseErrorPtr(std::make_shared<IXMLDOMParseError>(m_data->parseError));
}

IXMLDOMElementPtr IXMLDOMDocument::GetdocumentElement() const {
  pugi::xml_node e = m_data->doc.document_element();
  if (!e) return nullptr;
  return Wrap(m_data, e);
}

void IXMLDOMDocument::putref_documentElement(const IXMLDOMElementPtr& element) {
  IXMLDOMElementPtr old = GetdocumentElement();
  if (old) {
    insertBefore(element, old);
    removeChild(old);
  } else {
    appendChild(element);
  }
}

IXMLDOMElementPtr IXMLDOMDocument::createElement(const CString& tagName) {
  if (tagName.IsEmpty()) Throw(E_INVALIDARG, "empty element name");
  return Wrap(m_data, m_data->scratch.append_child(tagName));
}

IXMLDOMAttributePtr IXMLDOMDocument::createAttribute(const CString& name) {
  if (name.IsEmpty()) Throw(E_INVALIDARG, "empty attribute name");
  pugi::xml_attribute a = m_data->attributeHolder.append_attribute(name);
  return Wrap(m_data, m_data->attributeHolder, a);
}

IXMLDOMNodePtr IXMLDOMDocument::createTextNode(const CString& data) {
  pugi::xml_node n = m_data->scratch.append_child(pugi::node_pcdata);
  n.set_value(data);
  return Wrap(m_data, n);
}

IXMLDOMNodePtr IXMLDOMDocument::createCDATASection(const CString& data) {
  pugi::xml_node n = m_data->scratch.append_child(pugi::node_cdata);
  n.set_value(data);
  return Wrap(m_data, n);
}

IXMLDOMNodePtr IXMLDOMDocument::createComment(const CString& data) {
  pugi::xml_node n = m_data->scratch.append_child(pugi::node_comment);
  n.set_value(data);
  return Wrap(m_data, n);
}

IXMLDOMNodePtr IXMLDOMDocument::createProcessingInstruction(const CString& target, const CString& data) {
  if (target == "xml") {
    // The declaration: its pseudo-attributes become real ones.
    pugi::xml_node n = m_data->scratch.append_child(pugi::node_declaration);
    pugi::xml_document tmp;
    std::string text = "<x " + data.str() + "/>";
    if (tmp.load_string(text.c_str()))
      for (pugi::xml_attribute a : tmp.first_child().attributes()) n.append_attribute(a.name()).set_value(a.value());
    return Wrap(m_data, n);
  }
  pugi::xml_node n = m_data->scratch.append_child(pugi::node_pi);
  n.set_name(target);
  n.set_value(data);
  return Wrap(m_data, n);
}

IXMLDOMNodeListPtr IXMLDOMDocument::getElementsByTagName(const CString& name) const {
  auto list = std::make_shared<IXMLDOMNodeList>();
  CollectByName(m_data->doc, name.str(), m_data, *list);
  return IXMLDOMNodeListPtr(list);
}

void IXMLDOMDocument2::setProperty(const CString& name, const CString& value) {
  if (name == "SelectionLanguage") {
    if (value != "XPath" && value != "XSLPattern") Throw(E_INVALIDARG, "unknown selection language");
    m_selectionLanguage = value;
  } else if (name == "SelectionNamespaces") {
    m_selectionNamespaces = value;
  } else if (name == "ServerHTTPRequest") {
    m_serverHttp = value;
  } else {
    Throw(E_INVALIDARG, "unknown property");
  }
}

CString IXMLDOMDocument2::getProperty(const CString& name) const {
  if (name == "SelectionLanguage") return m_selectionLanguage;
  if (name == "SelectionNamespaces") return m_selectionNamespaces;
  if (name == "ServerHTTPRequest") return m_serverHttp;
  Throw(E_INVALIDARG, "unknown property");
}

// ---- lists ----

IXMLDOMNodePtr IXMLDOMNodeList::Getitem(long index) const {
  if (index < 0 || size_t(index) >= m_nodes.size()) return nullptr;
  return m_nodes[size_t(index)];
}

IXMLDOMNodePtr IXMLDOMNodeList::nextNode() {
  if (m_next >= m_nodes.size()) return nullptr;
  return m_nodes[m_next++];
}

long IXMLDOMNamedNodeMap::Getlength() const {
  long n = 0;
  for (pugi::xml_attribute a : Check(m_owner->m_impl).node.attributes()) {
    (void)a;
    ++n;
  }
  return n;
}

IXMLDOMNodePtr IXMLDOMNamedNodeMap::Getitem(long index) const {
  Impl& i = Check(m_owner->m_impl);
  long n = 0;
  for (pugi::xml_attribute a : i.node.attributes())
    if (n++ == index) return Wrap(i.data, i.node, a);
  return nullptr;
}

IXMLDOMNodePtr IXMLDOMNamedNodeMap::getNamedItem(const CString& name) const {
  return IXMLDOMNodePtr(m_owner->getAttributeNode(name));
}

IXMLDOMNodePtr IXMLDOMNamedNodeMap::nextNode() {
  IXMLDOMNodePtr n = Getitem(long(m_next));
  if (n) ++m_next;
  return n;
}

}  // namespace MSXML2

namespace ko {

pugi::xml_node XmlPugiNode(const MSXML2::IXMLDOMNode* node) {
  if (!node || !node->m_impl || node->m_impl->attr) return pugi::xml_node();
  return node->m_impl->node;
}

MSXML2::IXMLDOMNodePtr XmlDomNode(const MSXML2::IXMLDOMNode* sameDocument, pugi::xml_node node) {
  if (!sameDocument || !sameDocument->m_impl || !node) return nullptr;
  const std::shared_ptr<MSXML2::DocumentData>& data = sameDocument->m_impl->data;
  pugi::xml_node root = node.root();
  if (root != data->doc && root != data->scratch) return nullptr;
  return MSXML2::Wrap(data, node);
}

void XmlDomNodeMove(MSXML2::IXMLDOMElementPtr& element, pugi::xml_node node) {
  const MSXML2::IXMLDOMElement* current = element.GetInterfacePtr();
  if (current && node && node.type() == pugi::node_element && element.Shared().use_count() == 1 && current->m_impl &&
      current->m_impl.use_count() == 1 && !current->m_impl->attr && current->m_impl->node &&
      current->m_impl->node.type() == pugi::node_element) {
    MSXML2::IXMLDOMNode::Impl& impl = *current->m_impl;
    MSXML2::DocumentData& data = *impl.data;
    if (node.root() == data.doc && impl.node.root() == data.doc) {
      auto it = data.records.find(node.internal_object());
      if (it == data.records.end() || it->second.expired()) {
        if (it != data.records.end()) data.records.erase(it);
        auto old = data.records.extract(impl.node.internal_object());
        impl.node = node;
        if (!old.empty()) {
          old.key() = node.internal_object();
          data.records.insert(std::move(old));
        }
        return;
      }
    }
  }
  element = current ? XmlDomNode(current, node) : nullptr;
}

CString XmlEscape(const CString& text) {
  if (text.FindOneOf("&<>\"'") < 0) return text;
  CString out = text;
  out.Replace("&", "&amp;");
  out.Replace(">", "&gt;");
  out.Replace("<", "&lt;");
  out.Replace("\"", "&quot;");
  out.Replace("'", "&apos;");
  return out;
}

}  // namespace ko
