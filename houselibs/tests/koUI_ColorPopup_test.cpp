// The colour pop-ups and the colour list: cell layout and current cell,
// picks by mouse and keyboard with the parent's notices (the cell asked
// for while they arrive), cancelling, and the list's colour cells, pop-up
// and change notice, on pixels and in snapshots.
#include <gtest/gtest.h>

#include <memory>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/ColorListCtrl.h"
#include "koUI/ColorPopup.h"

using namespace kotest;
using hltest::RecorderWnd;

namespace {

class koUIColorTest : public hltest::UiFixture {};

// 64 distinct colours, eight rows of eight.
std::vector<COLORREF> Palette() {
  std::vector<COLORREF> p;
  for (int i = 0; i < 64; ++i) p.push_back(RGB(i * 4, 255 - i * 3, (i * 37) % 256));
  return p;
}

// Records the pop-up's notices and, at CPN_XT_SELENDOK, the cell the pop-up
// reports as picked.
class PickParent : public RecorderWnd {
 public:
  CXTColorSelectorCtrl* popup = nullptr;
  BOOL gotCell = FALSE;
  COLOR_CELL cell;

  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const auto& n : notes) out.push_back(n.msg);
    return out;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == CPN_XT_SELENDOK && popup) gotCell = popup->GetCurSel(&cell);
    return RecorderWnd::WindowProc(message, wParam, lParam);
  }
};

CRect Anchor(const CWnd& parent) {
  CRect rc(20, 20, 80, 40);
  parent.ClientToScreen(&rc);
  return rc;
}

struct LayoutCase {
  const char* name;
  int kind;  // 1, 2, 3: which pop-up
  int count;
  bool table;
  BOOL flag;  // the seventh argument
  int current;  // index into the palette, -1: the default colour, -2: black
  COLORREF def;
  int cells;
  int firstIndex;
  int curIndex;  // -1: none
  bool atTop;    // shown at the rectangle's top-left (else below it)
};

TEST_F(koUIColorTest, PopupsLayTheirCellsAndMarkTheCurrentOne) {
  const LayoutCase cases[] = {
      {"table colour current", 1, 64, true, FALSE, 9, RGB(255, 0, 0), 65, 0, 10, false},
      {"default selected first", 1, 64, true, TRUE, 9, RGB(255, 0, 0), 65, 0, 0, false},
      {"current is the default", 1, 40, true, FALSE, -1, RGB(255, 0, 0), 41, 0, 0, false},
      {"list pop-up without default cell", 2, 5, true, FALSE, 2, COLORREF(-1), 5, 1, 3, false},
      {"list pop-up, -1 current and default", 2, 64, true, TRUE, -1, COLORREF(-1), 65, 0, 0, false},
      {"box pop-up over the list, no colours", 3, 0, false, FALSE, -2, RGB(255, 255, 255), 1, 0, -1, true},
  };
  std::vector<COLORREF> pal = Palette();
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    PickParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 200));
    std::unique_ptr<CMyXTColorPopup> popup;
    if (c.kind == 1) popup.reset(new CMyXTColorPopup(FALSE, 0));
    if (c.kind == 2) popup.reset(new CMyXTColorPopup2(FALSE, 0));
    if (c.kind == 3) popup.reset(new CMyXTColorPopup3(FALSE, 0));
    COLORREF current = c.current >= 0 ? pal[size_t(c.current)] : c.current == -1 ? c.def : RGB(0, 0, 0);
    CRect at = Anchor(parent);
    BOOL ok = c.kind == 2 ? static_cast<CMyXTColorPopup2*>(popup.get())
                                ->Create(at, &parent, DWORD(c.count), c.table ? pal.data() : nullptr, current, c.def,
                                         c.flag)
                          : popup->Create(at, &parent, DWORD(c.count), c.table ? pal.data() : nullptr, current, c.def,
                                          c.flag);
    ASSERT_TRUE(ok);
    pump();
    EXPECT_TRUE(popup->IsWindowVisible());
    EXPECT_EQ(parent.Count(CPN_XT_DROPDOWN, 0), 1);
    EXPECT_EQ(popup->GetCellCount(), c.cells);
    EXPECT_NE(popup->GetCell(c.firstIndex), nullptr);
    COLOR_CELL cur;
    if (c.curIndex < 0) {
      EXPECT_FALSE(popup->GetCurSel(&cur));
    } else {
      ASSERT_TRUE(popup->GetCurSel(&cur));
      EXPECT_EQ(cur.nIndex, c.curIndex);
    }
    CRect wr, client;
    popup->GetWindowRect(&wr);
    popup->GetClientRect(&client);
    EXPECT_EQ(wr.TopLeft(), c.atTop ? at.TopLeft() : CPoint(at.left, at.bottom));
    for (int i = c.firstIndex; i < c.firstIndex + c.cells; ++i) {
      const COLOR_CELL* cell = popup->GetCell(i);
      ASSERT_NE(cell, nullptr);
      EXPECT_TRUE(client.PtInRect(cell->rect.BottomRight() - CSize(1, 1))) << "cell " << i << " inside";
      if (i > 0) {
        EXPECT_EQ(pixel(*popup, cell->rect.CenterPoint().x, cell->rect.CenterPoint().y), pal[size_t(i - 1)]);
      }
    }
    popup->DestroyWindow();
  }
}

