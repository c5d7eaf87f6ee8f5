#include "ParserEngine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <utility>

#include "XmlDoc.h"
#include "ZUdVantrelApp.h"

namespace ts {

namespace {

void SizesOf(const FieldMapEntry* entries, int& fields, int& values) {
  int maxField = -1;
  int maxHidden = -1;
  for (const FieldMapEntry* e = entries; e && e->name[0]; ++e) {
    if (e->field > maxField) maxField = e->field;
    if (e->field < 0 && e->hidden > maxHidden) maxHidden = e->hidden;
  }
  fields = maxField + 1;
  values = maxHidden + 1;
}

void Refill(CStringArray& array, int size) {
  array.RemoveAll();
  array.SetSize(size);
}

// As Refill, keeping the strings' storage (a row end may have grown the
// array by a field past the map's).
void Empty(CStringArray& array, int size) {
  if (array.GetSize() != size) array.SetSize(size);
  for (CString& value : array) value.Empty();
}

CString At(const CStringArray& array, int position) {
  if (position < 0 || position >= array.GetSize()) return CString();
  return array[position];
}

// The entities of the XML-special bytes, by byte; none for the others.
// Built at compile time, so that it is ready for a scan made while other
// static objects are being constructed.
struct EscapeTable {
  const char* entity[256] = {};
  unsigned char length[256] = {};
  constexpr EscapeTable() {
    Set('&', "&amp;");
    Set('<', "&lt;");
    Set('>', "&gt;");
    Set('"', "&quot;");
    Set('\'', "&apos;");
  }
  constexpr void Set(char c, const char* text) {
    entity[static_cast<unsigned char>(c)] = text;
    unsigned char n = 0;
    while (text[n]) ++n;
    length[static_cast<unsigned char>(c)] = n;
  }
};
constexpr EscapeTable kEscapes;

// "F<position>='" at `out`; returns the end.
constexpr char* WritePieceHead(char* out, int position) {
  char digits[12];
  char* const digitsEnd = digits + sizeof digits;
  char* d = digitsEnd;
  unsigned n = unsigned(position);
  do {
    *--d = char('0' + n % 10);
    n /= 10;
  } while (n);
  *out++ = 'F';
  while (d < digitsEnd) *out++ = *d++;
  *out++ = '=';
  *out++ = '\'';
  return out;
}

// The heads of the low positions, made at compile time.
struct PieceHeads {
  static constexpr unsigned kCount = 100;
  char text[kCount][8] = {};
  unsigned char length[kCount] = {};
  constexpr PieceHeads() {
    for (unsigned i = 0; i < kCount; ++i) length[i] = static_cast<unsigned char>(WritePieceHead(text[i], int(i)) - text[i]);
  }
};
constexpr PieceHeads kPieceHeads;

bool SameText(const char* a, const char* b) {
  for (; *a == *b; ++a, ++b)
    if (!*a) return true;
  return false;
}

// Values longer than this go through the plain appends.
const size_t kDirectPiece = 1 << 20;

void AppendEscapedText(CMemBuffer& buffer, const char* p) {
  const char* run = p;
  for (; *p; ++p) {
    const char* entity = kEscapes.entity[static_cast<unsigned char>(*p)];
    if (!entity) continue;
    buffer.Append(run, int(p - run));
    buffer.Append(entity);
    run = p + 1;
  }
  buffer.Append(run, int(p - run));
}

}  // namespace

void AppendEscaped(CMemBuffer& buffer, const CString& value) { AppendEscapedText(buffer, value.GetString()); }

namespace {

// The piece of a value of `length` bytes without a zero byte.
void AppendPiece(CMemBuffer& buffer, int position, const char* value, size_t length) {
  if (length > kDirectPiece) {
    char head[16];
    int n = std::snprintf(head, sizeof head, "F%d='", position);
    buffer.Append(head, n);
    AppendEscapedText(buffer, value);
    buffer.Append("' ", 2);
    return;
  }
  // "F", up to 10 digits, "='", the value at most 6 bytes a byte, "' ".
  char* const start = buffer.Room(int(16 + 6 * length));
  char* out = start;
  if (unsigned(position) < kPieceHeads.kCount) {
    std::memcpy(out, kPieceHeads.text[position], sizeof kPieceHeads.text[position]);
    out += kPieceHeads.length[position];
  } else {
    out = WritePieceHead(out, position);
  }
  const char* p = value;
  const char* const end = value + length;
  while (p < end) {
    const unsigned char c = static_cast<unsigned char>(*p++);
    if (!kEscapes.length[c]) {
      *out++ = char(c);
      continue;
    }
    std::memcpy(out, kEscapes.entity[c], kEscapes.length[c]);
    out += kEscapes.length[c];
  }
  *out++ = '\'';
  *out++ = ' ';
  buffer.Commit(int(out - start));
}

}  // namespace

void AppendFieldPiece(CMemBuffer& buffer, int position, const char* value) {
  AppendPiece(buffer, position, value, std::strlen(value));
}

void AppendFieldPiece(CMemBuffer& buffer, int position, const CString& value) {
  AppendFieldPiece(buffer, position, value.GetString());
}

void CAttributeReader::Bind(const FieldMapEntry* entries) {
  if (entries == m_entries) return;
  m_entries = entries;
  m_first.clear();
  m_guesses.clear();
  for (const FieldMapEntry* e = entries; e && e->name[0]; ++e) {
    int first = int(m_first.size());
    for (int j = 0; j < int(m_first.size()); ++j) {
      if (std::strcmp(entries[j].name, e->name) == 0) {
        first = j;
        break;
      }
    }
    m_first.push_back(first);
  }
  m_values.assign(m_first.size(), nullptr);
}

int CAttributeReader::Find(const char* name) const {
  for (size_t i = 0; i < m_first.size(); ++i)
    if (m_first[i] == int(i) && std::strcmp(m_entries[i].name, name) == 0) return int(i);
  return -1;
}

void CAttributeReader::Read(const pugi::xml_node& element) {
  std::fill(m_values.begin(), m_values.end(), nullptr);
  size_t position = 0;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++position) {
    const char* name = a.name();
    int entry;
    if (position < m_guesses.size() && SameText(m_guesses[position].name.c_str(), name)) {
      entry = m_guesses[position].entry;
    } else {
      entry = Find(name);
      if (position >= m_guesses.size()) m_guesses.resize(position + 1);
      m_guesses[position].name = name;
      m_guesses[position].entry = entry;
    }
    if (entry >= 0 && !m_values[size_t(entry)]) m_values[size_t(entry)] = a.value();
  }
}

