#include "requests/OrderQueries.h"

#include <cstdlib>

#include "core/XmlDoc.h"
#include "requests/OrderRequests.h"

namespace ts {

namespace {

const FieldMapEntry kQueryAllMap[] = {
    TS_FIELD("TDate", 0),       TS_FIELD("TT", 1),          TS_FIELD("StockID", 2),     TS_FIELD("OT", 4),
    TS_FIELD("PriceType", 5),   TS_FIELD("Price", 6),       TS_FIELD("Qoriginal", 7),   TS_FIELD("OrderNo", 8),
    TS_FIELD("StateMsg", 16),   TS_FIELD("OID", 17),        TS_FIELD("Source", 18),     TS_FIELD("CodeMsg", 19),
    TS_FIELD("OID", 20),        TS_FIELD("AID", 21),        TS_FIELD("Qcurrent", 22),   TS_FIELD("PayType", 23),
    TS_FIELD("AvgPrice", 24),   TS_FIELD("Code", 27),       TS_FIELD("PromoteBroker", 28), TS_FIELD("Amt", 29),
    TS_FIELD("CID", 30),        TS_HIDDEN("BS", 0),         TS_HIDDEN("IsPreOrder", 1), TS_HIDDEN("Qmatched", 2),
    TS_HIDDEN("Qnext", 3),      TS_HIDDEN("CanCancel", 4),  TS_HIDDEN("CanModify", 5),  TS_HIDDEN("CreateTime", 6),
    TS_HIDDEN("State", 7),      TS_HIDDEN("UpdateTime", 8), TS_HIDDEN("Closed", 9),     TS_HIDDEN("ConfirmTime", 10),
    TS_HIDDEN("CanHigh", 11),   TS_HIDDEN("Cond", 12),      TS_MAP_END};

#define TS_DETAIL_HIDDEN(matched)                                                                                \
  TS_HIDDEN("Action", 0), TS_HIDDEN("CreateTime", 1), TS_HIDDEN("Qcancel", 2), TS_HIDDEN("Qcurrent", 3),         \
      TS_HIDDEN("ODID", 4), TS_HIDDEN("TDate", 5), TS_HIDDEN("TT", 6), TS_HIDDEN("StockID", 7), TS_HIDDEN("BS", 8), \
      TS_HIDDEN("OT", 9), TS_HIDDEN("Price", 10), TS_HIDDEN(matched, 11), TS_HIDDEN("OrderNo", 12),              \
      TS_HIDDEN("MatchTime", 13), TS_HIDDEN("Fee", 14), TS_HIDDEN("Tax", 15), TS_HIDDEN("OID", 16),               \
      TS_HIDDEN("OMID", 17), TS_HIDDEN("CID", 18), TS_HIDDEN("Source", 19), TS_HIDDEN("ConfirmTime", 20), TS_MAP_END

const FieldMapEntry kQueryAllDetailMap[] = {TS_DETAIL_HIDDEN("QtyMatch")};
const FieldMapEntry kHisOrder2DetailMap[] = {TS_DETAIL_HIDDEN("Qmatched")};

const FieldMapEntry kHisOrderMap[] = {
    TS_FIELD("TDate", 0),      TS_FIELD("TT", 1),          TS_FIELD("StockID", 2),    TS_FIELD("OT", 4),
    TS_FIELD("PriceType", 5),  TS_FIELD("Price", 6),       TS_FIELD("Qoriginal", 7),  TS_FIELD("OrderNo", 8),
    TS_FIELD("Qmatched", 9),   TS_FIELD("Source", 11),     TS_FIELD("StateMsg", 15),  TS_FIELD("MatchPrice", 16),
    TS_FIELD("CodeMsg", 17),   TS_FIELD("Code", 18),       TS_FIELD("PayType", 19),   TS_HIDDEN("CreateTime", 0),
    TS_HIDDEN("BS", 1),        TS_HIDDEN("Qcurrent", 2),   TS_HIDDEN("State", 3),     TS_HIDDEN("Cond", 4),
    TS_MAP_END};

const FieldMapEntry kHisOrder2Map[] = {
    TS_FIELD("OID", 0),        TS_FIELD("AID", 1),         TS_FIELD("TDate", 2),      TS_FIELD("TT", 5),
    TS_FIELD("OT", 6),         TS_FIELD("StockID", 8),     TS_FIELD("Qoriginal", 9),  TS_FIELD("Price", 10),
    TS_FIELD("PriceType", 11), TS_FIELD("OrderNo", 12),    TS_FIELD("Qmatched", 14),  TS_FIELD("MatchPrice", 15),
    TS_FIELD("Code", 18),      TS_FIELD("CodeMsg", 19),    TS_FIELD("StateMsg", 21),  TS_FIELD("Source", 22),
    TS_FIELD("PayType", 23),   TS_FIELD("StockName", 24),  TS_FIELD("CID", 27),       TS_HIDDEN("CreateTime", 0),
    TS_HIDDEN("BS", 1),        TS_HIDDEN("Qcurrent", 2),   TS_HIDDEN("State", 3),     TS_HIDDEN("UpdateTime", 4),
    TS_HIDDEN("ConfirmTime", 5), TS_MAP_END};

// Millisecond split into three record fields; when it does not split,
// either nothing is set or all three are set empty.
void SplitMsFields(IParserContext* ctx, const CString& value, int dateField, int timeField, int exactField,
                   bool emptyWhenNot, bool detail) {
  CString date, exact;
  auto set = [&](int field, const CString& v) {
    if (detail)
      ctx->SetDetailField(field, v);
    else
      ctx->SetRecordField(field, v);
  };
  if (SplitDateTimeMs(value, date, exact)) {
    set(dateField, date);
    set(timeField, exact.Left(6));
    set(exactField, exact);
  } else if (emptyWhenNot) {
    set(dateField, CString());
    set(timeField, CString());
    set(exactField, CString());
  }
}

void SplitPairFields(IParserContext* ctx, const CString& value, int dateField, int timeField, bool emptyWhenNot,
                     bool detail) {
  CString date, time;
  auto set = [&](int field, const CString& v) {
    if (detail)
      ctx->SetDetailField(field, v);
    else
      ctx->SetRecordField(field, v);
  };
  if (SplitDateTime(value, date, time)) {
    set(dateField, date);
    set(timeField, time);
  } else if (emptyWhenNot) {
    set(dateField, CString());
    set(timeField, CString());
  }
}

int SecondFormCompare(const XmlElement& a, const XmlElement& b) {
  CString da, ta, db, tb;
  if (!SplitDateTime(CXmlDoc::GetAttributeText(a, "CreateTime"), da, ta)) da = ta = CString("0");
  if (!SplitDateTime(CXmlDoc::GetAttributeText(b, "CreateTime"), db, tb)) db = tb = CString("0");
  return CompareDateTime(ToInt(da), ToInt(ta), ToInt(db), ToInt(tb));
}

}  // namespace

CString DetailMatchTime(const CString& value) {
  if (value.GetLength() == 6) return value + ".000";
  if (value.GetLength() == 9) return value.Left(6) + "." + value.Mid(6);
  return CString();
}

// ---------------------------------------------------------------------------
// CXMLParser_QueryAll

CStringArray* CXMLParser_QueryAll::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                 CMirlFmt* writer) {
  int kind = ToInt(RowAt(row, 0));
  RowAt(row, 0) = CString(kind == 5 || kind == 6 ? "1" : "");
  if (row->GetSize() > 4 && ToInt(RowAt(row, 4)) == 0) RowAt(row, 4) = "";
  return row;
}

