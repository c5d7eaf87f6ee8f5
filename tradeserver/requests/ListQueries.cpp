#include "requests/ListQueries.h"

#include <cstring>

#include "core/XmlDoc.h"

namespace ts {

namespace {

const FieldMapEntry kPayMoneyMap[] = {TS_FIELD("TDate", 0), TS_FIELD("PayDate", 1), TS_FIELD("NetPay", 2), TS_MAP_END};

const FieldMapEntry kPositionListMap[] = {
    TS_FIELD("Type", 0),        TS_FIELD("TDate", 1),        TS_FIELD("StockID", 2),      TS_FIELD("StockName", 3),
    TS_FIELD("Price", 4),       TS_FIELD("Qty", 5),          TS_FIELD("UnQty", 6),        TS_FIELD("Rent", 7),
    TS_FIELD("UnRent", 8),      TS_FIELD("fee1", 9),         TS_FIELD("fee2", 10),        TS_FIELD("unfee1", 11),
    TS_FIELD("unfee2", 12),     TS_FIELD("Retio", 13),       TS_FIELD("refPrice", 14),    TS_FIELD("ExpectTax", 15),
    TS_FIELD("FuturePoint", 16), TS_FIELD("OrderNo", 17),    TS_FIELD("SeqNo", 18),       TS_FIELD("PayDate", 19),
    TS_FIELD("ExpireDate", 20), TS_FIELD("MargincallDate", 21), TS_FIELD("MaturityDate", 22), TS_FIELD("DifferAmt", 23),
    TS_FIELD("ExpectInt", 24),  TS_FIELD("MarginInt", 25),   TS_FIELD("AssureInt", 26),   TS_FIELD("DepositValue", 27),
    TS_MAP_END};

const FieldMapEntry kPositionList2Map[] = {
    TS_FIELD("TDate", 0),      TS_FIELD("AID", 1),       TS_FIELD("Type", 2),     TS_FIELD("StockID", 3),
    TS_FIELD("StockName", 4),  TS_FIELD("MatchQty", 5),  TS_FIELD("Price", 6),    TS_FIELD("Ratio", 7),
    TS_FIELD("TotalRatio", 8), TS_FIELD("CRAmount", 9),  TS_FIELD("DBAmount", 10), TS_FIELD("DBGuarantee", 11),
    TS_FIELD("Qty", 12),       TS_FIELD("CRQty", 13),    TS_FIELD("DBQty", 14),   TS_MAP_END};

const FieldMapEntry kRtQuotaMap[] = {
    TS_FIELD("StockID", 0),  TS_FIELD("StockName", 1), TS_FIELD("Qty1", 2),      TS_FIELD("Qcurrent1", 3),
    TS_FIELD("Marge1", 4),   TS_FIELD("Qty2", 5),      TS_FIELD("Qcurrent2", 6), TS_FIELD("Marge2", 7),
    TS_FIELD("lastDate", 8), TS_FIELD("TDate", 9),     TS_FIELD("Stop1", 10),    TS_FIELD("Stop2", 11),
    TS_FIELD("DateTrade", 12), TS_FIELD("Date1", 13),  TS_FIELD("Date2", 14),    TS_FIELD("Reason", 15),
    TS_MAP_END};

const FieldMapEntry kRtTransMap[] = {
    TS_FIELD("TDate", 0),   TS_FIELD("Action", 1),  TS_FIELD("StockID", 2), TS_FIELD("StockName", 3),
    TS_FIELD("OT", 4),      TS_FIELD("TT", 5),      TS_FIELD("Price", 7),   TS_FIELD("Qty", 8),
    TS_FIELD("Net", 9),     TS_FIELD("F1", 10),     TS_FIELD("F2", 11),     TS_FIELD("F3", 12),
    TS_FIELD("F4", 13),     TS_FIELD("F5", 14),     TS_FIELD("F6", 15),     TS_FIELD("F7", 16),
    TS_FIELD("F8", 17),     TS_FIELD("F9", 18),     TS_FIELD("F10", 19),    TS_FIELD("F11", 20),
    TS_FIELD("F12", 21),    TS_FIELD("F13", 22),    TS_FIELD("DateTradeNet", 23), TS_FIELD("OrderNo", 24),
    TS_FIELD("CID", 25),    TS_FIELD("TTime", 26),  TS_FIELD("Source", 27), TS_FIELD("TotalNet", 28),
    TS_FIELD("F14", 29),    TS_FIELD("F15", 30),    TS_FIELD("F16", 31),    TS_HIDDEN("BS", 0),
    TS_MAP_END};

const FieldMapEntry kRtPosition1Map[] = {
    TS_FIELD("TT", 0),         TS_FIELD("StockID", 1),    TS_FIELD("Qty0Info1", 2),  TS_FIELD("Qty0Info2", 4),
    TS_FIELD("Qty0Info4", 5),  TS_FIELD("Qty0Info3", 6),  TS_FIELD("Qty0Info5", 7),  TS_FIELD("Qty0Info6", 8),
    TS_FIELD("Qty1Info1", 9),  TS_FIELD("Qty1Info2", 11), TS_FIELD("Qty1Info4", 12), TS_FIELD("Qty1Info3", 13),
    TS_FIELD("Qty1Info5", 14), TS_FIELD("Qty1Info6", 15), TS_FIELD("Qty2Info1", 16), TS_FIELD("Qty2Info2", 18),
    TS_FIELD("Qty2Info4", 19), TS_FIELD("Qty2Info3", 20), TS_FIELD("Qty2Info5", 21), TS_FIELD("Qty2Info6", 22),
    TS_FIELD("Qty3Info1", 23), TS_FIELD("Qty3Info2", 25), TS_FIELD("Qty3Info4", 26), TS_FIELD("Qty3Info3", 27),
    TS_FIELD("Qty3Info5", 28), TS_FIELD("Qty3Info6", 29), TS_FIELD("StockName", 31), TS_FIELD("MarketPrice", 32),
    TS_FIELD("DayTradeQty", 33), TS_FIELD("DayTradeOrder", 34), TS_FIELD("DayTradeMatch", 35), TS_FIELD("QtyToday", 36),
    TS_MAP_END};

const FieldMapEntry kRtPosition0Map[] = {
    TS_FIELD("TT", 0),          TS_FIELD("StockID", 1),      TS_FIELD("StockName", 2),
    TS_HIDDEN("Qty0Info1", 0),  TS_HIDDEN("Qty0Info2", 1),   TS_HIDDEN("Qty0Info3", 2),  TS_HIDDEN("Qty0Info4", 3),
    TS_HIDDEN("Qty0Info5", 4),  TS_HIDDEN("Qty0Info6", 5),   TS_HIDDEN("Qty3Info1", 6),  TS_HIDDEN("Qty3Info2", 7),
    TS_HIDDEN("Qty3Info3", 8),  TS_HIDDEN("Qty3Info4", 9),   TS_HIDDEN("Qty3Info5", 10), TS_HIDDEN("Qty3Info6", 11),
    TS_HIDDEN("Qty1Info1", 12), TS_HIDDEN("Qty1Info2", 13),  TS_HIDDEN("Qty1Info3", 14), TS_HIDDEN("Qty1Info4", 15),
    TS_HIDDEN("Qty1Info5", 16), TS_HIDDEN("Qty1Info6", 17),  TS_HIDDEN("Qty2Info1", 18), TS_HIDDEN("Qty2Info2", 19),
    TS_HIDDEN("Qty2Info3", 20), TS_HIDDEN("Qty2Info4", 21),  TS_HIDDEN("Qty2Info5", 22), TS_HIDDEN("Qty2Info6", 23),
    TS_HIDDEN("MarketPrice", 24), TS_HIDDEN("DayTradeQty", 25), TS_HIDDEN("DayTradeOrder", 26),
    TS_HIDDEN("DayTradeMatch", 27), TS_HIDDEN("QtyToday", 28), TS_MAP_END};

const FieldMapEntry kTransMap[] = {
    TS_FIELD("TDate", 0),      TS_FIELD("StockID", 2),     TS_FIELD("TT", 3),          TS_FIELD("OT", 5),
    TS_FIELD("Qty", 6),        TS_FIELD("Price", 7),       TS_FIELD("F2", 8),          TS_FIELD("F3", 9),
    TS_FIELD("F1", 10),        TS_FIELD("Net", 11),        TS_FIELD("F8", 12),         TS_FIELD("F6", 13),
    TS_FIELD("F5", 15),        TS_FIELD("F10", 16),        TS_FIELD("F13", 17),        TS_FIELD("StockName", 18),
    TS_FIELD("ChargeNo", 19),  TS_FIELD("F4", 20),         TS_FIELD("PayDate", 21),    TS_FIELD("PayDate2", 22),
    TS_FIELD("CID", 23),       TS_FIELD("EraseDate", 24),  TS_FIELD("EraseSeqNo", 25), TS_FIELD("SID", 26),
    TS_FIELD("OrgTDate", 27),  TS_FIELD("TakeDate", 28),   TS_FIELD("DayTradeGain", 29), TS_FIELD("InAmt", 30),
    TS_FIELD("OutAmt", 31),    TS_FIELD("Source", 32),     TS_FIELD("Cost", 33),       TS_FIELD("Benefit", 34),
    TS_HIDDEN("Action", 0),    TS_HIDDEN("BS", 1),         TS_HIDDEN("F7", 2),         TS_HIDDEN("F9", 3),
    TS_HIDDEN("F11", 4),       TS_HIDDEN("F12", 5),        TS_MAP_END};

const FieldMapEntry kTransMoneyMap[] = {
    TS_FIELD("T", 0),    TS_FIELD("BAcc", 1), TS_FIELD("BFee", 2), TS_FIELD("BNet", 3),
    TS_FIELD("SAcc", 4), TS_FIELD("SFee", 5), TS_FIELD("STax", 6), TS_FIELD("SNet", 7), TS_MAP_END};

const FieldMapEntry kTransMoney2Map[] = {
    TS_FIELD("TDate", 0), TS_FIELD("PayDate", 1), TS_FIELD("TakeDate", 2), TS_FIELD("BAcc", 3), TS_FIELD("BFee", 4),
    TS_FIELD("BNet", 5),  TS_FIELD("SAcc", 6),    TS_FIELD("SFee", 7),     TS_FIELD("STax", 8), TS_FIELD("SNet", 9),
    TS_FIELD("Gains", 10), TS_FIELD("T", 11),     TS_FIELD("Net", 12),     TS_MAP_END};

const FieldMapEntry kTransMoney3Map[] = {
    TS_FIELD("TDate", 0),      TS_FIELD("StockID", 1),    TS_FIELD("StockName", 2),  TS_FIELD("OT", 3),
    TS_FIELD("TT", 4),         TS_FIELD("OrderNo", 6),    TS_FIELD("Qty", 7),        TS_FIELD("Price", 8),
    TS_FIELD("Fee", 9),        TS_FIELD("BuyAMT", 10),    TS_FIELD("SellAMT", 11),   TS_FIELD("Tax", 12),
    TS_FIELD("Interest", 13),  TS_FIELD("DBGuarantee", 14), TS_FIELD("CRDBAmount", 15), TS_FIELD("DBFee", 16),
    TS_FIELD("Net", 17),       TS_FIELD("DayTradeAmount", 18), TS_HIDDEN("BS", 0),   TS_MAP_END};

const FieldMapEntry kUnGainsMap[] = {
    TS_FIELD("TDate", 0),      TS_FIELD("StockID", 1),    TS_FIELD("StockName", 2),  TS_FIELD("TT", 3),
    TS_FIELD("OT", 4),         TS_FIELD("InfoQty", 6),    TS_FIELD("Qty", 7),        TS_FIELD("WQty", 8),
    TS_FIELD("avgCost", 9),    TS_FIELD("Benefit", 10),   TS_FIELD("CustName", 11),  TS_FIELD("MachAcc", 12),
    TS_FIELD("Fee", 13),       TS_FIELD("Tax", 14),       TS_FIELD("SCost", 15),     TS_FIELD("ModifyTime", 16),
    TS_FIELD("ModifyDate", 17), TS_FIELD("ModifyTime2", 18), TS_FIELD("ModifyCost", 19), TS_FIELD("Cramt", 20),
    TS_FIELD("Crrate", 21),    TS_FIELD("Dnamt", 22),     TS_FIELD("Gtamt", 23),     TS_FIELD("Dnint", 24),
    TS_FIELD("Gtint", 25),     TS_FIELD("Bcost", 26),     TS_FIELD("Mrate", 27),     TS_FIELD("Amt", 28),
    TS_FIELD("Price", 29),     TS_FIELD("CmioAmt", 30),   TS_FIELD("CRSelfAmt", 31), TS_HIDDEN("BS", 0),
    TS_MAP_END};

const FieldMapEntry kQueryUnderwritingMap[] = {
    TS_FIELD("StockID", 0),  TS_FIELD("StockName", 1), TS_FIELD("StockType", 2), TS_FIELD("TDate", 3),
    TS_FIELD("OID", 4),      TS_FIELD("Status", 5),    TS_FIELD("Msg", 6),       TS_FIELD("Memo", 7),
    TS_FIELD("CanOrder", 8), TS_FIELD("CanCancel", 9), TS_FIELD("Price", 10),    TS_FIELD("Price2", 11),
    TS_FIELD("Qty1", 12),    TS_FIELD("Qty2", 13),     TS_FIELD("Qty3", 14),     TS_FIELD("Date1", 15),
    TS_FIELD("Date2", 16),   TS_FIELD("Date3", 17),    TS_FIELD("Date4", 18),    TS_FIELD("Date5", 19),
    TS_FIELD("Date6", 20),   TS_FIELD("Date7", 21),    TS_FIELD("Broker", 22),   TS_FIELD("CancelQty", 23),
    TS_MAP_END};

const FieldMapEntry kListUnderwritingMap[] = {
    TS_FIELD("StockID", 0), TS_FIELD("StockName", 1), TS_FIELD("StockType", 2), TS_FIELD("Price", 3),
    TS_FIELD("Price2", 4),  TS_FIELD("Qty1", 5),      TS_FIELD("Qty2", 6),      TS_FIELD("Qty3", 7),
    TS_FIELD("Date1", 8),   TS_FIELD("Date2", 9),     TS_FIELD("Date3", 10),    TS_FIELD("Date4", 11),
    TS_FIELD("Date5", 12),  TS_FIELD("Date6", 13),    TS_FIELD("Broker", 14),   TS_FIELD("CancelQty", 15),
    TS_MAP_END};

void RegisterHolding(IParserContext* ctx, CResultHolding* holding) {
  CResultMirror* mirror = MirrorOf(ctx);
  if (!mirror) {
    delete holding;
    return;
  }
  mirror->m_caches.Add(holding);
  IndexRecord(mirror, holding);
}

}  // namespace

CXMLParser_PayMoney::CXMLParser_PayMoney() : CMapQuery("ePayMoney.aspx", kPayMoneyMap) {}
CXMLParser_PositionList::CXMLParser_PositionList() : CMapQuery("ePositionlist.aspx", kPositionListMap) {}
CXMLParser_PositionList2::CXMLParser_PositionList2() : CMapQuery("ePositionList.aspx", kPositionList2Map) {}
CXMLParser_RtQuota::CXMLParser_RtQuota() : CMapQuery("eRtQuota.aspx", kRtQuotaMap) {}
CXMLParser_RtTrans::CXMLParser_RtTrans() : CMapQuery("eRtTrans.aspx", kRtTransMap) {}
CXMLParser_Trans::CXMLParser_Trans() : CMapQuery("eTrans.aspx", kTransMap) {}
CXMLParser_TransMoney::CXMLParser_TransMoney() : CMapQuery("eTransMoney.aspx", kTransMoneyMap) {}
CXMLParser_TransMoney2::CXMLParser_TransMoney2() : CMapQuery("eTransMoney.aspx", kTransMoney2Map) {}
CXMLParser_TransMoney3::CXMLParser_TransMoney3() : CMapQuery("eTransMoney.aspx", kTransMoney3Map) {}
CXMLParser_UnGains::CXMLParser_UnGains() : CMapQuery("eUnGains.aspx", kUnGainsMap) {}
CXMLParser_QueryUnderwriting::CXMLParser_QueryUnderwriting()
    : CMapQuery("eQueryUnderwriting.aspx", kQueryUnderwritingMap) {}
CXMLParser_ListUnderwriting::CXMLParser_ListUnderwriting()
    : CMapQuery("eListUnderwriting.aspx", kListUnderwritingMap) {}

BOOL CXMLParser_RtTrans::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(6, SideCodeNumber(ctx->GetRowValue(0)));
  return TRUE;
}

