#include <gtest/gtest.h>

#include "app/StockMgr.h"
#include "core/util/SymbolInput.h"
#include "core_test_util.h"
#include "koStock/koStock.h"
#include "koSymbol/koSymbol.h"
#include "testkit/testkit.h"

namespace {

class SymbolInputTest : public ::testing::Test {
 protected:
  void SetUp() override { stock.SetSymbolListMgr(&lists); }
  CKOSymbolListMgr lists;
  CStockMgr stock;
};

TEST_F(SymbolInputTest, TypedTextBecomesOneId) {
  struct Case { const char* typed; const char* id; } cases[] = {
      {"2330.TW", "2330.TW"},   {" 2330.tw ", "2330.TW"}, {"2330", "2330.TW"},
      {"2330 台積電", "2330.TW"}, {"AAPL.US", "AAPL.US"},   {"00005.HK", "00005.HK"},
  };
  for (const auto& c : cases) {
    CString id = "untouched";
    EXPECT_EQ(ParseSymbolInput(nullptr, c.typed, id, "", TRUE), 1) << c.typed;
    EXPECT_EQ(id, c.id) << c.typed;
  }
  CString id = "untouched";
  // No single symbol: the search dialog, cancelled here.
  for (int i = 0; i < 2; ++i)
    kotest::ScriptDialog(56000, [](HWND d) { ::SendMessage(d, WM_COMMAND, IDCANCEL, 0); });
  EXPECT_EQ(ParseSymbolInput(nullptr, "NOSUCH.TW", id, "", TRUE), 0);
  EXPECT_EQ(ParseSymbolInput(nullptr, "2330.XX", id, "", TRUE), 0);  // unknown exchange
  EXPECT_EQ(id, "untouched");
  EXPECT_EQ(kotest::PendingScripts(), 0u);
  EXPECT_EQ(ParseSymbolWithExchange(nullptr, "2330.TW", id, 1, "", TRUE), 1);
  EXPECT_EQ(id, "2330.TW");

  CUIntArray hk;
  hk.Add(7);
  EXPECT_EQ(ParseSymbolInputInExchanges(nullptr, "00005", id, hk, "", TRUE), 1);
  EXPECT_EQ(id, "00005.HK");

  stock.SetSymbolListMgr(nullptr);  // no list manager: no answer
  EXPECT_EQ(ParseSymbolInput(nullptr, "2330.TW", id, "", TRUE), 0);
}

TEST_F(SymbolInputTest, DisplayTexts) {
  CString text, id;
  ASSERT_EQ(GetSymbolInfoText("2330.TW", text), 1);
  EXPECT_EQ(text, "2330 台積電");  // a default market: the bare code
  ASSERT_EQ(GetSymbolInfoText("AAPL.US", text), 1);
  EXPECT_EQ(text, "AAPL.US 蘋果");  // another market: the full id
  EXPECT_EQ(GetSymbolInfoText("NOSUCH.TW", text), 0);

  EXPECT_EQ(ChooseSymbol(nullptr, "2330", id, text), 1);
  EXPECT_EQ(id, "2330.TW");
  EXPECT_EQ(text, "2330 台積電");

  CStockKey key;
  ASSERT_TRUE(key.Setup("2330.TW"));
  // The short code is the symbol table's answer for the id: the code alone
  // on its default market.
  EXPECT_EQ(stock.HandleDefaultExchangeSymbol("2330.TW"), "2330");
  EXPECT_EQ(FormatSymbolNameText(&key, "2330.TW", "", TRUE, FALSE),
            "台積電(" + stock.HandleDefaultExchangeSymbol("2330.TW") + ")");
  EXPECT_EQ(FormatSymbolNameText(nullptr, "2330.TW", "", FALSE, TRUE), "台積電");
  EXPECT_EQ(FormatSymbolNameText(nullptr, "NOSUCH.TW", "", TRUE, TRUE), "NOSUCH.TW");

  EXPECT_EQ(GetSymbolExchangePart("2330.TW"), "TW");
  EXPECT_EQ(GetSymbolExchangePart(""), "");
  EXPECT_EQ(IsKnownSymbol(&stock, "2330.TW"), 1);
  EXPECT_EQ(IsKnownSymbol(&stock, "NOSUCH.TW"), 0);
  EXPECT_EQ(IsKnownSymbol(nullptr, "2330.TW"), 0);
}

TEST(SymbolText, ListSeparatorsAndFirstWord) {
  EXPECT_EQ(ConvertSymbolListSeparators("2330-TW,TXF-1.TF,,"), "2330.TW,TXF-1.TF");
  EXPECT_EQ(ConvertSymbolListSeparators(""), "");
  EXPECT_EQ(ConvertSymbolListSeparators("a-b,,c-d"), "a.b,,c.d");
  CString out;
  TakeTextBeforeSpace("2330 台積電", out);
  EXPECT_EQ(out, "2330");
  TakeTextBeforeSpace(" x", out);
  EXPECT_EQ(out, " x");
}

}  // namespace
