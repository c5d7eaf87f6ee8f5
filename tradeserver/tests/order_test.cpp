// Order entry through the session, the HTTP transport and the mock
// brokerage: the exact form on the wire, the result document and the order
// records the reply completes.
#include "TsTestSupport.h"
#include "core/RequestBody.h"

using namespace tstest;

namespace {

std::string DecryptUserValue(const std::string& base64, const std::string& prefix) {
  ts::CEncryptEngine engine;
  engine.Init();
  CString key, plain;
  engine.MakeKeyText(CString(prefix) + ts::ZUDObj::Instance().GetUserValueSalt(), key);
  engine.DecryptText(key, base64.c_str(), plain);
  return plain.str();
}

const char kOrderReply[] =
    "<?xml version='1.0' encoding='big5'?><Result ServerTime='20261217 100001'><Data ResetTime='083000-133000'>"
    "<Row OrderNo='X0001' TDate='20261217' OID='O77' Mode='1' IsPreOrder='N' CreateTime='20261217 100000250'"
    " UpdateTime='20261217 100001' Qoriginal='3000' Qcurrent='3000' Qnext='3000' Qmatched='0' State='10'"
    " StateMsg='委託成功' Code='0' CodeMsg='OK' CanCancel='Y' CanModify='y' CanHigh='N' Source='W'"
    " PayType='' AvgPrice='0' Price='600' PriceType='0' CID='C1'/></Data></Result>";

class OrderTest : public SessionTest {};

}  // namespace

TEST_F(OrderTest, OrderGoesOutAsTheFormAndComesBackAsRecordAndDocument) {
  mock.SetReply("eOrder.aspx", {200, kOrderReply});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"", "0", "0", "1", "2330", "3", "0", "600", "", "C1", "", "", "2"});
  CTSCASign sign;
  for (int i = 0; i < 7; ++i) sign.m_strText[i].Format("c%d", i + 1);
  CResultMirror mirror;
  CString result;

  ASSERT_EQ(Call(2, 1, accounts, rows, result, &mirror, &sign), 1) << ResultText(result);

  RecordedRequest r = mock.Last();
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.target, "/ts/eOrder.aspx");
  EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(r.Header("Accept-Encoding"), "gzip");
  EXPECT_EQ(r.Header("Content-Length"), std::to_string(r.body.size()));
  std::vector<std::string> names = {"u0", "u1", "u4", "u5", "u6", "u7", "u8", "u9", "u3", "t0", "t1",
                                    "ca0", "ca1", "ca2", "ca3", "ca4", "ca5", "ca6", "p0", "p1", "p2", "p3",
                                    "p4", "p5", "p6", "p7", "p8", "p9", "p10", "p11", "p12"};
  EXPECT_EQ(r.FieldNames(), names);
  EXPECT_EQ(r.Field("u0"), "A0001");
  EXPECT_EQ(r.Field("u1"), "9A95");
  EXPECT_EQ(DecryptUserValue(r.Field("u4"), ""), "pw1234");
  EXPECT_EQ(r.Field("u6"), "5");
  EXPECT_EQ(r.Field("u7"), "0");
  EXPECT_EQ(r.Field("u3"), "A123456789");
  EXPECT_EQ(r.Field("t0"), "202612171000-00");  // the test clock
  EXPECT_NE(r.plainBody.find("t0=202612171000%2D00"), std::string::npos);
  EXPECT_EQ(r.Field("t1"), ExpectedToken("A0001", "202612171000-00"));
  // ca0..ca6 carry texts 4, 1, 2, 6, 5, 3, 7.
  std::vector<std::string> ca = {r.Field("ca0"), r.Field("ca1"), r.Field("ca2"), r.Field("ca3"),
                                 r.Field("ca4"), r.Field("ca5"), r.Field("ca6")};
  EXPECT_EQ(ca, (std::vector<std::string>{"c4", "c1", "c2", "c6", "c5", "c3", "c7"}));
  EXPECT_EQ(r.Field("p3"), "B");  // side 1
  EXPECT_EQ(r.Field("p5"), "3");  // lots as given
  EXPECT_EQ(r.Field("p12"), "I");  // condition 2

  EXPECT_EQ(ResultText(result),
            SuccessDocument("20261217 100001",
                            "<Records><Record F1='X0001' F2='20261217' F3='O77' F0='0' F4='1' F5='1' F6='0' F7='OK' "
                            " /></Records>"));
  EXPECT_EQ(mirror.m_strCode, "0");
  EXPECT_EQ(mirror.m_strResetTime1, "083000");
  EXPECT_EQ(mirror.m_strResetTime2, "133000");

  ASSERT_EQ(mirror.m_caches.GetSize(), 1);
  auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(0));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->AID, "A0001");
  EXPECT_EQ(order->BS, "1");
  EXPECT_EQ(order->Qoriginal, "3000");  // lots in shares
  EXPECT_EQ(order->Cond, "2");
  EXPECT_EQ(order->OrderNo, "X0001");
  EXPECT_EQ(order->OID, "O77");
  EXPECT_EQ(order->Mode, "1");
  EXPECT_EQ(order->CreateDate, "20261217");
  EXPECT_EQ(order->CreateTime, "100000");
  EXPECT_EQ(order->CreateTimeExact, "100000.250");
  EXPECT_EQ(order->UpdateTimeExact, "100001.000");
  EXPECT_EQ(order->ActionFlags, "3");
  EXPECT_EQ(order->StateMsg, "委託成功");
  EXPECT_EQ(order->StateClass, "0");
  EXPECT_EQ(order->Qremaining, "3000");
  EXPECT_DOUBLE_EQ(order->GetCreateTimeValue(), 100000.25);
}

