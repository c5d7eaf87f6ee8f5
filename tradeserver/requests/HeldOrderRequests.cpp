#include "requests/HeldOrderRequests.h"

#include <memory>

#include "core/XmlDoc.h"

namespace ts {

namespace {

const FieldMapEntry kIOrderMap[] = {TS_FIELD("IOID", 1), TS_FIELD("Date", 2), TS_HIDDEN("Mode", 0), TS_MAP_END};
const FieldMapEntry kIMultiCancelMap[] = {TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_FIELD("IOID", 4),
                                          TS_FIELD("Date", 5), TS_HIDDEN("Mode", 0), TS_MAP_END};
const FieldMapEntry kSAOrderMap[] = {TS_FIELD("SAOID", 1), TS_FIELD("TDate", 2), TS_HIDDEN("Mode", 0), TS_MAP_END};
const FieldMapEntry kSAMultiCancelMap[] = {TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_FIELD("SAOID", 4),
                                           TS_FIELD("Date", 5), TS_HIDDEN("Mode", 0), TS_MAP_END};

const FieldMapEntry kQueryIAllMap[] = {
    TS_FIELD("EndDate", 0),       TS_FIELD("TT", 1),           TS_FIELD("StockID", 2),     TS_FIELD("OT", 4),
    TS_FIELD("PriceType", 5),     TS_FIELD("Price", 6),        TS_FIELD("Qoriginal", 7),   TS_FIELD("IOID", 8),
    TS_FIELD("FromDate", 9),      TS_FIELD("Qcancel", 11),     TS_FIELD("StateMsg", 16),   TS_FIELD("IOID", 17),
    TS_FIELD("Source", 18),       TS_FIELD("CodeMsg", 19),     TS_FIELD("IOID", 20),       TS_FIELD("AID", 21),
    TS_FIELD("Qcurrent", 22),     TS_FIELD("PayType", 23),     TS_FIELD("AvgPrice", 24),   TS_FIELD("UpdateDate", 25),
    TS_FIELD("UpdateTime", 26),   TS_FIELD("Code", 27),        TS_FIELD("PromoteBroker", 28), TS_FIELD("TTime", 29),
    TS_FIELD("ComparePrice", 31), TS_FIELD("CompareQty", 32),  TS_FIELD("TQty", 33),       TS_FIELD("TSec", 34),
    TS_FIELD("Exch", 35),         TS_FIELD("Date", 36),        TS_FIELD("Qfail", 37),      TS_FIELD("State", 38),
    TS_FIELD("TargetTime", 39),   TS_HIDDEN("BS", 0),          TS_HIDDEN("Qmatched", 2),   TS_HIDDEN("CanCancel", 4),
    TS_HIDDEN("CanExecute", 5),   TS_HIDDEN("CreateTime", 6),  TS_HIDDEN("State", 7),      TS_HIDDEN("CanSuspend", 11),
    TS_HIDDEN("ReachType", 13),   TS_MAP_END};

const FieldMapEntry kQueryIAllDetailMap[] = {
    TS_FIELD("AID", 0),         TS_FIELD("CreateTime", 1), TS_FIELD("TDate", 2),       TS_FIELD("TT", 3),
    TS_FIELD("OT", 4),          TS_FIELD("Closed", 5),     TS_FIELD("BS", 6),          TS_FIELD("StockID", 7),
    TS_FIELD("Qoriginal", 8),   TS_FIELD("Price", 9),      TS_FIELD("PriceType", 10),  TS_FIELD("OrderNo", 11),
    TS_FIELD("Qcurrent", 12),   TS_FIELD("Qnext", 13),     TS_FIELD("Qmatched", 14),   TS_FIELD("ConfirmTime", 15),
    TS_FIELD("Code", 16),       TS_FIELD("CodeMsg", 17),   TS_FIELD("Source", 18),     TS_FIELD("PayType", 19),
    TS_FIELD("PromoteBroker", 20), TS_FIELD("AvgPrice", 21), TS_FIELD("UpdateTime", 22), TS_FIELD("State", 23),
    TS_FIELD("LastStatus", 24), TS_FIELD("StateMsg", 25),  TS_MAP_END};

const FieldMapEntry kQuerySAAllMap[] = {
    TS_FIELD("AID", 0),        TS_FIELD("TDate", 1),     TS_FIELD("SAOID", 2),        TS_FIELD("TT", 7),
    TS_FIELD("OT", 8),         TS_FIELD("StockID", 10),  TS_FIELD("Qtotal", 11),      TS_FIELD("Price", 12),
    TS_FIELD("PriceType", 13), TS_FIELD("Qexec", 14),    TS_FIELD("Qmatched", 15),    TS_FIELD("AvgPrice", 16),
    TS_FIELD("Code", 17),      TS_FIELD("CodeMsg", 18),  TS_FIELD("Source", 20),      TS_FIELD("PayType", 21),
    TS_FIELD("PromoteBroker", 22), TS_FIELD("State", 25), TS_FIELD("StateMsg", 26),   TS_FIELD("TTime", 27),
    TS_FIELD("TQty", 28),      TS_FIELD("TSec", 29),     TS_FIELD("ServerID", 30),    TS_FIELD("PID", 31),
    TS_HIDDEN("CreateTime", 0), TS_HIDDEN("ExecTime", 1), TS_HIDDEN("BS", 2),         TS_HIDDEN("CanCancel", 3),
    TS_HIDDEN("UpdateTime", 4), TS_MAP_END};

const FieldMapEntry kQuerySAAllDetailMap[] = {
    TS_FIELD("Qexec", 5),      TS_FIELD("OrderNo", 6),     TS_FIELD("Code", 7),         TS_FIELD("CodeMsg", 8),
    TS_HIDDEN("Action", 0),    TS_HIDDEN("CreateTime", 1), TS_HIDDEN("UpdateTime", 2), TS_MAP_END};

const FieldMapEntry kQuerySAHisMap[] = {
    TS_FIELD("AID", 0),        TS_FIELD("TDate", 1),     TS_FIELD("SAOID", 2),        TS_FIELD("TT", 7),
    TS_FIELD("OT", 8),         TS_FIELD("StockID", 10),  TS_FIELD("Qtotal", 11),      TS_FIELD("Price", 12),
    TS_FIELD("PriceType", 13), TS_FIELD("Qexec", 14),    TS_FIELD("Code", 15),        TS_FIELD("CodeMsg", 16),
    TS_FIELD("Source", 17),    TS_FIELD("PayType", 18),  TS_FIELD("PromoteBroker", 19), TS_FIELD("State", 22),
    TS_FIELD("StateMsg", 23),  TS_FIELD("TTime", 24),    TS_FIELD("TQty", 25),        TS_FIELD("TSec", 26),
    TS_FIELD("ServerID", 27),  TS_FIELD("PID", 28),      TS_HIDDEN("CreateTime", 0),  TS_HIDDEN("ExecTime", 1),
    TS_HIDDEN("BS", 2),        TS_HIDDEN("UpdateTime", 3), TS_MAP_END};

const FieldMapEntry kQuerySAHisDetailMap[] = {
    TS_HIDDEN("Action", 0), TS_HIDDEN("CreateTime", 1), TS_HIDDEN("UpdateTime", 2), TS_HIDDEN("Qexec", 3),
    TS_HIDDEN("OrderNo", 4), TS_HIDDEN("Code", 5),      TS_HIDDEN("CodeMsg", 6),    TS_MAP_END};

bool TradesInUnits(const CString& tradeType) {
  int t = ToInt(tradeType);
  return t == 0 || t == 2;
}

const ZUDAccount& FirstAccountOf(const ZUDAccountArray* accounts) {
  if (!accounts || accounts->IsEmpty() || !accounts->GetAt(0)) AfxThrowInvalidArgException();
  return *accounts->GetAt(0);
}

CResultIOrder* HeldAt(CResultCache* record) { return dynamic_cast<CResultIOrder*>(record); }

// A held order's mode, number and date from its reply row's record fields.
void TakeReplyIds(CResultIOrder* order, IParserContext* ctx) {
  order->Text(38) = ctx->GetRecordField(0);
  order->Text(15) = ctx->GetRecordField(1);
  order->Text(5) = ctx->GetRecordField(2);
}

// An entry reply row: its mode into the record, and the entry's kept
// record, when there is one, completed from the row.
void EndHeldOrderRow(CResultCache* kept, IParserContext* ctx) {
  ctx->SetRecordField(0, ZeroIfEmpty(ctx->GetRowValue(0)));
  if (CResultIOrder* order = HeldAt(kept)) TakeReplyIds(order, ctx);
}

// Sets two record fields from the date-time split of a value, when it splits.
void SplitFields(IParserContext* ctx, const CString& value, int dateField, int timeField) {
  CString date, time;
  if (!SplitDateTime(value, date, time)) return;
  ctx->SetRecordField(dateField, date);
  ctx->SetRecordField(timeField, time);
}

void SplitDetailFields(IParserContext* ctx, const CString& value, int dateField, int timeField) {
  CString date, time;
  if (!SplitDateTime(value, date, time)) return;
  ctx->SetDetailField(dateField, date);
  ctx->SetDetailField(timeField, time);
}

}  // namespace

// ---------------------------------------------------------------------------
// Conditional orders

CStringArray* CXMLParser_IOrder::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) {
  if (writer && writer->GetMirror()) {
    auto order = std::make_unique<CResultIOrder>();
    order->Text(1) = FirstAccountOf(accounts).m_strAccount;
    order->Text(6) = RowAt(row, 0);
    order->Text(7) = RowAt(row, 1);
    order->Text(8) = RowAt(row, 2);
    order->Text(11) = RowAt(row, 3);
    order->Text(10) = RowAt(row, 4);
    order->Text(9) = RowAt(row, 5);
    order->Text(14) = TradesInUnits(RowAt(row, 2)) ? SharesOf(*this, RowAt(row, 6), RowAt(row, 5)) : RowAt(row, 6);
    if (ToInt(RowAt(row, 2)) == 5) order->Text(33) = RowAt(row, 11);
    for (int i = 0; i < 7; ++i) order->Text(42 + i) = RowAt(row, 12 + i);
    KeepRecord(writer, order.release());
  }
  RowAt(row, 4) = SideCodeText(RowAt(row, 4));
  return row;
}

