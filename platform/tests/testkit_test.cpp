// The test kit itself: sequence matching, pumping limits, scripted modal
// answers and the modal-loop clock, drag helper.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "afx.h"
#include "testkit/testkit.h"

using namespace kotest;

TEST(TestkitTest, SequencesAllowOptionalEntriesAndReportTheFirstDifference) {
  HWND h = reinterpret_cast<HWND>(0x1234);
  std::vector<Msg> got{{h, WM_CREATE, 0, 0, false}, {h, WM_SIZE, SIZE_RESTORED, 5, false}, {h, WM_PAINT, 0, 0, true}};
  EXPECT_TRUE(sequence_matches(got, {{WM_CREATE}, {WM_MOVE, kOptional}, {WM_SIZE, kWParam, SIZE_RESTORED}, {WM_PAINT, kPosted}}, h));
  auto r = sequence_matches(got, {{WM_CREATE}, {WM_SIZE, kLParam, 0, 6}, {WM_PAINT}}, h);
  EXPECT_FALSE(r);
  EXPECT_NE(std::string(r.message()).find("expected #1 WM_SIZE"), std::string::npos) << r.message();
  EXPECT_FALSE(sequence_matches(got, {{WM_CREATE}, {WM_SIZE}}, h));  // WM_PAINT unexpected
  EXPECT_FALSE(sequence_matches(got, {{WM_CREATE}, {WM_SIZE}, {WM_PAINT, kSent | kWParam, 1}}, h));
}

TEST(TestkitTest, PumpStopsAtItsCapWhenAWindowNeverValidates) {
  WNDCLASS wc{};
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_PAINT) return 0;  // never calls BeginPaint
    return DefWindowProc(h, m, w, l);
  };
  wc.lpszClassName = "TestkitNeverValid";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "TestkitNeverValid", "", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                          nullptr);
  EXPECT_NONFATAL_FAILURE(pump(50), "still busy after 50 messages (last: WM_PAINT)");
  ValidateRect(w, nullptr);
  DestroyWindow(w);
}

TEST(TestkitTest, ScriptedModalAnswersAreUsedOnceAndUnscriptedUiFails) {
  ko::ModalScript* script = ko::GetModalScript();
  ASSERT_NE(script, nullptr);
  ScriptMessageBox("切換至", IDNO);
  ScriptMessageBox(64987u, IDYES);
  ScriptPopupMenu(1234);
  ScriptFileDialog("/tmp/x.txt");
  EXPECT_EQ(PendingScripts(), 4u);
  int answer = 0;
  EXPECT_TRUE(script->OnMessageBox("是否要從 A 機房切換至 B 機房", 0, MB_YESNO, &answer));
  EXPECT_EQ(answer, IDNO);
  EXPECT_TRUE(script->OnMessageBox("text", 64987, MB_YESNO, &answer));
  EXPECT_EQ(answer, IDYES);
  EXPECT_FALSE(script->OnMessageBox("是否要從 A 機房切換至 B 機房", 0, MB_YESNO, &answer));  // used up
  UINT cmd = 0;
  EXPECT_TRUE(script->OnPopupMenu(nullptr, 0, &cmd));
  EXPECT_EQ(cmd, 1234u);
  std::string path;
  EXPECT_TRUE(script->OnFileDialog(true, "", &path));
  EXPECT_EQ(path, "/tmp/x.txt");
  bool ran = false;
  ScriptDialog(29506, [&](HWND dlg) { ran = dlg == reinterpret_cast<HWND>(7); });
  EXPECT_FALSE(script->OnDialog(1, reinterpret_cast<HWND>(7)));
  EXPECT_TRUE(script->OnDialog(29506, reinterpret_cast<HWND>(7)));
  EXPECT_TRUE(ran);
  EXPECT_EQ(PendingScripts(), 0u);
  EXPECT_NONFATAL_FAILURE(script->Unhandled("message box \"x\""), "without a script: message box \"x\"");
}

TEST(TestkitTest, ModalLoopsMoveTheVirtualClockAndGiveUpWhenNothingCanHappen) {
  HWND w = CreateWindowEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  static bool s_done;
  s_done = false;
  SetTimer(nullptr, 0, 45000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    s_done = true;
  });
  uint64_t t0 = virtual_clock()->TickMs();
  EXPECT_EQ(ko::RunModalLoop(w, [] { return s_done; }), 0);
  EXPECT_EQ(virtual_clock()->TickMs() - t0, 45000u);
  SetModalPatience(10);
  int r = 0;
  EXPECT_NONFATAL_FAILURE(r = ko::RunModalLoop(w, [] { return false; }), "nothing left to happen");
  EXPECT_EQ(r, -1);
  DestroyWindow(w);
}

TEST(TestkitTest, DragPressesMovesAndReleases) {
  HWND w = CreateWindowEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr, nullptr,
                          nullptr, nullptr);
  pump();
  MessageRecorder rec{w};
  rec.ignore({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE});
  drag(w, POINT{10, 10}, POINT{50, 30}, kLeft, 2);
  EXPECT_EQ(rec.ids(), (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP}));
  auto msgs = rec.messages();
  EXPECT_EQ(msgs[2].lParam, MAKELPARAM(30, 20));
  EXPECT_EQ(msgs[3].wParam, WPARAM(MK_LBUTTON));
  EXPECT_EQ(msgs[4].lParam, MAKELPARAM(50, 30));
  DestroyWindow(w);
}
