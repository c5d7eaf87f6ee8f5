// The base of every request class: one request object stands for one HTTP
// request of one call. It builds the request URL and form body, reads the
// server's reply into the result writer, and keeps the records it left in
// the caller's result record so that reply rows complete this request's
// own records.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "afx.h"
#include "ParserEngine.h"
#include "TSTypes.h"

class CResultCache;

namespace ts {

class CMirlFmt;
struct ZUDRequest;

class CXMLParser : public IParserCallback, public ISortCallback {
 public:
  CXMLParser() = default;

  BOOL BeginRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override { return TRUE; }
  BOOL FillRowField(const XmlElement& row, const FieldMapEntry& entry, int user, int rowIndex,
                    IParserContext* ctx) override {
    return FALSE;
  }
  BOOL EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) override { return TRUE; }
  BOOL BeginDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override {
    return TRUE;
  }
  BOOL FillDetailField(const XmlElement& detail, const FieldMapEntry& entry, int user, int rowIndex, int detailIndex,
                       IParserContext* ctx) override {
    return FALSE;
  }
  BOOL EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex, IParserContext* ctx) override {
    return TRUE;
  }
  virtual ~CXMLParser() = default;
  virtual void BuildRequest(int pwLevel, const CString& server, const ZUDAccountArray* accounts,
                            const CTSCASign* sign, ZUDParamRows* rows, CMirlFmt* writer);
  virtual void BuildMultiRequest(int pwLevel, const CString& server, const ZUDAccountArray* accounts,
                                 ZUDParamRows* rows, ZUDOrderBlockMap* blocks, CMirlFmt* writer);
  virtual BOOL CheckRawReply(const CString& reply) { return FALSE; }
  virtual BOOL ParseRawReply(CMirlFmt* writer) { return FALSE; }
  virtual CString GetPage() { return CString(); }
  virtual CString GetApiName() { return CString(); }
  virtual CString BuildBody(int pwLevel, const ZUDAccountArray* accounts, const CTSCASign* sign, ZUDParamRows* rows,
                            CMirlFmt* writer);
  virtual BOOL UsesPassword(int pwLevel) { return pwLevel == 1; }
  virtual BOOL IsMultiAccount() { return FALSE; }
  virtual BOOL UsesRowList() { return FALSE; }
  virtual BOOL NeedsCASign() { return FALSE; }
  virtual BOOL AllowsBodyEncryption() { return TRUE; }
  virtual void OnReplyReceived(ZUDRequest* request) {}
  virtual BOOL IsTradeCall() { return FALSE; }
  virtual BOOL IsQuery() { return FALSE; }
  virtual CStringArray* PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) {
    return row;
  }
  virtual void ResetStrings();
  virtual BOOL IsXmlReply() { return FALSE; }
  virtual BOOL ParseReply(const CString& reply, CMirlFmt* writer);
  virtual BOOL ParseData(const XmlElement& result, CMirlFmt* writer) { return TRUE; }

  int Compare(int* user, const XmlElement& a, const XmlElement& b) override { return 0; }

  BOOL HandleReply(ZUDRequest* request, CMirlFmt* writer);
  BOOL MatchesKind(int kinds);
  const CString& GetUrl() const { return m_strUrl; }
  const CString& GetBody() const { return m_strBody; }
  void SetUserField7Text(const CString& text) { m_strU7 = text; }
  void SetRawData(const CString& text) { m_strRawData = text; }
  const CString& GetRawData() const { return m_strRawData; }
  void SetUserLists(const CStringArray& listA, const CStringArray& listB, const CString& text);
  BOOL SetAuxRows(ZUDParamRows* rows);
  BOOL SelectAuxRow(int index);
  CStringArray* GetAuxRow(int index);
  void SetResultError(CMirlFmt* writer, int code);
  void SetClientError(CMirlFmt* writer, int code, const CString& message);
  void SetClientErrorRes(CMirlFmt* writer, int code, UINT resource);
  BOOL ReadServerTime(const XmlElement& result);
  BOOL ReadResetTime(const XmlElement& data);

  // Helpers shared by the request classes.
  BOOL CheckResultError(const MSXML2::IXMLDOMDocument2Ptr& doc);
  int GetUnitSize(const CString& symbol, int* value);
  CString GetTSIDText();

  const CString& GetErrorCodeText() const { return m_strErrCode; }
  const CString& GetErrorMessage() const { return m_strErrMsg; }
  const CString& GetServerTimeText() const { return m_strServerTime; }
  const CString& GetResetStart() const { return m_strResetStart; }
  const CString& GetResetEnd() const { return m_strResetEnd; }

 protected:
  // Runs the reply scanner over /Result/Data with the writer attached and
  // stores its fragment (records, or summary in summary mode). sort: 0 none,
  // 1 ascending, -1 descending by Compare.
  BOOL ScanReply(const XmlElement& result, CMirlFmt* writer, const FieldMapEntry* rows,
                 const FieldMapEntry* details = nullptr, int sort = 0, int mode = kScanRecords);
  // "<Info>" + the markup of the Result element's Data child + "</Info>" as
  // the info fragment; FALSE without a Data element.
  BOOL PassDataElement(const XmlElement& result, CMirlFmt* writer);
  // The Result element's text in a CDATA section as the records fragment.
  BOOL PassTextAsCData(const XmlElement& result, CMirlFmt* writer);

  // Records this request appended to the caller's result record, in the
  // order of its parameter rows; reply row i completes record i.
  void KeepRecord(CMirlFmt* writer, CResultCache* record);
  CResultCache* KeptRecord(int index) const;
  INT_PTR KeptCount() const { return INT_PTR(m_kept.size()); }
  // The record built from reply row `rowIndex` of block `user`, for its details.
  void SetRowRecord(int user, int rowIndex, CResultCache* record) { m_rowRecords[{user, rowIndex}] = record; }
  CResultCache* GetRowRecord(int user, int rowIndex) const;
  // The order blocks of the caller's record that this request appended.
  const std::vector<CFmtOrderBlock*>& MirrorBlocks() const { return m_mirrorBlocks; }

  CString m_strErrCode;
  CString m_strErrMsg;
  CString m_strServerTime;
  CString m_strResetStart;
  CString m_strResetEnd;
  CString m_strUrl;
  CString m_strBody;
  CString m_strU7;
  CString m_strRawData;
  ZUDParamRows* m_pAuxRows = nullptr;
  int m_nCurAuxRow = -1;
  CStringArray m_listA;
  CStringArray m_listB;
  CString m_strUserText;

 private:
  std::vector<CResultCache*> m_kept;
  std::map<std::pair<int, int>, CResultCache*> m_rowRecords;
  std::vector<CFmtOrderBlock*> m_mirrorBlocks;
};

// Appends a record to the caller's result record (when one is attached) and
// returns it; deletes it and returns none otherwise.
CResultCache* AppendCache(CMirlFmt* writer, CResultCache* record);

// The row's value at a position; raises the invalid-argument exception when
// the row is shorter.
CString& RowAt(CStringArray* row, INT_PTR index);

}  // namespace ts
