// The other request classes through the mock brokerage: account pages and
// certificate checks, account queries, held orders, lists, real-time
// positions, transactions, underwriting, the second holdings form and the
// mixed-market requests.
#include "TsTestSupport.h"
#include "futures/ResultTfxOrder.h"
#include "hk/ResultHKOrder.h"

using namespace tstest;

namespace {

class RequestTest : public SessionTest {
 protected:
  struct Outcome {
    int kind;
    std::string document;
    RecordedRequest request;
  };
  Outcome Run(int cmd, int subCmd, std::initializer_list<const char*> row, const std::string& page,
              const std::string& reply, CResultMirror* mirror = nullptr, CTSCASign* sign = nullptr) {
    mock.SetReply(page, {200, reply});
    Accounts accounts;
    accounts.Add("A0001");
    Rows rows;
    if (row.size()) rows.Add(row);
    CString result;
    int kind = Call(cmd, subCmd, accounts, rows, result, mirror, sign);
    return {kind, ResultText(result), mock.Last()};
  }
};

std::string Records(const std::string& inner) { return "<Records>" + inner + "</Records>"; }

}  // namespace

TEST_F(RequestTest, CertificateChecksAndAccountPages) {
  CTSCASign sign;
  for (int i = 0; i < 7; ++i) sign.m_strText[i].Format("s%d", i + 1);
  auto check = Run(1, 8, {"x", "y"}, "eCASignCheck.aspx", "<Result><Data Ok='1'><V>一</V></Data></Result>", nullptr,
                   &sign);
  ASSERT_EQ(check.kind, 1);
  EXPECT_EQ(check.request.FieldNames(), (std::vector<std::string>{"p0", "p1", "p2", "p3"}));
  EXPECT_EQ(check.request.Field("p0"), "s4");
  EXPECT_EQ(check.request.Field("p3"), "s6");
  EXPECT_EQ(check.document, SuccessDocument("", "<Info><Data Ok=\"1\"><V>一</V></Data></Info>"));
  EXPECT_EQ(Run(1, 8, {}, "eCASignCheck.aspx", "<Result/>", nullptr, &sign).document,
            ErrorDocument(8200, "8200", "(E004)處理錯誤：非預期的資料格式。", 0));

  auto status = Run(1, 9, {}, "eCAStatusCheck.aspx",
                    "<Result><Data><CA Type='A' N='1'/><CA Type='' N='2'/><CA N='3'/></Data></Result>");
  EXPECT_EQ(status.document, SuccessDocument("", "<Info><Data><CA Type=\"A\" N=\"1\"/></Data></Info>"));
  EXPECT_TRUE(status.request.HasField("u0"));
  EXPECT_FALSE(status.request.HasField("ca0"));  // no certificate record given

  auto page = Run(1, 11, {}, "eQueryAccountHtm.aspx", "<Result><![CDATA[<p>帳戶</p>]]></Result>");
  EXPECT_EQ(page.document, SuccessDocument("", "<Info><Data><![CDATA[<p>帳戶</p>]]></Data></Info>"));
}

