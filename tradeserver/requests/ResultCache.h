// Typed result records that a call leaves in the caller's result record:
// the base, the held-order record, the order and order-detail records, the
// match record and the holding record. The caller reads the texts in
// declaration order and calls the virtual operations, so both orders are
// fixed. Texts are counted from 1, the four base texts first.
#pragma once

#include <vector>

#include "afx.h"
#include "core/TSTypes.h"

class CResultCache {
 public:
  CResultCache() = default;
  virtual ~CResultCache() = default;
  CResultCache(const CResultCache&) = delete;
  CResultCache& operator=(const CResultCache&) = delete;

  virtual int GetCreateDate() { return 0; }
  virtual int GetCreateTime() { return 0; }
  virtual int GetUpdateDate() { return 0; }
  virtual int GetUpdateTime() { return 0; }
  virtual double GetCreateTimeValue() { return double(GetCreateTime()); }
  virtual double GetUpdateTimeValue() { return double(GetUpdateTime()); }
  virtual int GetKindFlag() { return 0; }
  // Empties the list, appends the record's keys; 1 when it appended any.
  virtual int GetKeys(std::vector<CString>& keys) { return 0; }

  CString AID;      // text 1
  CString ErrCode;  // text 2: a multi-order row's error code
  CString ErrMsg;   // text 3: its error message
  CString Kind;     // text 4: record kind of the holdings queries
};

// The detail records of an order live in its owned detail list.
class CResultOrderDetail {
 public:
  CResultOrderDetail() = default;
  virtual ~CResultOrderDetail() = default;
  CResultOrderDetail(const CResultOrderDetail&) = delete;
  CResultOrderDetail& operator=(const CResultOrderDetail&) = delete;

  CString Action;
  CString CreateDate;
  CString CreateTime;
};

// Deletes the detail records of a list and the list.
void DeleteDetailList(CPtrArray*& list);

// A held order: a conditional or a scheduled order. Texts 5 to 40, the
// detail list (position 41), texts 42 to 56.
class CResultIOrder : public CResultCache {
 public:
  ~CResultIOrder() override;
  int GetCreateDate() override;
  int GetCreateTime() override;

  // Texts 1 to 56 except 41.
  CString& Text(int position);
  CPtrArray* Details() const { return m_pDetails; }
  CPtrArray& EnsureDetails();

 private:
  CString m_text1[36];  // 5..40
  CPtrArray* m_pDetails = nullptr;
  CString m_text2[15];  // 42..56
};

// A detail of a held order: texts 1 to 30.
class CResultIOrderDetail : public CResultOrderDetail {
 public:
  CString& Text(int position);

 private:
  CString m_text[27];  // 4..30
};

// One detail of a stock order.
class CResultStockOrderDetail : public CResultOrderDetail {
 public:
  CString Qcancel;
  CString Qcurrent;
  CString ODID;
  CString TDate;
  CString TT;
  CString StockID;
  CString BS;
  CString OT;
  CString Price;
  CString Qmatched;
  CString OrderNo;
  CString MatchTime;
  CString Fee;
  CString Tax;
  CString OID;
  CString OMID;
  CString CID;
  CString Source;
  CString ConfirmDate;
  CString ConfirmTime;
  CString ConfirmTimeExact;
  CString MatchTimeExact;
  CString Text26;
};

// A stock order.
class CResultOrder : public CResultCache {
 public:
  ~CResultOrder() override;
  int GetCreateDate() override;
  int GetCreateTime() override;
  int GetUpdateDate() override;
  int GetUpdateTime() override;
  double GetCreateTimeValue() override;
  double GetUpdateTimeValue() override;
  int GetKindFlag() override { return 1; }
  int GetKeys(std::vector<CString>& keys) override;

  CPtrArray& EnsureDetails();

  CString TDate;
  CString TT;
  CString StockID;
  CString BS;
  CString OT;
  CString PriceType;
  CString Price;
  CString Qoriginal;
  CString OrderNo;
  CString PreOrder;
  CString Qmatched;
  CString Qcancel;
  CString ActionFlags;
  CString CreateDate;
  CString CreateTime;
  CString StateClass;
  CString State;
  CString StateMsg;
  CString OID;
  CString Source;
  CString CID;
  CString Code;
  CString CodeMsg;
  CString Qcurrent;
  CString Qremaining;
  CString PayType;
  CString AvgPrice;
  CString UpdateDate;
  CString UpdateTime;
  CString Mode;
  CString Text31;
  CString PromoteBroker;
  CString Amt;
  CString ConfirmDate;
  CString ConfirmTime;
  CString Cond;
  CPtrArray* m_pDetails = nullptr;  // CResultStockOrderDetail*
  int m_nUnused = 0;
  CString CreateTimeExact;
  CString UpdateTimeExact;
  CString ConfirmTimeExact;
};

// A match (fill): texts 5 to 24.
class CResultMatch : public CResultCache {
 public:
  int GetCreateDate() override;
  int GetCreateTime() override;
  int GetUpdateDate() override;
  int GetUpdateTime() override;
  double GetCreateTimeValue() override;
  int GetKindFlag() override { return 1; }
  int GetKeys(std::vector<CString>& keys) override;

  CString& Text(int position);

 private:
  CString m_text[20];
};

// A holding per stock, with four quantity groups of seven values.
class CResultHolding : public CResultCache {
 public:
  int GetKeys(std::vector<CString>& keys) override;

  struct Group {
    CString Value[7];
  };

  CString TradeType;
  CString StockID;
  CString StockName;
  Group QtyGroup[4];
  CString Marker;
  CString MarketPrice;
  CString DayTradeQty;
  CString DayTradeOrder;
  CString DayTradeMatch;
  CString QtyToday;
};

namespace ts {

// Advances the caller's newest (date, time) pair to the record's pair when
// that is later.
void AdvanceNewest(CResultMirror* mirror, int date, double time);
// Indexes the record under each of its keys that is not empty.
void IndexRecord(CResultMirror* mirror, CResultCache* record);

}  // namespace ts