TEST_F(koUIColorTest, AClickPicksACellTellsTheParentAndCloses) {
  std::vector<COLORREF> pal = Palette();
  PickParent parent;
  ASSERT_TRUE(parent.CreateTop(300, 200));
  auto* popup = new CMyXTColorPopup(TRUE, 0);  // deletes itself
  parent.popup = popup;
  CRect at = Anchor(parent);
  ASSERT_TRUE(popup->Create(at, &parent, 64, pal.data(), pal[0], RGB(255, 0, 0), FALSE));
  popup->SetFocus();
  pump();
  HWND h = popup->GetSafeHwnd();
  const COLOR_CELL* def = popup->GetCell(0);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(pixel(h, def->rect.left + 6, def->rect.CenterPoint().y), RGB(255, 0, 0)) << "the default swatch";
  EXPECT_TRUE(snapshot(h, hltest::SnapshotPath("koUI_colorpopup")));
  CPoint target = popup->GetCell(12)->rect.CenterPoint();
  click(h, target.x, target.y);
  pump();
  EXPECT_FALSE(::IsWindow(h));
  std::vector<UINT> expected = {CPN_XT_DROPDOWN, CPN_XT_SELCHANGE, CPN_XT_SELENDOK, CPN_XT_CLOSEUP};
  EXPECT_EQ(parent.Codes(), expected);
  ASSERT_EQ(parent.Of(CPN_XT_SELENDOK).size(), 1u);
  EXPECT_EQ(COLORREF(parent.Of(CPN_XT_SELENDOK)[0].wParam), pal[11]);
  ASSERT_TRUE(parent.gotCell);
  EXPECT_EQ(parent.cell.nIndex, 12);
}

TEST_F(koUIColorTest, TheDefaultCellPicksTheDefaultColour) {
  std::vector<COLORREF> pal = Palette();
  PickParent parent;
  ASSERT_TRUE(parent.CreateTop(300, 200));
  auto* popup = new CMyXTColorPopup(TRUE, 0);
  parent.popup = popup;
  CRect at = Anchor(parent);
  ASSERT_TRUE(popup->Create(at, &parent, 64, pal.data(), pal[5], RGB(1, 2, 3), FALSE));
  pump();
  CPoint p = popup->GetCell(0)->rect.CenterPoint();
  click(popup->GetSafeHwnd(), p.x, p.y);
  ASSERT_EQ(parent.Of(CPN_XT_SELENDOK).size(), 1u);
  EXPECT_EQ(COLORREF(parent.Of(CPN_XT_SELENDOK)[0].wParam), RGB(1, 2, 3));
  ASSERT_TRUE(parent.gotCell);
  EXPECT_EQ(parent.cell.nIndex, 0);
}