void DiscardCurrentException() {
  try {
    throw;
  } catch (CException* e) {
    e->Delete();
  } catch (...) {
  }
}

CParserEngine::CParserEngine(BOOL writeText) : m_bWriteText(writeText) {}

void CParserEngine::SetSort(ISortCallback* comparator, BOOL enabled, int direction) {
  m_pComparator = comparator;
  m_bSortEnabled = enabled;
  m_nSortDirection = direction;
}

BOOL CParserEngine::ParseRows(const MSXML2::IXMLDOMNodePtr& node, const FieldMapEntry* entries,
                              IParserCallback* callback, int mode, const FieldMapEntry* detailEntries) {
  if (!node || !entries) return FALSE;
  XmlElement data;
  try {
    data = node->selectSingleNode("/Result/Data");
  } catch (const _com_error&) {
    return TRUE;
  }
  if (!data) return TRUE;
  return ScanData(data, entries, callback, 0, mode, detailEntries);
}

BOOL CParserEngine::ScanData(const XmlElement& data, const FieldMapEntry* entries, IParserCallback* callback,
                             int user, int mode, const FieldMapEntry* detailEntries) {
  if (!data || !entries) return FALSE;
  if (mode != kScanNone && mode != kScanRecords && mode != kScanSummary) return FALSE;
  if (m_bWriteText) m_doc.clear();
  SizesOf(entries, m_nRowFieldCount, m_nRowValueCount);
  m_rowAttributes.Reset();
  m_detailAttributes.Reset();
  Refill(m_rowFields, m_nRowFieldCount);
  Refill(m_rowValues, m_nRowValueCount);
  CRowList rows(data.GetInterfacePtr());
  if (rows.IsEmpty()) return TRUE;
  if (m_bSortEnabled && m_pComparator && (m_nSortDirection == 1 || m_nSortDirection == -1)) {
    std::vector<XmlElement>& elements = rows.MakeElements();
    if (elements.empty()) return TRUE;
    Sort(elements, 0, int(elements.size()) - 1, user);
  }
  if (mode == kScanRecords) return ScanRecords(rows, entries, callback, user, detailEntries);
  if (mode == kScanSummary) return ScanSummary(rows, entries, callback);
  return TRUE;
}

