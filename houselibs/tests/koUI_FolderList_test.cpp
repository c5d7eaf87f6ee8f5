// CKOFolderListCtrl over a real folder: listing, notices, opening folders,
// deleting, renaming, new folders, the clipboard and thumbnails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "afx.h"
#include "hl_ui_support.h"
#include "koUI/FolderListCtrl.h"
#include "testkit/test_env.h"

using namespace kotest;
namespace fs = std::filesystem;

namespace {

struct Notices {
  std::vector<std::pair<UINT, UINT_PTR>> got;
  int thumbnails = 0;
  static int Proc(UINT code, UINT_PTR param, void* user) {
    auto* self = static_cast<Notices*>(user);
    self->got.push_back({code, param});
    if (code == 5) {
      auto* w = reinterpret_cast<LONG_PTR*>(param);
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(w[1]));
      dc->FillSolidRect(int(w[2]), int(w[3]), int(w[4] - w[2]), int(w[5] - w[3]), RGB(255, 0, 255));
      ++self->thumbnails;
      return 1;
    }
    return 1;
  }
  int Count(UINT code) const {
    int n = 0;
    for (auto& g : got) n += g.first == code;
    return n;
  }
};

class koUIFolderListTest : public hltest::UiFixture {
 protected:
  void SetUp() override {
    hltest::UiFixture::SetUp();
    root = KoHome() / "flc" / "Pages";
    fs::remove_all(KoHome() / "flc");
    fs::create_directories(root / "我的頁面");
    for (const char* f : {"大盤.kpg", "自選.kpg", "notes.txt", "~tmp.kpg"}) std::ofstream(root / f) << "x";
    std::ofstream(root / "我的頁面" / "期貨.kpg") << "y";
  }
  fs::path root;
};

std::vector<std::string> Titles(CKOFolderListCtrl& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetItemCount(); ++i) out.push_back(list.GetItemText(i, 0).str());
  return out;
}

TEST_F(koUIFolderListTest, ListsFoldersAndFilesAndReportsChoices) {
  hltest::RecorderWnd dlg;
  ASSERT_TRUE(dlg.CreateTop(400, 300));
  CKOFolderListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(10, 10, 380, 250), &dlg, 1260));
  Notices n;
  list.SetNotifyProc(&Notices::Proc, &n);
  list.SetFilterType(1);
  list.SetDispStyle(4);
  ASSERT_TRUE(list.Show(root.string().c_str(), "", "kpg", 0, "開啟頁面"));
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"我的頁面", "大盤", "自選"}));
  EXPECT_EQ(n.Count(6), 1);
  CString path, second;
  BOOL folder = FALSE;
  ASSERT_TRUE(list.GetItemInfo(1, path, second, folder));
  EXPECT_FALSE(folder);
  EXPECT_EQ(fs::path(path.str()), root / "大盤.kpg");
  EXPECT_EQ(list.GetSpecifiedIndex((root / "自選.kpg").string().c_str()), 2);
  EXPECT_FALSE(list.CanMoveUp());

  CRect r;
  list.GetItemRect(1, &r, LVIR_BOUNDS);
  click(list, r.left + 20, r.CenterPoint().y);
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  EXPECT_GE(n.Count(1), 1);
  advance(1000);
  double_click(list, r.left + 20, r.CenterPoint().y);
  ASSERT_EQ(n.Count(3), 1) << "a file was activated";

  list.GetItemRect(0, &r, LVIR_BOUNDS);
  advance(1000);
  double_click(list, r.left + 20, r.CenterPoint().y);
  EXPECT_EQ(n.Count(2), 1) << "the folder opened";
  CString shown = list.GetCurrentFolderName();
  shown.Replace("\\", "/");
  EXPECT_EQ(fs::path(shown.str()), root / "我的頁面");
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"期貨"}));
  EXPECT_TRUE(list.CanMoveUp());
  EXPECT_STREQ(dlg.m_hWnd ? hltest::Text(dlg).c_str() : "", "開啟頁面 - \\我的頁面");
  ASSERT_TRUE(list.MoveUp());
  EXPECT_EQ(Titles(list).size(), 3u);
  EXPECT_TRUE(snapshot(dlg, hltest::SnapshotPath("koUI_folderlist")));
}