TEST_F(RequestTest, AccountQueriesDeriveTheirFields) {
  EXPECT_EQ(Run(2, 19, {}, "eBankBalance.aspx",
                "<Result><Data><Row AID='A' Remark='r' CreateTime='20240105 093015'/><Row CreateTime='2024-01-05'/>"
                "</Data></Result>")
                .document,
            SuccessDocument("", Records("<Record F0='A' F1='' F4='' F5='' F6='' F7='' F8='r' F2='20240105' "
                                        "F3='093015'  /><Record F0='' F1='' F4='' F5='' F6='' F7='' F8='' F2='' F3=''  "
                                        "/>")));
  EXPECT_EQ(Run(2, 61, {}, "etdate.aspx",
                "<Result><Data><Row TradeTime='0900-1330' HaltTime='1200-1245' NextChangTime='20240105 083000'/>"
                "<Row TradeTime='0900'/></Data></Result>")
                .document,
            SuccessDocument("", Records("<Record F0='' F5='' F6='' F7='' F8='' F11='' F12='' F1='0900' F2='1330' "
                                        "F3='1200' F4='1245' F9='20240105' F10='083000'  />")));
  auto matches = Run(2, 9, {}, "eHisMatch.aspx",
                     "<Result><Data><Row TDate='20240104' MatchTime='150000' Price='12.5' Qmatched='1000'/>"
                     "<Row TDate='20240105' MatchTime='093000' BS='MS'/><Row TDate='20240105' MatchTime='093015250'/>"
                     "</Data></Result>");
  const std::string& doc = matches.document;
  size_t a = doc.find("F8='093015250'"), b = doc.find("F8='093000'"), c = doc.find("F8='150000'");
  ASSERT_NE(c, std::string::npos);
  EXPECT_TRUE(a < b && b < c) << doc;  // newest first
  EXPECT_NE(doc.find("F3='4'"), std::string::npos);
  EXPECT_NE(doc.find("F7='12500.00'"), std::string::npos);
  EXPECT_NE(Run(2, 42, {}, "eHisMatch.aspx", "<Result><Data><Row MatchTime='093015250'/></Data></Result>")
                .document.find("F8='093015'"),
            std::string::npos);
  EXPECT_EQ(Run(2, 27, {}, "eIavg.aspx", "<Result><Data><Row ErrMsg='x'/><Row/></Data></Result>").document,
            SuccessDocument("", Records("<Record F1='' F2='x' F0='8200'  /><Record F1='' F2='' F0='0'  />")));
}

TEST_F(RequestTest, CreditAndPositionsArePostedTogether) {
  mock.SetReply("ePositionlist.aspx", {200, "<Result><Data><Row Retio='1.5' Ratio='9'/></Data></Result>"});
  auto both = Run(2, 7, {"x"}, "eCredit.aspx", "<Result><Data><Row Info0='a' Info4='e'/></Data></Result>");
  ASSERT_EQ(both.kind, 1);
  auto requests = mock.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Page(), "eCredit.aspx");
  EXPECT_EQ(requests[1].Page(), "ePositionlist.aspx");
  EXPECT_NE(both.document.find("<Summary F0='a' F1='' F2='' F3='' F4='e'  />"), std::string::npos);
  EXPECT_NE(both.document.find("F13='1.5'"), std::string::npos);  // "Retio", not "Ratio"
  EXPECT_EQ(Run(2, 43, {}, "ePositionList.aspx", "<Result/>").request.Page(), "ePositionList.aspx");
  mock.SetReply("ePositionlist.aspx", {200, "<Result/>"});
  auto twoRows = Run(2, 37, {}, "eCredit.aspx", "<Result><Data><Row Info0='a'/><Row Info0='b'/></Data></Result>");
  EXPECT_EQ(twoRows.kind, 1);
  EXPECT_EQ(twoRows.document.find("Summary"), std::string::npos);
}

TEST_F(RequestTest, ConditionalOrdersAreKeptAndCompleted) {
  CResultMirror mirror;
  auto set = Run(2, 28, {"20240101", "20240131", "0", "0", "2", "2330", "3", "", "", "", "", "PT", "0930", "10", "600",
                          "5", "1", "30", "TSE"},
                 "eIOrderSet.aspx", "<Result><Data><Row IOID='I9' Date='20240105'/></Data></Result>", &mirror);
  ASSERT_EQ(set.kind, 1);
  EXPECT_EQ(set.request.Field("p4"), "S");
  EXPECT_TRUE(set.request.HasField("u4"));  // password at level 0
  EXPECT_EQ(set.document, SuccessDocument("", Records("<Record F1='I9' F2='20240105' F0='0'  />")));
  auto* order = dynamic_cast<CResultIOrder*>(mirror.GetCache(0));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Text(10), "2");
  EXPECT_EQ(order->Text(14), "3000");
  EXPECT_TRUE(order->Text(33).IsEmpty());
  EXPECT_EQ(order->Text(15), "I9");
  EXPECT_EQ(order->Text(38), "0");
  EXPECT_EQ(order->Text(48), "TSE");

  EXPECT_EQ(Run(2, 31, {"", "20240105", "1", "I9"}, "eIExecute.aspx", "<Result/>").request.Field("p2"), "F");
  EXPECT_EQ(Run(2, 31, {"", "20240105", "2", "I9"}, "eIExecute.aspx", "<Result/>").request.Field("p2"), "");

  CResultMirror cancels;
  mock.SetReply("eIOrderMultiCancel.aspx",
                {200, "<Result><Data><Row ErrCode='E01'/><Row IOID='I2' Date='20240105' Mode='1'/></Data></Result>"});
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  rows.Add({"20240105", "0", "I1"});
  rows.Add({"20240105", "1", "I2"});
  CString result;
  ASSERT_EQ(Call(2, 35, accounts, rows, result, &cancels), 1);
  EXPECT_EQ(mock.Last().Field("p0"), "2");
  EXPECT_EQ(mock.Last().Field("p2"), "20240105|F|I2");
  EXPECT_NE(ResultText(result).find("<Record F1='E01' F2='' F4='' F5='' F0='8200' F3='0'  />"), std::string::npos);
  auto* second = dynamic_cast<CResultIOrder*>(cancels.GetCache(1));
  EXPECT_EQ(second->Text(38), "1");
  EXPECT_EQ(dynamic_cast<CResultIOrder*>(cancels.GetCache(0))->Text(2), "E01");
}