CParserEngine::CRowList::CRowList(const MSXML2::IXMLDOMNode* data)
    : m_data(data), m_first(ko::XmlPugiNode(data).child("Row")), m_next(m_first) {}

BOOL CParserEngine::CRowList::IsSingle() const {
  if (!m_elements.empty()) return m_elements.size() == 1;
  int count = 0;
  for (pugi::xml_node node = m_first; node && count < 2; node = node.next_sibling("Row"))
    if (ko::XmlDomNode(m_data, node)) ++count;
  return count == 1;
}

std::vector<XmlElement>& CParserEngine::CRowList::MakeElements() {
  for (pugi::xml_node node = m_first; node; node = node.next_sibling("Row")) {
    XmlElement row = ko::XmlDomNode(m_data, node);
    if (row) m_elements.push_back(row);
  }
  m_next = pugi::xml_node();
  return m_elements;
}

size_t CParserEngine::CRowList::CountLeft() const {
  if (!m_elements.empty()) return m_elements.size() - m_nextElement;
  size_t count = 0;
  for (pugi::xml_node node = m_next; node; node = node.next_sibling("Row")) ++count;
  return count;
}

pugi::xml_node CParserEngine::CRowList::NextNode() {
  const pugi::xml_node node = m_next;
  if (node) m_next = node.next_sibling("Row");
  return node;
}

XmlElement CParserEngine::CRowList::Next() {
  if (!m_elements.empty()) return m_nextElement < m_elements.size() ? m_elements[m_nextElement++] : XmlElement();
  while (m_next) {
    if (m_current)
      ko::XmlDomNodeMove(m_current, m_next);
    else
      m_current = ko::XmlDomNode(m_data, m_next);
    m_next = m_next.next_sibling("Row");
    if (m_current) return m_current;
  }
  return XmlElement();
}

void CParserEngine::StartRow() {
  Empty(m_rowFields, m_nRowFieldCount);
  Empty(m_rowValues, m_nRowValueCount);
}

void CParserEngine::StartDetail() {
  Empty(m_detailFields, m_nDetailFieldCount);
  Empty(m_detailValues, m_nDetailValueCount);
}

BOOL CParserEngine::ScanRecords(CRowList& rows, const FieldMapEntry* entries, IParserCallback* callback, int user,
                                const FieldMapEntry* detailEntries) {
  if (m_bWriteText) m_doc.append("<Records>");
  // Rows whose callbacks do without their elements are walked as nodes.
  const bool nodesOnly = !detailEntries && callback && !callback->UsesRowElements() && !m_bSortEnabled;
  int index = 0;
  bool sized = false;
  for (;;) {
    try {
      XmlElement element;  // stays null for nodes only
      pugi::xml_node node;
      if (nodesOnly) {
        node = rows.NextNode();
        if (!node) break;
      } else {
        element = rows.Next();
        if (!element) break;
        node = ko::XmlPugiNode(element.GetInterfacePtr());
      }
      m_rowText.Clear();
      m_bRowWithoutDetails = TRUE;
      if (m_bWriteText) m_rowText.Append("<Record ");
      if (!ProcessRow(element, node, user, index++, entries, callback, detailEntries)) continue;
      if (m_bWriteText) {
        m_rowText.Append(m_bRowWithoutDetails ? " />" : "</Record>");
        if (!sized) {
          // Room for the rows to come, at the first row's length and a
          // quarter more, so that a long list is not copied over as it grows.
          sized = true;
          const long long per = m_rowText.GetSize() + m_rowText.GetSize() / 4;
          const long long want = (long long)m_doc.size() + per * (1 + (long long)rows.CountLeft()) + 16;
          if (want < 0x40000000) m_doc.reserve(size_t(want));
        }
        m_doc.append(m_rowText.GetText(), size_t(m_rowText.GetSize()));
      }
    } catch (...) {
      DiscardCurrentException();
      return FALSE;
    }
  }
  if (m_bWriteText) m_doc.append("</Records>");
  return TRUE;
}