TEST_F(koUIColorTest, KeysMoveTheCursorEnterPicksEscapeCancels) {
  std::vector<COLORREF> pal = Palette();
  {
    PickParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 200));
    auto* popup = new CMyXTColorPopup(TRUE, 0);
    parent.popup = popup;
    CRect at = Anchor(parent);
    ASSERT_TRUE(popup->Create(at, &parent, 64, pal.data(), RGB(1, 1, 1), RGB(255, 0, 0), FALSE));
    popup->SetFocus();
    pump();
    key(VK_DOWN);  // no cursor yet: the default cell
    EXPECT_EQ(popup->GetHotCell(), 0);
    key(VK_DOWN);  // into the table
    key(VK_RIGHT);
    key(VK_RIGHT);
    EXPECT_EQ(popup->GetHotCell(), 3);
    key(VK_UP);  // from the first row back to the default cell
    EXPECT_EQ(popup->GetHotCell(), 0);
    key(VK_DOWN);
    key(VK_RIGHT);
    key(VK_RIGHT);
    key(VK_DOWN);  // next row, same column
    EXPECT_EQ(popup->GetHotCell(), 11);
    key(VK_RETURN);
    pump();
    ASSERT_EQ(parent.Of(CPN_XT_SELENDOK).size(), 1u);
    EXPECT_EQ(COLORREF(parent.Of(CPN_XT_SELENDOK)[0].wParam), pal[10]);
  }
  for (bool byClick : {false, true}) {
    SCOPED_TRACE(byClick ? "click outside" : "escape");
    PickParent parent;
    ASSERT_TRUE(parent.CreateTop(300, 200));
    auto* popup = new CMyXTColorPopup3(TRUE, 0);
    CRect at = Anchor(parent);
    ASSERT_TRUE(popup->Create(at, &parent, 64, pal.data(), 0, RGB(255, 255, 255), FALSE));
    popup->SetFocus();
    pump();
    HWND h = popup->GetSafeHwnd();
    if (byClick) click(h, -30, -30);
    else key(VK_ESCAPE);
    pump();
    EXPECT_FALSE(::IsWindow(h));
    std::vector<UINT> expected = {CPN_XT_DROPDOWN, CPN_XT_SELENDCANCEL, CPN_XT_CLOSEUP};
    EXPECT_EQ(parent.Codes(), expected);
  }
}

// A colour button that opens the library's pop-up instead of the toolkit's,
// and a parent that asks the button's pop-up which cell was picked when the
// button passes the pick on.
class PopupPicker : public CXTColorPicker {
 public:
  CMyXTColorPopup* popup = nullptr;
  std::vector<COLORREF> palette = Palette();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == XTWM_COLORPICKER_SHOWPOPUP) {
      popup = new CMyXTColorPopup(TRUE, 0);
      CRect rc;
      GetClientRect(&rc);
      rc.DeflateRect(1, 1);
      ClientToScreen(&rc);
      if (!popup->Create(rc, this, 64, palette.data(), GetColor(), GetDefaultColor(), FALSE)) {
        delete popup;
        popup = nullptr;
        return 0;
      }
      popup->SetFocus();
      return 1;
    }
    return CXTColorPicker::WindowProc(message, wParam, lParam);
  }
};

class PickerParent : public RecorderWnd {
 public:
  PopupPicker* picker = nullptr;
  std::vector<int> pickedIndex;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && HIWORD(wParam) == CPN_XT_SELENDOK && picker && picker->popup) {
      COLOR_CELL cell;
      pickedIndex.push_back(picker->popup->GetCurSel(&cell) ? cell.nIndex : -1);
    }
    return RecorderWnd::WindowProc(message, wParam, lParam);
  }
};