TEST_F(RequestTest, HeldOrderListsSortAndAttachDetailsToTheirOwnOrders) {
  CResultMirror mirror;
  mirror.m_caches.Add(new CResultMatch);  // left by an earlier call
  auto list = Run(2, 29, {}, "eIQuery.aspx",
                  "<Result><Data><Row IOID='old' CreateTime='20240104 090000' ReachType='1'/>"
                  "<Row IOID='new' CreateTime='20240105 090000' ReachType='10' CanCancel='y' CanExecute='N'"
                  " CanSuspend='Y' State='15' Qcurrent='1000' Qmatched='300'><Detail><Subrow AID='A' OrderNo='N1'/>"
                  "</Detail></Row></Data></Result>",
                  &mirror);
  ASSERT_EQ(list.kind, 1);
  EXPECT_LT(list.document.find("F8='new'"), list.document.find("F8='old'"));
  ASSERT_EQ(mirror.m_caches.GetSize(), 3);
  auto* fresh = dynamic_cast<CResultIOrder*>(mirror.GetCache(1));
  auto* older = dynamic_cast<CResultIOrder*>(mirror.GetCache(2));
  ASSERT_TRUE(fresh && older);
  EXPECT_EQ(fresh->Text(15), "new");
  EXPECT_EQ(fresh->Text(20), "5");
  EXPECT_EQ(fresh->Text(23), "0");
  EXPECT_EQ(fresh->Text(32), "700");
  EXPECT_EQ(fresh->Text(43), "1");
  ASSERT_NE(fresh->Details(), nullptr);
  EXPECT_EQ(static_cast<CResultIOrderDetail*>(fresh->Details()->GetAt(0))->Text(15), "N1");
  EXPECT_EQ(older->Details(), nullptr);

  CResultMirror sa;
  auto scheduled = Run(2, 57, {"x", "a", "b"}, "eSAQuery.aspx",
                       "<Result><Data><Row SAOID='S1' State='5' Qexec='10' Qmatched='4' BS='OB'><Detail>"
                       "<Subrow Action='30' Qexec='2'/><Subrow Action='35'/></Detail></Row></Data></Result>",
                       &sa);
  EXPECT_EQ(scheduled.request.Field("p0"), "1");
  EXPECT_EQ(scheduled.request.Field("p2"), "b");
  auto* held = dynamic_cast<CResultIOrder*>(sa.GetCache(0));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->Text(23), "0");
  EXPECT_EQ(held->Text(32), "6");
  ASSERT_EQ(held->Details()->GetSize(), 2);
  EXPECT_EQ(static_cast<CResultIOrderDetail*>(held->Details()->GetAt(0))->Text(1), "30");
  EXPECT_EQ(static_cast<CResultIOrderDetail*>(held->Details()->GetAt(1))->Text(1), "99");
  EXPECT_EQ(static_cast<CResultIOrderDetail*>(held->Details()->GetAt(0))->Text(26), "OB");
}

