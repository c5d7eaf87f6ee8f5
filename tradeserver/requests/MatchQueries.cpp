#include "requests/MatchQueries.h"

#include <cstdlib>

#include "core/XmlDoc.h"

namespace ts {

namespace {

const FieldMapEntry kMatchMap[] = {
    TS_FIELD("TDate", 0),      TS_FIELD("TT", 1),      TS_FIELD("StockID", 2),  TS_FIELD("OT", 4),
    TS_FIELD("Price", 5),      TS_FIELD("Qmatched", 6), TS_FIELD("OrderNo", 8), TS_FIELD("Fee", 11),
    TS_FIELD("Tax", 12),       TS_FIELD("AID", 13),    TS_FIELD("OID", 14),     TS_FIELD("OMID", 15),
    TS_FIELD("StockName", 16), TS_FIELD("Source", 17), TS_FIELD("CID", 18),     TS_HIDDEN("BS", 0),
    TS_HIDDEN("MatchTime", 1), TS_MAP_END};

const FieldMapEntry kMatchSumMap[] = {
    TS_FIELD("OMID", 0),       TS_FIELD("OID", 1),     TS_FIELD("OrderNo", 2),    TS_FIELD("AID", 3),
    TS_FIELD("TT", 6),         TS_FIELD("OT", 7),      TS_FIELD("StockID", 9),    TS_FIELD("StockName", 10),
    TS_FIELD("Price", 11),     TS_FIELD("Qty", 12),    TS_FIELD("MatchPrice", 13), TS_FIELD("Qmatched", 14),
    TS_FIELD("TDate", 15),     TS_FIELD("MatchTime", 16), TS_FIELD("CID", 17),    TS_FIELD("Source", 18),
    TS_FIELD("Amount", 19),    TS_HIDDEN("CreateTime", 0), TS_HIDDEN("BS", 1),   TS_MAP_END};

}  // namespace

CString MatchTimeText(const CString& value) { return value.GetLength() < 7 ? value : value.Left(6); }

CString MatchTimeExactText(const CString& value) {
  const int n = value.GetLength();
  if (n == 6) return value + ".000";
  if (n > 8) {
    if (value.Find('.') >= 0) return value;
    std::string text;
    text.reserve(size_t(n) + 1);
    text.append(value.str(), 0, 6).append(1, '.').append(value.str(), 6, std::string::npos);
    return CString(std::move(text));
  }
  return CString();
}

BOOL CXMLParser_Match::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  const CString matchTime = ctx->GetRowValue(1);
  ctx->SetRecordField(3, SideCodeNumber(ctx->GetRowValue(0)));
  ctx->SetRecordField(7, ProductPriceText(ctx->GetRecordField(5), ctx->GetRecordField(6)));
  ctx->SetRecordField(9, ctx->GetRecordField(0));
  ctx->SetRecordField(10, MatchTimeText(matchTime));
  ctx->SetRecordField(19, MatchTimeExactText(matchTime));

  CResultMirror* mirror = MirrorOf(ctx);
  if (!mirror) return TRUE;
  auto* match = new CResultMatch;
  static const int kTexts[20][2] = {{1, 13}, {5, 0},   {6, 1},   {7, 2},   {8, 16},  {9, 3},   {10, 4},
                                    {11, 5}, {12, 6},  {13, 7},  {14, 8},  {15, 9},  {16, 10}, {17, 11},
                                    {18, 12}, {19, 14}, {20, 15}, {21, 17}, {22, 18}, {24, 19}};
  // Each of the row's fields goes to one text; a match row has no details,
  // so the fields are taken over.
  CStringArray& fields = ctx->RecordFields();
  const INT_PTR count = fields.GetSize();
  for (const auto& t : kTexts)
    if (t[1] < count) match->Text(t[0]) = std::move(fields[t[1]]);
  mirror->m_caches.Add(match);
  AdvanceNewest(mirror, ToInt(match->Text(15)), ReadReal(match->Text(16)));
  IndexRecord(mirror, match);
  return TRUE;
}

BOOL CXMLParser_Match::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kMatchMap);
}

BOOL CXMLParser_MatchSum::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  CString date, time;
  if (SplitDateTime(ctx->GetRowValue(0), date, time)) {
    ctx->SetRecordField(4, date);
    ctx->SetRecordField(5, time);
  }
  ctx->SetRecordField(8, SideCodeNumber(ctx->GetRowValue(1)));
  return TRUE;
}

BOOL CXMLParser_MatchSum::ParseData(const XmlElement& result, CMirlFmt* writer) {
  return ScanReply(result, writer, kMatchSumMap, nullptr, -1);
}

int CXMLParser_MatchSum::Compare(int* user, const XmlElement& a, const XmlElement& b) {
  CString da, ta, db, tb;
  if (!SplitDateTime(CXmlDoc::GetAttributeText(a, "CreateTime"), da, ta)) da = ta = CString("0");
  if (!SplitDateTime(CXmlDoc::GetAttributeText(b, "CreateTime"), db, tb)) db = tb = CString("0");
  return CompareDateTime(ToInt(da), ToInt(ta), ToInt(db), ToInt(tb));
}

}  // namespace ts
