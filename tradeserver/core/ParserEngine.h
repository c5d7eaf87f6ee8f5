// The reply scanner: walks the Row elements (and their Detail/Subrow
// elements) of a reply's Data element by a field map, calls the request
// object back, optionally sorts the rows, and writes the Records or Summary
// fragment of the result document.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "afx.h"
#include "MemBuffer.h"

namespace ts {

class CMirlFmt;

typedef MSXML2::IXMLDOMElementPtr XmlElement;

// One entry of a field map; a map ends with an entry whose name is empty.
struct FieldMapEntry {
  char name[256];
  int optional;  // 1: a missing attribute gives an empty value
  int field;     // 0 or more: output field F<field>
  int hidden;    // with field -1: hidden slot for the callbacks, or -1
};

class IParserContext {
 public:
  virtual void SetRecordField(int position, const CString& value) = 0;
  virtual CString GetRecordField(int position) = 0;
  virtual CString GetRowValue(int slot) = 0;
  virtual void SetDetailField(int position, const CString& value) = 0;
  virtual CString GetDetailField(int position) = 0;
  virtual CString GetDetailValue(int slot) = 0;
  virtual void Log(int level, const char* format, ...) = 0;
  virtual CMirlFmt* GetResultWriter() = 0;
  // Appends the row's fields in position order; returns their number.
  virtual int CopyRecordFields(CStringArray& out) = 0;
  // The row's fields in position order, for a row end that takes them over
  // (moves them out) once nothing more reads them: no details follow.
  virtual CStringArray& RecordFields() = 0;

 protected:
  ~IParserContext() = default;
};

// 1 goes on, 0 drops the row or detail.
class IParserCallback {
 public:
  virtual BOOL BeginRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) = 0;
  virtual BOOL FillRowField(const XmlElement& row, const FieldMapEntry& entry, int user, int rowIndex,
                            IParserContext* ctx) = 0;
  virtual BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) = 0;
  virtual BOOL BeginDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) = 0;
  virtual BOOL FillDetailField(const XmlElement& detail, const FieldMapEntry& entry, int user, int rowIndex,
                               int detailIndex, IParserContext* ctx) = 0;
  virtual BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) = 0;
  // FALSE: the row callbacks of a scan without details and without sorting
  // read the row through the context only, and are given a null element.
  virtual BOOL UsesRowElements() { return TRUE; }

 protected:
  ~IParserCallback() = default;
};

class ISortCallback {
 public:
  virtual int Compare(int* user, const XmlElement& a, const XmlElement& b) = 0;

 protected:
  ~ISortCallback() = default;
};

enum { kScanNone = 0, kScanRecords = 1, kScanSummary = 2 };

// Reads the attributes that a field map names from an element in one pass
// over the element's attributes. Rows of one reply list their attributes
// in the same order as a rule, so each position remembers the entry that
// its name matched last time.
class CAttributeReader {
 public:
  // Takes the map for the reads that follow (a map once bound is taken to
  // stay as it is until Reset).
  void Bind(const FieldMapEntry* entries);
  void Reset() { m_entries = nullptr; }
  // The value of each entry: the first attribute of its name, or none.
  void Read(const pugi::xml_node& element);
  const char* Value(int entry) const { return m_values[size_t(m_first[size_t(entry)])]; }

 private:
  int Find(const char* name) const;

  struct Guess {
    std::string name;
    int entry;
  };
  const FieldMapEntry* m_entries = nullptr;
  std::vector<int> m_first;  // entry -> the first entry of the same name
  std::vector<const char*> m_values;
  std::vector<Guess> m_guesses;  // attribute position -> its last match
};

class CParserEngine : public IParserContext {
 public:
  explicit CParserEngine(BOOL writeText = TRUE);
  virtual ~CParserEngine() = default;

  void SetResultWriter(CMirlFmt* writer) { m_pWriter = writer; }
  void SetSort(ISortCallback* comparator, BOOL enabled, int direction);
  BOOL ParseRows(const MSXML2::IXMLDOMNodePtr& node, const FieldMapEntry* entries, IParserCallback* callback, int mode,
                 const FieldMapEntry* detailEntries = nullptr);
  BOOL ScanData(const XmlElement& data, const FieldMapEntry* entries, IParserCallback* callback, int user, int mode,
                const FieldMapEntry* detailEntries = nullptr);
  CString GetText() { return CString(m_doc); }
  // The text, handed over; the engine's text is left empty.
  CString TakeText() {
    CString text(std::move(m_doc));
    m_doc.clear();
    return text;
  }