TEST_F(RequestTest, ScheduledOrdersAreKeptAndCancellationsRecorded) {
  CResultMirror mirror;
  auto set = Run(2, 54, {"D", "0", "0", "4", "2330", "5", "0", "600", "", "P9", "", "", "0930", "10", "30"},
                 "eSAOrderSet.aspx", "<Result><Data><Row SAOID='S1' TDate='20240105'/></Data></Result>", &mirror);
  EXPECT_EQ(set.request.Field("p3"), "MS");
  auto* order = dynamic_cast<CResultIOrder*>(mirror.GetCache(0));
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->Text(14), "5000");
  EXPECT_EQ(order->Text(10), "4");
  EXPECT_EQ(order->Text(15), "S1");
  EXPECT_EQ(order->Text(51), "D");

  CResultMirror cancels;
  auto multi = Run(2, 56, {"x"}, "eSAOrderMultiCancel.aspx",
                   "<Result><Data><Row ErrMsg='x'/><Row SAOID='S2' Date='20240105'/></Data></Result>", &cancels);
  EXPECT_NE(multi.document.find("F0='8200'"), std::string::npos);
  ASSERT_EQ(cancels.m_caches.GetSize(), 1);
  EXPECT_EQ(dynamic_cast<CResultIOrder*>(cancels.GetCache(0))->Text(15), "S2");
}

TEST_F(RequestTest, RealTimePositionsInBothLayouts) {
  const char* reply =
      "<Result><Data><Row TT='0' StockID='2330' Qty0Info3='1' Qty0Info4='2' Qty0Info6='7' QtyToday='9'/>"
      "<Row StockID='0050'/><Row StockID='1101'/></Data></Result>";
  CResultMirror mirror;
  auto wide = Run(2, 6, {}, "eRtPosition.aspx", reply, &mirror);
  const std::string& doc = wide.document;
  EXPECT_LT(doc.find("F1='0050'"), doc.find("F1='1101'"));
  EXPECT_LT(doc.find("F1='1101'"), doc.find("F1='2330'"));
  EXPECT_NE(doc.find("F5='2' F6='1' F7='' F8='7'"), std::string::npos);
  EXPECT_NE(doc.find("F3='7'"), std::string::npos);
  auto* holding = dynamic_cast<CResultHolding*>(mirror.GetCache(2));
  ASSERT_NE(holding, nullptr);
  EXPECT_EQ(holding->QtyGroup[0].Value[1], "7");
  EXPECT_EQ(holding->QtyGroup[0].Value[6], "7");
  EXPECT_EQ(holding->Marker, "0");
  void* indexed = nullptr;
  EXPECT_TRUE(mirror.m_keyIndex.Lookup("_2330", indexed));

  CResultMirror narrow;
  auto small = Run(2, 18, {}, "eRtPosition.aspx", reply, &narrow);
  EXPECT_NE(small.document.find("<Record F0='0' F1='2330' F2=''  />"), std::string::npos);
  auto* h = dynamic_cast<CResultHolding*>(narrow.GetCache(2));
  EXPECT_EQ(h->QtyGroup[0].Value[1], "7");
  EXPECT_EQ(h->QtyGroup[0].Value[3], "2");
  EXPECT_TRUE(h->QtyGroup[0].Value[6].IsEmpty());
  EXPECT_EQ(h->QtyToday, "9");
}