BOOL CXMLParser_IOrder::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  EndHeldOrderRow(KeptRecord(rowIndex), ctx);
  return TRUE;
}

BOOL CXMLParser_IOrder::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kIOrderMap);
}

CStringArray* CXMLParser_IExe::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) {
  if (writer && writer->GetMirror()) {
    auto order = std::make_unique<CResultIOrder>();
    order->Text(5) = RowAt(row, 1);
    order->Text(15) = RowAt(row, 3);
    KeepRecord(writer, order.release());
  }
  RowAt(row, 2) = SfCodeText(RowAt(row, 2));
  return row;
}

BOOL CXMLParser_IExe::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  EndHeldOrderRow(KeptRecord(rowIndex), ctx);
  return TRUE;
}

BOOL CXMLParser_IExe::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kIOrderMap);
}

CStringArray* CXMLParser_IOrderCancel::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                     CMirlFmt* writer) {
  RowAt(row, 1) = SfCodeText(RowAt(row, 1));
  return row;
}

BOOL CXMLParser_IOrderCancel::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(0, ZeroIfEmpty(ctx->GetRowValue(0)));
  return TRUE;
}

BOOL CXMLParser_IOrderCancel::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kIOrderMap);
}

CStringArray* CXMLParser_IMultiCancelOrderAll::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                             CMirlFmt* writer) {
  if (writer && writer->GetMirror()) {
    auto order = std::make_unique<CResultIOrder>();
    order->Text(5) = RowAt(row, 0);
    order->Text(15) = RowAt(row, 2);
    KeepRecord(writer, order.release());
  }
  RowAt(row, 1) = SfCodeText(RowAt(row, 1));
  return row;
}