TEST_F(OrderTest, ReplyRowsCompleteTheirOwnRequestsRecords) {
  // A record left by an earlier call sits at position 0 of the caller's list.
  CResultMirror mirror;
  auto* earlier = new CResultMatch;
  earlier->Text(5) = "20261216";
  mirror.m_caches.Add(earlier);
  mock.SetReply("eOrder.aspx", {200, kOrderReply});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"", "1", "0", "2", "2330", "5", "0", "600", "", "C1", ""});
  CString result;
  ASSERT_EQ(Call(2, 1, accounts, rows, result, &mirror), 1);

  ASSERT_EQ(mirror.m_caches.GetSize(), 2);
  EXPECT_EQ(earlier->Text(5), "20261216");
  EXPECT_TRUE(earlier->Text(14).IsEmpty());
  auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(1));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->OrderNo, "X0001");
  EXPECT_EQ(order->Qoriginal, "5");  // trade type 1 is in shares
  EXPECT_EQ(order->PreOrder, "0");
}

TEST_F(OrderTest, AShortChangeRowIsRefusedBeforeAnythingIsSent) {
  mock.SetReply("eModifyOrder.aspx", {200, "<Result><Data/></Result>"});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  // Change kind 2 needs price, price type and condition (elements 13 to 15).
  rows.Add({"2", "20261217", "0", "0", "O77", "X0001", "2330", "1", "3", "3", "0", "0", "", "601"});
  CResultMirror mirror;
  CString result;
  EXPECT_EQ(Call(2, 2, accounts, rows, result, &mirror), 0);
  EXPECT_EQ(mock.Count(), 0u);
  EXPECT_EQ(ResultText(result), ErrorDocument(8001, "", "", 1));
  EXPECT_EQ(mirror.m_caches.GetSize(), 0);
}

TEST_F(OrderTest, ChangeOfAnOrderKeepsItsTypeFromTheSentRecord) {
  mock.SetReply("eModifyOrder.aspx",
                {200, "<Result><Data><Row OrderNo='X0001' TDate='20261217' OID='O77' Mode='1' Code=''"
                      " UpdateTime='20261217 100500' CreateTime='20261217 100000' Qcurrent='2000'/></Data></Result>"});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"2", "20261217", "0", "0", "O77", "X0001", "2330", "4", "3", "3", "1", "1", "", "601", "0", "1"});
  CResultMirror mirror;
  CString result;
  ASSERT_EQ(Call(2, 2, accounts, rows, result, &mirror), 1);
  RecordedRequest r = mock.Last();
  EXPECT_EQ(r.Field("p7"), "MS");
  EXPECT_EQ(r.Field("p15"), "F");
  auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(0));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Price, "601");
  EXPECT_EQ(order->Cond, "1");
  EXPECT_EQ(order->Qmatched, "1000");
  EXPECT_EQ(order->PreOrder, "1");  // "Type" missing: the sent order type
  EXPECT_EQ(order->Qcurrent, "2000");
  EXPECT_EQ(order->UpdateTimeExact, "100500.000");
  EXPECT_NE(ResultText(result).find("F0='1'"), std::string::npos);
}

