// The toolkit's list control with its own header: header clicks through the
// list base's hook, the sort arrow, and the row sorter.
#include "frame_support.h"
#include "toolkit/toolkit.h"

using namespace frametest;
using namespace kotest;

namespace {

// As the program's sized list: sorts by text on header clicks.
class CSortingList : public CXTListCtrl {
 public:
  CXTFlatHeaderCtrl m_header;
  CSortingList() {
    m_nSortedCol = -1;
    m_bAscending = TRUE;
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHEADER*>(lParam);
    if (hdr->hdr.code != HDN_ITEMCLICKA && hdr->hdr.code != HDN_ITEMCLICKW)
      return CXTListCtrl::OnNotify(wParam, lParam, pResult);
    if (hdr->iButton != 0) return FALSE;
    m_bAscending = hdr->iItem == m_nSortedCol ? !m_bAscending : TRUE;
    m_nSortedCol = hdr->iItem;
    m_header.SetSortImage(m_nSortedCol, m_bAscending);
    CXTSortClass(this, m_nSortedCol).Sort(m_bAscending != FALSE, xtSortString);
    return TRUE;
  }
};

class ToolkitListCtrlTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 300),
                              nullptr, 0));
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 410, 290), &host, 1261));
    list.SetExtendedStyle(0x501);
    list.InsertColumn(0, "交易所", LVCFMT_LEFT, 170);
    list.InsertColumn(1, "備註", LVCFMT_LEFT, 200);
    const char* rows[][2] = {{"TSE", "b"}, {"HKEX", "c"}, {"SSE", "a"}, {"NYSE", "c"}};
    for (int i = 0; i < 4; ++i) {
      list.InsertItem(i, rows[i][0]);
      list.SetItemText(i, 1, rows[i][1]);
      list.SetItemData(i, DWORD_PTR(100 + i));
    }
    ASSERT_TRUE(list.SubclassHeader(&list.m_header));
  }
  void TearDown() override {
    if (host.m_hWnd) host.DestroyWindow();
    ResourceFixture::TearDown();
  }
  std::vector<std::string> Column(int col) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i) out.emplace_back(list.GetItemText(i, col));
    return out;
  }
  void ClickHeader(int col) {
    CRect r;
    list.m_header.GetItemRect(col, &r);
    click(list.m_header.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
    advance(1000);  // no double click
  }
  int Format(int col) {
    HDITEM item{};
    item.mask = HDI_FORMAT;
    list.m_header.GetItem(col, &item);
    return item.fmt & (HDF_SORTUP | HDF_SORTDOWN);
  }
  CWnd host;
  CSortingList list;
};

}  // namespace

TEST_F(ToolkitListCtrlTest, HeaderClicksSortAscendingThenDescendingWithTheArrowAndTheRowsKeepTheirData) {
  EXPECT_EQ(list.GetHeader(), &list.m_header);
  EXPECT_EQ(list.GetExtendedStyle() & 0x501, DWORD(0x501));
  ClickHeader(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"HKEX", "NYSE", "SSE", "TSE"}));
  EXPECT_EQ(Format(0), HDF_SORTUP);
  EXPECT_TRUE(list.m_header.GetAscending());
  ClickHeader(0);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"TSE", "SSE", "NYSE", "HKEX"}));
  EXPECT_EQ(Format(0), HDF_SORTDOWN);
  EXPECT_FALSE(list.m_header.GetAscending());
  // Another column starts ascending; equal texts keep their order; the
  // arrow moves.
  ClickHeader(1);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "b", "c", "c"}));
  EXPECT_EQ(Column(0), (std::vector<std::string>{"SSE", "TSE", "NYSE", "HKEX"}));
  EXPECT_EQ(Format(0), 0);
  EXPECT_EQ(Format(1), HDF_SORTUP);
  EXPECT_EQ(list.m_header.GetSortedCol(), 1);
  // Item data went with its row.
  EXPECT_EQ(list.GetItemData(0), DWORD_PTR(102));
  EXPECT_EQ(list.GetItemData(3), DWORD_PTR(101));
}

TEST_F(ToolkitListCtrlTest, TheSorterComparesNumbersAsNumbers) {
  const char* values[] = {"10", "9", "-2.5", "100"};
  for (int i = 0; i < 4; ++i) list.SetItemText(i, 1, values[i]);
  struct Case {
    XTSortType type;
    bool asc;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {xtSortString, true, {"-2.5", "10", "100", "9"}},
      {xtSortInt, true, {"-2.5", "9", "10", "100"}},
      {xtSortDecimal, false, {"100", "10", "9", "-2.5"}},
  };
  for (const Case& c : cases) {
    CXTSortClass(&list, 1).Sort(c.asc, c.type);
    EXPECT_EQ(Column(1), c.want) << "type " << int(c.type);
  }
}

TEST_F(ToolkitListCtrlTest, WithColumnSizingDisabledTheDividersDoNotMove) {
  CRect r;
  list.m_header.GetItemRect(0, &r);
  int before = list.GetColumnWidth(0);
  list.DisableColumnSizing(TRUE);
  drag(list.m_header.m_hWnd, CPoint(r.right - 1, r.CenterPoint().y), CPoint(r.right + 40, r.CenterPoint().y));
  EXPECT_EQ(list.GetColumnWidth(0), before);
  advance(1000);
  list.DisableColumnSizing(FALSE);
  drag(list.m_header.m_hWnd, CPoint(r.right - 1, r.CenterPoint().y), CPoint(r.right + 40, r.CenterPoint().y));
  EXPECT_GT(list.GetColumnWidth(0), before);
}