BOOL CXMLParser_QueryAll::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(3, SideCodeNumber(ctx->GetRowValue(0)));
  ctx->SetRecordField(9, ctx->GetRowValue(1).CompareNoCase("Y") == 0 ? "1" : "0");
  ctx->SetRecordField(10, ctx->GetRowValue(2));
  ctx->SetRecordField(11, OpenQtyByStatus(ctx->GetRecordField(7), ctx->GetRowValue(3), ctx->GetRecordField(22),
                                          ctx->GetRowValue(7)));
  ctx->SetRecordField(12, YesFlags4(ctx->GetRowValue(4), ctx->GetRowValue(5), CString(), ctx->GetRowValue(11)));
  SplitMsFields(ctx, ctx->GetRowValue(6), 13, 14, 34, false, false);
  ctx->SetRecordField(15, StatusFlagC(ctx->GetRowValue(7)));
  SplitMsFields(ctx, ctx->GetRowValue(8), 25, 26, 35, false, false);
  SplitMsFields(ctx, ctx->GetRowValue(10), 31, 32, 36, true, false);
  ctx->SetRecordField(33, RfiCodeNumber(ctx->GetRowValue(12)));

  CResultMirror* mirror = MirrorOf(ctx);
  if (!mirror) return TRUE;
  auto* order = new CResultOrder;
  auto f = [&](int i) { return ctx->GetRecordField(i); };
  order->AID = f(21);
  order->TDate = f(0);
  order->TT = f(1);
  order->StockID = f(2);
  order->BS = f(3);
  order->OT = f(4);
  order->PriceType = f(5);
  order->Price = f(6);
  order->Qoriginal = f(7);
  order->OrderNo = f(8);
  order->PreOrder = f(9);
  order->Qmatched = f(10);
  order->Qcancel = f(11);
  order->ActionFlags = f(12);
  order->CreateDate = f(13);
  order->CreateTime = f(14);
  order->StateClass = f(15);
  order->State = ctx->GetRowValue(7);
  order->StateMsg = f(16);
  order->OID = f(17);
  order->Source = f(18);
  order->CID = f(30);
  order->Code = f(27);
  order->CodeMsg = f(19);
  order->Qcurrent = f(22);
  order->Qremaining = DiffText(order->Qcurrent, order->Qmatched);
  order->PayType = f(23);
  order->AvgPrice = f(24);
  order->UpdateDate = f(25);
  order->UpdateTime = f(26);
  order->PromoteBroker = f(28);
  order->Amt = f(29);
  order->ConfirmDate = f(31);
  order->ConfirmTime = f(32);
  order->Cond = f(33);
  order->CreateTimeExact = f(34);
  order->UpdateTimeExact = f(35);
  order->ConfirmTimeExact = f(36);
  mirror->m_caches.Add(order);
  double exact = ReadReal(order->UpdateTimeExact);
  AdvanceNewest(mirror, ToInt(order->UpdateDate), exact > 0 ? exact : double(ToInt(order->UpdateTime)));
  IndexRecord(mirror, order);
  SetRowRecord(user, rowIndex, order);
  return TRUE;
}