TEST_F(koUIFolderListTest, DeleteRenameNewFolderAndClipboardChangeTheFolder) {
  hltest::RecorderWnd dlg;
  ASSERT_TRUE(dlg.CreateTop(400, 300));
  CKOFolderListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(10, 10, 380, 250), &dlg, 1260));
  Notices n;
  list.SetNotifyProc(&Notices::Proc, &n);
  list.SetDispStyle(4);
  list.SetOp(255);
  ASSERT_TRUE(list.Show(root.string().c_str(), root.string().c_str(), "kpg", "txt", 0, ""));
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"我的頁面", "notes", "~tmp", "大盤", "自選"}));

  ScriptMessageBox("確定要刪除「~tmp」嗎？", IDNO);
  EXPECT_FALSE(list.DoDeleteItem(2));
  EXPECT_TRUE(fs::exists(root / "~tmp.kpg"));
  ScriptMessageBox("確定要刪除「~tmp」嗎？", IDYES);
  EXPECT_TRUE(list.DoDeleteItem(2));
  EXPECT_FALSE(fs::exists(root / "~tmp.kpg"));
  EXPECT_EQ(n.Count(4), 1);

  int i = list.GetSpecifiedIndex((root / "大盤.kpg").string().c_str());
  ASSERT_TRUE(list.DoUIRenameItem(i));
  ASSERT_NE(list.GetEditControl(), nullptr);
  ::SendMessage(*list.GetEditControl(), EM_SETSEL, 0, -1);
  type_text("TSE");
  key(VK_RETURN);
  pump();
  EXPECT_TRUE(fs::exists(root / "TSE.kpg"));
  EXPECT_FALSE(fs::exists(root / "大盤.kpg"));
  // A refused name keeps the file.
  i = list.GetSpecifiedIndex((root / "TSE.kpg").string().c_str());
  ASSERT_TRUE(list.DoUIRenameItem(i));
  ::SendMessage(*list.GetEditControl(), EM_SETSEL, 0, -1);
  type_text("a:b");
  ScriptMessageBox(35071, IDOK);
  key(VK_RETURN);
  pump();
  EXPECT_TRUE(fs::exists(root / "TSE.kpg"));
  EXPECT_EQ(PendingScripts(), 0u);

  ASSERT_TRUE(list.DoUINewFolder(nullptr));
  key(VK_ESCAPE);
  EXPECT_TRUE(fs::is_directory(root / "新資料夾"));

  // Copy a page into the sub-folder through the context menu.
  list.SetFocus();
  list.SetItemState(list.GetSpecifiedIndex((root / "自選.kpg").string().c_str()), LVIS_SELECTED | LVIS_FOCUSED,
                    LVIS_SELECTED | LVIS_FOCUSED);
  ScriptPopupMenu(2);  // copy
  context_menu_key();
  EXPECT_TRUE(list.IsCBAvailable());
  ASSERT_TRUE(list.MoveTo("我的頁面"));
  ScriptPopupMenu(3);  // paste
  context_menu_key();
  EXPECT_TRUE(fs::exists(root / "我的頁面" / "自選.kpg"));
  EXPECT_TRUE(fs::exists(root / "自選.kpg"));
}

TEST_F(koUIFolderListTest, ThumbnailViewAsksTheOwnerToDrawEachFile) {
  hltest::RecorderWnd dlg;
  ASSERT_TRUE(dlg.CreateTop(400, 300));
  CKOFolderListCtrl list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(10, 10, 380, 280), &dlg, 1260));
  Notices n;
  list.SetNotifyProc(&Notices::Proc, &n);
  list.SetDispStyle(3);
  list.SetSortStyle(2);
  ASSERT_TRUE(list.Show(root.string().c_str(), "", "kpg", 1, ""));  // files only
  pump();
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_GE(n.thumbnails, 3);
  CRect r;
  list.GetItemRect(0, &r, LVIR_BOUNDS);
  EXPECT_GE(r.Height(), 60);
  EXPECT_EQ(pixel(list, r.left + 10, r.top + 10), RGB(255, 0, 255));
  EXPECT_TRUE(snapshot(dlg, hltest::SnapshotPath("koUI_folderthumbs")));
}

}  // namespace