BOOL CXMLParser_IMultiCancelOrderAll::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  const CString mode = ctx->GetRowValue(0);
  ctx->SetRecordField(0, RowErrorFlag(ctx->GetRecordField(1), ctx->GetRecordField(2)));
  ctx->SetRecordField(3, ZeroIfEmpty(mode));
  // The cancellation's own record learns its outcome, as an order
  // multi-cancellation's does.
  if (CResultIOrder* order = HeldAt(KeptRecord(rowIndex))) {
    order->Text(2) = ctx->GetRecordField(1);
    order->Text(3) = ctx->GetRecordField(2);
    if (ToInt(ctx->GetRecordField(0)) == 0) {
      order->Text(38) = mode;
      order->Text(15) = ctx->GetRecordField(4);
      order->Text(5) = ctx->GetRecordField(5);
    }
  }
  return TRUE;
}

BOOL CXMLParser_IMultiCancelOrderAll::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kIMultiCancelMap);
}

// ---------------------------------------------------------------------------
// Scheduled orders

CStringArray* CXMLParser_SAOrderSet::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                   CMirlFmt* writer) {
  if (writer && writer->GetMirror()) {
    auto order = std::make_unique<CResultIOrder>();
    order->Text(1) = FirstAccountOf(accounts).m_strAccount;
    order->Text(8) = RowAt(row, 1);
    order->Text(9) = RowAt(row, 4);
    order->Text(10) = RowAt(row, 3);
    order->Text(11) = RowAt(row, 2);
    order->Text(12) = RowAt(row, 6);
    order->Text(13) = RowAt(row, 7);
    order->Text(14) = TradesInUnits(order->Text(8)) ? SharesOf(*this, RowAt(row, 5), order->Text(9)) : RowAt(row, 5);
    order->Text(28) = RowAt(row, 9);
    if (ToInt(order->Text(8)) == 5) {
      order->Text(33) = RowAt(row, 11);
      order->Text(40) = RowAt(row, 10);
    }
    order->Text(42) = RowAt(row, 12);
    order->Text(46) = RowAt(row, 13);
    order->Text(47) = RowAt(row, 14);
    order->Text(51) = RowAt(row, 0);
    KeepRecord(writer, order.release());
  }
  RowAt(row, 3) = SideCodeText(RowAt(row, 3));
  return row;
}

