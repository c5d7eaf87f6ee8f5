// The report control and the report-list layer: header clicks sort,
// hyperlinks notify, keys move the selection, rows scroll, groups and
// previews, virtual mode, column fitting, and what is drawn.
#include <gtest/gtest.h>

#include "afx.h"
#include "hl_ui_support.h"
#include "koReport/koReport.h"
#include "testkit/drawlog.h"

using namespace kotest;

namespace {

// A parent that keeps a copy of every report notification.
class ReportParent : public CWnd {
 public:
  struct Note {
    UINT code = 0;
    UINT id = 0;
    XTP_NM_REPORTRECORDITEM nm{};
  };
  std::vector<Note> notes;

  BOOL CreateTop(int width, int height) {
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    BOOL ok = CreateEx(0, cls, "reports", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, width,
                       height, nullptr, nullptr);
    ::SetForegroundWindow(m_hWnd);
    pump();
    return ok;
  }
  std::vector<Note> Of(UINT code) const {
    std::vector<Note> out;
    for (const auto& n : notes)
      if (n.code == code) out.push_back(n);
    return out;
  }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const auto& n : notes) out.push_back(n.code);
    return out;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      Note n;
      n.code = hdr->code;
      n.id = UINT(hdr->idFrom);
      if (hdr->code != NM_RETURN) n.nm = *reinterpret_cast<XTP_NM_REPORTRECORDITEM*>(lParam);
      notes.push_back(n);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

CXTPReportRecord* QuoteRecord(const char* symbol, double price, const char* note) {
  auto* r = new CXTPReportRecord;
  r->AddItem(new CXTPReportRecordItemText(symbol));
  r->AddItem(new CXTPReportRecordItemNumber(price, "%.2f"));
  r->AddItem(new CXTPReportRecordItemText(note));
  return r;
}

std::vector<std::string> ShownSymbols(CXTPReportControl& report) {
  std::vector<std::string> out;
  for (int i = 0; i < report.GetRows()->GetCount(); ++i) {
    CXTPReportRecord* rec = report.GetRows()->GetAt(i)->GetRecord();
    out.push_back(rec ? rec->GetItem(0)->GetCaption(nullptr).str() : "");
  }
  return out;
}

// Pixels of a box clearly darker than white: drawn text on a light ground.
int DarkPixels(HWND hwnd, const CRect& rc) {
  int n = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      COLORREF c = pixel(hwnd, x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 180) ++n;
    }
  return n;
}

void ClickHeader(CXTPReportControl& report, CXTPReportColumn* col) {
  CRect rc = col->GetRect();
  click(report, rc.left + 10, rc.CenterPoint().y);
  pump();
}

class koReportTest : public hltest::UiFixture {
 protected:
  void MakeQuotes(DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP) {
    ASSERT_TRUE(parent.CreateTop(460, 320));
    ASSERT_TRUE(report.Create(style, CRect(10, 10, 430, 260), &parent, 6966));
    report.AddColumn(new CXTPReportColumn(0, "商品", 120, FALSE));
    report.AddColumn(new CXTPReportColumn(1, "成交價", 100, FALSE));
    report.AddColumn(new CXTPReportColumn(2, "備註", 120, TRUE, XTP_REPORT_NOICON, FALSE));
    report.AddRecord(QuoteRecord("2330", 1010.5, "台積電"));
    report.AddRecord(QuoteRecord("2317", 180.25, "鴻海"));
    report.AddRecord(QuoteRecord("2454", 1320, "聯發科"));
    report.Populate();
    pump();
  }
  ReportParent parent;
  CXTPReportControl report;
};

// ---- sorting by the header

