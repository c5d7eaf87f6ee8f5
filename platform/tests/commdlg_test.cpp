// Common dialogs: file open and save, the folder browser, colour, font and print.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "afx.h"
#include "dialog_support.h"
#include "shell/folders.h"
#include "testkit/testkit.h"

using namespace kotest;
using dlgtest::ClickCenter;
using dlgtest::Text;

namespace {

class CommDlgTest : public dlgtest::ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    ko::SetPrinterDialogSupport({});  // no printer, whatever ran before
    dir_ = std::filesystem::temp_directory_path() / ("ko-commdlg-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "sub");
    for (const char* f : {"a.txt", "b.log", "c.txt"}) std::ofstream(dir_ / f) << "x";
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    ResourceFixture::TearDown();
  }
  std::string Dir() const { return dir_.string(); }
  std::filesystem::path dir_;
};

TEST_F(CommDlgTest, ScriptedOpenFillsPathNameAndExtension) {
  CFileDialog dlg(TRUE, "txt", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                  "Text (*.txt)|*.txt|All (*.*)|*.*||");
  dlg.m_ofn.lpstrInitialDir = dir_.c_str();
  ScriptFileDialog("report");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetPathName(), CString((dir_ / "report.txt").string()));
  EXPECT_EQ(dlg.GetFileName(), CString("report.txt"));
  EXPECT_EQ(dlg.GetFileExt(), CString("txt"));
  EXPECT_EQ(dlg.GetFileTitle(), CString("report"));
  EXPECT_EQ(dlg.GetFolderPath(), CString(Dir()));
  EXPECT_EQ(dlg.m_ofn.nFileOffset, WORD(Dir().size() + 1));
  EXPECT_EQ(std::string(dlg.m_ofn.lpstrFile + dlg.m_ofn.nFileExtension), "txt");
  EXPECT_FALSE(dlg.m_ofn.Flags & OFN_EXTENSIONDIFFERENT);
  // A name with another extension keeps it and says so.
  CFileDialog save(FALSE, "htm", "page", OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, "網頁 (*.htm)|*.htm||");
  ScriptFileDialog((dir_ / "page.html").string());
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_EQ(save.GetFileExt(), CString("html"));
  EXPECT_TRUE(save.m_ofn.Flags & OFN_EXTENSIONDIFFERENT);
  // Cancelled.
  ScriptFileDialog("");
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST_F(CommDlgTest, ScriptedMultipleSelectionWalksThePaths) {
  CFileDialog dlg(TRUE, nullptr, nullptr, OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_NOCHANGEDIR, "Text|*.txt||");
  dlg.m_ofn.lpstrInitialDir = dir_.c_str();
  ScriptFileDialog("a.txt\nc.txt");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  std::vector<std::string> got;
  POSITION pos = dlg.GetStartPosition();
  while (pos) got.push_back(dlg.GetNextPathName(pos).str());
  EXPECT_EQ(got, (std::vector<std::string>{(dir_ / "a.txt").string(), (dir_ / "c.txt").string()}));
  // One file of a multiple selection is a plain path.
  ScriptFileDialog("a.txt");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  pos = dlg.GetStartPosition();
  EXPECT_EQ(dlg.GetNextPathName(pos), CString((dir_ / "a.txt").string()));
  EXPECT_EQ(pos, nullptr);
}

TEST_F(CommDlgTest, UnansweredFileDialogFailsTheTest) {
  OPENFILENAME ofn{};
  char buf[MAX_PATH] = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFile = buf;
  ofn.nMaxFile = sizeof(buf);
  BOOL ok = TRUE;
  EXPECT_NONFATAL_FAILURE(ok = GetSaveFileName(&ofn), "save file dialog");
  EXPECT_FALSE(ok);
}

TEST_F(CommDlgTest, BufferTooSmallIsReported) {
  OPENFILENAME ofn{};
  char buf[8] = {};
  ofn.lStructSize = sizeof(ofn);
  ofn.lpstrFile = buf;
  ofn.nMaxFile = sizeof(buf);
  ofn.lpstrInitialDir = dir_.c_str();
  ofn.Flags = OFN_NOCHANGEDIR;
  ScriptFileDialog("a-long-name.txt");
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
  WORD need = 0;
  memcpy(&need, buf, 2);
  EXPECT_EQ(need, WORD((dir_ / "a-long-name.txt").string().size() + 1));
}

