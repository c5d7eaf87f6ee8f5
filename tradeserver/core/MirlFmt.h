// The result writer: collects the result of a call and writes the result
// document; mirrors code and texts into the caller's result record.
#pragma once

#include <utility>

#include "afx.h"
#include "MemBuffer.h"
#include "TSTypes.h"

namespace ts {

class CFmtRecord {
 public:
  CFmtRecord() = default;
  ~CFmtRecord();
  CFmtRecord(const CFmtRecord&) = delete;
  CFmtRecord& operator=(const CFmtRecord&) = delete;

  CStringArray m_fields;
  CPtrArray m_details;  // CStringArray*, owned
};

class CMirlFmt {
 public:
  CMirlFmt() = default;
  virtual ~CMirlFmt();
  CMirlFmt(const CMirlFmt&) = delete;
  CMirlFmt& operator=(const CMirlFmt&) = delete;

  void Reset();
  void SetCode(int code, int clientError);
  int GetCode() const { return m_nCode; }
  int GetClientError() const { return m_nClientError; }
  // 1 for code 0, 2 for code 100, else 0.
  int GetResultKind() const;
  void SetErrCode(const CString& text);
  void SetErrCodeNumber(int code);
  void SetDesc(const CString& text);
  CString GetErrCode() const { return m_strErrCode; }
  CString GetDesc() const { return m_strDesc; }
  void SetServerTime(const CString& text);
  CString GetServerTime() const { return m_strServerTime; }
  void SetResetTime(const CString& part1, const CString& part2);
  void SetInfo(const CString& text) { m_strInfo = text; }
  void SetInfoText(const CString& fragment) { m_strInfoText = fragment; }
  void SetInfoText(CString&& fragment) { m_strInfoText = std::move(fragment); }
  void SetRecordsText(const CString& fragment) { m_strRecordsText = fragment; }
  void SetRecordsText(CString&& fragment) { m_strRecordsText = std::move(fragment); }
  void SetSummaryText(const CString& fragment) { m_strSummaryText = fragment; }
  void SetSummaryText(CString&& fragment) { m_strSummaryText = std::move(fragment); }
  void SetOrderBlocksText(const CString& fragment) { m_strOrderBlocksText = fragment; }
  void SetSummary(const CStringArray& values);
  void AddRecord(const CStringArray& fields);
  INT_PTR AddRecordObject(CFmtRecord* record);
  BOOL AddOrderBlock(const CString& id, const CString& mk);
  // The record list of the last order block; raises the invalid-argument
  // exception when there is none.
  CPtrArray& GetLastOrderBlockRecords();
  INT_PTR GetOrderBlockCount() const { return m_orderBlocks.GetSize(); }
  void SetRequestEcho(int code, const CStringArray& echo);
  void SetMirror(CResultMirror* mirror) { m_pMirror = mirror; }
  CResultMirror* GetMirror() const { return m_pMirror; }
  // Appends an empty order block to the caller's record; none without one.
  CFmtOrderBlock* AddMirrorOrderBlock();
  // -1, or an index past the end, selects the last block; raises the
  // invalid-argument exception when the record holds none.
  CFmtOrderBlock* GetMirrorOrderBlock(int index) const;
  void SetCurrentBlock(int index) { m_nCurrentBlock = index; }
  int GetCurrentBlock() const { return m_nCurrentBlock; }

  // The document, UTF-8 (the call driver hands it to the caller in Big5).
  void Write(CMemBuffer& buffer);

 private:
  void WriteError(CMemBuffer& buffer);
  void WriteData(CMemBuffer& buffer);
  void WriteEcho(CMemBuffer& buffer);

  int m_nCode = 0;
  CString m_strErrCode;
  CString m_strDesc;
  CString m_strServerTime;
  int m_nClientError = 0;
  CString m_strResetTime1;
  CString m_strResetTime2;
  CString m_strInfo;
  CStringArray m_summary;
  CPtrArray m_records;  // CFmtRecord*
  CStringArray m_echo;
  CString m_strInfoText;
  CString m_strRecordsText;
  CString m_strSummaryText;
  CResultMirror* m_pMirror = nullptr;
  int m_nCurrentBlock = -1;
  CPtrArray m_orderBlocks;  // CFmtOrderBlock*
  CString m_strOrderBlocksText;
};

// Text for a CDATA section: "]]>" inside is split across two sections.
CString CDataSafe(const CString& text);

}  // namespace ts
