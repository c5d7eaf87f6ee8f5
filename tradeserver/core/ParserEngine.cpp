#include "ParserEngine.h"

#include <cstdarg>
#include <pugixml.hpp>
#include <cstdio>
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

CString At(const CStringArray& array, int position) {
  if (position < 0 || position >= array.GetSize()) return CString();
  return array[position];
}

}  // namespace

void AppendEscaped(CMemBuffer& buffer, const CString& value) {
  const char* p = value.GetString();
  const char* run = p;
  for (; *p; ++p) {
    const char* entity = nullptr;
    switch (*p) {
      case '&': entity = "&amp;"; break;
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '"': entity = "&quot;"; break;
      case '\'': entity = "&apos;"; break;
      default: continue;
    }
    buffer.Append(run, int(p - run));
    buffer.Append(entity);
    run = p + 1;
  }
  buffer.Append(run, int(p - run));
}

void AppendFieldPiece(CMemBuffer& buffer, int position, const CString& value) {
  char head[16];
  char* end = head + sizeof head;
  char* q = end;
  *--q = '\'';
  *--q = '=';
  unsigned n = unsigned(position);
  do {
    *--q = char('0' + n % 10);
    n /= 10;
  } while (n);
  *--q = 'F';
  buffer.Append(q, int(end - q));
  AppendEscaped(buffer, value);
  buffer.Append("' ", 2);
}

namespace {

}  // namespace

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
  if (m_bWriteText) m_doc.Clear();
  SizesOf(entries, m_nRowFieldCount, m_nRowValueCount);
  Refill(m_rowFields, m_nRowFieldCount);
  Refill(m_rowValues, m_nRowValueCount);
  std::vector<XmlElement> rows;
  try {
    // The Row children in document order, walked on the tree itself.
    for (pugi::xml_node child : ko::XmlPugiNode(data.GetInterfacePtr()).children("Row")) {
      XmlElement row = ko::XmlDomNode(data.GetInterfacePtr(), child);
      if (row) rows.push_back(row);
    }
  } catch (const _com_error&) {
    return TRUE;
  }
  if (rows.empty()) return TRUE;
  if (m_bSortEnabled && m_pComparator && (m_nSortDirection == 1 || m_nSortDirection == -1))
    Sort(rows, 0, int(rows.size()) - 1, user);
  if (mode == kScanRecords) return ScanRecords(rows, entries, callback, user, detailEntries);
  if (mode == kScanSummary) return ScanSummary(rows, entries, callback);
  return TRUE;
}

void CParserEngine::StartRow() {
  Refill(m_rowFields, m_nRowFieldCount);
  Refill(m_rowValues, m_nRowValueCount);
}

void CParserEngine::StartDetail() {
  Refill(m_detailFields, m_nDetailFieldCount);
  Refill(m_detailValues, m_nDetailValueCount);
}

BOOL CParserEngine::ScanRecords(std::vector<XmlElement>& rows, const FieldMapEntry* entries,
                                IParserCallback* callback, int user, const FieldMapEntry* detailEntries) {
  if (m_bWriteText) m_doc.Append("<Records>");
  for (size_t i = 0; i < rows.size(); ++i) {
    try {
      m_rowText.Clear();
      m_bRowWithoutDetails = TRUE;
      if (m_bWriteText) m_rowText.Append("<Record ");
      if (!ProcessRow(rows[i], user, int(i), entries, callback, detailEntries)) continue;
      if (m_bWriteText) {
        m_rowText.Append(m_bRowWithoutDetails ? " />" : "</Record>");
        m_doc.Append(m_rowText.GetText(), m_rowText.GetSize());
      }
    } catch (...) {
      DiscardCurrentException();
      return FALSE;
    }
  }
  if (m_bWriteText) m_doc.Append("</Records>");
  return TRUE;
}

BOOL CParserEngine::ScanSummary(std::vector<XmlElement>& rows, const FieldMapEntry* entries,
                                IParserCallback* callback) {
  if (rows.size() != 1) return TRUE;
  try {
    m_rowText.Clear();
    if (m_bWriteText) m_rowText.Append("<Summary ");
    if (ProcessRow(rows[0], 0, 0, entries, callback, nullptr) && m_bWriteText) {
      m_rowText.Append(" />");
      m_doc.Append(m_rowText.GetText(), m_rowText.GetSize());
    }
  } catch (...) {
    DiscardCurrentException();
    return FALSE;
  }
  return TRUE;
}

BOOL CParserEngine::ProcessRow(const XmlElement& row, int user, int rowIndex, const FieldMapEntry* entries,
                               IParserCallback* callback, const FieldMapEntry* detailEntries) {
  StartRow();
  if (callback && !callback->BeginRow(row, user, rowIndex, this)) return FALSE;
  const pugi::xml_node node = ko::XmlPugiNode(row.GetInterfacePtr());
  for (const FieldMapEntry* e = entries; e->name[0]; ++e) {
    const pugi::xml_attribute attribute = node.attribute(e->name);
    CString value(attribute ? attribute.value() : "");
    if (!attribute) {
      if (!e->optional && callback && !callback->FillRowField(row, *e, user, rowIndex, this)) return FALSE;
    }
    if (e->field >= 0)
      SetRecordField(e->field, value);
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
  for (const FieldMapEntry* e = entries; e->name[0]; ++e) {
    const pugi::xml_attribute attribute = node.attribute(e->name);
    CString value(attribute ? attribute.value() : "");
    if (!attribute) {
      if (!e->optional && callback && !callback->FillDetailField(detail, *e, user, rowIndex, detailIndex, this))
        return FALSE;
    }
    if (e->field >= 0)
      SetDetailField(e->field, value);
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

void CParserEngine::SetRecordField(int position, const CString& value) {
  if (position < 0) return;
  m_rowFields.SetAtGrow(position, value);
  if (m_bWriteText) AppendFieldPiece(m_rowText, position, value);
}

CString CParserEngine::GetRecordField(int position) { return At(m_rowFields, position); }

CString CParserEngine::GetRowValue(int slot) { return At(m_rowValues, slot); }

void CParserEngine::SetDetailField(int position, const CString& value) {
  if (position < 0) return;
  m_detailFields.SetAtGrow(position, value);
  if (m_bWriteText) AppendFieldPiece(m_detailText, position, value);
}

CString CParserEngine::GetDetailField(int position) { return At(m_detailFields, position); }

CString CParserEngine::GetDetailValue(int slot) { return At(m_detailValues, slot); }

void CParserEngine::Log(int level, const char* format, ...) {
  if (!format) return;
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  KoLog()(level).Write(text);
}

int CParserEngine::CopyRecordFields(CStringArray& out) {
  for (INT_PTR i = 0; i < m_rowFields.GetSize(); ++i) out.Add(m_rowFields[i]);
  return int(m_rowFields.GetSize());
}

}  // namespace ts