TEST_F(koUIColorTest, AColourButtonOpensThePopupAndItsParentLearnsTheCell) {
  PickerParent parent;
  ASSERT_TRUE(parent.CreateTop(300, 200));
  PopupPicker picker;
  parent.picker = &picker;
  ASSERT_TRUE(picker.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 80, 42), &parent, 1102));
  picker.SetDefaultColor(RGB(9, 9, 9));
  picker.SetColor(picker.palette[3]);
  pump();
  for (int target : {0, 30}) {
    click(picker, 30, 10);
    pump();
    ASSERT_NE(picker.popup, nullptr);
    HWND h = picker.popup->GetSafeHwnd();
    ASSERT_TRUE(::IsWindow(h));
    CPoint p = picker.popup->GetCell(target)->rect.CenterPoint();
    click(h, p.x, p.y);
    pump();
    EXPECT_FALSE(::IsWindow(h));
    picker.popup = nullptr;
  }
  std::vector<int> expected = {0, 30};
  EXPECT_EQ(parent.pickedIndex, expected) << "the default entry is cell 0";
  EXPECT_EQ(picker.GetColor(), picker.palette[29]);
  EXPECT_EQ(parent.Count(WM_COMMAND, CPN_XT_SELENDOK), 2);
}

// A list that, like the field lists, keeps three special values as text.
class SpecialColourList : public CColorListCtrl {
 public:
  BOOL refuse = FALSE;
  BOOL GetColorItem(int nItem, int nSubItem, COLORREF& clr) override {
    if (CColorListCtrl::GetColorItem(nItem, nSubItem, clr)) return TRUE;
    if (!IsColorColumn(nSubItem)) return FALSE;
    COLORREF v = TextToColor(GetItemText(nItem, nSubItem));
    if (int(v) > -4 && int(v) < 0) {
      clr = v;
      return TRUE;
    }
    return FALSE;
  }
  CString ColorToText(COLORREF clr) override {
    if (int(clr) > -4 && int(clr) < 0) {
      CString s;
      s.Format("%d", int(clr));
      return s;
    }
    return CColorListCtrl::ColorToText(clr);
  }
  COLORREF TextToColor(const CString& text) override {
    for (int v : {-1, -2, -3}) {
      CString s;
      s.Format("%d", v);
      if (text == s) return COLORREF(v);
    }
    return CColorListCtrl::TextToColor(text);
  }
  BOOL GetSelectColors(int nItem, int nSubItem, int& nCount, const COLORREF*& pColors, COLORREF& clrDefault) override {
    if (refuse) return FALSE;
    return CColorListCtrl::GetSelectColors(nItem, nSubItem, nCount, pColors, clrDefault);
  }
};

