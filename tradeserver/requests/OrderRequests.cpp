#include "requests/OrderRequests.h"

#include <memory>

namespace ts {

namespace {

// Hidden slots of the order reply rows.
enum {
  hMode = 0, hIsPreOrder, hUpdateTime, hType, hCreateTime, hTT, hOT, hClosed, hBS, hStockID, hQoriginal, hPrice,
  hPriceType, hQcurrent, hQnext, hQmatched, hConfirmTime, hCode, hCodeMsg, hCanCancel, hCanModify, hSource,
  hPayType, hAvgPrice, hState, hStateMsg,
  // CXMLParser_Order and CXMLParser_MultiOrder
  hPromoteBroker = 26, hCID = 27, hCond = 28, hCanHigh = 29,
  // CXMLParser_ModifyOrder and CXMLParser_MultiCancelOrderAll
  hCIDModify = 26,
};

#define TS_ORDER_HIDDEN                                                                                         \
  TS_HIDDEN("Mode", hMode), TS_HIDDEN("IsPreOrder", hIsPreOrder), TS_HIDDEN("UpdateTime", hUpdateTime),        \
      TS_HIDDEN("Type", hType), TS_HIDDEN("CreateTime", hCreateTime), TS_HIDDEN("TT", hTT),                    \
      TS_HIDDEN("OT", hOT), TS_HIDDEN("Closed", hClosed), TS_HIDDEN("BS", hBS), TS_HIDDEN("StockID", hStockID), \
      TS_HIDDEN("Qoriginal", hQoriginal), TS_HIDDEN("Price", hPrice), TS_HIDDEN("PriceType", hPriceType),      \
      TS_HIDDEN("Qcurrent", hQcurrent), TS_HIDDEN("Qnext", hQnext), TS_HIDDEN("Qmatched", hQmatched),          \
      TS_HIDDEN("ConfirmTime", hConfirmTime), TS_HIDDEN("Code", hCode), TS_HIDDEN("CodeMsg", hCodeMsg),        \
      TS_HIDDEN("CanCancel", hCanCancel), TS_HIDDEN("CanModify", hCanModify), TS_HIDDEN("Source", hSource),    \
      TS_HIDDEN("PayType", hPayType), TS_HIDDEN("AvgPrice", hAvgPrice), TS_HIDDEN("State", hState),            \
      TS_HIDDEN("StateMsg", hStateMsg)

const FieldMapEntry kOrderMap[] = {
    TS_FIELD("OrderNo", 1), TS_FIELD("TDate", 2), TS_FIELD("OID", 3), TS_ORDER_HIDDEN,
    TS_HIDDEN("PromoteBroker", hPromoteBroker), TS_HIDDEN("CID", hCID), TS_HIDDEN("Cond", hCond),
    TS_HIDDEN("CanHigh", hCanHigh), TS_MAP_END};

const FieldMapEntry kModifyMap[] = {
    TS_FIELD("OrderNo", 1), TS_FIELD("TDate", 2), TS_FIELD("OID", 3), TS_ORDER_HIDDEN, TS_HIDDEN("CID", hCIDModify),
    TS_MAP_END};

const FieldMapEntry kMultiOrderMap[] = {
    TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_FIELD("OrderNo", 4), TS_FIELD("TDate", 5), TS_FIELD("OID", 6),
    TS_ORDER_HIDDEN, TS_HIDDEN("PromoteBroker", hPromoteBroker), TS_HIDDEN("CID", hCID), TS_MAP_END};

const FieldMapEntry kMultiCancelMap[] = {
    TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_FIELD("OrderNo", 4), TS_FIELD("TDate", 5), TS_FIELD("OID", 6),
    TS_ORDER_HIDDEN, TS_HIDDEN("CID", hCIDModify), TS_MAP_END};

const ZUDAccount& FirstAccount(const ZUDAccountArray* accounts) {
  if (!accounts || accounts->IsEmpty() || !accounts->GetAt(0)) AfxThrowInvalidArgException();
  return *accounts->GetAt(0);
}

bool IsOneOf(const CString& number, std::initializer_list<int> values) {
  int n = ToInt(number);
  for (int v : values)
    if (n == v) return true;
  return false;
}

// The kept order record of a reply row, or none.
CResultOrder* OrderAt(CResultCache* record) { return dynamic_cast<CResultOrder*>(record); }

CString PreOrderOfKept(CResultCache* record) {
  CResultOrder* order = OrderAt(record);
  return order ? order->PreOrder : CString();
}

}  // namespace

CString OrderTypeFlag(const CString& type, const CString& isPreOrder) {
  if (!type.IsEmpty()) return type;
  if (isPreOrder.IsEmpty()) return "0";
  return isPreOrder.CompareNoCase("Y") == 0 ? "1" : "0";
}

CString SuccessFlag(const CString& code) { return code.IsEmpty() || code == "0" ? "1" : "0"; }

CString RowErrorFlag(const CString& errCode, const CString& errMsg) {
  return errCode.IsEmpty() && errMsg.IsEmpty() ? "0" : "8200";
}

BOOL SplitInto(const CString& value, CString& date, CString& exact, CString& time) {
  CString d, t;
  if (!SplitDateTimeMs(value, d, t)) return FALSE;
  date = d;
  exact = t;
  time = t.Left(6);
  return TRUE;
}

// ---------------------------------------------------------------------------
// CXMLParser_Order

CStringArray* CXMLParser_Order::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) {
  const ZUDAccount& account = FirstAccount(accounts);
  if (writer && writer->GetMirror()) {
    auto order = std::make_unique<CResultOrder>();
    order->AID = account.m_strAccount;
    order->TT = RowAt(row, 1);
    order->OT = RowAt(row, 2);
    order->BS = RowAt(row, 3);
    order->StockID = RowAt(row, 4);
    order->Qoriginal = IsOneOf(order->TT, {0, 2}) ? SharesOf(*this, RowAt(row, 5), order->StockID) : RowAt(row, 5);
    order->PriceType = RowAt(row, 6);
    order->Price = RowAt(row, 7);
    order->CID = RowAt(row, 9);
    if (IsOneOf(order->TT, {5, 6})) order->PromoteBroker = RowAt(row, 10);
    if (row->GetSize() > 12) order->Cond = RowAt(row, 12);
    KeepRecord(writer, order.release());
  }
  RowAt(row, 3) = SideCodeText(RowAt(row, 3));
  if (row->GetSize() > 12) RowAt(row, 12) = RfiCodeText(RowAt(row, 12));
  return row;
}

