#include "requests/QueryTrade.h"

#include <cstring>
#include <map>
#include <string>

#include "core/ReqMgr.h"
#include "core/XmlDoc.h"
#include "requests/MatchQueries.h"

namespace ts {

namespace {

enum { kBlockOrders = 0, kBlockFills = 1, kBlockHoldings = 2 };

const FieldMapEntry kOrderMap[] = {
    TS_HIDDEN("TDate", 0),      TS_HIDDEN("TT", 1),          TS_HIDDEN("StockID", 2),     TS_HIDDEN("BS", 3),
    TS_HIDDEN("OT", 4),         TS_HIDDEN("PriceType", 5),   TS_HIDDEN("Price", 6),       TS_HIDDEN("Qoriginal", 7),
    TS_HIDDEN("OrderNo", 8),    TS_HIDDEN("IsPreOrder", 9),  TS_HIDDEN("Qmatched", 10),   TS_HIDDEN("Qnext", 11),
    TS_HIDDEN("CanCancel", 12), TS_HIDDEN("CanModify", 13),  TS_HIDDEN("CreateTime", 14), TS_HIDDEN("State", 15),
    TS_HIDDEN("StateMsg", 16),  TS_HIDDEN("Code", 17),       TS_HIDDEN("CodeMsg", 18),    TS_HIDDEN("OID", 19),
    TS_HIDDEN("Source", 20),    TS_HIDDEN("AID", 21),        TS_HIDDEN("Qcurrent", 22),   TS_HIDDEN("PayType", 23),
    TS_HIDDEN("AvgPrice", 24),  TS_HIDDEN("UpdateTime", 25), TS_HIDDEN("Closed", 26),     TS_HIDDEN("ConfirmTime", 27),
    TS_HIDDEN("PromoteBroker", 28), TS_HIDDEN("Amt", 29),    TS_HIDDEN("CID", 30),        TS_HIDDEN("CanHigh", 31),
    TS_HIDDEN("Cond", 32),      TS_MAP_END};

const FieldMapEntry kDetailMap[] = {
    TS_HIDDEN("Action", 0),  TS_HIDDEN("CreateTime", 1), TS_HIDDEN("Qcancel", 2),   TS_HIDDEN("Qcurrent", 3),
    TS_HIDDEN("ODID", 4),    TS_HIDDEN("TDate", 5),      TS_HIDDEN("TT", 6),        TS_HIDDEN("StockID", 7),
    TS_HIDDEN("BS", 8),      TS_HIDDEN("OT", 9),         TS_HIDDEN("Price", 10),    TS_HIDDEN("Qmatched", 11),
    TS_HIDDEN("OrderNo", 12), TS_HIDDEN("MatchTime", 13), TS_HIDDEN("Fee", 14),     TS_HIDDEN("Tax", 15),
    TS_HIDDEN("OID", 16),    TS_HIDDEN("OMID", 17),      TS_HIDDEN("ConfirmTime", 18), TS_MAP_END};

const FieldMapEntry kFillMap[] = {
    TS_HIDDEN("TDate", 0),   TS_HIDDEN("TT", 1),      TS_HIDDEN("StockID", 2),    TS_HIDDEN("BS", 3),
    TS_HIDDEN("OT", 4),      TS_HIDDEN("Price", 5),   TS_HIDDEN("Qmatched", 6),   TS_HIDDEN("OrderNo", 7),
    TS_HIDDEN("MatchTime", 8), TS_HIDDEN("Fee", 9),   TS_HIDDEN("Tax", 10),       TS_HIDDEN("AID", 11),
    TS_HIDDEN("OID", 12),    TS_HIDDEN("OMID", 13),   TS_HIDDEN("StockName", 14), TS_HIDDEN("Source", 15),
    TS_HIDDEN("CID", 16),    TS_HIDDEN("Cond", 17),   TS_MAP_END};

const FieldMapEntry kHoldingMap[] = {
    TS_HIDDEN("TT", 0),         TS_HIDDEN("StockID", 1),    TS_HIDDEN("StockName", 2),
    TS_HIDDEN("Qty0Info1", 3),  TS_HIDDEN("Qty0Info2", 4),  TS_HIDDEN("Qty0Info3", 5),  TS_HIDDEN("Qty0Info4", 6),
    TS_HIDDEN("Qty0Info5", 7),  TS_HIDDEN("Qty0Info6", 8),  TS_HIDDEN("Qty3Info1", 9),  TS_HIDDEN("Qty3Info2", 10),
    TS_HIDDEN("Qty3Info3", 11), TS_HIDDEN("Qty3Info4", 12), TS_HIDDEN("Qty3Info5", 13), TS_HIDDEN("Qty3Info6", 14),
    TS_HIDDEN("Qty1Info1", 15), TS_HIDDEN("Qty1Info2", 16), TS_HIDDEN("Qty1Info3", 17), TS_HIDDEN("Qty1Info4", 18),
    TS_HIDDEN("Qty1Info5", 19), TS_HIDDEN("Qty1Info6", 20), TS_HIDDEN("Qty2Info1", 21), TS_HIDDEN("Qty2Info2", 22),
    TS_HIDDEN("Qty2Info3", 23), TS_HIDDEN("Qty2Info4", 24), TS_HIDDEN("Qty2Info5", 25), TS_HIDDEN("Qty2Info6", 26),
    TS_HIDDEN("MarketPrice", 27), TS_HIDDEN("DayTradeQty", 28), TS_HIDDEN("DayTradeOrder", 29),
    TS_HIDDEN("DayTradeMatch", 30), TS_HIDDEN("QtyToday", 31), TS_MAP_END};

// Hidden slot of QtyNInfoI in the holdings map.
int QtySlot(int series, int info) {
  static const int kBase[4] = {3, 15, 21, 9};
  return kBase[series] + info - 1;
}

CString Qty(IParserContext* ctx, int series, int info) { return ctx->GetRowValue(QtySlot(series, info)); }

int BlockType(const XmlElement& data) {
  CString type;
  if (!CXmlDoc::GetAttributeString(data, "Type", type)) return -1;
  return ToInt(type);
}

// A record's date, exact time and time from a date-time value.
void SplitTimes(BOOL exact, const CString& value, CString& date, CString& exactTime, CString& time) {
  if (exact) {
    CString d, t;
    if (SplitDateTimeMs(value, d, t)) {
      date = d;
      exactTime = t;
      time = t.Left(6);
    }
  } else {
    SplitDateTime(value, date, time);
  }
}

}  // namespace

std::vector<const char*> CXMLParser_QueryTrade::GetMergeList(int type) {
  switch (type) {
    case 0:
      return {"Qty0Info1", "Qty0Info2", "Qty0Info3", "Qty0Info4", "Qty0Info5", "Qty3Info1", "Qty3Info2",
              "Qty3Info3", "Qty3Info4", "Qty3Info5", "DayTradeQty", "DayTradeOrder", "DayTradeMatch", "QtyToday"};
    case 1: return {"Qty1Info1", "Qty1Info2", "Qty1Info3", "Qty1Info4", "Qty1Info5", "QtyToday"};
    case 2: return {"Qty2Info1", "Qty2Info2", "Qty2Info3", "Qty2Info4", "Qty2Info5", "QtyToday"};
    case 3: return {"Qty3Info1", "Qty3Info2", "Qty3Info3", "Qty3Info4", "Qty3Info5", "QtyToday"};
    case 5:
      return {"Qty0Info1", "Qty0Info2", "Qty0Info3", "Qty0Info4", "Qty0Info5", "Qty3Info1",
              "Qty3Info2", "Qty3Info3", "Qty3Info4", "Qty3Info5", "QtyToday"};
    case 15:
      return {"Qty0Info1", "Qty0Info2", "Qty0Info3", "Qty0Info4", "Qty0Info5", "Qty0Info6",
              "DayTradeQty", "DayTradeOrder", "DayTradeMatch", "QtyToday"};
    default: return {};
  }
}

void CXMLParser_QueryTrade::SumRowAttributes(const std::vector<const char*>& names, const XmlElement& first,
                                             const XmlElement& other) {
  for (const char* name : names) {
    int sum = ToInt(CXmlDoc::GetAttributeText(first, name)) + ToInt(CXmlDoc::GetAttributeText(other, name));
    first->setAttribute(name, IntText(sum));
  }
}

void CXMLParser_QueryTrade::MergeHoldingRows(ZUDRequest* request) {
  if (!request) return;
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXmlDoc::LoadReplyDocument(request->m_strReply, doc)) return;
  if (CheckResultError(doc)) return;
  try {
    MSXML2::IXMLDOMNodeListPtr blocks = doc->selectNodes("/Result/Data");
    if (!blocks || blocks->Getlength() == 0) return;
    std::map<std::string, XmlElement> firstRows;
    for (long b = 0; b < blocks->Getlength(); ++b) {
      XmlElement data = blocks->Getitem(b);
      CString type;
      if (!data || !CXmlDoc::GetAttributeString(data, "Type", type) || type.IsEmpty() || ToInt(type) != 2) continue;
      MSXML2::IXMLDOMNodeListPtr rows = data->selectNodes("Row");
      long index = 0;
      while (rows && index < rows->Getlength()) {
        XmlElement row = rows->Getitem(index);
        CString id = row ? CXmlDoc::GetAttributeText(row, "StockID") : CString();
        if (id.IsEmpty()) {
          ++index;
          continue;
        }
        auto found = firstRows.find(id.str());
        if (found == firstRows.end()) {
          firstRows.emplace(id.str(), row);
          ++index;
          continue;
        }
        CString rowType = CXmlDoc::GetAttributeText(row, "Type");
        if (rowType.IsEmpty()) {
          ++index;
          continue;
        }
        SumRowAttributes(GetMergeList(ToInt(rowType)), found->second, row);
        data->removeChild(MSXML2::IXMLDOMNodePtr(row));
        try {
          rows = data->selectNodes("Row");
        } catch (const _com_error&) {
          break;
        }
      }
    }
  } catch (const _com_error&) {
  }
  request->m_strReply = doc->Getxml();
}