TEST_F(OrderTest, MultiOrderSendsRowListAndMarksFailedRows) {
  mock.SetReply("eMultiOrder.aspx",
                {200, "<Result><Data><Row OrderNo='X1' TDate='20261217' OID='O1' Mode='0' CreateTime='20261217 100000'/>"
                      "<Row ErrMsg='餘額不足' Code='E9'/></Data></Result>"});
  Accounts accounts;
  accounts.Add("A0001");
  accounts.Add("A0002");
  Rows rows;
  rows.Add({"A0001", "", "0", "0", "1", "2330", "2", "0", "600"});
  rows.Add({"A0002", "", "5", "0", "2", "2317", "1", "0", "100", "", "", "PB", "PT"});
  CResultMirror mirror;
  CString result;
  ASSERT_EQ(Call(2, 10, accounts, rows, result, &mirror), 1);
  RecordedRequest r = mock.Last();
  EXPECT_EQ(r.Field("u0"), "A0001,A0002");
  EXPECT_EQ(r.Field("t1"), ExpectedToken("A0001,A0002", r.Field("t0")));
  EXPECT_EQ(r.Field("p0"), "2");
  EXPECT_EQ(r.Field("p1"), "A0001||0|0|B|2330|2|0|600");
  EXPECT_EQ(r.Field("p2"), "A0002||5|0|S|2317|1|0|100|||PB|PT");
  const std::string doc = ResultText(result);
  EXPECT_NE(doc.find("<Record F1='' F2='' F4='X1' F5='20261217' F6='O1' F0='0' F3='0' F7='0' F8='1' F9='' F10=''  />"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<Record F1='' F2='餘額不足' F4='' F5='' F6='' F0='8200' F3='0' F7='0' F8='0' F9='E9' F10=''  />"),
            std::string::npos)
      << doc;
  ASSERT_EQ(mirror.m_caches.GetSize(), 2);
  auto* first = dynamic_cast<CResultOrder*>(mirror.GetCache(0));
  auto* second = dynamic_cast<CResultOrder*>(mirror.GetCache(1));
  EXPECT_EQ(first->OrderNo, "X1");
  EXPECT_EQ(first->Qoriginal, "2000");
  EXPECT_EQ(first->CreateTime, "100000");
  EXPECT_EQ(second->ErrMsg, "餘額不足");
  EXPECT_EQ(second->Qoriginal, "1000");  // trade type 5 converts here
  EXPECT_EQ(second->PromoteBroker, "PB");
  EXPECT_TRUE(second->OrderNo.IsEmpty());
}

TEST_F(OrderTest, MultiCancelSendsEachCancellationAndCompletesItsRecord) {
  mock.SetReply("eMultiCancelOrder.aspx",
                {200, "<Result><Data><Row OrderNo='X1' TDate='20261217' OID='O1' Mode='1' Qcurrent='0'"
                      " UpdateTime='20261217 101000' CreateTime='20261217 100000' Code='0' CodeMsg='刪單成功'/>"
                      "</Data></Result>"});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"A0001", "20261217", "0", "0", "O1", "X1", "2330", "1", "1"});
  CResultMirror mirror;
  CString result;
  ASSERT_EQ(Call(2, 12, accounts, rows, result, &mirror), 1);
  EXPECT_EQ(mock.Last().Field("p1"), "A0001|20261217|0|0|O1|X1|2330|B|1");
  auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(0));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->UpdateTime, "101000");
  EXPECT_EQ(order->Qcurrent, "0");
  EXPECT_EQ(order->CodeMsg, "刪單成功");
  EXPECT_NE(ResultText(result).find("F3='1'"), std::string::npos);  // the sent pre-order flag
}

TEST(RequestBody, SignatureSchemeTakesThePlaceOfTheTimeStampFields) {
  ASSERT_TRUE(ts::TsApp().EnsureCipherEngine());
  Accounts accounts;
  accounts.Add("A0001");
  ts::ZUDRequestBody body;
  body.SetSScheme(TRUE);
  ASSERT_TRUE(body.AddUserFields(&accounts.array, TRUE));
  std::string text = body.GetBody().str();
  std::vector<std::pair<std::string, std::string>> fields;
  for (size_t start = 0; start < text.size();) {
    size_t amp = text.find('&', start);
    std::string pair = text.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    size_t eq = pair.find('=');
    fields.emplace_back(pair.substr(0, eq), FormDecode(pair.substr(eq + 1)));
    if (amp == std::string::npos) break;
    start = amp + 1;
  }
  std::vector<std::string> names;
  for (const auto& f : fields) names.push_back(f.first);
  EXPECT_EQ(names, (std::vector<std::string>{"u0", "u1", "u4", "u5", "u6", "u7", "u8", "u9", "s0", "s1", "s2"}));
  const std::string stamp = "20261217100000";
  EXPECT_EQ(fields[10].second, stamp);
  EXPECT_EQ(DecryptUserValue(fields[8].second, stamp), "A123456789");
  EXPECT_EQ(fields[9].second, Sha1Base64("pw1234" + stamp));
}
