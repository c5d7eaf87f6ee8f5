// The edit control: notifications, keyboard editing and selection, limits,
// styles, undo, clipboard, multi-line lines and the mouse.
#include <gtest/gtest.h>

#include "afx.h"
#include "dialog_support.h"
#include "testkit/drawlog.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::Host;
using dlgtest::Text;

namespace {

class EditTest : public dlgtest::ResourceFixture {};

HWND MakeEdit(CWnd& parent, DWORD style, int id = 100, CRect r = CRect(10, 10, 210, 34)) {
  HWND h = ::CreateWindowEx(WS_EX_CLIENTEDGE, WC_EDIT, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r.left, r.top,
                            r.Width(), r.Height(), parent.m_hWnd, reinterpret_cast<HMENU>(UINT_PTR(id)), nullptr, nullptr);
  ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  ::SetFocus(h);
  pump();
  return h;
}

std::pair<DWORD, DWORD> Sel(HWND h) {
  DWORD a = 0, b = 0;
  ::SendMessage(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return {a, b};
}

TEST_F(EditTest, TypingSendsUpdateThenChangeAndFocusNotifies) {
  Host host;
  HWND other = ::CreateWindowEx(0, WC_BUTTON, "b", WS_CHILD | WS_VISIBLE, 10, 100, 50, 20, host.m_hWnd, nullptr, nullptr, nullptr);
  HWND e = MakeEdit(host, ES_AUTOHSCROLL);
  host.commands.items.clear();
  MessageRecorder rec({host.m_hWnd});
  dlgtest::IgnoreNoise(rec);
  type_text("ab");
  EXPECT_SEQUENCE(rec, host.m_hWnd,
                  {{WM_COMMAND, kWParam, MAKEWPARAM(100, EN_UPDATE)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(100, EN_CHANGE)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(100, EN_UPDATE)},
                   {WM_COMMAND, kWParam, MAKEWPARAM(100, EN_CHANGE)}});
  EXPECT_EQ(Text(e), "ab");
  EXPECT_TRUE(::SendMessage(e, EM_GETMODIFY, 0, 0));
  host.commands.items.clear();
  ::SetWindowText(e, "xyz");  // a single-line edit tells about its new text too
  EXPECT_EQ(host.Codes(100), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
  EXPECT_FALSE(::SendMessage(e, EM_GETMODIFY, 0, 0));
  host.commands.items.clear();
  ::SetFocus(other);
  ::SetFocus(e);
  EXPECT_EQ(host.Codes(100), (std::vector<int>{EN_KILLFOCUS, EN_SETFOCUS}));
}

TEST_F(EditTest, KeyboardEditingAndSelection) {
  struct Step {
    UINT vk;
    unsigned mods;
  };
  struct Case {
    const char* typed;
    std::vector<Step> keys;
    const char* text;
    DWORD selA, selB;
  } cases[] = {
      {"hello", {{VK_HOME, kNone}, {VK_RIGHT, kShift}, {VK_RIGHT, kShift}}, "hello", 0, 2},
      {"hello", {{VK_HOME, kNone}, {VK_RIGHT, kShift}, {VK_RIGHT, kShift}, {VK_DELETE, kNone}}, "llo", 0, 0},
      {"hello", {{VK_BACK, kNone}, {VK_BACK, kNone}}, "hel", 3, 3},
      {"one two", {{VK_LEFT, kCtrl}}, "one two", 4, 4},
      {"one two", {{VK_HOME, kNone}, {VK_RIGHT, kCtrl}}, "one two", 4, 4},
      {"one two", {{VK_LEFT, kCtrl | kShift}}, "one two", 4, 7},
      {"abc", {{VK_HOME, kNone}, {VK_END, kShift}, {'A', kCtrl}}, "abc", 0, 3},
      {"台灣x", {{VK_LEFT, kNone}, {VK_LEFT, kNone}, {VK_BACK, kNone}}, "灣x", 0, 0},
      // Ctrl+Backspace types the DEL character, as the system's edit does.
      {"ab", {{VK_LEFT, kNone}, {VK_BACK, kCtrl}}, "a\x7F" "b", 2, 2},
  };
  for (const Case& c : cases) {
    Host host;
    HWND e = MakeEdit(host, ES_AUTOHSCROLL);
    type_text(c.typed);
    for (const Step& s : c.keys) key(s.vk, s.mods);
    EXPECT_EQ(Text(e), c.text) << c.typed;
    EXPECT_EQ(Sel(e), std::make_pair(c.selA, c.selB)) << c.typed;
  }
}

TEST_F(EditTest, LimitCountsBig5BytesAndSendsMaxText) {
  Host host;
  HWND e = MakeEdit(host, ES_AUTOHSCROLL);
  ::SendMessage(e, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(::SendMessage(e, EM_GETLIMITTEXT, 0, 0), 5);
  host.commands.items.clear();
  type_text("台灣ab");  // 2 + 2 + 1 fit, the "b" does not
  EXPECT_EQ(Text(e), "台灣a");
  std::vector<int> codes = host.Codes(100);
  EXPECT_EQ(codes.back(), EN_MAXTEXT);
  // Pasting keeps what fits, whole characters only.
  ::SetWindowText(e, "");
  ::SendMessage(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("x中文字"));
  EXPECT_EQ(Text(e), "x中文");
}

TEST_F(EditTest, LimitOfZeroLiftsTheLimitByKindOfEdit) {
  // EM_SETLIMITTEXT (EM_LIMITTEXT) then EM_GETLIMITTEXT, on each kind of edit.
  struct Case {
    DWORD style;
    WPARAM limit;
    LRESULT got;
  } cases[] = {
      {ES_MULTILINE | ES_AUTOVSCROLL, 0, LRESULT(0xFFFFFFFF)},
      {ES_AUTOHSCROLL, 0, 0x7FFFFFFE},
      {ES_MULTILINE, 0x80000000u, LRESULT(0x80000000u)},
      {ES_AUTOHSCROLL, 0x80000000u, 0x7FFFFFFE},
      {ES_MULTILINE, 12, 12},
      {ES_AUTOHSCROLL, 12, 12},
  };
  for (const Case& c : cases) {
    Host host;
    HWND e = MakeEdit(host, c.style);
    EXPECT_EQ(::SendMessage(e, EM_GETLIMITTEXT, 0, 0), 30000) << c.style;
    MessageRecorder rec({e});
    EXPECT_EQ(::SendMessage(e, EM_SETLIMITTEXT, c.limit, 0), 0);
    EXPECT_EQ(::SendMessage(e, EM_GETLIMITTEXT, 0, 0), c.got) << c.style << " " << c.limit;
    EXPECT_SEQUENCE(rec, e, {{EM_SETLIMITTEXT, kWParam, c.limit}, {EM_GETLIMITTEXT}});
  }
}

TEST_F(EditTest, StylesFilterAndShowTheText) {
  Host host;
  HWND number = MakeEdit(host, ES_NUMBER, 1, CRect(10, 10, 110, 30));
  type_text("1a2-3");
  EXPECT_EQ(Text(number), "123");
  HWND upper = MakeEdit(host, ES_UPPERCASE, 2, CRect(10, 40, 110, 60));
  type_text("abC1");
  EXPECT_EQ(Text(upper), "ABC1");
  HWND ro = MakeEdit(host, ES_READONLY, 3, CRect(10, 70, 110, 90));
  ::SetWindowText(ro, "fixed");
  type_text("zz");
  key(VK_BACK);
  EXPECT_EQ(Text(ro), "fixed");
  EXPECT_TRUE(::SendMessage(ro, EM_SETREADONLY, FALSE, 0));
  key(VK_END);
  type_text("!");
  EXPECT_EQ(Text(ro), "fixed!");
  HWND pw = MakeEdit(host, ES_PASSWORD, 4, CRect(10, 100, 110, 120));
  type_text("secret");
  EXPECT_EQ(Text(pw), "secret");
  EXPECT_EQ(::SendMessage(pw, EM_GETPASSWORDCHAR, 0, 0), '*');
  pump();
  // What is drawn is the mask, not the text: the draw log holds "******".
  EXPECT_NE(FindText(pw, "******"), nullptr) << DrawnTextDump(pw);
  EXPECT_EQ(FindText(pw, "secret"), nullptr);
}

TEST_F(EditTest, UndoSwapsWithTheLastEditAndTypingIsOneStep) {
  Host host;
  HWND e = MakeEdit(host, ES_AUTOHSCROLL);
  type_text("abc");
  EXPECT_TRUE(::SendMessage(e, EM_CANUNDO, 0, 0));
  key('Z', kCtrl);
  EXPECT_EQ(Text(e), "");
  key('Z', kCtrl);  // undoing the undo
  EXPECT_EQ(Text(e), "abc");
  ::SendMessage(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(::SendMessage(e, EM_CANUNDO, 0, 0));
}

TEST_F(EditTest, CutCopyPasteGoThroughTheClipboard) {
  Host host;
  HWND a = MakeEdit(host, ES_AUTOHSCROLL, 1, CRect(10, 10, 210, 30));
  type_text("漢字 text");
  key(VK_HOME);
  key(VK_END, kShift);
  key('C', kCtrl);
  HWND b = MakeEdit(host, ES_AUTOHSCROLL, 2, CRect(10, 40, 210, 60));
  key('V', kCtrl);
  EXPECT_EQ(Text(b), "漢字 text");
  ::SetFocus(a);
  ::SendMessage(a, EM_SETSEL, 0, 6);
  key('X', kCtrl);
  EXPECT_EQ(Text(a), " text");
  ::OpenClipboard(nullptr);
  HANDLE h = ::GetClipboardData(CF_TEXT);
  ASSERT_NE(h, nullptr);
  EXPECT_STREQ(static_cast<const char*>(::GlobalLock(h)), "漢字");
  ::GlobalUnlock(h);
  ::CloseClipboard();
}

TEST_F(EditTest, ContextMenuCommandsAreTheEditMessages) {
  Host host;
  HWND a = MakeEdit(host, ES_AUTOHSCROLL, 1, CRect(10, 10, 210, 30));
  type_text("abc def");
  ::SendMessage(a, EM_SETSEL, 0, 3);
  ScriptPopupMenu(WM_COPY);
  click(a, 20, 10, kRight);
  HWND b = MakeEdit(host, ES_AUTOHSCROLL, 2, CRect(10, 40, 210, 60));
  ScriptPopupMenu(WM_PASTE);
  click(b, 20, 10, kRight);
  EXPECT_EQ(Text(b), "abc");
  EXPECT_EQ(::GetFocus(), b);
  ScriptPopupMenu(EM_SETSEL);
  click(b, 20, 10, kRight);
  DWORD from = 0, to = 0;
  ::SendMessage(b, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 3u);
  ScriptPopupMenu(EM_UNDO);
  click(b, 20, 10, kRight);
  EXPECT_EQ(Text(b), "");
  // A read-only edit greys what would change it.
  HWND ro = MakeEdit(host, ES_READONLY, 3, CRect(10, 70, 210, 90));
  ::SetWindowText(ro, "fixed");
  ::SendMessage(ro, EM_SETSEL, 0, -1);
  ScriptPopupMenu(WM_CUT);
  click(ro, 20, 10, kRight);
  EXPECT_EQ(Text(ro), "fixed");
  EXPECT_EQ(PendingScripts(), 0u);
}

TEST_F(EditTest, MultiLineKeepsCrLfAndAnswersLineQueries) {
  Host host;
  HWND e = MakeEdit(host, ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN, 1, CRect(10, 10, 210, 110));
  type_text("first\rsecond line\rthird");
  EXPECT_EQ(Text(e), "first\r\nsecond line\r\nthird");
  EXPECT_EQ(::SendMessage(e, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(::SendMessage(e, EM_LINEINDEX, 1, 0), 7);
  EXPECT_EQ(::SendMessage(e, EM_LINELENGTH, 7, 0), 11);
  EXPECT_EQ(::SendMessage(e, EM_LINEFROMCHAR, 20, 0), 2);
  char buf[32] = {};
  *reinterpret_cast<WORD*>(buf) = sizeof(buf);
  LRESULT n = ::SendMessage(e, EM_GETLINE, 1, reinterpret_cast<LPARAM>(buf));
  EXPECT_EQ(std::string(buf, size_t(n)), "second line");
  // Up goes to the line above at about the same place.
  key(VK_UP);
  EXPECT_EQ(::SendMessage(e, EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
}

TEST_F(EditTest, MultiLineWithoutHorizontalScrollWrapsWords) {
  Host host;
  HWND e = MakeEdit(host, ES_MULTILINE, 1, CRect(10, 10, 90, 200));
  ::SetWindowText(e, "alpha beta gamma delta epsilon");
  EXPECT_GT(::SendMessage(e, EM_GETLINECOUNT, 0, 0), 2);
  // Lines break after the spaces.
  LRESULT second = ::SendMessage(e, EM_LINEINDEX, 1, 0);
  EXPECT_EQ(Text(e)[size_t(second) - 1], ' ');
}

TEST_F(EditTest, SingleLineWithoutAutoScrollStopsAtItsWidth) {
  Host host;
  HWND e = MakeEdit(host, 0, 1, CRect(10, 10, 60, 30));
  host.commands.items.clear();
  type_text("wwwwwwwwwwwwwwwwwwww");
  EXPECT_LT(Text(e).size(), 20u);
  EXPECT_EQ(host.Codes(1).back(), EN_MAXTEXT);
}

TEST_F(EditTest, MouseSetsTheCaretSelectsByDragAndWordsByDoubleClick) {
  Host host;
  HWND e = MakeEdit(host, ES_AUTOHSCROLL);
  ::SetWindowText(e, "alpha beta");
  CEdit* edit = static_cast<CEdit*>(CWnd::FromHandle(e));
  CPoint p6 = edit->PosFromChar(6);
  CPoint p8 = edit->PosFromChar(8);
  EXPECT_EQ(edit->CharFromPos(CPoint(p6.x + 1, p6.y + 2)) & 0xFFFF, 6);
  click(e, p6.x + 1, p6.y + 2);
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(6), DWORD(6)));
  advance(1000);
  drag(e, POINT{p6.x + 1, p6.y + 2}, POINT{p8.x + 1, p8.y + 2});
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(6), DWORD(8)));
  advance(1000);
  CPoint p2 = edit->PosFromChar(2);
  double_click(e, p2.x, p2.y + 2);
  // A word is selected with the blanks after it.
  EXPECT_EQ(Sel(e), std::make_pair(DWORD(0), DWORD(6)));
}

TEST_F(EditTest, CEditWrappersAndSelectionHighlight) {
  Host host;
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 210, 34), &host, 5));
  edit.SetWindowText("12345");
  edit.SetFocus();
  edit.SetSel(1, 3);
  int a = 0, b = 0;
  edit.GetSel(a, b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  edit.ReplaceSel("x", TRUE);
  CString s;
  edit.GetWindowText(s);
  EXPECT_EQ(s, "1x45");
  EXPECT_TRUE(edit.CanUndo());
  edit.Undo();
  edit.GetWindowText(s);
  EXPECT_EQ(s, "12345");
  edit.SetSel(0, -1);
  pump();
  CPoint p = edit.PosFromChar(0);
  EXPECT_EQ(pixel(edit.m_hWnd, p.x + 1, p.y + 2), ::GetSysColor(COLOR_HIGHLIGHT) & 0xFFFFFF);
  edit.LimitText(3);
  EXPECT_EQ(edit.GetLimitText(), 3u);
}

}  // namespace