BOOL CParserEngine::ScanSummary(CRowList& rows, const FieldMapEntry* entries, IParserCallback* callback) {
  if (!rows.IsSingle()) return TRUE;
  try {
    const XmlElement row = rows.Next();
    if (!row) return TRUE;
    m_rowText.Clear();
    if (m_bWriteText) m_rowText.Append("<Summary ");
    if (ProcessRow(row, ko::XmlPugiNode(row.GetInterfacePtr()), 0, 0, entries, callback, nullptr) && m_bWriteText) {
      m_rowText.Append(" />");
      m_doc.append(m_rowText.GetText(), size_t(m_rowText.GetSize()));
    }
  } catch (...) {
    DiscardCurrentException();
    return FALSE;
  }
  return TRUE;
}

BOOL CParserEngine::ProcessRow(const XmlElement& row, const pugi::xml_node& node, int user, int rowIndex,
                               const FieldMapEntry* entries, IParserCallback* callback,
                               const FieldMapEntry* detailEntries) {
  StartRow();
  if (callback && !callback->BeginRow(row, user, rowIndex, this)) return FALSE;
  m_rowAttributes.Bind(entries);
  m_rowAttributes.Read(node);
  int index = 0;
  for (const FieldMapEntry* e = entries; e->name[0]; ++e, ++index) {
    const char* value = m_rowAttributes.Value(index);
    if (!value) {
      value = "";
      if (!e->optional && callback) {
        if (!callback->FillRowField(row, *e, user, rowIndex, this)) return FALSE;
        m_rowAttributes.Read(node);  // the callback may have changed the row
      }
    }
    if (e->field >= 0)
      PutRecordField(e->field, value);
    else if (e->hidden >= 0)
      m_rowValues.SetAtGrow(e->hidden, value);
  }
  if (callback && !callback->EndRow(row, user, rowIndex, this)) return FALSE;
  if (detailEntries && !ScanDetails(row, user, rowIndex, detailEntries, callback)) return FALSE;
  return TRUE;
}

BOOL CParserEngine::ScanDetails(const XmlElement& row, int user, int rowIndex, const FieldMapEntry* detailEntries,
                                IParserCallback* callback) {
  MSXML2::IXMLDOMNodeListPtr list;
  try {
    list = row->selectNodes("Detail/Subrow");
  } catch (const _com_error&) {
    return TRUE;
  }
  if (!list || list->Getlength() == 0) return TRUE;
  SizesOf(detailEntries, m_nDetailFieldCount, m_nDetailValueCount);
  long n = list->Getlength();
  for (long d = 0; d < n; ++d) {
    try {
      XmlElement detail = list->Getitem(d);
      if (!detail) continue;
      m_detailText.Clear();
      if (m_bWriteText) m_detailText.Append("<Detail ");
      if (!ProcessDetail(detail, user, rowIndex, int(d), detailEntries, callback)) continue;
      if (m_bWriteText) {
        if (m_bRowWithoutDetails) m_rowText.Append(" >");
        m_detailText.Append(" />");
        m_rowText.Append(m_detailText.GetText(), m_detailText.GetSize());
      }
      m_bRowWithoutDetails = FALSE;
    } catch (...) {
      DiscardCurrentException();
    }
  }
  return TRUE;
}

