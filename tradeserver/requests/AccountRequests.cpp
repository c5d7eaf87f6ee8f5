#include "requests/AccountRequests.h"

#include "core/RequestBody.h"
#include "core/XmlDoc.h"

namespace ts {

// ---------------------------------------------------------------------------
// Certificate checks

CString CXMLParser_CASignCheck::BuildBody(int pwLevel, const ZUDAccountArray* accounts, const CTSCASign* sign,
                                          ZUDParamRows* rows, CMirlFmt* writer) {
  // p0..p3 carry the signature values that ca0..ca3 would carry.
  static const int kOrder[4] = {4, 1, 2, 6};
  ZUDRequestBody body;
  for (int i = 0; i < 4; ++i) {
    CString name;
    name.Format("p%d", i);
    body.AppendField(name, sign ? sign->m_strText[kOrder[i] - 1] : CString(), TRUE);
  }
  return body.GetBody();
}

BOOL CXMLParser_CAStatusCheck::ParseData(const XmlElement& result, CMirlFmt* writer) {
  try {
    MSXML2::IXMLDOMNodeListPtr list = result->selectNodes("Data/CA");
    if (!list || list->Getlength() == 0) return FALSE;
    CString text = "<Info><Data>";
    for (long i = 0; i < list->Getlength(); ++i) {
      try {
        XmlElement ca = list->Getitem(i);
        CString type;
        if (!ca || !CXmlDoc::GetAttributeString(ca, "Type", type) || type.IsEmpty()) continue;
        text += ca->Getxml();
      } catch (const _com_error&) {
      }
    }
    text += "</Data></Info>";
    writer->SetInfoText(text);
    return TRUE;
  } catch (const _com_error&) {
    return FALSE;
  }
}

// ---------------------------------------------------------------------------
// Account information

namespace {

const FieldMapEntry kBankBalanceMap[] = {
    TS_FIELD("AID", 0),    TS_FIELD("TDate", 1),  TS_FIELD("Withdraw", 4), TS_FIELD("Deposit", 5),
    TS_FIELD("Note", 6),   TS_FIELD("Amount", 7), TS_FIELD("Remark", 8),   TS_HIDDEN("CreateTime", 0),
    TS_MAP_END};

const FieldMapEntry kBankBalance2Map[] = {TS_FIELD("AID", 0), TS_FIELD("Note", 1), TS_FIELD("Amount", 2),
                                          TS_FIELD("BankAccount", 3), TS_MAP_END};

const FieldMapEntry kContactMap[] = {TS_FIELD("BID", 0), TS_FIELD("AID", 1), TS_FIELD("Phone", 2),
                                     TS_FIELD("Email", 3), TS_MAP_END};

const FieldMapEntry kCreditMap[] = {TS_FIELD("Info0", 0), TS_FIELD("Info1", 1), TS_FIELD("Info2", 2),
                                    TS_FIELD("Info3", 3), TS_FIELD("Info4", 4), TS_MAP_END};

const FieldMapEntry kETDateMap[] = {
    TS_FIELD("TT", 0),          TS_FIELD("LastTDate", 5),   TS_FIELD("TDate", 6),        TS_FIELD("State", 7),
    TS_FIELD("NextState", 8),   TS_FIELD("NextTDate", 11),  TS_FIELD("Type", 12),        TS_HIDDEN("TradeTime", 0),
    TS_HIDDEN("HaltTime", 1),   TS_HIDDEN("NextChangTime", 2), TS_MAP_END};

const FieldMapEntry kGainsMap[] = {
    TS_FIELD("TDate", 0),  TS_FIELD("AID", 1),    TS_FIELD("StockID", 2),  TS_FIELD("StockName", 3),
    TS_FIELD("OrderNo", 4), TS_FIELD("TT", 5),    TS_FIELD("OT", 6),       TS_FIELD("Qty", 8),
    TS_FIELD("Price", 9),  TS_FIELD("Fee", 10),   TS_FIELD("Tax", 11),     TS_FIELD("Bcost", 12),
    TS_FIELD("Scost", 13), TS_FIELD("Benefit", 14), TS_FIELD("Custname", 15), TS_HIDDEN("BS", 0),
    TS_MAP_END};

const FieldMapEntry kHisMatchMap[] = {
    TS_FIELD("TDate", 0),  TS_FIELD("TT", 1),      TS_FIELD("StockID", 2), TS_FIELD("OT", 4),
    TS_FIELD("Price", 5),  TS_FIELD("Qmatched", 6), TS_FIELD("Source", 9), TS_FIELD("CID", 10),
    TS_FIELD("OMID", 11),  TS_FIELD("OID", 12),    TS_FIELD("OrderNo", 13), TS_FIELD("AID", 14),
    TS_HIDDEN("BS", 0),    TS_HIDDEN("MatchTime", 1), TS_MAP_END};

const FieldMapEntry kIavgMap[] = {TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_MAP_END};

// Splits a non-empty value at its first separator into two fields; an empty
// value sets both empty; a value without the separator drops the row.
bool SplitPair(IParserContext* ctx, const CString& value, char separator, int first, int second) {
  if (value.IsEmpty()) {
    ctx->SetRecordField(first, CString());
    ctx->SetRecordField(second, CString());
    return true;
  }
  int at = value.Find(separator);
  if (at < 0) return false;
  ctx->SetRecordField(first, value.Left(at));
  ctx->SetRecordField(second, value.Mid(at + 1));
  return true;
}

}  // namespace

BOOL CXMLParser_BankBalance::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  CString date, time;
  if (!SplitDateTime(ctx->GetRowValue(0), date, time)) date.Empty(), time.Empty();
  ctx->SetRecordField(2, date);
  ctx->SetRecordField(3, time);
  return TRUE;
}