BOOL CXMLParser_QueryAll::EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex,
                                    IParserContext* ctx) {
  CString action = ctx->GetDetailValue(0);
  NormalizeStatusA(action);
  ctx->SetDetailField(0, action);
  SplitMsFields(ctx, ctx->GetDetailValue(1), 1, 2, 11, false, true);
  static const int kCopies[][2] = {{3, 2}, {4, 3}, {5, 10}, {6, 11}, {7, 18}, {8, 19}};
  for (const auto& c : kCopies) ctx->SetDetailField(c[0], ctx->GetDetailValue(c[1]));
  SplitMsFields(ctx, ctx->GetDetailValue(20), 9, 10, 12, true, true);
  ctx->SetDetailField(13, DetailMatchTime(ctx->GetDetailValue(13)));

  CResultOrder* order = dynamic_cast<CResultOrder*>(GetRowRecord(user, rowIndex));
  if (!order) return TRUE;
  auto* record = new CResultStockOrderDetail;
  record->Action = ctx->GetDetailField(0);
  SplitDateTime(ctx->GetDetailValue(1), record->CreateDate, record->CreateTime);
  CString* texts[] = {&record->Qcancel, &record->Qcurrent, &record->ODID,  &record->TDate,
                      &record->TT,      &record->StockID,  &record->BS,    &record->OT,
                      &record->Price,   &record->Qmatched, &record->OrderNo};
  for (int i = 0; i < 11; ++i) *texts[i] = ctx->GetDetailValue(2 + i);
  CString* later[] = {&record->Fee, &record->Tax, &record->OID, &record->OMID, &record->CID, &record->Source};
  for (int i = 0; i < 6; ++i) *later[i] = ctx->GetDetailValue(14 + i);
  record->MatchTime = ctx->GetDetailField(11);
  record->ConfirmDate = ctx->GetDetailField(9);
  record->ConfirmTime = ctx->GetDetailField(10);
  record->ConfirmTimeExact = ctx->GetDetailField(12);
  record->MatchTimeExact = ctx->GetDetailField(13);
  order->EnsureDetails().Add(record);
  return TRUE;
}

