// The futures and options order record: four base texts, texts 1 to 38, an
// unused integer, texts 39 to 42 and an owned list of detail records.
#pragma once

#include "requests/ResultCache.h"

class CResultTfxOrder : public CResultCache {
 public:
  ~CResultTfxOrder() override;
  int GetCreateDate() override;
  int GetCreateTime() override;
  int GetUpdateDate() override;
  int GetUpdateTime() override;
  int GetKeys(std::vector<CString>& keys) override;

  // The record's own texts, counted from 1.
  CString& Text(int n);

  CString TDate;        // 1
  CString ProductType;  // 2
  CString CommID;       // 3
  CString CommName;     // 4
  CString BS;           // 5
  CString PriceType;    // 6
  CString Price;        // 7
  CString Qoriginal;    // 8
  CString Offset;       // 9
  CString Cond;         // 10
  CString CommID2;      // 11
  CString CommName2;    // 12
  CString BS2;          // 13
  CString PreOrder;     // 14
  CString OrderNo;      // 15
  CString Qmatched;     // 16
  CString Qcancel;      // 17
  CString ActionFlags;  // 18
  CString CreateDate;   // 19
  CString CreateTime;   // 20
  CString StateClass;   // 21
  CString State;        // 22
  CString StateMsg;     // 23
  CString OID;          // 24
  CString Source;       // 25
  CString CID;          // 26
  CString Qcurrent;     // 27
  CString Qremaining;   // 28
  CString AvgPrice;     // 29
  CString UpdateDate;   // 30
  CString UpdateTime;   // 31
  CString Mode;         // 32
  CString Text33;       // 33
  CString Code;         // 34
  CString CodeMsg;      // 35
  CString Amt;          // 36
  CString ConfirmDate;  // 37
  CString ConfirmTime;  // 38
  int m_nUnused = 0;
  CString OrgPrice;      // 39
  CString OrgPriceType;  // 40
  CString OrgCond;       // 41
  CString Text42;        // 42
  CPtrArray* m_pDetails = nullptr;
};