TEST_F(CommDlgTest, RealFileDialogListsFiltersAndConfirmsOverwrite) {
  CFileDialog dlg(FALSE, "txt", nullptr, OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, "Text (*.txt)|*.txt|Logs|*.log||");
  dlg.m_ofn.lpstrInitialDir = dir_.c_str();
  ko::ModalScript* script = ko::GetModalScript();
  std::vector<std::string> listed, listedLogs;
  INT_PTR r = 0;
  dlgtest::Unscripted([&] { r = dlg.DoModal(); },
                      [&] {
                        HWND d = dlgtest::FindDialog();
                        ASSERT_NE(d, nullptr);
                        HWND list = ::GetDlgItem(d, lst1);
                        auto items = [&] {
                          std::vector<std::string> out;
                          int n = int(::SendMessage(list, LB_GETCOUNT, 0, 0));
                          for (int i = 0; i < n; ++i) {
                            char t[256] = {};
                            ::SendMessage(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(t));
                            out.push_back(t);
                          }
                          return out;
                        };
                        listed = items();
                        // The second filter shows the logs.
                        HWND types = ::GetDlgItem(d, cmb1);
                        ::SendMessage(types, CB_SETCURSEL, 1, 0);
                        ::SendMessage(d, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
                        listedLogs = items();
                        ::SendMessage(types, CB_SETCURSEL, 0, 0);
                        ::SendMessage(d, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELCHANGE), reinterpret_cast<LPARAM>(types));
                        // Clicking a file puts its name in the name box; saving over it asks.
                        ko::SetModalScript(script);
                        RECT r0;
                        int at = int(::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("c.txt")));
                        ::SendMessage(list, LB_GETITEMRECT, WPARAM(at), reinterpret_cast<LPARAM>(&r0));
                        click(list, r0.left + 5, (r0.top + r0.bottom) / 2);
                        EXPECT_EQ(Text(::GetDlgItem(d, edt1)), "c.txt");
                        ScriptMessageBox("要取代它嗎", IDNO);
                        ClickCenter(::GetDlgItem(d, IDOK));
                        EXPECT_TRUE(::IsWindowVisible(d));
                        ScriptMessageBox("要取代它嗎", IDYES);
                        ClickCenter(::GetDlgItem(d, IDOK));
                      });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(dlg.GetPathName(), CString((dir_ / "c.txt").string()));
  EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[sub]", "a.txt", "c.txt"}));
  EXPECT_EQ(listedLogs, (std::vector<std::string>{"[..]", "[sub]", "b.log"}));
  EXPECT_EQ(PendingScripts(), 0u);
}

// A file dialog with its own template: the class's OnInitDialog and
// OnFileNameOK run on the child dialog.
class TemplatedFileDialog : public CFileDialog {
 public:
  TemplatedFileDialog() : CFileDialog(TRUE, nullptr, nullptr, OFN_NOCHANGEDIR | OFN_ENABLETEMPLATE, "All|*.*||") {
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.lpTemplateName = MAKEINTRESOURCE(IDD_CHILD);
  }
  int inits = 0;
  int fileOks = 0;
  bool refuseOnce = true;
  HWND parentSeen = nullptr;

 protected:
  BOOL OnInitDialog() override {
    ++inits;
    parentSeen = ::GetParent(m_hWnd);
    SetDlgItemText(IDC_PAGE_EDIT, "init");
    return CFileDialog::OnInitDialog();
  }
  BOOL OnFileNameOK() override {
    ++fileOks;
    if (refuseOnce) {
      refuseOnce = false;
      return TRUE;
    }
    return FALSE;
  }
};