TEST_F(koReportTest, HeaderClicksSortAndReverseAndDrawTheTriangle) {
  MakeQuotes();
  CXTPReportColumns* cols = report.GetColumns();
  EXPECT_EQ(ShownSymbols(report), (std::vector<std::string>{"2330", "2317", "2454"})) << "record order unsorted";
  EXPECT_NE(FindText(report, "商品"), nullptr) << DrawnTextDump(report);
  EXPECT_NE(FindText(report, "1010.50"), nullptr) << DrawnTextDump(report);

  ClickHeader(report, cols->GetAt(1));
  EXPECT_EQ(ShownSymbols(report), (std::vector<std::string>{"2317", "2330", "2454"}));
  auto sorts = parent.Of(XTP_NM_REPORT_SORTORDERCHANGED);
  ASSERT_EQ(sorts.size(), 1u);
  EXPECT_EQ(sorts[0].nm.pColumn, cols->GetAt(1));
  EXPECT_EQ(sorts[0].id, 6966u);
  // Drawn in the new order, top to bottom.
  ASSERT_NE(FindText(report, "180.25"), nullptr);
  int y180 = FindText(report, "180.25")->rect.top;
  ASSERT_NE(FindText(report, "1320.00"), nullptr);
  EXPECT_LT(y180, FindText(report, "1320.00")->rect.top);

  // Caption and cell texts are on the surface.
  CRect head = cols->GetAt(0)->GetRect();
  head.DeflateRect(2, 2);
  EXPECT_GT(DarkPixels(report, head), 20);
  CXTPReportRow* row0 = report.GetRows()->GetAt(0);
  CRect cell = row0->GetItemRect(row0->GetRecord()->GetItem(2));
  cell.DeflateRect(0, 0, 0, 1);  // the grid line
  EXPECT_GT(DarkPixels(report, cell), 20) << "聯發科";
  CXTPReportRow* row2 = report.GetRows()->GetAt(2);
  CRect empty = row2->GetItemRect(row2->GetRecord()->GetItem(2));
  empty.DeflateRect(0, 0, 0, 1);
  empty.left += 60;
  EXPECT_EQ(DarkPixels(report, empty), 0) << "nothing after the short text";

  // The sort triangle at the right of the sorted caption: apex up.
  COLORREF dark = report.GetPaintManager()->m_clrControlDark;
  CRect rc = cols->GetAt(1)->GetRect();
  int left = rc.right - 14, top = rc.CenterPoint().y - 3, cx = left + 4;
  EXPECT_EQ(pixel(report, cx, top), dark);
  EXPECT_NE(pixel(report, left, top), dark);
  EXPECT_EQ(pixel(report, left, top + 5), dark);

  ClickHeader(report, cols->GetAt(1));
  EXPECT_EQ(ShownSymbols(report), (std::vector<std::string>{"2454", "2330", "2317"}));
  EXPECT_FALSE(cols->GetAt(1)->IsSortedIncreasing());
  EXPECT_EQ(pixel(report, cx, top + 5), dark) << "apex down when descending";
  EXPECT_NE(pixel(report, left, top + 5), dark);
  EXPECT_EQ(pixel(report, left, top), dark);

  // A column that is not sortable ignores clicks.
  ClickHeader(report, cols->GetAt(2));
  EXPECT_EQ(parent.Of(XTP_NM_REPORT_SORTORDERCHANGED).size(), 2u);
  EXPECT_EQ(ShownSymbols(report), (std::vector<std::string>{"2454", "2330", "2317"}));
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koReport_sorted")));
}

TEST_F(koReportTest, CustomHeaderSortsDescendingFirstKeepsTheFocusedRowAndResets) {
  MakeQuotes();
  for (int i = 0; i < 30; ++i) {
    CString sym;
    sym.Format("%04d", 3000 + i);
    report.AddRecord(QuoteRecord(sym, 10 + i, ""));
  }
  auto* header = new CCustomReportHeader(&report, report.GetColumns());
  header->SetAscendingFirst(false);
  report.SetReportHeader(header);
  report.Populate();
  report.SetFocusedRow(report.GetRows()->GetAt(1));  // 2317
  pump();
  header->DoSortPre();
  ClickHeader(report, report.GetColumns()->GetAt(0));
  header->DoSortPos();
  EXPECT_FALSE(report.GetColumns()->GetAt(0)->IsSortedIncreasing());
  EXPECT_EQ(ShownSymbols(report).front(), "3029");
  CXTPReportRow* focused = report.GetFocusedRow();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->GetRecord()->GetItem(0)->GetCaption(nullptr), "2317") << "the focus follows its record";
  EXPECT_GE(focused->GetIndex(), report.GetTopRowIndex());
  EXPECT_LT(focused->GetIndex(), report.GetTopRowIndex() + report.GetPageRowCount()) << "and stays in view";

  header->DoSortReset();
  EXPECT_EQ(report.GetColumns()->GetSortOrder()->GetCount(), 0);
  EXPECT_EQ(ShownSymbols(report).front(), "2330") << "record order again";
}

// ---- clicks, hyperlinks and row colours

class EnvRecord : public CXTPReportRecord {
 public:
  EnvRecord(const char* name, const char* value, bool link) {
    AddItem(new CXTPReportRecordItemText(name));
    CXTPReportRecordItem* item = AddItem(new CXTPReportRecordItemText(value));
    if (link) item->AddHyperlink(new CXTPReportHyperlink(0, int(strlen(value))));
    AddItem(new CXTPReportRecordItemText(""));
  }
  void GetItemMetrics(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs, XTP_REPORTRECORDITEM_METRICS* pMetrics) override {
    int i = pDrawArgs->pRow->GetIndex();
    pMetrics->clrBackground = i < 1 ? RGB(250, 200, 200) : RGB(200, 200, 250);
  }
};