BOOL CXMLParser_Order::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  const CString mode = ctx->GetRowValue(hMode);
  ctx->SetRecordField(0, OrderTypeFlag(ctx->GetRowValue(hType), ctx->GetRowValue(hIsPreOrder)));
  ctx->SetRecordField(4, ZeroIfEmpty(mode));
  ctx->SetRecordField(5, SuccessFlag(ctx->GetRowValue(hCode)));
  ctx->SetRecordField(6, ctx->GetRowValue(hCode));
  ctx->SetRecordField(7, ctx->GetRowValue(hCodeMsg));

  CResultOrder* order = OrderAt(KeptRecord(rowIndex));
  if (!order) return TRUE;
  order->Mode = mode;
  order->PreOrder = ctx->GetRecordField(0);
  order->OrderNo = ctx->GetRecordField(1);
  order->TDate = ctx->GetRecordField(2);
  order->OID = ctx->GetRecordField(3);
  const CString created = ctx->GetRowValue(hCreateTime);
  if (SplitInto(created, order->CreateDate, order->CreateTimeExact, order->CreateTime))
    SplitInto(created, order->UpdateDate, order->UpdateTimeExact, order->UpdateTime);
  if (ToInt(order->Mode) == 1) {
    order->Qmatched = ctx->GetRowValue(hQmatched);
    order->Qcancel = OpenQtyByStatus(ctx->GetRowValue(hQoriginal), ctx->GetRowValue(hQnext),
                                     ctx->GetRowValue(hQcurrent), ctx->GetRowValue(hState));
    order->ActionFlags =
        YesFlags4(ctx->GetRowValue(hCanCancel), ctx->GetRowValue(hCanModify), CString(), ctx->GetRowValue(hCanHigh));
    order->State = ctx->GetRowValue(hState);
    order->StateMsg = ctx->GetRowValue(hStateMsg);
    order->StateClass = StatusFlagC(order->State);
    order->Source = ctx->GetRowValue(hSource);
    order->Code = ctx->GetRowValue(hCode);
    order->CodeMsg = ctx->GetRowValue(hCodeMsg);
    order->Qcurrent = ctx->GetRowValue(hQcurrent);
    order->Qremaining = DiffText(order->Qcurrent, order->Qmatched);
    order->PayType = ctx->GetRowValue(hPayType);
    order->AvgPrice = ctx->GetRowValue(hAvgPrice);
    SplitInto(ctx->GetRowValue(hUpdateTime), order->UpdateDate, order->UpdateTimeExact, order->UpdateTime);
    order->PriceType = ctx->GetRowValue(hPriceType);
    order->Price = ctx->GetRowValue(hPrice);
    order->CID = ctx->GetRowValue(hCID);
  }
  return TRUE;
}

BOOL CXMLParser_Order::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kOrderMap);
}

// ---------------------------------------------------------------------------
// CXMLParser_ModifyOrder