  void SetRecordField(int position, const CString& value) override;
  CString GetRecordField(int position) override;
  CString GetRowValue(int slot) override;
  void SetDetailField(int position, const CString& value) override;
  CString GetDetailField(int position) override;
  CString GetDetailValue(int slot) override;
  void Log(int level, const char* format, ...) override;
  CMirlFmt* GetResultWriter() override { return m_pWriter; }
  int CopyRecordFields(CStringArray& out) override;
  CStringArray& RecordFields() override { return m_rowFields; }

 private:
  // The Row elements of a scan in their order, walked as they are
  // processed; each row is given its DOM element then. A sort, which
  // compares elements, has them all made at once.
  class CRowList {
   public:
    explicit CRowList(const MSXML2::IXMLDOMNode* data);
    BOOL IsEmpty() const { return !m_first; }
    // Exactly one row.
    BOOL IsSingle() const;
    std::vector<XmlElement>& MakeElements();
    // The next row that has an element, or none at the end.
    XmlElement Next();
    // The next row's node, without its element; none at the end. Not
    // after MakeElements.
    pugi::xml_node NextNode();
    // The rows not yet walked (rows without an element included).
    size_t CountLeft() const;

   private:
    const MSXML2::IXMLDOMNode* m_data;
    pugi::xml_node m_first;
    pugi::xml_node m_next;
    std::vector<XmlElement> m_elements;
    size_t m_nextElement = 0;
    XmlElement m_current;
  };

  BOOL ScanRecords(CRowList& rows, const FieldMapEntry* entries, IParserCallback* callback, int user,
                   const FieldMapEntry* detailEntries);
  BOOL ScanSummary(CRowList& rows, const FieldMapEntry* entries, IParserCallback* callback);
  // `node` is the row's node; `row` its element, or null for a callback
  // that does without.
  BOOL ProcessRow(const XmlElement& row, const pugi::xml_node& node, int user, int rowIndex,
                  const FieldMapEntry* entries, IParserCallback* callback, const FieldMapEntry* detailEntries);
  BOOL ScanDetails(const XmlElement& row, int user, int rowIndex, const FieldMapEntry* detailEntries,
                   IParserCallback* callback);
  BOOL ProcessDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, const FieldMapEntry* entries,
                     IParserCallback* callback);
  void Sort(std::vector<XmlElement>& rows, int lo, int hi, int user);
  void StartRow();
  void StartDetail();
  void PutRecordField(int position, const char* value);
  void PutDetailField(int position, const char* value);

  CStringArray m_rowValues;
  CStringArray m_rowFields;
  CStringArray m_detailValues;
  CStringArray m_detailFields;
  BOOL m_bWriteText;
  std::string m_doc;  // the fragment, handed over without a copy
  CMemBuffer m_rowText{1024, 1024};
  CMemBuffer m_detailText{1024, 1024};
  CMirlFmt* m_pWriter = nullptr;
  BOOL m_bRowWithoutDetails = TRUE;
  BOOL m_bSortEnabled = FALSE;
  int m_nSortDirection = -1;
  ISortCallback* m_pComparator = nullptr;
  int m_nRowFieldCount = 0;
  int m_nRowValueCount = 0;
  int m_nDetailFieldCount = 0;
  int m_nDetailValueCount = 0;
  CAttributeReader m_rowAttributes;
  CAttributeReader m_detailAttributes;
};

// "F<n>='<value, XML-escaped>' " appended to a fragment; the value ends at
// its first zero byte.
void AppendFieldPiece(CMemBuffer& buffer, int position, const CString& value);
void AppendFieldPiece(CMemBuffer& buffer, int position, const char* value);
// The value XML-escaped as XmlEscape does, appended.
void AppendEscaped(CMemBuffer& buffer, const CString& value);

// Deletes a caught class-library exception; used inside catch (...).
void DiscardCurrentException();

}  // namespace ts