TEST_F(koReportTest, HyperlinkClickNotifiesAndOtherCellsOnlyClick) {
  ASSERT_TRUE(parent.CreateTop(520, 300));
  CKotReportCtrl env;
  ASSERT_TRUE(env.Create(&parent, 1172, CRect(), 32, 16, 74, 0x50810115));
  env.MoveWindow(10, 10, 480, 200);
  const char* captions[] = {"檢測項目", "目前設定", "建議設定"};
  int widths[] = {100, 96, 280};
  for (int i = 0; i < 3; ++i) {
    auto* col = static_cast<CKotReportCol*>(CRuntimeClass::CreateObject("CKotReportCol"));
    ASSERT_NE(col, nullptr);
    col->SetInfo(i, captions[i], widths[i], 0, -1, 0, 5, 0, 1, 0);
    env.AddColumn(col);
  }
  env.AddRecord(new EnvRecord("CPU等級", "Intel", false));
  env.AddRecord(new EnvRecord("測速連線", "測速連線", true));
  env.Populate();
  pump();
  EXPECT_EQ(env.GetColumns()->GetAt(1)->GetWidth(), 96);
  EXPECT_FALSE(env.GetColumns()->GetAt(0)->IsSortable());

  // Row colours from the record, under the text.
  CXTPReportRow* row0 = env.GetRows()->GetAt(0);
  CXTPReportRow* row1 = env.GetRows()->GetAt(1);
  EXPECT_EQ(pixel(env, 330, row0->GetRect().top + 2), RGB(250, 200, 200));
  EXPECT_EQ(pixel(env, 330, row1->GetRect().top + 2), RGB(200, 200, 250));

  CXTPReportRecordItem* linkItem = row1->GetRecord()->GetItem(1);
  CRect spot = linkItem->GetHyperlinkAt(0)->m_rcHyperSpot;
  ASSERT_FALSE(spot.IsRectEmpty());
  EXPECT_EQ(pixel(env, spot.left + 1, spot.bottom - 1), RGB(0, 0, 255)) << "the link is underlined in blue";
  EXPECT_EQ(FindText(env, "測速連線")->textColor, RGB(0, 0, 0)) << "the name column is plain";

  click(env, spot.CenterPoint().x, spot.CenterPoint().y);
  pump();
  auto links = parent.Of(XTP_NM_REPORT_HYPERLINK);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(uint16_t(links[0].code), 0xFFCA);
  EXPECT_EQ(links[0].id, 1172u);
  EXPECT_EQ(links[0].nm.nHyperlink, 0);
  EXPECT_EQ(links[0].nm.pItem, linkItem);
  EXPECT_EQ(links[0].nm.pRow, row1);
  EXPECT_EQ(parent.Codes().back(), NM_CLICK) << "the click follows the link notice";

  // The name cell of the same row: a click, no link.
  parent.notes.clear();
  click(env, 20, row1->GetRect().CenterPoint().y);
  pump();
  EXPECT_TRUE(parent.Of(XTP_NM_REPORT_HYPERLINK).empty());
  auto clicks = parent.Of(NM_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].nm.pRow, row1);
  EXPECT_EQ(clicks[0].nm.pItem, row1->GetRecord()->GetItem(0));
  EXPECT_EQ(clicks[0].nm.pColumn, env.GetColumns()->GetAt(0));
  EXPECT_EQ(clicks[0].nm.pt.x, 20);

  // A right click on a row focuses it and names the cell.
  parent.notes.clear();
  click(env, 20, row0->GetRect().CenterPoint().y, kRight);
  pump();
  auto rclicks = parent.Of(NM_RCLICK);
  ASSERT_EQ(rclicks.size(), 1u);
  EXPECT_EQ(rclicks[0].nm.pRow, row0);
  EXPECT_EQ(rclicks[0].nm.pItem, row0->GetRecord()->GetItem(0));
  EXPECT_EQ(env.GetFocusedRow(), row0);

  // The header: right click names the column (-56); no sorting here.
  parent.notes.clear();
  CRect head = env.GetColumns()->GetAt(2)->GetRect();
  click(env, head.left + 5, head.CenterPoint().y, kRight);
  ClickHeader(env, env.GetColumns()->GetAt(0));
  auto heads = parent.Of(XTP_NM_REPORT_HEADER_RCLICK);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(int(heads[0].code), -56);
  EXPECT_EQ(heads[0].nm.pColumn, env.GetColumns()->GetAt(2));
  EXPECT_TRUE(parent.Of(XTP_NM_REPORT_SORTORDERCHANGED).empty());
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koReport_env")));

  env.Clear();
  EXPECT_EQ(env.GetColumns()->GetCount(), 0);
}