BOOL CXMLParser_SAOrderSet::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  EndHeldOrderRow(KeptRecord(rowIndex), ctx);
  return TRUE;
}

BOOL CXMLParser_SAOrderSet::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kSAOrderMap);
}

BOOL CXMLParser_SAOrderCancel::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(0, ZeroIfEmpty(ctx->GetRowValue(0)));
  if (CResultMirror* mirror = MirrorOf(ctx)) {
    auto* order = new CResultIOrder;
    TakeReplyIds(order, ctx);
    mirror->m_caches.Add(order);
  }
  return TRUE;
}

BOOL CXMLParser_SAOrderCancel::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kSAOrderMap);
}

BOOL CXMLParser_SAMultiCancelOrder::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(0, RowErrorFlag(ctx->GetRecordField(1), ctx->GetRecordField(2)));
  ctx->SetRecordField(3, ZeroIfEmpty(ctx->GetRowValue(0)));
  CResultMirror* mirror = MirrorOf(ctx);
  if (mirror && ctx->GetRecordField(0) == "0") {
    auto* order = new CResultIOrder;
    order->Text(2) = ctx->GetRecordField(1);
    order->Text(3) = ctx->GetRecordField(2);
    order->Text(38) = ctx->GetRecordField(3);
    order->Text(15) = ctx->GetRecordField(4);
    order->Text(5) = ctx->GetRecordField(5);
    mirror->m_caches.Add(order);
  }
  return TRUE;
}

BOOL CXMLParser_SAMultiCancelOrder::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kSAMultiCancelMap);
}

// ---------------------------------------------------------------------------
// Held-order lists

int CHeldOrderQuery::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  CString da, ta, db, tb;
  if (!SplitDateTime(CXmlDoc::GetAttributeText(a, "CreateTime"), da, ta)) da = ta = CString("0");
  if (!SplitDateTime(CXmlDoc::GetAttributeText(b, "CreateTime"), db, tb)) db = tb = CString("0");
  return CompareDateTime(ToInt(da), ToInt(ta), ToInt(db), ToInt(tb));
}

BOOL CXMLParser_QueryIAll::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(3, SideCodeNumber(ctx->GetRowValue(0)));
  ctx->SetRecordField(10, ctx->GetRowValue(2));
  ctx->SetRecordField(12, YesFlags3(ctx->GetRowValue(4), ctx->GetRowValue(5), ctx->GetRowValue(11)));
  SplitFields(ctx, ctx->GetRowValue(6), 13, 14);
  ctx->SetRecordField(15, StatusFlagA(ctx->GetRowValue(7)));
  ctx->SetRecordField(30, ctx->GetRowValue(13).CompareNoCase("10") == 0 ? "1" : "0");

  CResultMirror* mirror = MirrorOf(ctx);
  if (!mirror) return TRUE;
  auto* order = new CResultIOrder;
  static const int kTexts[][2] = {
      {1, 21}, {5, 36},  {6, 9},   {7, 0},   {8, 1},   {9, 2},   {10, 3},  {11, 4},  {12, 5},  {13, 6},
      {14, 7}, {15, 8},  {17, 10}, {18, 37}, {19, 11}, {20, 12}, {21, 13}, {22, 14}, {23, 15}, {25, 16},
      {26, 17}, {27, 18}, {29, 27}, {30, 19}, {31, 22}, {33, 23}, {34, 24}, {35, 25}, {36, 26}, {37, 39},
      {40, 28}, {42, 29}, {43, 30}, {44, 31}, {45, 32}, {46, 33}, {47, 34}, {48, 35}, {49, 38}};
  for (const auto& t : kTexts) order->Text(t[0]) = ctx->GetRecordField(t[1]);
  order->Text(24) = ctx->GetRowValue(7);
  order->Text(32) = DiffText(ctx->GetRecordField(22), ctx->GetRecordField(10));
  mirror->m_caches.Add(order);
  SetRowRecord(user, rowIndex, order);
  return TRUE;
}

