// The test kit itself: sequence matching, pumping limits, scripted modal
// answers and the modal-loop clock, drag helper.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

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

TEST(PlatformTest, ExitAfterEndsTheMainLoopAndSnapshotsAreWrittenAtTheEnd) {
  std::string dir = (std::filesystem::temp_directory_path() / ("ko-snap-" + std::to_string(getpid()))).string();
  setenv("KO_EXIT_AFTER_MS", "5", 1);
  setenv("KO_SNAPSHOT_DIR", dir.c_str(), 1);
  ASSERT_TRUE(ko::InitPlatform());
  HWND shown = CreateWindowEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)), "主畫面",
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
  HWND hidden = CreateWindowEx(0, AfxRegisterWndClass(0), "hidden", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                               nullptr);
  // The main loop paints the window and ends by itself.
  EXPECT_EQ(ko::RunMessageLoop(), 0);
  ko::ShutdownPlatform();
  unsetenv("KO_EXIT_AFTER_MS");
  unsetenv("KO_SNAPSHOT_DIR");
  std::vector<std::string> files;
  for (auto& e : std::filesystem::directory_iterator(dir)) files.push_back(e.path().filename().string());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], ko::SnapshotFileName(shown));
  EXPECT_EQ(files[0].rfind("主畫面-", 0), 0u);
  cairo_surface_t* png = cairo_image_surface_create_from_png((dir + "/" + files[0]).c_str());
  EXPECT_EQ(cairo_image_surface_get_width(png), 200);
  cairo_surface_destroy(png);
  std::filesystem::remove_all(dir);
  DestroyWindow(shown);
  DestroyWindow(hidden);
  // The UI-thread loop InitPlatform installed goes again for the other tests.
  ko::SetThreadMessageLoop(nullptr);
  ko::SetThreadMessageHooks(ko::ThreadMessageHooks{});
}

TEST(PlatformTest, WindowsOfAThreadThatEndsAreGone) {
  HWND made = nullptr;
  std::thread worker([&] {
    made = CreateWindowEx(0, AfxRegisterWndClass(0), "worker", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
                          nullptr, nullptr);
  });
  worker.join();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(IsWindow(made));
  EXPECT_EQ(PostMessage(made, WM_USER, 0, 0), FALSE);
}