// ---- keyboard, selection and scrolling

class koReportKeysTest : public koReportTest {
 protected:
  void SetUp() override {
    koReportTest::SetUp();
    ASSERT_TRUE(parent.CreateTop(460, 320));
    ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 430, 200), &parent, 7));
    report.AddColumn(new CXTPReportColumn(0, "代號", 200));
    report.AddColumn(new CXTPReportColumn(1, "量", 100));
    for (int i = 0; i < 40; ++i) {
      CString s;
      s.Format("R%02d", i);
      report.AddRecord(QuoteRecord(s, i * 10, ""));
    }
    report.Populate();
    pump();
    page = report.GetPageRowCount();
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 20);
  }
  int Focus() { return report.GetFocusedRow() ? report.GetFocusedRow()->GetIndex() : -1; }
  int page = 0;
};

TEST_F(koReportKeysTest, KeysMoveTheFocusedRowAndTheSelectionFollows) {
  CXTPReportRow* r0 = report.GetRows()->GetAt(0);
  click(report, 30, r0->GetRect().CenterPoint().y);
  pump();
  EXPECT_EQ(::GetFocus(), report.GetSafeHwnd());
  EXPECT_EQ(Focus(), 0);
  EXPECT_TRUE(r0->IsSelected());
  parent.notes.clear();

  struct Step {
    UINT vk;
    unsigned mods;
    int focus;
    int selected;
  };
  const Step steps[] = {
      {VK_DOWN, kNone, 1, 1},   {VK_DOWN, kNone, 2, 1},  {VK_DOWN, kShift, 3, 2}, {VK_DOWN, kShift, 4, 3},
      {VK_UP, kNone, 3, 1},     {VK_NEXT, kNone, 3 + page, 1}, {VK_END, kNone, 39, 1}, {VK_HOME, kNone, 0, 1},
      {VK_UP, kNone, 0, 1},
  };
  for (const auto& s : steps) {
    key(s.vk, s.mods);
    pump();
    EXPECT_EQ(Focus(), s.focus) << "key " << s.vk;
    EXPECT_EQ(report.GetSelectedRows()->GetCount(), s.selected) << "key " << s.vk;
    EXPECT_TRUE(report.GetFocusedRow()->IsSelected());
  }
  // One selection notice per key that changed something (the last Up did not).
  EXPECT_EQ(parent.Of(XTP_NM_REPORT_SELCHANGED).size(), 8u);

  key(VK_END);
  pump();
  EXPECT_EQ(report.GetTopRowIndex(), report.GetMaxTopRow()) << "End scrolls the last row into view";
  EXPECT_GT(report.GetTopRowIndex(), 0);
  EXPECT_FALSE(report.GetRows()->GetAt(39)->GetRect().IsRectEmpty());
  EXPECT_NE(FindText(report, "R39"), nullptr);
  key(VK_RETURN);
  pump();
  EXPECT_EQ(parent.Codes().back(), NM_RETURN);

  // Selection drawn in the highlight colour.
  CRect rc = report.GetRows()->GetAt(39)->GetRect();
  EXPECT_EQ(pixel(report, rc.right - 20, rc.top + 3), report.GetPaintManager()->m_clrHighlight);
}

TEST_F(koReportKeysTest, SingleSelectionAndControlClicks) {
  report.SetMultipleSelection(FALSE);
  click(report, 30, report.GetRows()->GetAt(2)->GetRect().CenterPoint().y);
  key(VK_DOWN, kShift);
  pump();
  EXPECT_EQ(report.GetSelectedRows()->GetCount(), 1);
  EXPECT_EQ(report.GetSelectedRows()->GetAt(0)->GetIndex(), 3);

  report.SetMultipleSelection(TRUE);
  key_down(VK_CONTROL);
  click(report, 30, report.GetRows()->GetAt(5)->GetRect().CenterPoint().y);
  click(report, 30, report.GetRows()->GetAt(1)->GetRect().CenterPoint().y);
  key_up(VK_CONTROL);
  pump();
  EXPECT_EQ(report.GetSelectedRows()->GetCount(), 3);
  EXPECT_EQ(report.GetSelectedRows()->GetAt(0)->GetIndex(), 1) << "selected rows come in row order";
  // The selection survives a populate by record.
  report.GetColumns()->SetSortColumn(report.GetColumns()->GetAt(1), FALSE);
  report.Populate();
  EXPECT_EQ(report.GetSelectedRows()->GetCount(), 3);
  EXPECT_EQ(report.GetSelectedRows()->GetAt(0)->GetRecord()->GetItem(0)->GetCaption(nullptr), "R05");
}