CStringArray* CXMLParser_ModifyOrder::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                    CMirlFmt* writer) {
  const ZUDAccount& account = FirstAccount(accounts);
  if (writer && writer->GetMirror()) {
    // A row too short for its change kind is refused before anything is sent.
    auto order = std::make_unique<CResultOrder>();
    order->AID = account.m_strAccount;
    order->TDate = RowAt(row, 1);
    order->TT = RowAt(row, 2);
    order->OT = RowAt(row, 3);
    order->OID = RowAt(row, 4);
    order->OrderNo = RowAt(row, 5);
    order->StockID = RowAt(row, 6);
    order->BS = RowAt(row, 7);
    if (RowAt(row, 0) == "2") {
      order->Price = RowAt(row, 13);
      order->PriceType = RowAt(row, 14);
      order->Cond = RowAt(row, 15);
    }
    const bool convert = IsOneOf(order->TT, {0, 2, 5});
    order->Qoriginal = convert ? SharesOf(*this, RowAt(row, 8), order->StockID) : RowAt(row, 8);
    order->Qcurrent = convert ? SharesOf(*this, RowAt(row, 9), order->StockID) : RowAt(row, 9);
    order->Qmatched = convert ? SharesOf(*this, RowAt(row, 10), order->StockID) : RowAt(row, 10);
    order->PreOrder = RowAt(row, 11);
    KeepRecord(writer, order.release());
  } else if (row && row->GetSize() > 0 && row->GetAt(0) == "2" && row->GetSize() < 16) {
    AfxThrowInvalidArgException();
  }
  RowAt(row, 7) = SideCodeText(RowAt(row, 7));
  if (row->GetSize() > 15) RowAt(row, 15) = RfiCodeText(RowAt(row, 15));
  return row;
}

BOOL CXMLParser_ModifyOrder::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  const CString mode = ctx->GetRowValue(hMode);
  CResultOrder* order = OrderAt(KeptRecord(rowIndex));
  CString flag = ctx->GetRowValue(hType);
  if (flag.IsEmpty()) flag = PreOrderOfKept(order);
  if (flag.IsEmpty()) flag = CString("0");
  ctx->SetRecordField(0, flag);
  ctx->SetRecordField(4, ZeroIfEmpty(mode));
  ctx->SetRecordField(5, SuccessFlag(ctx->GetRowValue(hCode)));
  ctx->SetRecordField(6, ctx->GetRowValue(hCode));
  ctx->SetRecordField(7, ctx->GetRowValue(hCodeMsg));
  if (!order) return TRUE;
  order->Mode = mode;
  order->PreOrder = flag;
  SplitInto(ctx->GetRowValue(hUpdateTime), order->UpdateDate, order->UpdateTimeExact, order->UpdateTime);
  if (ToInt(order->Mode) == 1) {
    order->Qcurrent = ctx->GetRowValue(hQcurrent);
    SplitInto(ctx->GetRowValue(hCreateTime), order->CreateDate, order->CreateTimeExact, order->CreateTime);
    order->Code = ctx->GetRowValue(hCode);
    order->CodeMsg = ctx->GetRowValue(hCodeMsg);
  }
  return TRUE;
}

BOOL CXMLParser_ModifyOrder::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kModifyMap);
}

// ---------------------------------------------------------------------------
// CXMLParser_MultiOrder

CStringArray* CXMLParser_MultiOrder::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                   CMirlFmt* writer) {
  if (writer && writer->GetMirror()) {
    auto order = std::make_unique<CResultOrder>();
    order->AID = RowAt(row, 0);
    order->TT = RowAt(row, 2);
    order->OT = RowAt(row, 3);
    order->BS = RowAt(row, 4);
    order->StockID = RowAt(row, 5);
    order->Qoriginal =
        IsOneOf(order->TT, {0, 2, 5}) ? SharesOf(*this, RowAt(row, 6), order->StockID) : RowAt(row, 6);
    order->PriceType = RowAt(row, 7);
    if (RowAt(row, 2) == "5") {
      order->PromoteBroker = RowAt(row, 11);
      order->PayType = RowAt(row, 12);
    }
    KeepRecord(writer, order.release());
  }
  RowAt(row, 4) = SideCodeText(RowAt(row, 4));
  return row;
}