TEST_F(RequestTest, TransactionsGainsAndUnderwriting) {
  EXPECT_NE(Run(2, 5, {}, "eTrans.aspx", "<Result><Data><Row BS='MS' F7='100' F9='-20' F11='x'/></Data></Result>")
                .document.find("F1='' F4='4' F14='80'  />"),
            std::string::npos);
  EXPECT_NE(Run(2, 24, {}, "eUnGains.aspx", "<Result><Data><Row BS='S'/></Data></Result>").document.find("F5='2'"),
            std::string::npos);
  EXPECT_EQ(Run(2, 25, {}, "eGainlist.aspx", "<Result/>").document,
            ErrorDocument(8200, "8200", "(E004)處理錯誤：非預期的資料格式。", 0));
  for (int sub : {13, 36, 44}) EXPECT_EQ(Run(2, sub, {}, "eTransMoney.aspx", "<Result/>").request.Page(), "eTransMoney.aspx");

  auto subscribe = Run(3, 3, {"x"}, "eOrderUnderwriting.aspx", "<Result><Data>OK]]>done</Data></Result>");
  EXPECT_EQ(subscribe.document, SuccessDocument("", "<Info><Data><![CDATA[OK]]]]><![CDATA[>done]]></Data></Info>"));
  EXPECT_NE(Run(3, 1, {}, "eQueryUnderwriting.aspx",
                "<Result><Data><Row StockID='1' CancelQty='2'/></Data></Result>")
                .document.find("F22='' F23='2'  />"),
            std::string::npos);
  Accounts accounts;
  accounts.Add("A0001");
  Rows rows;
  CString result;
  EXPECT_EQ(Call(3, 5, accounts, rows, result, nullptr), 0);
}

TEST_F(RequestTest, SecondHoldingsFormKeepsRowsAndItsOwnValues) {
  CResultMirror mirror;
  auto out = Run(2, 50, {}, "eQueryTrade2.aspx",
                 "<Result><Data Type='2'><Row StockID='2330' Type='0' Qty0Info1='10' Qty0Info4='3' Qty0Info5='2'"
                 " DayTradeMatch='1' Qty3Info1='4' Qty3Info4='1'/><Row StockID='2330' Type='1' Qty1Info1='5'"
                 " Qty1Info4='2' Qty1Info5='3' Qty2Info5='1'/></Data><Data Type='0'><Row OrderNo='X'"
                 " CreateTime='20240105 101520047'/></Data><Data Type='1'><Row MatchTime='101520'/></Data></Result>",
                 &mirror);
  ASSERT_EQ(out.kind, 1);
  ASSERT_EQ(mirror.m_caches.GetSize(), 4);
  std::vector<CString> group0, group1;
  for (int i = 0; i < 2; ++i) {
    auto* h = dynamic_cast<CResultHolding*>(mirror.GetCache(i));
    ASSERT_NE(h, nullptr);
    group0.push_back(h->QtyGroup[0].Value[1]);
    group1.push_back(h->QtyGroup[1].Value[1]);
  }
  EXPECT_NE(std::find(group0.begin(), group0.end(), CString("16")), group0.end());
  EXPECT_NE(std::find(group1.begin(), group1.end(), CString("5")), group1.end());
  auto* order = dynamic_cast<CResultOrder*>(mirror.GetCache(2));
  EXPECT_EQ(order->CreateTime, "101520");
  EXPECT_TRUE(order->CreateTimeExact.IsEmpty());
  auto* fill = dynamic_cast<CResultMatch*>(mirror.GetCache(3));
  EXPECT_EQ(fill->Text(16), "101520");
  EXPECT_TRUE(fill->Text(24).IsEmpty());
}