TEST_F(koReportKeysTest, ScrollBarWheelAndTopRow) {
  CRect client;
  report.GetClientRect(&client);
  EXPECT_EQ(report.GetReportHeader()->GetWidth(), client.Width()) << "columns fit beside the scroll bar";
  SCROLLINFO si{sizeof(si), SIF_ALL};
  ASSERT_TRUE(report.GetScrollInfo(SB_VERT, &si));
  EXPECT_EQ(si.nMax, 39);
  EXPECT_EQ(si.nMax - int(si.nPage) + 1, report.GetMaxTopRow()) << "the scroll limit is the last top row";

  struct Case {
    UINT code;
    int pos;
    int top;
  };
  int maxTop = report.GetMaxTopRow();
  const Case cases[] = {{SB_LINEDOWN, 0, 1}, {SB_PAGEDOWN, 0, 1 + page}, {SB_LINEUP, 0, page},
                        {SB_THUMBTRACK, 7, 7}, {SB_BOTTOM, 0, maxTop}, {SB_PAGEDOWN, 0, maxTop},
                        {SB_TOP, 0, 0},      {SB_LINEUP, 0, 0}};
  for (const auto& c : cases) {
    report.SendMessage(WM_VSCROLL, MAKEWPARAM(c.code, c.pos), 0);
    EXPECT_EQ(report.GetTopRowIndex(), c.top) << "code " << c.code;
    EXPECT_EQ(report.GetScrollPos(SB_VERT), c.top);
  }
  report.SetFocus();
  wheel(report, 50, 50, -WHEEL_DELTA);
  pump();
  EXPECT_EQ(report.GetTopRowIndex(), 3);
  EXPECT_NE(FindText(report, "R03"), nullptr);
  EXPECT_EQ(FindText(report, "R02"), nullptr) << "rows above the top are not drawn";
  report.SetTopRow(1000);
  EXPECT_EQ(report.GetTopRowIndex(), maxTop);
}

// ---- groups, dates and previews

class NoticeRecord : public CXTPReportRecord {
 public:
  NoticeRecord(const char* title, COleDateTime when, const char* preview, int linkBegin, int linkLen) {
    AddItem(new CXTPReportRecordItemText(title));
    auto* date = new CXTPReportRecordItemDateTime(when);
    AddItem(date);
    auto* p = new CXTPReportRecordItemPreview(preview);
    if (linkLen > 0) p->AddHyperlink(new CXTPReportHyperlink(linkBegin, linkLen));
    SetPreviewItem(p);
  }
};

