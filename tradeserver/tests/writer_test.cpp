// The result writer, the reply scanner and the request classes' helpers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "afx.h"
#include "core/MirlFmt.h"
#include "core/ParserEngine.h"
#include "core/ParserHelpers.h"
#include "core/TextCodec.h"
#include "core/XmlDoc.h"
#include "requests/ResultCache.h"

using namespace ts;

namespace {

std::string Document(CMirlFmt& writer) {
  CMemBuffer buffer(1024, 1024);
  writer.Write(buffer);
  return buffer.GetString().str();
}

MSXML2::IXMLDOMDocument2Ptr Load(const char* xml) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  EXPECT_TRUE(CXmlDoc::LoadReplyDocument(xml, doc));
  return doc;
}

// Callbacks that record what the scanner hands them.
class Recorder : public IParserCallback, public ISortCallback {
 public:
  BOOL BeginRow(const XmlElement&, int, int, IParserContext*) override { return TRUE; }
  BOOL FillRowField(const XmlElement&, const FieldMapEntry& entry, int, int, IParserContext*) override {
    return fillAnswer;
  }
  BOOL EndRow(const XmlElement&, int, int rowIndex, IParserContext* ctx) override {
    seenHidden.push_back(ctx->GetRowValue(0).str());
    if (markFirstRow && rowIndex == 0) ctx->SetRecordField(5, "set by row 0");
    seenField5.push_back(ctx->GetRecordField(5).str());
    return TRUE;
  }
  BOOL BeginDetail(const XmlElement&, int, int, int, IParserContext*) override { return TRUE; }
  BOOL FillDetailField(const XmlElement&, const FieldMapEntry&, int, int, int, IParserContext*) override {
    return FALSE;
  }
  BOOL EndDetail(const XmlElement&, int, int, int, IParserContext*) override { return TRUE; }
  int Compare(int*, const XmlElement& a, const XmlElement& b) override {
    return CompareDateTime(ToInt(CXmlDoc::GetAttributeText(a, "D")), 0, ToInt(CXmlDoc::GetAttributeText(b, "D")), 0);
  }
  BOOL fillAnswer = FALSE;
  bool markFirstRow = false;
  std::vector<std::string> seenHidden;
  std::vector<std::string> seenField5;
};

const FieldMapEntry kMap[] = {{"A", 1, 0, -1}, {"B", 1, 3, -1}, {"H", 1, -1, 0}, {"", 0, -1, -1}};
const FieldMapEntry kRequiredMap[] = {{"A", 0, 0, -1}, {"", 0, -1, -1}};

std::string Scan(const char* xml, const FieldMapEntry* map, Recorder& recorder, int mode = kScanRecords,
                 int sort = 0, const FieldMapEntry* details = nullptr) {
  auto doc = Load(xml);
  CParserEngine engine(TRUE);
  if (sort) engine.SetSort(&recorder, TRUE, sort);
  EXPECT_TRUE(engine.ParseRows(doc->GetdocumentElement(), map, &recorder, mode, details));
  return engine.GetText().str();
}

// A reply scanned while this file's static objects are constructed, which
// can be before the scanner's own file has had its turn.
std::string ScanAtStart() {
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXmlDoc::LoadReplyDocument("<Result><Data><Row A='&lt;1' B='2'/></Data></Result>", doc)) return "not loaded";
  CParserEngine engine(TRUE);
  if (!engine.ParseRows(doc->GetdocumentElement(), kMap, nullptr, kScanRecords)) return "not scanned";
  return engine.GetText().str();
}
const std::string kScannedAtStart = ScanAtStart();

}  // namespace

TEST(ResultWriter, WritesTheDocumentByteForByte) {
  CMirlFmt empty;
  EXPECT_EQ(Document(empty),
            "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='0'>\r\n\t<Data>\r\n\t\t<ServerTime></ServerTime>"
            "\r\n\t</Data>\r\n</Result>");

  CMirlFmt failed;
  CResultMirror mirror;
  failed.SetMirror(&mirror);
  failed.SetCode(8200, 0);
  failed.SetErrCodeNumber(8200);
  failed.SetDesc("a<b");
  CStringArray summary;
  summary.Add("1");
  summary.Add("x'y");
  failed.SetSummary(summary);
  CStringArray fields;
  fields.Add("<&''");
  fields.Add("plain");
  failed.AddRecord(fields);
  EXPECT_EQ(Document(failed),
            "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='8200'>\r\n\t<Error>\r\n\t\t<ErrCode>8200</ErrCode>"
            "\r\n\t\t<Desc>a&lt;b</Desc>\r\n\t\t<ClientError>0</ClientError>\r\n\t</Error>\r\n\t<Data>\r\n"
            "\t\t<ServerTime></ServerTime>\r\n\t\t<Summary   F0='1'  F1='x&apos;y'  />\r\n\t\t<Records>\r\n"
            "\t\t\t<Record   F0='&lt;&amp;&apos;&apos;'  F1='plain'  />\r\n\t\t</Records>\r\n\t</Data>\r\n</Result>");
  EXPECT_EQ(mirror.m_strCode, "8200");
  EXPECT_EQ(mirror.m_strDesc, "a&lt;b");
  EXPECT_EQ(failed.GetResultKind(), 0);
}