TEST_F(koUIColorTest, ColourListDrawsCellsOpensThePopupAndStoresThePick) {
  std::vector<COLORREF> pal = Palette();
  RecorderWnd parent;
  ASSERT_TRUE(parent.CreateTop(420, 260));
  SpecialColourList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                          CRect(10, 10, 410, 200), &parent, 1260));
  list.SetFont(parent.GetFont());
  list.InsertColumn(0, "欄位名稱", LVCFMT_LEFT, 100);
  list.InsertColumn(1, "黑色背景", LVCFMT_CENTER, 100);
  list.InsertColumn(2, "藍色背景", LVCFMT_CENTER, 100);
  list.SetColorColumn(1);
  list.SetColorColumn(2);
  EXPECT_TRUE(list.IsColorColumn(2));
  EXPECT_FALSE(list.IsColorColumn(0));
  for (const char* name : {"成交", "漲跌", "總量"}) list.InsertItem(list.GetItemCount(), name);
  EXPECT_TRUE(list.SetColorItem(0, 1, RGB(255, 0, 0)));
  EXPECT_TRUE(list.SetColorItem(0, 2, RGB(0, 0, 255)));
  EXPECT_TRUE(list.SetColorItem(1, 1, COLORREF(-2)));
  EXPECT_FALSE(list.SetColorItem(7, 1, 0)) << "no such row";
  EXPECT_STREQ(list.GetItemText(0, 1), "FF0000");
  EXPECT_STREQ(list.GetItemText(1, 1), "-2");
  COLORREF v = 0;
  EXPECT_TRUE(list.GetColorItem(0, 2, v));
  EXPECT_EQ(v, RGB(0, 0, 255));
  EXPECT_TRUE(list.GetColorItem(1, 1, v));
  EXPECT_EQ(int(v), -2);
  EXPECT_FALSE(list.CColorListCtrl::GetColorItem(1, 1, v)) << "the base refuses what is not a colour";
  EXPECT_FALSE(list.GetColorItem(0, 0, v)) << "not a colour column";
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
  list.AdjustRowHeight();
  list.SetSelectColors(64, pal.data(), COLORREF(-1));
  pump();

  CRect red, row;
  ASSERT_TRUE(list.GetDisplayItemRect(0, 1, red));
  EXPECT_EQ(pixel(list, red.CenterPoint().x, red.CenterPoint().y), RGB(255, 0, 0));
  list.GetItemRect(0, &row, LVIR_BOUNDS);
  EXPECT_GE(row.Height(), 16) << "rows tall enough for a swatch";
  EXPECT_TRUE(snapshot(parent, hltest::SnapshotPath("koUI_colorlist")));

  // A click on a colour cell opens the list's pop-up under the cell.
  CRect cell;
  ASSERT_TRUE(list.GetDisplayItemRect(2, 2, cell));
  click(list, cell.CenterPoint().x, cell.CenterPoint().y);
  pump();
  int r = -9, c = -9;
  list.GetSelectColorItem(r, c);
  EXPECT_EQ(r, 2);
  EXPECT_EQ(c, 2);
  auto* popup = dynamic_cast<CMyXTColorPopup2*>(CWnd::FromHandlePermanent(::GetCapture()));
  ASSERT_NE(popup, nullptr);
  CRect wr, screenCell = cell;
  popup->GetWindowRect(&wr);
  list.ClientToScreen(&screenCell);
  EXPECT_EQ(wr.TopLeft(), CPoint(screenCell.left + 1, screenCell.bottom - 1));
  EXPECT_EQ(popup->GetCellCount(), 65) << "the default cell and the palette";
  HWND ph = popup->GetSafeHwnd();
  CPoint pick = popup->GetCell(20)->rect.CenterPoint();
  click(ph, pick.x, pick.y);
  pump();
  EXPECT_FALSE(::IsWindow(ph));
  EXPECT_TRUE(list.GetColorItem(2, 2, v));
  EXPECT_EQ(v, pal[19]);
  ASSERT_EQ(parent.Count(WM_COMMAND, CPN_XT_SELENDOK), 1);
  EXPECT_EQ(parent.Of(WM_COMMAND).back().id, 1260u);

  // The default cell stores the default value (-1 here), shown as text.
  click(list, cell.CenterPoint().x, cell.CenterPoint().y);
  pump();
  popup = dynamic_cast<CMyXTColorPopup2*>(CWnd::FromHandlePermanent(::GetCapture()));
  ASSERT_NE(popup, nullptr);
  CPoint d = popup->GetCell(0)->rect.CenterPoint();
  click(popup->GetSafeHwnd(), d.x, d.y);
  pump();
  EXPECT_STREQ(list.GetItemText(2, 2), "-1");
  EXPECT_EQ(parent.Count(WM_COMMAND, CPN_XT_SELENDOK), 2);

  // No colours for the cell: nothing opens; a name cell opens nothing either.
  list.ResetCurSel();
  list.refuse = TRUE;
  click(list, cell.CenterPoint().x, cell.CenterPoint().y);
  pump();
  EXPECT_EQ(::GetCapture(), nullptr);
  list.refuse = FALSE;
  CRect name;
  list.GetDisplayItemRect(1, 0, name);
  click(list, name.CenterPoint().x, name.CenterPoint().y);
  pump();
  EXPECT_EQ(::GetCapture(), nullptr);
  list.GetSelectColorItem(r, c);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(c, -1);
}

}  // namespace