void CXMLParser_QueryTrade::OnReplyReceived(ZUDRequest* request) { MergeHoldingRows(request); }

BOOL CXMLParser_QueryTrade::ParseData(const XmlElement& result, CMirlFmt* writer) {
  CParserEngine engine(FALSE);
  engine.SetResultWriter(writer);
  MSXML2::IXMLDOMNodeListPtr blocks;
  try {
    blocks = result->selectNodes("/Result/Data");
  } catch (const _com_error&) {
    return TRUE;
  }
  if (!blocks) return TRUE;
  for (long b = 0; b < blocks->Getlength(); ++b) {
    XmlElement data = blocks->Getitem(b);
    if (!data) continue;
    switch (BlockType(data)) {
      case kBlockOrders:
        engine.SetSort(nullptr, FALSE, 1);
        engine.ScanData(data, kOrderMap, this, kBlockOrders, kScanRecords, kDetailMap);
        break;
      case kBlockFills:
        engine.SetSort(nullptr, FALSE, 1);
        engine.ScanData(data, kFillMap, this, kBlockFills, kScanRecords);
        break;
      case kBlockHoldings:
        engine.SetSort(this, TRUE, 1);
        engine.ScanData(data, kHoldingMap, this, kBlockHoldings, kScanRecords);
        break;
      default: break;
    }
  }
  return TRUE;
}