BOOL CXMLParser_QueryIAll::EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex,
                                     IParserContext* ctx) {
  CResultIOrder* order = HeldAt(GetRowRecord(user, rowIndex));
  if (!order) return TRUE;
  auto* record = new CResultIOrderDetail;
  for (int i = 0; i <= 25; ++i) record->Text(4 + i) = ctx->GetDetailField(i);
  order->EnsureDetails().Add(record);
  return TRUE;
}

BOOL CXMLParser_QueryIAll::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kQueryIAllMap, kQueryIAllDetailMap, -1);
}

CStringArray* CXMLParser_QuerySAAll::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts,
                                                   CMirlFmt* writer) {
  RowAt(row, 0) = CString("1");
  return row;
}

BOOL CXMLParser_QuerySAAll::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  SplitFields(ctx, ctx->GetRowValue(0), 3, 4);
  SplitFields(ctx, ctx->GetRowValue(1), 5, 6);
  ctx->SetRecordField(9, SideCodeNumber(ctx->GetRowValue(2)));
  ctx->SetRecordField(19, YesFlags3(ctx->GetRowValue(3), CString(), CString()));
  SplitFields(ctx, ctx->GetRowValue(4), 23, 24);

  CResultMirror* mirror = MirrorOf(ctx);
  if (!mirror) return TRUE;
  auto* order = new CResultIOrder;
  static const int kTexts[][2] = {{1, 0},   {8, 7},   {9, 10},  {10, 9},  {11, 8},  {12, 13}, {13, 12}, {14, 11},
                                  {15, 2},  {17, 15}, {20, 19}, {21, 3},  {22, 4},  {24, 25}, {25, 26}, {27, 20},
                                  {29, 17}, {30, 18}, {33, 21}, {34, 16}, {35, 23}, {36, 24}, {40, 22}, {42, 27},
                                  {46, 28}, {47, 29}, {50, 0},  {51, 1},  {52, 5},  {53, 6},  {54, 14}, {55, 30},
                                  {56, 31}};
  for (const auto& t : kTexts) order->Text(t[0]) = ctx->GetRecordField(t[1]);
  order->Text(23) = StatusFlagB(order->Text(24));
  order->Text(32) = DiffText(order->Text(54), order->Text(17));
  mirror->m_caches.Add(order);
  SetRowRecord(user, rowIndex, order);
  return TRUE;
}

BOOL CXMLParser_QuerySAAll::EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex,
                                      IParserContext* ctx) {
  CString action = ctx->GetDetailValue(0);
  NormalizeStatusB(action);
  ctx->SetDetailField(0, action);
  SplitDetailFields(ctx, ctx->GetDetailValue(1), 1, 2);
  SplitDetailFields(ctx, ctx->GetDetailValue(2), 3, 4);
  CResultIOrder* order = HeldAt(GetRowRecord(user, rowIndex));
  if (!order) return TRUE;
  auto* record = new CResultIOrderDetail;
  record->Text(1) = ctx->GetDetailField(0);
  record->Text(2) = ctx->GetDetailField(1);
  record->Text(5) = ctx->GetDetailField(2);
  record->Text(15) = ctx->GetDetailField(6);
  record->Text(20) = ctx->GetDetailField(7);
  record->Text(21) = ctx->GetDetailField(8);
  record->Text(26) = ctx->GetRowValue(2);
  record->Text(30) = ctx->GetDetailField(5);
  order->EnsureDetails().Add(record);
  return TRUE;
}

BOOL CXMLParser_QuerySAAll::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kQuerySAAllMap, kQuerySAAllDetailMap, -1);
}

BOOL CXMLParser_QuerySAHisOrder::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  SplitFields(ctx, ctx->GetRowValue(0), 3, 4);
  SplitFields(ctx, ctx->GetRowValue(1), 5, 6);
  ctx->SetRecordField(9, SideCodeNumber(ctx->GetRowValue(2)));
  SplitFields(ctx, ctx->GetRowValue(3), 20, 21);
  return TRUE;
}

BOOL CXMLParser_QuerySAHisOrder::EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex,
                                           IParserContext* ctx) {
  CString action = ctx->GetDetailValue(0);
  NormalizeStatusB(action);
  ctx->SetDetailField(0, action);
  SplitDetailFields(ctx, ctx->GetDetailValue(1), 1, 2);
  SplitDetailFields(ctx, ctx->GetDetailValue(2), 3, 4);
  for (int i = 0; i < 4; ++i) ctx->SetDetailField(5 + i, ctx->GetDetailValue(3 + i));
  return TRUE;
}

BOOL CXMLParser_QuerySAHisOrder::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kQuerySAHisMap, kQuerySAHisDetailMap, -1);
}

}  // namespace ts