TEST_F(CommDlgTest, FileDialogTemplateRunsTheClassHandlers) {
  TemplatedFileDialog dlg;
  dlg.m_ofn.lpstrInitialDir = dir_.c_str();
  INT_PTR r = 0;
  std::string childText;
  dlgtest::Unscripted([&] { r = dlg.DoModal(); },
                      [&] {
                        HWND d = dlgtest::FindDialog();
                        ASSERT_NE(d, nullptr);
                        HWND child = ::FindWindowEx(d, nullptr, "#32770", nullptr);
                        ASSERT_NE(child, nullptr);
                        childText = Text(::GetDlgItem(child, IDC_PAGE_EDIT));
                        ::SetDlgItemText(d, edt1, "a.txt");
                        ::SendMessage(d, WM_COMMAND, IDOK, 0);
                        EXPECT_TRUE(::IsWindow(d) && ::IsWindowVisible(d));
                        ::SendMessage(d, WM_COMMAND, IDOK, 0);
                      });
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(dlg.inits, 1);
  EXPECT_EQ(dlg.fileOks, 2);
  EXPECT_NE(dlg.parentSeen, nullptr);
  EXPECT_EQ(childText, "init");
  EXPECT_EQ(dlg.GetFileName(), CString("a.txt"));
}

TEST_F(CommDlgTest, FolderBrowserScriptedAndReal) {
  char name[MAX_PATH] = {};
  BROWSEINFO bi{};
  bi.lpszTitle = "Choose Folder";
  bi.ulFlags = BIF_RETURNONLYFSDIRS;
  bi.pszDisplayName = name;
  ScriptFileDialog((dir_ / "sub").string());
  LPITEMIDLIST pidl = SHBrowseForFolder(&bi);
  ASSERT_NE(pidl, nullptr);
  char path[MAX_PATH * 2] = {};
  ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
  EXPECT_EQ(std::string(path), (dir_ / "sub").string());
  EXPECT_EQ(std::string(name), "sub");
  LPMALLOC malloc = nullptr;
  SHGetMalloc(&malloc);
  malloc->Free(pidl);
  malloc->Release();
  ScriptFileDialog("");
  EXPECT_EQ(SHBrowseForFolder(&bi), nullptr);
  // The real browser starts where the callback says and enters a folder on a double click.
  struct Start {
    std::string dir;
    int changes = 0;
  } start{Dir()};
  bi.lParam = reinterpret_cast<LPARAM>(&start);
  bi.lpfn = [](HWND hwnd, UINT msg, LPARAM, LPARAM data) -> int {
    auto* s = reinterpret_cast<Start*>(data);
    if (msg == BFFM_INITIALIZED) ::SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>(s->dir.c_str()));
    if (msg == BFFM_SELCHANGED) ++s->changes;
    return 0;
  };
  dlgtest::Unscripted([&] { pidl = SHBrowseForFolder(&bi); },
                      [&] {
                        HWND d = dlgtest::FindDialog();
                        ASSERT_NE(d, nullptr);
                        EXPECT_EQ(Text(::GetDlgItem(d, stc1)), "Choose Folder");
                        HWND list = ::GetDlgItem(d, lst1);
                        int at = int(::SendMessage(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("sub")));
                        ASSERT_GE(at, 0);
                        RECT r;
                        ::SendMessage(list, LB_GETITEMRECT, WPARAM(at), reinterpret_cast<LPARAM>(&r));
                        double_click(list, r.left + 5, (r.top + r.bottom) / 2);
                        ClickCenter(::GetDlgItem(d, IDOK));
                      });
  ASSERT_NE(pidl, nullptr);
  SHGetPathFromIDList(pidl, path);
  EXPECT_EQ(std::string(path), (dir_ / "sub").string());
  EXPECT_GE(start.changes, 2);
  ILFree(pidl);
}