TEST(ResultWriter, FragmentsOrderBlocksAndTheRequestEcho) {
  CMirlFmt writer;
  writer.SetServerTime("1<2");  // server text is escaped where it lands
  writer.SetRecordsText("<Records/>");
  CStringArray fields;
  fields.Add("ignored");
  writer.AddRecord(fields);
  writer.AddOrderBlock("B1", "S");
  writer.AddOrderBlock("B'2", "F");
  auto* record = new CStringArray;
  record->Add("0");
  writer.GetLastOrderBlockRecords().Add(record);
  writer.Reset();
  writer.AddOrderBlock("B0", "HK");  // no records: left out
  writer.AddOrderBlock("B'2", "F");
  record = new CStringArray;
  record->Add("0");
  writer.GetLastOrderBlockRecords().Add(record);
  EXPECT_EQ(Document(writer),
            "<?xml version='1.0' encoding='big5' ?>\r\n<Result Code='0'>\r\n\t<Data>\r\n\t\t<ServerTime></ServerTime>"
            "\r\n<Records/><OrderBlocks>\r\n<OrderBlock id='B&apos;2' mk='F'>\r\n<Record  F0='0'  />\r\n"
            "</OrderBlock>\r\n</OrderBlocks>\r\n\t</Data>\r\n</Result>");

  CMirlFmt echo;
  CStringArray items;
  for (const char* v : {"5", "19", "A", "B&"}) items.Add(v);
  echo.SetRequestEcho(100, items);
  EXPECT_EQ(echo.GetResultKind(), 2);
  EXPECT_EQ(Document(echo),
            "<Request Cmd='5' SubCmd= '19'>\r\n\t<ParametersArray Count='1'>\r\n\t\t<Parameters Count='2'>\r\n"
            "\t\t\t<P0>A</P0>\r\n\t\t\t<P1>B&amp;</P1>\r\n\t\t</Parameters>\r\n\t</ParametersArray>\r\n</Request>\r\n");
  EXPECT_EQ(CDataSafe("a]]>b"), "a]]]]><![CDATA[>b");
}

TEST(ReplyScanner, MapsRowsIntoRecordFragments) {
  Recorder recorder;
  recorder.markFirstRow = true;
  EXPECT_EQ(Scan("<Result/>", kMap, recorder), "");
  EXPECT_EQ(Scan("<Result><Data><Row A='x&apos;' H='h1'/><Row B='b' H='h2'/></Data></Result>", kMap, recorder),
            "<Records><Record F0='x&apos;' F3='' F5='set by row 0'  /><Record F0='' F3='b'  /></Records>");
  // Each row starts clean: the second row sees neither the first row's
  // hidden value nor a field the first row's hook set.
  EXPECT_EQ(recorder.seenHidden, (std::vector<std::string>{"h1", "h2"}));
  EXPECT_EQ(recorder.seenField5, (std::vector<std::string>{"set by row 0", ""}));

  Recorder strict;
  EXPECT_EQ(Scan("<Result><Data><Row B='1'/><Row A='2'/></Data></Result>", kRequiredMap, strict),
            "<Records><Record F0='2'  /></Records>");
  strict.fillAnswer = TRUE;
  EXPECT_EQ(Scan("<Result><Data><Row B='1'/></Data></Result>", kRequiredMap, strict),
            "<Records><Record F0=''  /></Records>");

  EXPECT_EQ(kScannedAtStart, "<Records><Record F0='&lt;1' F3='2'  /></Records>");

  Recorder summary;
  EXPECT_EQ(Scan("<Result><Data><Row A='1'/><Row A='2'/></Data></Result>", kMap, summary, kScanSummary), "");
  EXPECT_EQ(Scan("<Result><Data><Row A='1'/></Data></Result>", kMap, summary, kScanSummary),
            "<Summary F0='1' F3=''  />");
}