TEST_F(koReportTest, GroupsByDateNewestFirstWithPreviewLinks) {
  ASSERT_TRUE(parent.CreateTop(460, 380));
  ASSERT_TRUE(report.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 440, 340), &parent, 6966));
  auto* title = report.AddColumn(new CXTPReportColumn(0, "標題", 260, TRUE, XTP_REPORT_NOICON, FALSE));
  auto* time = report.AddColumn(new CXTPReportColumn(1, "時間", 140, FALSE));
  (void)title;
  time->SetSortIncreasing(FALSE);
  // Grouped by day (the caption of a date item formatted as the day).
  report.GetColumns()->GetGroupsOrder()->Add(time);
  report.GetColumns()->GetSortOrder()->Add(time);
  report.EnablePreviewMode(TRUE);
  report.GetPaintManager()->m_bGroupRowTextBold = TRUE;
  struct N {
    const char* title;
    COleDateTime when;
    const char* preview;
    int b, l;
  } notes[] = {
      {"舊公告", COleDateTime(2026, 12, 16, 9, 0, 0), "", 0, 0},
      {"早盤", COleDateTime(2026, 12, 17, 8, 30, 0), "See 詳情 now", 4, 6},
      {"午盤", COleDateTime(2026, 12, 17, 13, 0, 0), "line one\r\nline two", 15, 3},
  };
  for (auto& n : notes) {
    auto* rec = new NoticeRecord(n.title, n.when, n.preview, n.b, n.l);
    static_cast<CXTPReportRecordItemDateTime*>(rec->GetItem(1))->SetFormatString("%Y/%m/%d");
    report.AddRecord(rec);
  }
  report.Populate();
  pump();

  // Two groups, today's first, newest row first inside it.
  CXTPReportRows* rows = report.GetRows();
  ASSERT_EQ(rows->GetCount(), 5);
  ASSERT_TRUE(rows->GetAt(0)->IsGroupRow());
  EXPECT_EQ(static_cast<CXTPReportGroupRow*>(rows->GetAt(0))->GetCaption(), "2026/12/17");
  EXPECT_EQ(rows->GetAt(1)->GetRecord()->GetItem(0)->GetCaption(nullptr), "午盤");
  EXPECT_EQ(rows->GetAt(2)->GetRecord()->GetItem(0)->GetCaption(nullptr), "早盤");
  EXPECT_EQ(rows->GetAt(1)->GetParentRow(), rows->GetAt(0));
  ASSERT_TRUE(rows->GetAt(3)->IsGroupRow());
  EXPECT_EQ(rows->GetAt(4)->GetParentRow(), rows->GetAt(3));
  const DrawEntry* heading = FindText(report, "2026/12/16");
  ASSERT_NE(heading, nullptr) << DrawnTextDump(report);
  EXPECT_EQ(heading->fontWeight, FW_BOLD);
  // Preview lines are drawn under their row.
  const DrawEntry* one = FindText(report, "line one");
  ASSERT_TRUE(one) << DrawnTextDump(report);
  LONG oneTop = one->rect.top;
  const DrawEntry* two = FindText(report, "two");  // (FindText reuses its entry)
  ASSERT_TRUE(two) << DrawnTextDump(report);
  EXPECT_GT(two->rect.top, oneTop);
  EXPECT_GT(oneTop, rows->GetAt(1)->GetRect().top + 10);

  // The link in a preview notifies with its number and the preview item.
  CXTPReportRecordItemPreview* preview = rows->GetAt(2)->GetRecord()->GetItemPreview();
  EXPECT_EQ(two->textColor, RGB(0, 0, 255)) << "a link on the second line";
  CRect spot = preview->GetHyperlinkAt(0)->m_rcHyperSpot;
  ASSERT_FALSE(spot.IsRectEmpty());
  ASSERT_NE(FindText(report, "詳情"), nullptr);
  EXPECT_EQ(FindText(report, "詳情")->textColor, RGB(0, 0, 255));
  click(report, spot.CenterPoint().x, spot.CenterPoint().y);
  pump();
  auto links = parent.Of(XTP_NM_REPORT_HYPERLINK);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].nm.pItem, preview);
  EXPECT_EQ(links[0].nm.nHyperlink, 0);

  // The expand box folds a group; Right unfolds it again.
  CRect g = rows->GetAt(0)->GetRect();
  click(report, g.left + 9, g.CenterPoint().y);
  pump();
  EXPECT_EQ(rows->GetCount(), 3);
  EXPECT_FALSE(rows->GetAt(0)->IsExpanded());
  EXPECT_EQ(report.GetFocusedRow(), rows->GetAt(0));
  key(VK_RIGHT);
  pump();
  EXPECT_EQ(rows->GetCount(), 5);
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koReport_groups")));
}

// ---- virtual mode and the report-list control

class CardItem : public CXTPReportRecordItem {
 public:
  int Draw(XTP_REPORTRECORDITEM_DRAWARGS* pDrawArgs) override {
    int i = pDrawArgs->pRow->GetIndex();
    pDrawArgs->pDC->FillSolidRect(pDrawArgs->rcItem, RGB(20 * i, 100, 200));
    return 0;
  }
};

class CardRecord : public CStockTradeRec {
 public:
  CardRecord() { AddItem(new CardItem); }
  CString GetItemTextA(int, int) override { return "國國國國"; }
};