TEST_F(CommDlgTest, ColourDialogByEditsAndSwatches) {
  CColorDialog dlg(RGB(1, 2, 3));
  ScriptDialog(DLG_COLOR, [](HWND h) {
    EXPECT_EQ(::GetDlgItemInt(h, COLOR_RED, nullptr, FALSE), 1u);
    EXPECT_EQ(::GetDlgItemInt(h, COLOR_BLUE, nullptr, FALSE), 3u);
    ::SetDlgItemInt(h, COLOR_RED, 200, FALSE);
    ::SetDlgItemInt(h, COLOR_GREEN, 100, FALSE);
    ::SetDlgItemInt(h, COLOR_BLUE, 50, FALSE);
    ClickCenter(::GetDlgItem(h, IDOK));
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetColor(), RGB(200, 100, 50));
  // A click on the ninth basic colour (red) picks it.
  CColorDialog again;
  ScriptDialog(DLG_COLOR, [](HWND h) {
    HWND box = ::GetDlgItem(h, 720);
    RECT r;
    ::GetClientRect(box, &r);
    int cw = r.right / 8, ch = r.bottom / 6;
    click(box, cw / 2, ch + ch / 2);
    EXPECT_EQ(::GetDlgItemInt(h, COLOR_RED, nullptr, FALSE), 255u);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(again.DoModal(), IDOK);
  EXPECT_EQ(again.GetColor(), RGB(255, 0, 0));
}

TEST_F(CommDlgTest, FontDialogFillsTheLogFont) {
  LOGFONT initial{};
  initial.lfHeight = -12;
  strcpy(initial.lfFaceName, "細明體");
  CFontDialog dlg(&initial, CF_EFFECTS | CF_SCREENFONTS | CF_LIMITSIZE);
  dlg.m_cf.nSizeMin = 8;
  dlg.m_cf.nSizeMax = 36;
  ScriptMessageBox("大小必須介於 8 和 36", IDOK);
  ScriptDialog(FORMATDLGORD31, [](HWND h) {
    EXPECT_EQ(Text(::GetDlgItem(h, cmb1)), "細明體");
    EXPECT_EQ(Text(::GetDlgItem(h, cmb3)), "9");
    ::SetDlgItemText(h, cmb1, "Arial");
    ::SendDlgItemMessage(h, cmb2, CB_SETCURSEL, 3, 0);
    ::CheckDlgButton(h, chx2, BST_CHECKED);
    ::SendDlgItemMessage(h, cmb4, CB_SETCURSEL, 9, 0);
    ::SetDlgItemText(h, cmb3, "48");
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindowVisible(h));
    ::SetDlgItemText(h, cmb3, "12");
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetFaceName(), CString("Arial"));
  EXPECT_EQ(dlg.GetSize(), 120);
  EXPECT_TRUE(dlg.IsBold());
  EXPECT_TRUE(dlg.IsItalic());
  EXPECT_TRUE(dlg.IsUnderline());
  EXPECT_FALSE(dlg.IsStrikeOut());
  EXPECT_EQ(dlg.GetColor(), RGB(255, 0, 0));
  EXPECT_EQ(dlg.m_lf.lfHeight, -16);
  EXPECT_EQ(PendingScripts(), 0u);
}

TEST_F(CommDlgTest, PrintDialogRangesAndCopies) {
  CPrintDialog dlg(FALSE, PD_ALLPAGES | PD_NOSELECTION | PD_HIDEPRINTTOFILE);
  dlg.m_pd.nMinPage = 1;
  dlg.m_pd.nMaxPage = 10;
  dlg.m_pd.Flags &= ~DWORD(PD_RETURNDC);
  ScriptMessageBox("頁數範圍", IDOK);
  ScriptDialog(PRINTDLGORD, [](HWND h) {
    EXPECT_TRUE(::IsDlgButtonChecked(h, rad1));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, rad2)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(h, chx1)));
    // No printer: the dialog says so and cannot print.
    EXPECT_EQ(Text(::GetDlgItem(h, cmb4)), "(沒有印表機)");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDOK)));
    ::EnableWindow(::GetDlgItem(h, IDOK), TRUE);
    ::CheckRadioButton(h, rad1, rad3, rad3);
    ::SetDlgItemInt(h, edt1, 2, FALSE);
    ::SetDlgItemInt(h, edt2, 12, FALSE);
    ::SetDlgItemInt(h, edt3, 3, FALSE);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(::IsWindowVisible(h));
    ::SetDlgItemInt(h, edt2, 5, FALSE);
    ::SendMessage(h, WM_COMMAND, IDOK, 0);
  });
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(dlg.PrintRange());
  EXPECT_EQ(dlg.GetFromPage(), 2);
  EXPECT_EQ(dlg.GetToPage(), 5);
  EXPECT_EQ(dlg.GetCopies(), 3);
  EXPECT_EQ(PendingScripts(), 0u);
}