TEST(ReplyScanner, ReadsEachRowsAttributesWhateverTheirOrder) {
  // Two entries may name one attribute; the first attribute of a name counts;
  // attributes the map does not name are passed over.
  const FieldMapEntry map[] = {{"A", 1, 0, -1}, {"B", 1, 1, -1}, {"A", 1, 2, -1}, {"C", 1, 120, -1},
                               {"H", 1, -1, 0}, {"", 0, -1, -1}};
  Recorder recorder;
  EXPECT_EQ(Scan("<Result><Data>"
                 "<Row A='1' B='2' C='3' H='h'/>"
                 "<Row H='i' C='&amp;&lt;&gt;&quot;&apos;' X='x' B='5' A='4'/>"
                 "<Row X='x' Y='y'/>"
                 "<Row B='7' A='6' A='dup'/>"
                 "</Data></Result>",
                 map, recorder),
            "<Records><Record F0='1' F1='2' F2='1' F120='3'  />"
            "<Record F0='4' F1='5' F2='4' F120='&amp;&lt;&gt;&quot;&apos;'  />"
            "<Record F0='' F1='' F2='' F120=''  />"
            "<Record F0='6' F1='7' F2='6' F120=''  /></Records>");
  EXPECT_EQ(recorder.seenHidden, (std::vector<std::string>{"h", "i", "", ""}));
}

TEST(ReplyScanner, SortsRowsAndWritesDetails) {
  const FieldMapEntry dates[] = {{"D", 1, 0, -1}, {"", 0, -1, -1}};
  const FieldMapEntry details[] = {{"X", 1, 0, -1}, {"", 0, -1, -1}};
  const char* xml =
      "<Result><Data><Row D='3'/><Row D='1'><Detail><Subrow X='a'/><Subrow X='b'/></Detail></Row><Row D='2'/>"
      "</Data></Result>";
  Recorder r1, r2, r3;
  EXPECT_EQ(Scan(xml, dates, r1, kScanRecords, 1, details),
            "<Records><Record F0='1'  ><Detail F0='a'  /><Detail F0='b'  /></Record><Record F0='2'  />"
            "<Record F0='3'  /></Records>");
  EXPECT_EQ(Scan(xml, dates, r2, kScanRecords, -1), "<Records><Record F0='3'  /><Record F0='2'  /><Record F0='1'  />"
                                                    "</Records>");
  EXPECT_EQ(Scan(xml, dates, r3), "<Records><Record F0='3'  /><Record F0='1'  /><Record F0='2'  /></Records>");
}

TEST(ParserHelpers, CodesStatesAndQuantities) {
  EXPECT_EQ(SideCodeText("3"), "MB");
  EXPECT_EQ(SideCodeText("0"), "");
  EXPECT_EQ(SideCodeText("7"), "");
  EXPECT_EQ(SideCodeNumber("b"), "");
  EXPECT_EQ(SideCodeNumber("OS"), "6");
  EXPECT_EQ(RfiCodeNumber(""), "99");
  EXPECT_EQ(RfiCodeNumber("R1"), "0");
  EXPECT_EQ(RfiCodeNumber("X"), "99");
  EXPECT_EQ(RfiCodeText("2"), "I");
  EXPECT_EQ(SfCodeText("1"), "F");

  struct StatusCase {
    const char* in;
    BOOL ok;
    const char* out;
  } a[] = {{"11", TRUE, "11"}, {"2", FALSE, "99"}, {"-1", FALSE, "99"}, {"", FALSE, "99"}};
  for (const auto& c : a) {
    CString s = c.in;
    EXPECT_EQ(NormalizeStatusA(s), c.ok) << c.in;
    EXPECT_EQ(s, c.out) << c.in;
  }
  CString b = "80";
  EXPECT_TRUE(NormalizeStatusB(b));
  b = "85";
  EXPECT_FALSE(NormalizeStatusB(b));
  EXPECT_EQ(b, "99");

  struct FlagCase {
    const char* in;
    const char* c;
  } flags[] = {{"A5", "0"}, {"91", "1"}, {"100", "1"}, {"97", "0"}, {"15", "0"}, {"90", "0"}, {"", "0"}};
  for (const auto& f : flags) EXPECT_EQ(StatusFlagC(f.in), f.c) << f.in;
  EXPECT_EQ(StatusFlagA("15"), "0");
  EXPECT_EQ(StatusFlagA("40"), "1");
  EXPECT_EQ(StatusFlagB("5"), "0");
  EXPECT_EQ(StatusFlagB("15"), "1");
  EXPECT_EQ(YesFlags4("y", "N", "N", "Y"), "5");
  EXPECT_EQ(YesFlags4("N", "N", "Y", "N"), "8");
  EXPECT_EQ(YesFlags3("y", "N", "Y"), "5");

  struct QtyCase {
    const char* status;
    const char* open;
  } qty[] = {{"10", "7"}, {"30", "6"}, {"90", "0"}, {"97", "6"}};
  for (const auto& q : qty) EXPECT_EQ(OpenQtyByStatus("10", "3", "4", q.status), q.open) << q.status;
  EXPECT_EQ(RemainQtyByStatus("5000", "3000", "50"), "2000");
  EXPECT_EQ(RemainQtyByStatus("5000", "3000", "95"), "0");
  EXPECT_EQ(RemainQtyByStatus("5000", "3000", "98"), "2000");
  EXPECT_EQ(NetQtyA("10", "4", "2", "5"), "6");
  EXPECT_EQ(NetQtyA("10", "4", "7", "5"), "8");
  EXPECT_EQ(NetQtyB("8", "5", "2", "7"), "6");
  EXPECT_EQ(ProductPriceText("12.5", "3"), "37.50");
  EXPECT_EQ(ProductPriceText("", "1000"), "0.00");

  CString date, time;
  EXPECT_TRUE(SplitDateTime("20240105 094107", date, time));
  EXPECT_EQ(time, "094107");
  EXPECT_TRUE(SplitDateTime("20240105 094107250", date, time));
  EXPECT_EQ(time, "094107");
  EXPECT_FALSE(SplitDateTime("20240105094107", date, time));
  EXPECT_TRUE(SplitDateTimeMs("20240105 094107", date, time));
  EXPECT_EQ(time, "094107.000");
  EXPECT_TRUE(SplitDateTimeMs("20240105 094107250", date, time));
  EXPECT_EQ(time, "094107.250");
}