BOOL CXMLParser_QueryAll::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kQueryAllMap, kQueryAllDetailMap);
}

int CXMLParser_QueryAll::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  return SecondFormCompare(a, b);
}

// ---------------------------------------------------------------------------
// Order history

BOOL CXMLParser_QueryHisOrder::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  CString date, exact;
  if (SplitDateTimeMs(ctx->GetRowValue(0), date, exact)) {
    ctx->SetRecordField(12, date);
    ctx->SetRecordField(13, exact);
  }
  ctx->SetRecordField(3, SideCodeNumber(ctx->GetRowValue(1)));
  ctx->SetRecordField(14, StatusFlagC(ctx->GetRowValue(3)));
  ctx->SetRecordField(20, RfiCodeNumber(ctx->GetRowValue(4)));
  ctx->SetRecordField(10, RemainQtyByStatus(ctx->GetRecordField(7), ctx->GetRowValue(2), ctx->GetRowValue(3)));
  return TRUE;
}

BOOL CXMLParser_QueryHisOrder::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kHisOrderMap, nullptr, -1);
}

int CXMLParser_QueryHisOrder::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  auto key = [](const XmlElement& row, int& date, int& time) {
    CString d, exact;
    date = time = 0;
    if (!SplitDateTimeMs(CXmlDoc::GetAttributeText(row, "CreateTime"), d, exact)) return;
    date = ToInt(d);
    time = ToInt(exact.Left(6)) * 1000 + ToInt(exact.Mid(7));
  };
  int da, ta, db, tb;
  key(a, da, ta);
  key(b, db, tb);
  return CompareDateTime(da, ta, db, tb);
}

BOOL CXMLParser_QueryHisOrder2::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  SplitPairFields(ctx, ctx->GetRowValue(0), 3, 4, false, false);
  ctx->SetRecordField(7, SideCodeNumber(ctx->GetRowValue(1)));
  ctx->SetRecordField(20, StatusFlagC(ctx->GetRowValue(3)));
  ctx->SetRecordField(13, RemainQtyByStatus(ctx->GetRecordField(9), ctx->GetRowValue(2), ctx->GetRowValue(3)));
  SplitPairFields(ctx, ctx->GetRowValue(4), 25, 26, false, false);
  SplitPairFields(ctx, ctx->GetRowValue(5), 16, 17, true, false);
  return TRUE;
}

BOOL CXMLParser_QueryHisOrder2::EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex,
                                          IParserContext* ctx) {
  CString action = ctx->GetDetailValue(0);
  NormalizeStatusA(action);
  ctx->SetDetailField(0, action);
  SplitPairFields(ctx, ctx->GetDetailValue(1), 1, 2, false, true);
  static const int kCopies[][2] = {{3, 2}, {4, 3}, {5, 10}, {6, 11}, {7, 18}, {8, 19}};
  for (const auto& c : kCopies) ctx->SetDetailField(c[0], ctx->GetDetailValue(c[1]));
  SplitPairFields(ctx, ctx->GetDetailValue(20), 9, 10, true, true);
  return TRUE;
}

BOOL CXMLParser_QueryHisOrder2::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kHisOrder2Map, kHisOrder2DetailMap, -1);
}

int CXMLParser_QueryHisOrder2::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  return SecondFormCompare(a, b);
}

}  // namespace ts