BOOL CXMLParser_BankBalance::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kBankBalanceMap);
}

BOOL CXMLParser_BankBalance2::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kBankBalance2Map);
}

BOOL CXMLParser_ContactPerson::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kContactMap);
}

BOOL CXMLParser_Credit::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kCreditMap, nullptr, 0, kScanSummary);
}

BOOL CXMLParser_ETDate::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  if (!SplitPair(ctx, ctx->GetRowValue(0), '-', 1, 2)) return FALSE;
  if (!SplitPair(ctx, ctx->GetRowValue(1), '-', 3, 4)) return FALSE;
  if (!SplitPair(ctx, ctx->GetRowValue(2), ' ', 9, 10)) return FALSE;
  return TRUE;
}

BOOL CXMLParser_ETDate::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kETDateMap);
}

BOOL CXMLParser_Gains::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(7, SideCodeNumber(ctx->GetRowValue(0)));
  return TRUE;
}

BOOL CXMLParser_Gains::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kGainsMap);
}

BOOL CXMLParser_QueryHisMatch::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(3, SideCodeNumber(ctx->GetRowValue(0)));
  ctx->SetRecordField(8, ctx->GetRowValue(1));
  ctx->SetRecordField(7, ProductPriceText(ctx->GetRecordField(5), ctx->GetRecordField(6)));
  return TRUE;
}

BOOL CXMLParser_QueryHisMatch::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kHisMatchMap, nullptr, -1);
}

int CXMLParser_QueryHisMatch::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  return CompareDateTime(ToInt(CXmlDoc::GetAttributeText(a, "TDate")), ToInt(CXmlDoc::GetAttributeText(a, "MatchTime")),
                         ToInt(CXmlDoc::GetAttributeText(b, "TDate")), ToInt(CXmlDoc::GetAttributeText(b, "MatchTime")));
}

BOOL CXMLParser_QueryHisMatch2::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(3, SideCodeNumber(ctx->GetRowValue(0)));
  ctx->SetRecordField(8, ctx->GetRowValue(1).Left(6));
  ctx->SetRecordField(7, ProductPriceText(ctx->GetRecordField(5), ctx->GetRecordField(6)));
  return TRUE;
}

BOOL CXMLParser_Iavg::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  ctx->SetRecordField(0, ctx->GetRecordField(1).IsEmpty() && ctx->GetRecordField(2).IsEmpty() ? "0" : "8200");
  return TRUE;
}

BOOL CXMLParser_Iavg::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kIavgMap);
}

}  // namespace ts