TEST_F(koReportTest, VirtualModeDrawsEveryRowFromOneRecordAndFitsItsColumn) {
  ASSERT_TRUE(parent.CreateTop(400, 420));
  CDatReportCtrl cards;
  ASSERT_TRUE(cards.Create(&parent, 6947, CRect(), 32, 16, 74, 0x50810115));
  cards.MoveWindow(10, 10, 300, 360);
  auto* pm = new CDatRepPaintMgr;
  pm->SetFixedRowHeight(120);
  cards.SetPaintManager(pm);
  cards.ShowHeader(FALSE);
  auto* col = new CXTPReportColumn(0, "xxx", 30, TRUE, XTP_REPORT_NOICON, FALSE, TRUE);
  col->SetEditable(FALSE);
  col->SetAllowDrag(FALSE);
  cards.AddColumn(col);
  cards.SetVirtualMode(new CardRecord, 5);
  cards.Populate();
  cards.AdjustColWidth(TRUE, -1, 10);
  pump();
  CRect client;
  cards.GetClientRect(&client);
  EXPECT_EQ(col->GetWidth(), client.Width()) << "the one column spans the list";
  EXPECT_EQ(cards.GetRows()->GetCount(), 5);
  EXPECT_EQ(cards.GetRows()->GetAt(0)->GetRect().Height(), 120);
  EXPECT_EQ(pixel(cards, client.right - 2, 130), RGB(20, 100, 200)) << "row 1 by its own index";

  click(cards, 40, 250);  // row 2
  pump();
  auto clicks = parent.Of(NM_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].nm.pRow->GetIndex(), 2);
  EXPECT_EQ(clicks[0].nm.pColumn, col);
  ASSERT_NE(clicks[0].nm.pItem, nullptr);
  EXPECT_EQ(clicks[0].nm.pt.y, 250);

  cards.SetTopRow(2);
  EXPECT_EQ(cards.GetTopRowIndex(), 2);
  pump();
  EXPECT_EQ(pixel(cards, 5, 5), RGB(40, 100, 200));
  // Fewer rows: the top row follows; no rows: virtual mode off.
  cards.SetVirtualMode(new CardRecord, 2);
  cards.Populate();
  EXPECT_EQ(cards.GetTopRowIndex(), 0);
  cards.SetVirtualMode(nullptr, 0);
  cards.Populate();
  EXPECT_FALSE(cards.IsVirtualMode());
  EXPECT_EQ(cards.GetRows()->GetCount(), 0);
}

TEST_F(koReportTest, AdjustColWidthSpreadsSpareWidthAndTakesDeficitsInOrder) {
  ASSERT_TRUE(parent.CreateTop(400, 200));
  CDatReportCtrl list;
  ASSERT_TRUE(list.Create(&parent, 100, CRect(0, 0, 230, 100), 0, 0, 0, WS_CHILD | WS_VISIBLE));
  // Columns without caption and cells measure as their width + 6.
  for (auto [item, width] : {std::pair{0, 44}, std::pair{2, 94}, std::pair{5, 64}}) {
    auto* c = static_cast<CDatReportCol*>(CRuntimeClass::CreateObject("CDatReportCol"));
    c->SetInfo(item, "", width);
    list.AddColumn(c);
  }
  list.Populate();
  auto widths = [&] {
    std::vector<int> w;
    for (int i = 0; i < 3; ++i) w.push_back(list.GetColumns()->GetAt(i)->GetWidth());
    return w;
  };
  list.AdjustColWidth(TRUE, -1, 10);  // 230 - 220 = 10 spare
  EXPECT_EQ(widths(), (std::vector<int>{54, 103, 73}));
  for (int i = 0; i < 3; ++i) list.GetColumns()->GetAt(i)->SetWidth(std::vector<int>{44, 94, 64}[size_t(i)]);
  list.MoveWindow(0, 0, 170, 100);  // 50 short
  list.AdjustColWidth(TRUE, {{5, 40}, {2, 30}});
  EXPECT_EQ(widths(), (std::vector<int>{50, 80, 40}));
  // A column that is not resizable keeps its width.
  list.GetColumns()->GetAt(0)->EnableResize(FALSE);
  list.MoveWindow(0, 0, 300, 100);
  list.AdjustColWidth(TRUE, -1, 10);
  EXPECT_EQ(list.GetColumns()->GetAt(0)->GetWidth(), 50);
  EXPECT_EQ(list.GetReportHeader()->GetWidth(), 300);
}

// ---- columns: hiding, resizing, automatic sizing

TEST_F(koReportTest, HiddenColumnsAreNotDrawnAndDividersResize) {
  MakeQuotes(WS_CHILD | WS_VISIBLE);
  CXTPReportColumns* cols = report.GetColumns();
  CRect client;
  report.GetClientRect(&client);
  EXPECT_EQ(report.GetReportHeader()->GetWidth(), client.Width()) << "the auto-size column takes the rest";
  EXPECT_EQ(cols->GetAt(2)->GetWidth(), client.Width() - 220);

  cols->GetAt(1)->SetVisible(FALSE);
  pump();
  EXPECT_EQ(FindText(report, "成交價"), nullptr);
  EXPECT_EQ(FindText(report, "1010.50"), nullptr);
  EXPECT_EQ(cols->GetAt(2)->GetRect().left, 120);
  cols->GetAt(1)->SetVisible(TRUE);
  pump();
  EXPECT_NE(FindText(report, "1010.50"), nullptr);

  int right = cols->GetAt(0)->GetRect().right;
  int y = cols->GetAt(0)->GetRect().CenterPoint().y;
  drag(report, CPoint(right - 1, y), CPoint(right + 29, y));
  pump();
  EXPECT_EQ(cols->GetAt(0)->GetWidth(), 150);
  EXPECT_TRUE(parent.Of(XTP_NM_REPORT_SORTORDERCHANGED).empty()) << "a resize is no sort click";
  drag(report, CPoint(150 - 1, y), CPoint(0, y));
  pump();
  EXPECT_EQ(cols->GetAt(0)->GetWidth(), cols->GetAt(0)->GetMinWidth());
}