TEST_F(RequestTest, MixedMarketOrdersTravelAsBlocksAndComeBackPerMarket) {
  Blocks blocks;
  ZUDOrderBlockParam& stock = blocks.Add("0", "A1", 1, "A1");
  blocks.AddRow(stock, {"A1", "x", "0", "0", "1", "5566", "1", "0", "10", "", ""});
  ZUDOrderBlockParam& futures = blocks.Add("1", "F1", 2, "F1");
  blocks.AddRow(futures, {"F1", "", "TXF", "TXFA4", "2", "1", "17000", "1", "0", "1", "", "", "", "C9"});
  ZUDOrderBlockParam& hk = blocks.Add("2", "H1", 3, "H1");
  blocks.AddRow(hk, {"H1", "20240105", "0", "", "6"});
  blocks.Add("7", "X1", 1, "X1");  // not among the keys "0" to "3": never sent
  mock.SetReply("eXMultiOrder.aspx",
                {200, "<Result><Data id='A1' mk='S'><Row OrderNo='N1' TDate='20240105' OID='O1' Mode='1'"
                      " IsPreOrder='y' CreateTime='20240105 093015' Cond='I' Code='0'/></Data>"
                      "<Data id='F1' mk='f'><Row ErrMsg='保證金不足'/></Data>"
                      "<Data id='H1' mk='hk'><Row OID='77' TDate='20240105' Type='2'/></Data>"
                      "<Data id='Z'><Row OrderNo='ignored'/></Data></Result>"});
  Accounts accounts;
  accounts.Add("A1");
  Rows rows;
  CResultMirror mirror;
  CString result;
  ASSERT_EQ(session().RequestData(6, 1, "", &accounts.array, &rows.array, &blocks.map, result, &mirror), 1)
      << ResultText(result);
  RecordedRequest r = mock.Last();
  EXPECT_EQ(r.Field("p0"),
            "<Result><Data id='A1' mk='S'><Row aid='A1'  p0='x' p1='0' p2='0' p3='B' p4='5566' p5='1' p6='0' p7='10' "
            "p8='' p9='' /><CA0></CA0><CA1></CA1><CA2></CA2><CA3></CA3><CA4></CA4><CA5></CA5><CA6></CA6></Data>"
            "<Data id='F1' mk='F'><Row aid='F1'  p0='' p1='TXF' p2='TXFA4' p3='S' p4='1' p5='17000' p6='1' p7='0' "
            "p8='F' p9='' p10='' p11='' p12='C9' /><CA0></CA0><CA1></CA1><CA2></CA2><CA3></CA3><CA4></CA4><CA5></CA5>"
            "<CA6></CA6></Data><Data id='H1' mk='HK'><Row aid='H1'  p0='20240105' p1='0' p2='' p3='OS' /><CA0></CA0>"
            "<CA1></CA1><CA2></CA2><CA3></CA3><CA4></CA4><CA5></CA5><CA6></CA6></Data></Result>");
  const std::string doc = ResultText(result);
  EXPECT_NE(doc.find("<OrderBlock id='A1' mk='S'>\r\n<Record  F0='0'  F1=''  F2=''  F3='1'  F4='N1'  F5='20240105'  "
                     "F6='O1'  F7='1'  F8='1'  F9='0'  F10=''  />"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<OrderBlock id='F1' mk='f'>\r\n<Record  F0='8200'  F1=''  F2='保證金不足'  F3=''  F4=''  F5=''  "
                     "F6=''  F7='0'  F8='1'  F9=''  F10=''  />"),
            std::string::npos)
      << doc;
  EXPECT_NE(doc.find("<OrderBlock id='H1' mk='hk'>\r\n<Record  F0='0'  F1=''  F2=''  F3='2'  F4=''  F5='77'  "
                     "F6='20240105'  F7='0'  />"),
            std::string::npos)
      << doc;
  EXPECT_EQ(doc.find("ignored"), std::string::npos);

  ASSERT_EQ(mirror.m_orderBlocks.GetSize(), 3);
  CFmtOrderBlock* s = mirror.GetOrderBlock(0);
  EXPECT_EQ(s->m_strId, "A1");
  auto* stockOrder = static_cast<CResultOrder*>(s->m_records[0]);
  EXPECT_EQ(stockOrder->Qoriginal, "1000");  // trade type 0: lots to shares
  EXPECT_EQ(stockOrder->OrderNo, "N1");
  EXPECT_EQ(stockOrder->CreateTimeExact, "093015.000");
  EXPECT_EQ(stockOrder->Cond, "2");
  auto* futuresOrder = static_cast<CResultTfxOrder*>(mirror.GetOrderBlock(1)->m_records[0]);
  EXPECT_EQ(futuresOrder->ErrMsg, "保證金不足");
  EXPECT_EQ(futuresOrder->CommID, "TXFA4");
  EXPECT_EQ(futuresOrder->BS, "2");
  EXPECT_TRUE(futuresOrder->OrderNo.IsEmpty());
  EXPECT_EQ(mirror.GetOrderBlock(2)->m_strId, "H1");  // the unsent block "Z" renames nothing
  auto* hkOrder = static_cast<CResultHKOrder*>(mirror.GetOrderBlock(2)->m_records[0]);
  EXPECT_EQ(hkOrder->AID, "H1");
  EXPECT_EQ(hkOrder->Text(1), "20240105");
}
