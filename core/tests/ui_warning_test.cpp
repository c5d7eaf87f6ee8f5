// The exchange quote information dialog run modally: its notice, columns and
// rows from the login service, closed with its button; without rows it
// closes itself.
#include <gtest/gtest.h>

#include <cstring>

#include "RHProxy/RHProxy.h"
#include "core/util/Watcher.h"
#include "core/util/WarnningDlg.h"
#include "core_test_util.h"
#include "koCommon/koCommon.h"
#include "testkit/drawlog.h"
#include "testkit/testkit.h"

namespace {

class WarningDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::UseTestResources();
    InitCommonControls();
  }
  void TearDown() override { kotest::ClearScripts(); }
};

std::string HeaderText(HWND list, int column) {
  char buf[64] = {};
  LVCOLUMN col = {};
  col.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
  col.pszText = buf;
  col.cchTextMax = sizeof buf;
  ::SendMessage(list, LVM_GETCOLUMN, column, reinterpret_cast<LPARAM>(&col));
  return std::string(buf) + "/" + std::to_string(col.cx) + "/" + std::to_string(col.fmt & LVCFMT_JUSTIFYMASK);
}

TEST_F(WarningDlgTest, ShowsTheNoticeAndOneRowPerExchangeWithARemark) {
  coretest::LoggedInSession session;
  ASSERT_TRUE(session.ok);
  std::string notice, headers, rows;
  DWORD exStyle = 0;
  kotest::ScriptDialog(CWarnningDlg::IDD, [&](HWND d) {
    kotest::pump();
    char buf[256] = {};
    ::GetDlgItemText(d, 651, buf, sizeof buf);
    notice = buf;
    HWND list = ::GetDlgItem(d, 1261);
    headers = HeaderText(list, 0) + "|" + HeaderText(list, 1);
    exStyle = DWORD(::SendMessage(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    CListCtrl* ctrl = static_cast<CListCtrl*>(CWnd::FromHandle(list));
    for (int i = 0; i < ctrl->GetItemCount(); ++i)
      rows += std::string(ctrl->GetItemText(i, 0).GetString()) + "=" + ctrl->GetItemText(i, 1).GetString() + ";";
    EXPECT_TRUE(kotest::snapshot(d, (kotest::KoHome() / "warning_dialog.png").string()));
    // The first row's exchange name is painted in the list.
    EXPECT_NE(kotest::FindText(list, "台灣"), nullptr) << kotest::DrawnTextDump(list);
    // The button closes it.
    CRect ok;
    ::GetWindowRect(::GetDlgItem(d, IDOK), &ok);
    kotest::click(::GetDlgItem(d, IDOK), ok.Width() / 2, ok.Height() / 2);
  });
  CWarnningDlg dlg;
  EXPECT_EQ(koDoModal(&dlg, 0, 1, nullptr), IDOK);
  EXPECT_EQ(kotest::PendingScripts(), 0u);
  EXPECT_EQ(notice, "投資人依延遲報價進行委託者,\r\n請先確認價差風險。");
  EXPECT_EQ(headers, "交易所/170/0|備註/200/0");
  EXPECT_EQ(exStyle & 0x501u, 0x501u);
  EXPECT_EQ(rows, "台灣=即時;台灣期權=即時;櫃買=即時;興櫃=即時;香港=即時;上海=即時;深圳=即時;美國=即時;外匯=即時;");
}

TEST_F(WarningDlgTest, ClosesItselfWhenNoExchangeHasARemark) {
  // Not logged in: the login service has no authorisation table.
  CWarnningDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST(ExchangeRemarks, FirstRecordOfTheExchangeWithARemarkAsA16BitId) {
  RHExchInfo exchanges[3] = {};
  const std::pair<int, const char*> ex[] = {{12, "上海"}, {1, "台灣"}, {7, "香港"}};
  for (int i = 0; i < 3; ++i) {
    exchanges[i].nExchID = ex[i].first;
    std::strcpy(exchanges[i].szName, ex[i].second);
  }
  struct Auth {
    const char* id;
    const char* remark;
  };
  // 12: first record without a remark, then "0012"; 1: "65537" is 1 as a
  // 16-bit number; 7: no record with a remark, no row.
  const Auth records[] = {{"12", ""}, {"0012", "延遲15分"}, {"65537", "即時"}, {"1", "不用"}, {"7", ""}};
  std::vector<char> auth(std::size(records) * 556, 0);
  for (size_t i = 0; i < std::size(records); ++i) {
    std::strcpy(&auth[i * 556], records[i].id);
    std::strcpy(&auth[i * 556 + 161], records[i].remark);
  }
  std::vector<ExchangeRemarkRow> rows = MatchExchangeRemarks(exchanges, 3, auth.data(), int(std::size(records)));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].exchange, "上海");
  EXPECT_EQ(rows[0].remark, "延遲15分");
  EXPECT_EQ(rows[1].exchange, "台灣");
  EXPECT_EQ(rows[1].remark, "即時");
  EXPECT_TRUE(MatchExchangeRemarks(exchanges, 3, nullptr, 0).empty());
}

}  // namespace