// The program's print dialog: its own template, orientation radios and an
// OnInitDialog that runs after the standard set-up.
class OrientationPrintDialog : public CPrintDialog {
 public:
  OrientationPrintDialog() : CPrintDialog(FALSE, PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE) {
    m_pd.Flags |= PD_ENABLEPRINTTEMPLATE | PD_SELECTION;
    m_pd.hInstance = AfxGetResourceHandle();
    m_pd.lpPrintTemplateName = MAKEINTRESOURCE(IDD_PRINT_CUSTOM);
    m_pd.Flags &= ~DWORD(PD_RETURNDC);
  }
  int orientation = 1;
  bool selectionCheckedAtInit = false;

 protected:
  BOOL OnInitDialog() override {
    CPrintDialog::OnInitDialog();
    selectionCheckedAtInit = IsDlgButtonChecked(rad2) != 0;
    CheckRadioButton(IDC_PRINT_PORTRAIT, IDC_PRINT_LANDSCAPE, IDC_PRINT_PORTRAIT);
    return TRUE;
  }
  void OnLandscape() { orientation = 2; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OrientationPrintDialog, CPrintDialog)
ON_COMMAND(IDC_PRINT_LANDSCAPE, &OrientationPrintDialog::OnLandscape)
END_MESSAGE_MAP()

TEST_F(CommDlgTest, PrintDialogWithTheProgramsTemplate) {
  // A printer layer that knows one printer.
  ko::PrinterDialogSupport support;
  support.defaults = [](HGLOBAL* mode, HGLOBAL* names) {
    const char text[] = "drv\0Test Printer\0port";
    *names = ::GlobalAlloc(GHND, 8 + sizeof(text));
    auto* w = static_cast<WORD*>(::GlobalLock(*names));
    w[0] = 8;
    w[1] = 12;
    w[2] = 25;
    memcpy(reinterpret_cast<char*>(w) + 8, text, sizeof(text));
    ::GlobalUnlock(*names);
    *mode = ::GlobalAlloc(GHND, 16);
    return true;
  };
  int copies = 0;
  support.setCopies = [&](HGLOBAL, int c) { copies = c; };
  ko::SetPrinterDialogSupport(support);
  OrientationPrintDialog dlg;
  ScriptDialog(IDD_PRINT_CUSTOM, [](HWND h) {
    EXPECT_EQ(Text(::GetDlgItem(h, cmb4)), "Test Printer");
    ClickCenter(::GetDlgItem(h, IDC_PRINT_LANDSCAPE));
    ClickCenter(::GetDlgItem(h, rad1));
    ClickCenter(::GetDlgItem(h, IDOK));
  });
  INT_PTR r = dlg.DoModal();
  ko::SetPrinterDialogSupport({});
  ASSERT_EQ(r, IDOK);
  EXPECT_TRUE(dlg.selectionCheckedAtInit);
  EXPECT_EQ(dlg.orientation, 2);
  EXPECT_TRUE(dlg.PrintAll());
  EXPECT_EQ(dlg.GetDeviceName(), CString("Test Printer"));
  EXPECT_EQ(dlg.GetDriverName(), CString("drv"));
  EXPECT_EQ(copies, 1);
  ::GlobalFree(dlg.m_pd.hDevMode);
  ::GlobalFree(dlg.m_pd.hDevNames);
}

TEST_F(CommDlgTest, DefaultsWithoutAPrinterFail) {
  CPrintDialog dlg(FALSE);
  EXPECT_FALSE(dlg.GetDefaults());
  EXPECT_EQ(CommDlgExtendedError(), DWORD(PDERR_NODEFAULTPRN));
  CPrintDialog setup(TRUE);
  EXPECT_EQ(setup.DoModal(), IDCANCEL);
  EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
}

}  // namespace