int CXMLParser_QueryTrade::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  int c = std::strcmp(CXmlDoc::GetAttributeText(a, "StockID"), CXmlDoc::GetAttributeText(b, "StockID"));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

BOOL CXMLParser_QueryTrade::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  if (!MirrorOf(ctx)) return TRUE;
  switch (user) {
    case kBlockOrders: MakeOrderRecord(rowIndex, ctx); break;
    case kBlockFills: MakeMatchRecord(ctx); break;
    case kBlockHoldings: MakeHoldingRecord(ctx); break;
    default: break;
  }
  return TRUE;
}

void CXMLParser_QueryTrade::MakeOrderRecord(int rowIndex, IParserContext* ctx) {
  auto h = [&](int slot) { return ctx->GetRowValue(slot); };
  auto* order = new CResultOrder;
  order->AID = h(21);
  order->Kind = CString("0");
  order->TDate = h(0);
  order->TT = h(1);
  order->StockID = h(2);
  order->BS = SideCodeNumber(h(3));
  order->OT = h(4);
  order->PriceType = h(5);
  order->Price = h(6);
  order->Qoriginal = h(7);
  order->OrderNo = h(8);
  order->PreOrder = CString(h(9).CompareNoCase("Y") == 0 ? "1" : "0");
  order->Qmatched = h(10);
  order->Qcancel = OpenQtyByStatus(h(7), h(11), h(22), h(15));
  order->ActionFlags = YesFlags4(h(12), h(13), CString(), h(31));
  SplitTimes(ExactTimes(), h(14), order->CreateDate, order->CreateTimeExact, order->CreateTime);
  order->State = h(15);
  order->StateMsg = h(16);
  order->StateClass = StatusFlagC(order->State);
  order->OID = h(19);
  order->Source = h(20);
  order->CID = h(30);
  order->Code = h(17);
  order->CodeMsg = h(18);
  order->Qcurrent = h(22);
  order->Qremaining = DiffText(order->Qcurrent, order->Qmatched);
  order->PayType = h(23);
  order->AvgPrice = h(24);
  SplitTimes(ExactTimes(), h(25), order->UpdateDate, order->UpdateTimeExact, order->UpdateTime);
  order->PromoteBroker = h(28);
  order->Amt = h(29);
  SplitTimes(ExactTimes(), h(27), order->ConfirmDate, order->ConfirmTimeExact, order->ConfirmTime);
  order->Cond = RfiCodeNumber(h(32));
  MirrorOf(ctx)->m_caches.Add(order);
  SetRowRecord(kBlockOrders, rowIndex, order);
}