BOOL CXMLParser_Trans::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(1, CString());
  ctx->SetRecordField(4, SideCodeNumber(ctx->GetRowValue(1)));
  ctx->SetRecordField(14, IntText(ToInt(ctx->GetRowValue(2)) + ToInt(ctx->GetRowValue(3)) + ToInt(ctx->GetRowValue(4))));
  return TRUE;
}

BOOL CXMLParser_TransMoney3::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(5, SideCodeNumber(ctx->GetRowValue(0)));
  return TRUE;
}

BOOL CXMLParser_UnGains::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(5, SideCodeNumber(ctx->GetRowValue(0)));
  return TRUE;
}

// ---------------------------------------------------------------------------
// Real-time positions

BOOL CXMLParser_RtPosition::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, m_nLayout ? kRtPosition1Map : kRtPosition0Map, nullptr, 1);
}

int CXMLParser_RtPosition::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  int c = std::strcmp(CXmlDoc::GetAttributeText(a, "StockID"), CXmlDoc::GetAttributeText(b, "StockID"));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

BOOL CXMLParser_RtPosition::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  auto* holding = new CResultHolding;
  if (m_nLayout) {
    ctx->SetRecordField(3, ctx->GetRecordField(8));
    ctx->SetRecordField(10, ctx->GetRecordField(15));
    ctx->SetRecordField(17, ctx->GetRecordField(22));
    ctx->SetRecordField(24, ctx->GetRecordField(29));
    ctx->SetRecordField(30, "0");
    holding->TradeType = ctx->GetRecordField(0);
    holding->StockID = ctx->GetRecordField(1);
    for (int g = 0; g < 4; ++g)
      for (int v = 0; v < 7; ++v) holding->QtyGroup[g].Value[v] = ctx->GetRecordField(2 + 7 * g + v);
    holding->Marker = ctx->GetRecordField(30);
    holding->StockName = ctx->GetRecordField(31);
    holding->MarketPrice = ctx->GetRecordField(32);
    holding->DayTradeQty = ctx->GetRecordField(33);
    holding->DayTradeOrder = ctx->GetRecordField(34);
    holding->DayTradeMatch = ctx->GetRecordField(35);
    holding->QtyToday = ctx->GetRecordField(36);
  } else {
    holding->TradeType = ctx->GetRecordField(0);
    holding->StockID = ctx->GetRecordField(1);
    holding->StockName = ctx->GetRecordField(2);
    // Info1, Info6, Info2, Info4, Info3, Info5 of each series.
    static const int kOrder[6] = {0, 5, 1, 3, 2, 4};
    static const int kSeries[4] = {0, 12, 18, 6};
    for (int g = 0; g < 4; ++g)
      for (int v = 0; v < 6; ++v) holding->QtyGroup[g].Value[v] = ctx->GetRowValue(kSeries[g] + kOrder[v]);
    holding->Marker = CString("0");
    holding->MarketPrice = ctx->GetRowValue(24);
    holding->DayTradeQty = ctx->GetRowValue(25);
    holding->DayTradeOrder = ctx->GetRowValue(26);
    holding->DayTradeMatch = ctx->GetRowValue(27);
    holding->QtyToday = ctx->GetRowValue(28);
  }
  RegisterHolding(ctx, holding);
  return TRUE;
}

}  // namespace ts