BOOL CParserEngine::ProcessDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex,
                                  const FieldMapEntry* entries, IParserCallback* callback) {
  StartDetail();
  if (callback && !callback->BeginDetail(detail, user, rowIndex, detailIndex, this)) return FALSE;
  const pugi::xml_node node = ko::XmlPugiNode(detail.GetInterfacePtr());
  m_detailAttributes.Bind(entries);
  m_detailAttributes.Read(node);
  int index = 0;
  for (const FieldMapEntry* e = entries; e->name[0]; ++e, ++index) {
    const char* value = m_detailAttributes.Value(index);
    if (!value) {
      value = "";
      if (!e->optional && callback) {
        if (!callback->FillDetailField(detail, *e, user, rowIndex, detailIndex, this)) return FALSE;
        m_detailAttributes.Read(node);  // the callback may have changed the detail
      }
    }
    if (e->field >= 0)
      PutDetailField(e->field, value);
    else if (e->hidden >= 0)
      m_detailValues.SetAtGrow(e->hidden, value);
  }
  if (callback && !callback->EndDetail(detail, user, rowIndex, detailIndex, this)) return FALSE;
  return TRUE;
}

void CParserEngine::Sort(std::vector<XmlElement>& rows, int lo, int hi, int user) {
  if (hi - lo < 1) return;
  const int dir = m_nSortDirection;
  XmlElement pivot = rows[size_t(lo)];
  int i = lo;
  int j = hi + 1;
  while (true) {
    do {
      ++i;
    } while (i < hi && dir * m_pComparator->Compare(&user, rows[size_t(i)], pivot) < 0);
    do {
      --j;
    } while (j > lo && dir * m_pComparator->Compare(&user, rows[size_t(j)], pivot) > 0);
    if (i >= j) break;
    std::swap(rows[size_t(i)], rows[size_t(j)]);
  }
  std::swap(rows[size_t(lo)], rows[size_t(j)]);
  Sort(rows, lo, j - 1, user);
  Sort(rows, j + 1, hi, user);
}

namespace {

// A field of the row or detail being read, and its piece of the element's
// text when the text is written.
void SetField(CStringArray& fields, CMemBuffer* text, int position, const CString& value) {
  if (position < 0) return;
  if (position < fields.GetSize())
    fields[position] = value;  // keeps the string's storage
  else
    fields.SetAtGrow(position, value);
  if (text) AppendFieldPiece(*text, position, fields[position]);
}

void PutField(CStringArray& fields, CMemBuffer* text, int position, const char* value) {
  if (position < 0) return;
  if (position >= fields.GetSize()) fields.SetSize(position + 1);
  const size_t length = std::strlen(value);
  fields[position].str().assign(value, length);
  if (text) AppendPiece(*text, position, value, length);
}

}  // namespace

void CParserEngine::SetRecordField(int position, const CString& value) {
  SetField(m_rowFields, m_bWriteText ? &m_rowText : nullptr, position, value);
}

void CParserEngine::PutRecordField(int position, const char* value) {
  PutField(m_rowFields, m_bWriteText ? &m_rowText : nullptr, position, value);
}

CString CParserEngine::GetRecordField(int position) { return At(m_rowFields, position); }

CString CParserEngine::GetRowValue(int slot) { return At(m_rowValues, slot); }

void CParserEngine::SetDetailField(int position, const CString& value) {
  SetField(m_detailFields, m_bWriteText ? &m_detailText : nullptr, position, value);
}

void CParserEngine::PutDetailField(int position, const char* value) {
  PutField(m_detailFields, m_bWriteText ? &m_detailText : nullptr, position, value);
}

CString CParserEngine::GetDetailField(int position) { return At(m_detailFields, position); }

CString CParserEngine::GetDetailValue(int slot) { return At(m_detailValues, slot); }

void CParserEngine::Log(int level, const char* format, ...) {
  if (!format) return;
  // At most 2047 bytes of the code page the log is read in, whole
  // characters only.
  va_list args, count;
  va_start(args, format);
  va_copy(count, args);
  int n = std::vsnprintf(nullptr, 0, format, count);
  va_end(count);
  std::string text(size_t(n > 0 ? n : 0) + 1, '\0');
  std::vsnprintf(text.data(), text.size(), format, args);
  va_end(args);
  KoLog()(level).Write(cp950_left(text.c_str(), 2047));
}

int CParserEngine::CopyRecordFields(CStringArray& out) {
  for (INT_PTR i = 0; i < m_rowFields.GetSize(); ++i) out.Add(m_rowFields[i]);
  return int(m_rowFields.GetSize());
}

}  // namespace ts