void CXMLParser_QueryTrade::MakeMatchRecord(IParserContext* ctx) {
  auto h = [&](int slot) { return ctx->GetRowValue(slot); };
  auto* match = new CResultMatch;
  match->Text(1) = h(11);
  match->Text(4) = CString("1");
  match->Text(5) = h(0);
  match->Text(6) = h(1);
  match->Text(7) = h(2);
  match->Text(8) = h(14);
  match->Text(9) = SideCodeNumber(h(3));
  match->Text(10) = h(4);
  match->Text(11) = h(5);
  match->Text(12) = h(6);
  match->Text(13) = ProductPriceText(h(5), h(6));
  match->Text(14) = h(7);
  match->Text(15) = h(0);
  match->Text(16) = MatchTimeText(h(8));
  match->Text(17) = h(9);
  match->Text(18) = h(10);
  match->Text(19) = h(12);
  match->Text(20) = h(13);
  match->Text(21) = h(15);
  match->Text(22) = h(16);
  if (ExactTimes()) match->Text(24) = MatchTimeExactText(h(8));
  MirrorOf(ctx)->m_caches.Add(match);
}

void CXMLParser_QueryTrade::HoldingNetValues(IParserContext* ctx, CResultHolding& holding) {
  holding.QtyGroup[0].Value[1] = SumText(NetQtyC(Qty(ctx, 0, 1), Qty(ctx, 0, 4), Qty(ctx, 0, 5), ctx->GetRowValue(30)),
                                         NetQtyD(Qty(ctx, 3, 1), Qty(ctx, 3, 4), Qty(ctx, 3, 5)));
  holding.QtyGroup[1].Value[1] = NetQtyA(Qty(ctx, 1, 1), Qty(ctx, 1, 5), Qty(ctx, 1, 4), Qty(ctx, 2, 5));
  holding.QtyGroup[2].Value[1] = NetQtyA(Qty(ctx, 2, 1), Qty(ctx, 2, 4), Qty(ctx, 2, 5), Qty(ctx, 1, 4));
}