TEST(ParserHelpers, NumbersReadAndWrittenAsTheCLibraryDoes) {
  for (const char* text : {"", "0", "-0", "+7", "007", " 7", "12ab", "2147483647", "-2147483648", "99999999999",
                           "0x1A", "-", "123456789", "1234567890"}) {
    EXPECT_EQ(ReadInt(text), std::atoi(text)) << text;
  }
  for (const char* text : {"", "0", "-0", "12.5", "10.55", ".5", "5.", "+5", " 7", "1e3", "0x1A", "inf", "nan", "abc",
                           "2.675", "0.1", "123456789012345", "1234567890123456789", "0.0000000000000000000000001",
                           "1.0000000000000002", "12.5x"}) {
    const double expected = std::atof(text);
    const double value = ReadReal(text);
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
  }
  for (double value : {0.0, -0.0, 0.125, 0.375, -0.125, 2.675, 0.005, 0.015, -0.001, 10.55 * 1000, 123456.785,
                       1e15, 1e20, -1e300, 1.0 / 3}) {
    char expected[512];
    std::snprintf(expected, sizeof expected, "%.2f", value);
    EXPECT_EQ(RealText2(value), expected) << value;
  }
  for (int value : {0, 7, -7, 2147483647, -2147483647 - 1}) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%d", value);
    EXPECT_EQ(IntText(value), expected) << value;
  }
}

TEST(ResultRecords, KeysTimesAndTheNewestPair) {
  CResultCache base;
  std::vector<CString> keys;
  EXPECT_EQ(base.GetCreateDate(), 0);
  EXPECT_EQ(base.GetCreateTimeValue(), 0.0);
  EXPECT_EQ(base.GetKeys(keys), 0);

  CResultOrder order;
  order.AID = "A1";
  order.TT = "0";
  order.StockID = "2330";
  order.OrderNo = "X0001";
  order.TDate = "20240105";
  EXPECT_EQ(order.GetKeys(keys), 1);
  EXPECT_EQ(keys, (std::vector<CString>{"A1_0_2330_X0001_20240105"}));
  order.OrderNo.Empty();
  EXPECT_EQ(order.GetKeys(keys), 0);

  auto* held = new CResultIOrder;
  held->Text(21) = "20240105";
  held->Text(22) = "093015";
  for (int i = 0; i < 3; ++i) held->EnsureDetails().Add(new CResultIOrderDetail);
  EXPECT_EQ(held->GetCreateDate(), 20240105);
  EXPECT_EQ(held->GetCreateTime(), 93015);
  EXPECT_DOUBLE_EQ(held->GetCreateTimeValue(), 93015.0);
  delete held;  // its three details go with it

  CResultMirror mirror;
  mirror.m_nNewestDate = 20240105;
  mirror.m_dNewestTime = 93000.0;
  AdvanceNewest(&mirror, 20240105, 92959.0);
  EXPECT_DOUBLE_EQ(mirror.m_dNewestTime, 93000.0);
  AdvanceNewest(&mirror, 20240106, 0.0);
  EXPECT_EQ(mirror.m_nNewestDate, 20240106);

  auto* h1 = new CResultHolding;
  auto* h2 = new CResultHolding;
  h1->StockID = h2->StockID = "2330";
  mirror.m_caches.Add(h1);
  mirror.m_caches.Add(h2);
  IndexRecord(&mirror, h1);
  IndexRecord(&mirror, h2);
  void* found = nullptr;
  ASSERT_TRUE(mirror.m_keyIndex.Lookup("_2330", found));
  EXPECT_EQ(found, h2);
}