TEST_F(koReportTest, WideColumnsScrollSideways) {
  ASSERT_TRUE(parent.CreateTop(400, 300));
  CDatReportCtrl list;
  ASSERT_TRUE(list.Create(&parent, 300, CRect(10, 10, 310, 210), 0, 0, 0, WS_CHILD | WS_VISIBLE));
  const char* caps[] = {"代號", "名稱", "成交", "漲跌", "總量", "時間"};
  for (int i = 0; i < 6; ++i) list.AddColumn(new CXTPReportColumn(i, caps[i], 100, FALSE));
  auto* rec = new CXTPReportRecord;
  for (int i = 0; i < 6; ++i) rec->AddItem(new CXTPReportRecordItemText(CString(caps[i]) + "值"));
  list.AddRecord(rec);
  list.Populate();
  pump();
  CRect client;
  list.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 300);
  EXPECT_LT(client.Height(), 200) << "a horizontal scroll bar";
  EXPECT_EQ(FindText(list, "時間"), nullptr);

  list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  EXPECT_EQ(list.GetLeftOffset(), 16);
  EXPECT_EQ(list.GetColumns()->GetAt(0)->GetRect().left, -16);
  list.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
  EXPECT_EQ(list.GetLeftOffset(), 300);
  EXPECT_EQ(list.GetScrollPos(SB_HORZ), 300);
  pump();
  EXPECT_NE(FindText(list, "時間"), nullptr) << DrawnTextDump(list);
  EXPECT_EQ(FindText(list, "代號"), nullptr);
  CRect row = list.GetRows()->GetAt(0)->GetRect();
  click(list, 250, row.CenterPoint().y);
  pump();
  auto clicks = parent.Of(NM_CLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].nm.pColumn, list.GetColumns()->GetAt(5));
  // Narrow enough again: the bar goes and the offset returns to 0.
  for (int i = 0; i < 6; ++i) list.GetColumns()->GetAt(i)->SetWidth(40);
  EXPECT_EQ(list.GetLeftOffset(), 0);
  list.GetClientRect(&client);
  EXPECT_EQ(client.Height(), 200);
}

// ---- tooltips and removing records

TEST_F(koReportTest, CellsShowTheirTooltipOrTheirCutCaption) {
  ASSERT_TRUE(parent.CreateTop(460, 300));
  CDatReportCtrl list;
  ASSERT_TRUE(list.Create(&parent, 200, CRect(10, 10, 400, 200), 32, 16, 74, WS_CHILD | WS_VISIBLE));
  list.EnableToolTips(TRUE);
  list.AddColumn(new CXTPReportColumn(0, "商品", 60, FALSE));
  list.AddColumn(new CXTPReportColumn(1, "說明", 200, FALSE));
  auto* rec = list.AddRecord(QuoteRecord("2330.TW 台灣積體電路製造", 1, "短"));
  rec->GetItem(2)->SetTooltip("委託已成交");
  list.AddColumn(new CXTPReportColumn(2, "提示", 80, FALSE));
  list.Populate();
  pump();
  CRect row = list.GetRows()->GetAt(0)->GetRect();
  int y = row.CenterPoint().y;
  EXPECT_EQ(hover(list, 20, y), "2330.TW 台灣積體電路製造") << "a cut caption shows whole";
  EXPECT_EQ(hover(list, 300, y), "委託已成交") << "an item's own tooltip";
  EXPECT_EQ(hover(list, 100, y), "") << "a caption that fits needs none";
}

TEST_F(koReportTest, RemovingRecordsLeavesNoRowOnThemUntilPopulate) {
  MakeQuotes();
  report.SetFocusedRow(report.GetRows()->GetAt(1));
  report.GetRecords()->RemoveAt(0);
  EXPECT_EQ(report.GetRows()->GetCount(), 0);
  EXPECT_EQ(report.GetFocusedRow(), nullptr);
  pump();  // paints without the removed record
  report.Populate();
  EXPECT_EQ(ShownSymbols(report), (std::vector<std::string>{"2317", "2454"}));
  report.GetRecords()->RemoveAll();
  pump();
  report.GetPaintManager()->m_strNoItems = "沒有資料";
  report.Populate();
  pump();
  EXPECT_EQ(report.GetRows()->GetCount(), 0);
  EXPECT_NE(FindText(report, "沒有資料"), nullptr) << DrawnTextDump(report);
}

}  // namespace