void CXMLParser_QueryTrade2::HoldingNetValues(IParserContext* ctx, CResultHolding& holding) {
  holding.QtyGroup[0].Value[1] = SumText(NetQtyD(Qty(ctx, 0, 1), Qty(ctx, 0, 4), Qty(ctx, 0, 5)),
                                         NetQtyD(Qty(ctx, 3, 1), Qty(ctx, 3, 4), Qty(ctx, 3, 5)));
  holding.QtyGroup[1].Value[1] = NetQtyA(Qty(ctx, 1, 1), Qty(ctx, 1, 4), Qty(ctx, 1, 5), Qty(ctx, 2, 5));
  holding.QtyGroup[2].Value[1] = NetQtyB(Qty(ctx, 2, 1), Qty(ctx, 2, 5), Qty(ctx, 2, 4), Qty(ctx, 1, 4));
}

void CXMLParser_QueryTrade::MakeHoldingRecord(IParserContext* ctx) {
  auto* holding = new CResultHolding;
  holding->Kind = CString("2");
  holding->TradeType = ctx->GetRowValue(0);
  holding->StockID = ctx->GetRowValue(1);
  holding->StockName = ctx->GetRowValue(2);
  // Values 0, 2 to 6: Info1, Info2, Info4, Info3, Info5, Info6.
  static const int kInfo[7] = {1, 0, 2, 4, 3, 5, 6};
  for (int v = 0; v < 7; ++v) {
    if (v == 1) continue;
    holding->QtyGroup[0].Value[v] = SumText(Qty(ctx, 0, kInfo[v]), Qty(ctx, 3, kInfo[v]));
    holding->QtyGroup[1].Value[v] = Qty(ctx, 1, kInfo[v]);
    holding->QtyGroup[2].Value[v] = Qty(ctx, 2, kInfo[v]);
  }
  HoldingNetValues(ctx, *holding);
  holding->MarketPrice = ctx->GetRowValue(27);
  holding->DayTradeQty = ctx->GetRowValue(28);
  holding->DayTradeOrder = ctx->GetRowValue(29);
  holding->DayTradeMatch = ctx->GetRowValue(30);
  holding->QtyToday = ctx->GetRowValue(31);
  MirrorOf(ctx)->m_caches.Add(holding);
}

BOOL CXMLParser_QueryTrade::EndDetail(const XmlElement& detail, int user, int rowIndex, int detailIndex,
                                      IParserContext* ctx) {
  if (user != kBlockOrders || !MirrorOf(ctx)) return TRUE;
  CResultOrder* order = dynamic_cast<CResultOrder*>(GetRowRecord(kBlockOrders, rowIndex));
  if (!order) return TRUE;
  auto d = [&](int slot) { return ctx->GetDetailValue(slot); };
  auto* record = new CResultStockOrderDetail;
  CString action = d(0);
  NormalizeStatusA(action);
  record->Action = action;
  SplitDateTime(d(1), record->CreateDate, record->CreateTime);
  record->Qcancel = d(2);
  record->Qcurrent = d(3);
  record->ODID = d(4);
  record->TDate = d(5);
  record->TT = d(6);
  record->StockID = d(7);
  record->BS = d(8);
  record->OT = d(9);
  record->Price = d(10);
  record->Qmatched = d(11);
  record->OrderNo = d(12);
  record->MatchTime = d(13);
  record->Fee = d(14);
  record->Tax = d(15);
  record->OID = d(16);
  record->OMID = d(17);
  SplitDateTime(d(18), record->ConfirmDate, record->ConfirmTime);
  order->EnsureDetails().Add(record);
  return TRUE;
}

}  // namespace ts
