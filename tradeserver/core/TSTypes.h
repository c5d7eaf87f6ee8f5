// Records the trade manager and the library share: the caller's accounts,
// certificate signature, parameter rows, order blocks, its record of a
// request built for its own transport, and the result record that receives
// the result code, texts, order blocks and typed records of a call.
// Texts are UTF-8 in memory; the wire and the result document are Big5.
#pragma once

#include "afx.h"

// One account of the user.
struct ZUDAccount {
  CString m_strBlockId;   // id of the account's block in an order-block body
  CString m_strAccount;   // u0
  CString m_strCode3;     // u3 (t-scheme), encrypted into s0 (s-scheme)
  CString m_strPassword;  // encrypted into u4, digested into s1
  CString m_strCode1;     // u1
  int m_nMarketKind = 1;  // 1 stock, 2 futures and options, 3 Hong Kong
  CString m_strCode6;     // u6
};
typedef CTypedPtrArray<CPtrArray, ZUDAccount*> ZUDAccountArray;

// The certificate signature of an order: seven texts in the caller's order
// (m_strText[0] is text 1).
struct CTSCASign {
  CString m_strText[7];
};

// Parameter rows: values addressed by position.
typedef CTypedPtrArray<CPtrArray, CStringArray*> ZUDParamRows;

// One order block of the data-carrying calls.
struct ZUDOrderBlockParam {
  CString m_strCA[7];          // certificate texts in the order of CTSCASign
  ZUDParamRows m_rows;         // order rows
  ZUDParamRows m_auxRows;      // rows parallel to m_rows
  ZUDAccountArray m_accounts;  // the first account names the block
};
// Keys "0", "1", ... to ZUDOrderBlockParam*.
typedef CMapStringToPtr ZUDOrderBlockMap;

// The caller's record of a request built for, or fetched by, its own
// transport.
struct ZUDRequestInfo {
  CString m_strApiName;
  CString m_strBody;
  CString m_strLogBody;     // the body as it may be logged (secrets masked)
  CStringArray m_headers;   // name, value, name, value, ...
  int m_nBytes = 0;
  BYTE* m_pBytes = nullptr;  // BuildRequest: new[] bytes the caller releases; ParseReply: the reply
  int m_nTimeout = 0;        // seconds
  int m_nDuration = 0;       // milliseconds
};

// An order block: id, market code and owned records. A block of the result
// document holds CStringArray* records of field values; a block of the
// caller's result record holds the typed order records (CResultCache*).
class CFmtOrderBlock {
 public:
  CFmtOrderBlock() = default;
  CFmtOrderBlock(const CString& id, const CString& mk) : m_strId(id), m_strMk(mk) {}
  ~CFmtOrderBlock();
  CFmtOrderBlock(const CFmtOrderBlock&) = delete;
  CFmtOrderBlock& operator=(const CFmtOrderBlock&) = delete;

  CString m_strId;
  CString m_strMk;
  CPtrArray m_records;
  BOOL m_bTypedRecords = FALSE;  // the records are CResultCache*
};

class CResultCache;

// The caller's result record.
class CResultMirror {
 public:
  CResultMirror() = default;
  // The records and order blocks the library appended belong to the record.
  ~CResultMirror();
  CResultMirror(const CResultMirror&) = delete;
  CResultMirror& operator=(const CResultMirror&) = delete;

  CString m_strCode;
  CString m_strErrCode;
  CString m_strDesc;
  CString m_strServerTime;
  CString m_strClientError;
  CPtrArray m_caches;       // CResultCache*
  CPtrArray m_orderBlocks;  // CFmtOrderBlock*
  int m_nNewestDate = 0;
  double m_dNewestTime = 0.0;
  CMapStringToPtr m_keyIndex;  // key -> CResultCache*
  CString m_strResetTime1;
  CString m_strResetTime2;

  CResultCache* GetCache(INT_PTR i) const { return static_cast<CResultCache*>(m_caches.GetAt(i)); }
  CFmtOrderBlock* GetOrderBlock(INT_PTR i) const { return static_cast<CFmtOrderBlock*>(m_orderBlocks.GetAt(i)); }
  // Deletes every record and order block and empties the index.
  void Clear();
};

// The caller's source of trading-unit sizes.
class IUnitSizeProvider {
 public:
  // Shares per trading unit of the symbol; the provider may fill *value.
  virtual int QueryUnitSize(CString* symbol, int* value) = 0;

 protected:
  ~IUnitSizeProvider() = default;
};