BOOL CXMLParser_MultiOrder::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  const CString mode = ctx->GetRowValue(hMode);
  ctx->SetRecordField(0, RowErrorFlag(ctx->GetRecordField(1), ctx->GetRecordField(2)));
  ctx->SetRecordField(3, OrderTypeFlag(ctx->GetRowValue(hType), ctx->GetRowValue(hIsPreOrder)));
  ctx->SetRecordField(7, ZeroIfEmpty(mode));
  ctx->SetRecordField(8, SuccessFlag(ctx->GetRowValue(hCode)));
  ctx->SetRecordField(9, ctx->GetRowValue(hCode));
  ctx->SetRecordField(10, ctx->GetRowValue(hCodeMsg));

  CResultOrder* order = OrderAt(KeptRecord(rowIndex));
  if (!order) return TRUE;
  order->ErrCode = ctx->GetRecordField(1);
  order->ErrMsg = ctx->GetRecordField(2);
  if (ToInt(ctx->GetRecordField(0)) != 0) return TRUE;
  order->Mode = mode;
  order->PreOrder = ctx->GetRecordField(3);
  order->OrderNo = ctx->GetRecordField(4);
  order->TDate = ctx->GetRecordField(5);
  order->OID = ctx->GetRecordField(6);
  const CString created = ctx->GetRowValue(hCreateTime);
  SplitDateTime(created, order->CreateDate, order->CreateTime);
  if (ToInt(order->Mode) == 1) {
    order->Qmatched = ctx->GetRowValue(hQmatched);
    order->Qcancel = DiffText(ctx->GetRowValue(hQoriginal), ctx->GetRowValue(hQnext));
    order->ActionFlags = YesFlags4(ctx->GetRowValue(hCanCancel), ctx->GetRowValue(hCanModify), CString(), CString());
    order->State = ctx->GetRowValue(hState);
    order->StateMsg = ctx->GetRowValue(hStateMsg);
    order->StateClass = StatusFlagC(order->State);
    order->Source = ctx->GetRowValue(hSource);
    order->Code = ctx->GetRowValue(hCode);
    order->CodeMsg = ctx->GetRowValue(hCodeMsg);
    order->Qcurrent = ctx->GetRowValue(hQcurrent);
    order->Qremaining = DiffText(order->Qcurrent, order->Qmatched);
    order->PayType = ctx->GetRowValue(hPayType);
    order->AvgPrice = ctx->GetRowValue(hAvgPrice);
    SplitDateTime(ctx->GetRowValue(hUpdateTime), order->UpdateDate, order->UpdateTime);
    order->PriceType = ctx->GetRowValue(hPriceType);
    order->Price = ctx->GetRowValue(hPrice);
    order->CID = ctx->GetRowValue(hCID);
  }
  return TRUE;
}

BOOL CXMLParser_MultiOrder::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kMultiOrderMap);
}

// ---------------------------------------------------------------------------
// CXMLParser_MultiCancelOrderAll

CStringArray* CXMLParser_MultiCancelOrderAll::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                            CMirlFmt* writer) {
  if (writer && writer->GetMirror()) {
    auto order = std::make_unique<CResultOrder>();
    order->AID = RowAt(row, 0);
    order->TDate = RowAt(row, 1);
    order->TT = RowAt(row, 2);
    order->OT = RowAt(row, 3);
    order->OID = RowAt(row, 4);
    order->OrderNo = RowAt(row, 5);
    order->StockID = RowAt(row, 6);
    order->BS = RowAt(row, 7);
    order->PreOrder = RowAt(row, 8);
    KeepRecord(writer, order.release());
  }
  RowAt(row, 7) = SideCodeText(RowAt(row, 7));
  return row;
}

BOOL CXMLParser_MultiCancelOrderAll::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  const CString mode = ctx->GetRowValue(hMode);
  CResultOrder* order = OrderAt(KeptRecord(rowIndex));
  ctx->SetRecordField(0, RowErrorFlag(ctx->GetRecordField(1), ctx->GetRecordField(2)));
  CString flag = ctx->GetRowValue(hType);
  if (flag.IsEmpty()) flag = PreOrderOfKept(order);
  if (flag.IsEmpty()) flag = CString("0");
  ctx->SetRecordField(3, flag);
  ctx->SetRecordField(7, ZeroIfEmpty(mode));
  ctx->SetRecordField(8, SuccessFlag(ctx->GetRowValue(hCode)));
  ctx->SetRecordField(9, ctx->GetRowValue(hCode));
  ctx->SetRecordField(10, ctx->GetRowValue(hCodeMsg));
  if (!order) return TRUE;
  order->ErrCode = ctx->GetRecordField(1);
  order->ErrMsg = ctx->GetRecordField(2);
  if (ToInt(ctx->GetRecordField(0)) != 0) return TRUE;
  order->Mode = mode;
  order->PreOrder = flag;
  SplitDateTime(ctx->GetRowValue(hUpdateTime), order->UpdateDate, order->UpdateTime);
  if (ToInt(order->Mode) == 1) {
    order->Qcurrent = ctx->GetRowValue(hQcurrent);
    SplitDateTime(ctx->GetRowValue(hCreateTime), order->CreateDate, order->CreateTime);
    order->Code = ctx->GetRowValue(hCode);
    order->CodeMsg = ctx->GetRowValue(hCodeMsg);
  }
  return TRUE;
}

BOOL CXMLParser_MultiCancelOrderAll::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kMultiCancelMap);
}

}  // namespace ts
