// Resources compiled by krc, loaded from their modules and decoded.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "afx.h"
#include "data/test_ids.h"
#include "testkit/test_env.h"
#include "ui/resource_formats.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadFileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string Bytes(HINSTANCE module, LPCTSTR name, LPCTSTR type) {
  HRSRC res = FindResource(module, name, type);
  if (!res) return std::string("<missing>");
  const char* p = static_cast<const char*>(LockResource(LoadResource(module, res)));
  return std::string(p, SizeofResource(module, res));
}

class ResourceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    lib_ = LoadLibrary(KO_BUILD_DIR "/libkoTestRes.so");
    ASSERT_NE(lib_, nullptr) << KoLastModuleError();
  }
  static void TearDownTestSuite() {
    FreeLibrary(lib_);
    lib_ = nullptr;
  }
  void TearDown() override { AfxSetResourceHandle(nullptr); }
  static HINSTANCE lib_;
};
HINSTANCE ResourceTest::lib_ = nullptr;

// ---- lookups

TEST_F(ResourceTest, FindsByIdNameCaseInsensitiveNameAndHashNumber) {
  struct Case {
    LPCTSTR name;
    LPCTSTR type;
    bool found;
  } cases[] = {
      {MAKEINTRESOURCE(IDR_DATA), MAKEINTRESOURCE(RT_RCDATA), true},
      {"#2004", MAKEINTRESOURCE(RT_RCDATA), true},
      {"#2004", "#10", true},
      {"KOP.XML", MAKEINTRESOURCE(RT_RCDATA), true},
      {"kop.xml", MAKEINTRESOURCE(RT_RCDATA), true},
      {"Kop.Xml", "#10", true},
      {MAKEINTRESOURCE(IDR_ANIGIF), "ANIGIF", true},
      {"#1000", "anigif", true},
      {MAKEINTRESOURCE(IDR_COLORS), "textfile", true},
      {MAKEINTRESOURCE(IDR_WAVE), "Wave", true},
      {MAKEINTRESOURCE(IDR_HTML), MAKEINTRESOURCE(RT_HTML), true},
      // Misses: wrong type, wrong id, a name where an id is stored, and the reverse.
      {MAKEINTRESOURCE(IDR_DATA), MAKEINTRESOURCE(RT_BITMAP), false},
      {MAKEINTRESOURCE(2999), MAKEINTRESOURCE(RT_RCDATA), false},
      {"KOP", MAKEINTRESOURCE(RT_RCDATA), false},
      {"2004", MAKEINTRESOURCE(RT_RCDATA), false},
      {MAKEINTRESOURCE(IDR_ANIGIF), MAKEINTRESOURCE(RT_RCDATA), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string((ULONG_PTR)c.name) : std::string(c.name));
    HRSRC res = FindResource(lib_, c.name, c.type);
    EXPECT_EQ(res != nullptr, c.found);
    if (!c.found) {
      EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
    }
  }
}

TEST_F(ResourceTest, FileResourcesHoldTheFileBytesFollowedByAZero) {
  struct Case {
    LPCTSTR name;
    LPCTSTR type;
    const char* file;
  } cases[] = {
      {MAKEINTRESOURCE(IDR_TOOLBAR), MAKEINTRESOURCE(RT_BITMAP), "strip.bmp"},
      {MAKEINTRESOURCE(IDI_TEST), MAKEINTRESOURCE(RT_GROUP_ICON), "test.ico"},
      {MAKEINTRESOURCE(IDC_POINTER), MAKEINTRESOURCE(RT_GROUP_CURSOR), "test.cur"},
      {MAKEINTRESOURCE(IDR_ANIGIF), "ANIGIF", "anim.gif"},
      {MAKEINTRESOURCE(IDR_WAVE), "WAVE", "beep.wav"},
      {MAKEINTRESOURCE(IDR_HTML), MAKEINTRESOURCE(RT_HTML), "page.html"},
      {"KOP.XML", MAKEINTRESOURCE(RT_RCDATA), "kop.xml"},
      {MAKEINTRESOURCE(IDR_COLORS), "TEXTFILE", "kop.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string want = ReadFileBytes(fs::path(KO_TEST_DATA) / c.file);
    ASSERT_FALSE(want.empty());
    HRSRC res = FindResource(lib_, c.name, c.type);
    ASSERT_NE(res, nullptr);
    ASSERT_EQ(SizeofResource(lib_, res), want.size());
    const char* data = static_cast<const char*>(LockResource(LoadResource(lib_, res)));
    EXPECT_EQ(std::string(data, want.size()), want);
    EXPECT_EQ(data[want.size()], '\0');
  }
}

TEST_F(ResourceTest, InlineRcdataIsWordsDwordsAndStringBytes) {
  // 1, 2L, "ab", L"中", 0xFFFF, -1
  const unsigned char want[] = {1, 0, 2, 0, 0, 0, 'a', 'b', 0x2D, 0x4E, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Bytes(lib_, MAKEINTRESOURCE(IDR_DATA), MAKEINTRESOURCE(RT_RCDATA)),
            std::string(reinterpret_cast<const char*>(want), sizeof want));
}

// ---- strings and the chain

TEST_F(ResourceTest, StringTablesLoadAcrossBlockEdgesAndKeepCjkText) {
  struct Case {
    UINT id;
    const char* text;  // nullptr: absent
  } cases[] = {
      {14, nullptr},
      {IDS_BLOCK0_LAST, "fifteen"},
      {IDS_BLOCK1_FIRST, "sixteen"},
      {17, nullptr},
      {4095, "last of block 256"},
      {4096, "first of block 257"},
      {4094, nullptr},
      {4097, nullptr},
      {IDS_CJK, "新細明體：報價與下單"},
      {IDS_ESCAPES, "q\"q tab\t nl\n bs\\ hexA octA \"dq\""},
      {IDS_WIDE, "wide 中"},
      {IDS_JOINED, "joined text"},
      {IDS_IF_TAKEN, "taken"},
      {IDS_IF_SKIPPED, nullptr},
      {IDS_UNDEF, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    char buf[256];
    int n = LoadString(lib_, c.id, buf, sizeof buf);
    if (!c.text) {
      EXPECT_EQ(n, 0);
      continue;
    }
    EXPECT_EQ(n, int(strlen(c.text)));
    EXPECT_STREQ(buf, c.text);
  }
}

TEST_F(ResourceTest, ResourceLibraryIsSearchedBeforeTheProgram) {
  // The test program carries its own small table (57344 and 1).
  CString s;
  EXPECT_TRUE(s.LoadString(57344));
  EXPECT_EQ(s, "program title");

  AfxSetResourceHandle(lib_);
  EXPECT_TRUE(s.LoadString(57344));
  EXPECT_EQ(s, "KO test");
  EXPECT_TRUE(s.LoadString(1));  // only in the program
  EXPECT_EQ(s, "program only");
  EXPECT_TRUE(s.LoadString(IDS_CJK));
  EXPECT_EQ(s, "新細明體：報價與下單");

  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(IDD_ALL), MAKEINTRESOURCE(RT_DIALOG)), lib_);
  // String 5000's block is only in the program.
  EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(5000 / 16 + 1), MAKEINTRESOURCE(RT_STRING)), AfxGetInstanceHandle());
  EXPECT_TRUE(s.LoadString(5000));
  EXPECT_EQ(s, "program block");
  ko::DialogTemplate d;
  EXPECT_TRUE(ko::LoadDialogTemplate(nullptr, MAKEINTRESOURCE(IDD_OLD), &d));
  EXPECT_EQ(d.caption, "Old");

  AfxSetResourceHandle(nullptr);
  EXPECT_FALSE(ko::LoadDialogTemplate(nullptr, MAKEINTRESOURCE(IDD_OLD), &d));
}

// ---- dialogs

TEST_F(ResourceTest, DialogExTemplateDecodesAsWritten) {
  ko::DialogTemplate d;
  ASSERT_TRUE(ko::LoadDialogTemplate(lib_, MAKEINTRESOURCE(IDD_ALL), &d));
  EXPECT_TRUE(d.extended);
  // DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, plus DS_SETFONT from FONT.
  EXPECT_EQ(d.style, 0x80C800C0u);
  EXPECT_EQ(d.exStyle, 0x80u);
  EXPECT_EQ(d.helpId, 77u);
  EXPECT_EQ(d.x, 10);
  EXPECT_EQ(d.y, 20);
  EXPECT_EQ(d.cx, 300);
  EXPECT_EQ(d.cy, 200);
  EXPECT_EQ(d.caption, "所有控制項");
  EXPECT_TRUE(d.menu.isOrdinal);
  EXPECT_EQ(d.menu.ordinal, IDR_MAIN);
  EXPECT_FALSE(d.windowClass.isOrdinal);
  EXPECT_EQ(d.windowClass.name, "KoDialogClass");
  ASSERT_TRUE(d.hasFont);
  EXPECT_EQ(d.font.pointSize, 9);
  EXPECT_EQ(d.font.weight, 700);
  EXPECT_TRUE(d.font.italic);
  EXPECT_EQ(d.font.charset, 0x88);
  EXPECT_EQ(d.font.face, "新細明體");

  struct Item {
    DWORD id;
    const char* cls;
    WORD atom;
    DWORD style;
    DWORD exStyle;
    DWORD helpId;
    const char* text;  // nullptr: an ordinal
    int ordinal;
  } want[] = {
      {IDC_LTEXT, "Static", 0x82, 0x50020000, 0, 0, "左", 0},
      {IDC_RTEXT, "Static", 0x82, 0x50020002, 0, 0, "右", 0},
      {IDC_CTEXT, "Static", 0x82, 0x50020001, 0, 0, "中", 0},
      {IDC_PUSH, "Button", 0x80, 0x50010000, 0, 0, "按鈕(&B)", 0},
      {1, "Button", 0x80, 0x50010001, 0, 0, "確定", 0},
      {IDC_EDIT, "Edit", 0x81, 0x50010080, 0x200, 55, "", 0},
      {IDC_COMBO, "ComboBox", 0x85, 0x50210103, 0, 0, "", 0},
      {IDC_LIST, "ListBox", 0x83, 0x50800001, 0, 0, "", 0},
      {IDC_GROUP, "Button", 0x80, 0x50000007, 0, 0, "群組", 0},
      {IDC_CHECK, "Button", 0x80, 0x50010002, 0, 0, "check", 0},
      {IDC_AUTOCHECK, "Button", 0x80, 0x50010003, 0, 0, "autocheck", 0},
      {IDC_STATE3, "Button", 0x80, 0x50010005, 0, 0, "state3", 0},
      {IDC_AUTO3STATE, "Button", 0x80, 0x50010006, 0, 0, "auto3state", 0},
      {IDC_RADIO, "Button", 0x80, 0x50010004, 0, 0, "radio", 0},
      {IDC_AUTORADIO, "Button", 0x80, 0x50010009, 0, 0, "autoradio", 0},
      {IDC_SCROLL, "ScrollBar", 0x84, 0x50000001, 0, 0, "", 0},
      {IDC_ICON, "Static", 0x82, 0x50000003, 0, 0, nullptr, IDI_TEST},
      {IDC_ICON_NAMED, "Static", 0x82, 0x50000203, 0, 0, "NamedIcon", 0},
      {IDC_REPORT, "SysListView32", 0, 0x50800001, 0x200, 0, "", 0},
      {IDC_PICTURE, "Static", 0x82, 0x5000000E, 0, 0, nullptr, IDR_TOOLBAR},
      {IDC_CTRL_CHECK, "Button", 0x80, 0x40010003, 0, 0, "ctrl", 0},
      {IDC_CUSTOM, "KoCustom", 0, 0x50000000, 0, 0, "data", 0},
  };
  ASSERT_EQ(d.items.size(), std::size(want));
  for (size_t i = 0; i < d.items.size(); ++i) {
    const ko::DialogItemTemplate& it = d.items[i];
    SCOPED_TRACE(it.id);
    EXPECT_EQ(it.id, want[i].id);
    EXPECT_EQ(it.className, want[i].cls);
    EXPECT_EQ(it.classAtom, want[i].atom);
    EXPECT_EQ(it.style, want[i].style);
    EXPECT_EQ(it.exStyle, want[i].exStyle);
    EXPECT_EQ(it.helpId, want[i].helpId);
    EXPECT_EQ(it.text.isOrdinal, want[i].text == nullptr);
    if (want[i].text) {
      EXPECT_EQ(it.text.name, want[i].text);
    } else {
      EXPECT_EQ(it.text.ordinal, want[i].ordinal);
    }
  }
  EXPECT_EQ(d.items[5].x, 100);
  EXPECT_EQ(d.items[5].y, 2);
  EXPECT_EQ(d.items[5].cx, 60);
  EXPECT_EQ(d.items[5].cy, 12);
  EXPECT_EQ(d.items[16].cx, 0);  // ICON without a size
  EXPECT_EQ(d.items.back().creationData, std::string("\x34\x12\x07\x00\x00\x00" "ab", 8));
}

TEST_F(ResourceTest, DialogTemplateTakesRcDefaults) {
  ko::DialogTemplate d;
  ASSERT_TRUE(ko::LoadDialogTemplate(lib_, MAKEINTRESOURCE(IDD_OLD), &d));
  EXPECT_FALSE(d.extended);
  // No STYLE: WS_POPUP | WS_BORDER | WS_SYSMENU; CAPTION adds WS_CAPTION, FONT DS_SETFONT.
  EXPECT_EQ(d.style, 0x80C80040u);
  ASSERT_TRUE(d.hasFont);
  EXPECT_EQ(d.font.pointSize, 8);
  EXPECT_EQ(d.font.weight, 0);
  EXPECT_FALSE(d.font.italic);
  EXPECT_EQ(d.font.charset, 1);
  EXPECT_EQ(d.font.face, "MS Shell Dlg");
  ASSERT_EQ(d.items.size(), 2u);
  EXPECT_EQ(d.items[0].id, 0xFFFFu);  // IDC_STATIC in a DIALOG keeps 16 bits
  EXPECT_EQ(d.items[1].id, 1u);
  EXPECT_TRUE(d.menu.empty());
  EXPECT_TRUE(d.windowClass.empty());

  ASSERT_TRUE(ko::LoadDialogTemplate(lib_, MAKEINTRESOURCE(IDD_PLAIN), &d));
  EXPECT_EQ(d.style, 0x80880000u);
  EXPECT_FALSE(d.hasFont);
  EXPECT_EQ(d.caption, "");
  EXPECT_TRUE(d.items.empty());
}

TEST_F(ResourceTest, DlgInitHoldsTheComboStrings) {
  std::vector<ko::DlgInitEntry> entries;
  ASSERT_TRUE(ko::LoadDlgInit(lib_, MAKEINTRESOURCE(IDD_ALL), &entries));
  ASSERT_EQ(entries.size(), 3u);
  const char* texts[] = {"10", "12", "中文"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].controlId, IDC_COMBO);
    EXPECT_EQ(entries[i].message, 0x403);
    EXPECT_EQ(entries[i].WindowMessage(), 0x0143u);  // CB_ADDSTRING
    EXPECT_EQ(entries[i].Text(), texts[i]);
    EXPECT_EQ(entries[i].data.size(), strlen(texts[i]) + 1);
  }
}

// ---- menus and toolbars

void ExpectItem(const ko::MenuTemplateItem& m, const char* text, UINT id, UINT type, UINT state, size_t children) {
  SCOPED_TRACE(text);
  EXPECT_EQ(m.text, text);
  EXPECT_EQ(m.id, id);
  EXPECT_EQ(m.type, type);
  EXPECT_EQ(m.state, state);
  EXPECT_EQ(m.popup, children > 0);
  EXPECT_EQ(m.children.size(), children);
}

TEST_F(ResourceTest, MenuDecodesAsATreeWithFlags) {
  ko::MenuTemplate m;
  ASSERT_TRUE(ko::LoadMenuTemplate(lib_, MAKEINTRESOURCE(IDR_MAIN), &m));
  ASSERT_EQ(m.items.size(), 2u);
  const auto& file = m.items[0];
  ExpectItem(file, "檔案(&F)", 0, 0, 0, 4);
  EXPECT_EQ(file.Flags(), 0x10u);  // MF_POPUP
  ExpectItem(file.children[0], "開啟新頁(&N)...\tCtrl+N", 6001, 0, 0, 0);
  EXPECT_TRUE(file.children[1].IsSeparator());
  EXPECT_EQ(file.children[1].id, 0u);
  const auto& recent = file.children[2];
  ExpectItem(recent, "最近", 0, 0, 0, 4);
  ExpectItem(recent.children[0], "一", 201, 0, 0x8, 0);     // CHECKED
  ExpectItem(recent.children[1], "二", 202, 0, 0x1, 0);     // GRAYED
  ExpectItem(recent.children[2], "三", 203, 0x20, 0x2, 0);  // INACTIVE, MENUBARBREAK
  ExpectItem(recent.children[3], "四", 204, 0x40, 0, 0);    // MENUBREAK
  ExpectItem(file.children[3], "結束(&X)", 57665, 0, 0, 0);
  ExpectItem(m.items[1], "說明", 6436, 0x4000, 0, 0);  // HELP
  EXPECT_EQ(m.items[1].Flags(), 0x4000u);
}

TEST_F(ResourceTest, MenuExKeepsIdsTypesStatesAndHelpIds) {
  ko::MenuTemplate m;
  ASSERT_TRUE(ko::LoadMenuTemplate(lib_, MAKEINTRESOURCE(IDR_EX), &m));
  ASSERT_EQ(m.items.size(), 1u);
  ExpectItem(m.items[0], "&View", 300, 0, 0, 3);
  EXPECT_EQ(m.items[0].helpId, 99u);
  ExpectItem(m.items[0].children[0], "&Toolbar", 301, 0, 0x8, 0);
  EXPECT_TRUE(m.items[0].children[1].IsSeparator());
  ExpectItem(m.items[0].children[2], "&Status", 302, 0, 0x3, 0);
}

TEST_F(ResourceTest, ToolbarListsButtonsWithZeroForSeparators) {
  ko::ToolbarResource t;
  ASSERT_TRUE(ko::LoadToolbarResource(lib_, MAKEINTRESOURCE(IDR_TOOLBAR), &t));
  EXPECT_EQ(t.version, 1);
  EXPECT_EQ(t.width, 16);
  EXPECT_EQ(t.height, 15);
  EXPECT_EQ(t.items, (std::vector<UINT>{6001, 6002, 0, 6003}));
  // The button strip has the toolbar's id.
  EXPECT_NE(FindResource(lib_, MAKEINTRESOURCE(IDR_TOOLBAR), MAKEINTRESOURCE(RT_BITMAP)), nullptr);
}

TEST_F(ResourceTest, DecodersRejectTruncatedData) {
  struct Case {
    LPCTSTR name;
    DWORD type;
    bool (*decode)(const void*, size_t);
  } cases[] = {
      {MAKEINTRESOURCE(IDD_ALL), RT_DIALOG,
       [](const void* d, size_t n) { return ko::DecodeDialogTemplate(d, n, nullptr); }},
      {MAKEINTRESOURCE(IDR_MAIN), RT_MENU, [](const void* d, size_t n) { return ko::DecodeMenuTemplate(d, n, nullptr); }},
      {MAKEINTRESOURCE(IDR_TOOLBAR), RT_TOOLBAR, [](const void* d, size_t n) { return ko::DecodeToolbar(d, n, nullptr); }},
      {MAKEINTRESOURCE(IDR_ACCEL), RT_ACCELERATOR,
       [](const void* d, size_t n) { return n == 0 || ko::DecodeAccelerators(d, n, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::string data = Bytes(lib_, c.name, MAKEINTRESOURCE(c.type));
    ASSERT_TRUE(c.decode(data.data(), data.size()));
    for (size_t n = 1; n < data.size(); ++n) {
      std::string cut = data.substr(0, n);  // its own buffer, so reading past it shows
      EXPECT_FALSE(c.decode(cut.data(), n)) << "length " << n;
    }
  }
}

// ---- accelerators

TEST_F(ResourceTest, AcceleratorTableLoadsAsWritten) {
  HACCEL h = LoadAccelerators(lib_, MAKEINTRESOURCE(IDR_ACCEL));
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(CopyAcceleratorTable(h, nullptr, 0), 8);
  ACCEL got[8];
  ASSERT_EQ(CopyAcceleratorTable(h, got, 8), 8);
  const ACCEL want[] = {
      {FVIRTKEY | FCONTROL | FNOINVERT, 'N', 6001},
      {FVIRTKEY, 0x70, 6436},
      {FVIRTKEY | FALT, 0x0D, 6115},
      {0, 3, 6113},  // "^C"
      {0, 'a', 7001},
      {FALT, 'A', 7002},
      {FVIRTKEY | FSHIFT, 'B', 7003},  // "b" as a virtual key
      {FVIRTKEY, 0x6D, 6204},
  };
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].fVirt, want[i].fVirt);
    EXPECT_EQ(got[i].key, want[i].key);
    EXPECT_EQ(got[i].cmd, want[i].cmd);
  }
  EXPECT_TRUE(DestroyAcceleratorTable(h));
  EXPECT_EQ(LoadAccelerators(lib_, MAKEINTRESOURCE(2999)), nullptr);
}

TEST_F(ResourceTest, AcceleratorLookupFollowsTranslateAcceleratorRules) {
  HACCEL h = LoadAccelerators(lib_, MAKEINTRESOURCE(IDR_ACCEL));
  auto table = ko::AcceleratorTableFromHandle(h);
  ASSERT_NE(table, nullptr);
  struct Case {
    UINT key;
    bool virtKey;
    BYTE mods;
    int cmd;  // 0: no match
  } cases[] = {
      {'N', true, FCONTROL, 6001},
      {'N', true, FCONTROL | FSHIFT, 0},  // modifiers must match exactly
      {'N', true, 0, 0},
      {'N', false, FCONTROL, 0},          // a character is not a virtual key
      {0x70, true, 0, 6436},
      {0x0D, true, FALT, 6115},
      {0x0D, true, 0, 0},
      {3, false, FCONTROL, 6113},         // Ctrl+C as the character 3
      {'a', false, 0, 7001},
      {'a', false, FSHIFT, 7001},         // Shift and Ctrl do not matter for characters
      {'a', false, FALT, 0},              // Alt does
      {'A', false, FALT, 7002},
      {'A', false, 0, 0},
      {'B', true, FSHIFT, 7003},
      {'b', true, FSHIFT, 0},
      {0x6D, true, 0, 6204},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << (c.virtKey ? " vk " : " char ") << int(c.mods));
    const ACCEL* a = table->Find(c.key, c.virtKey, c.mods);
    EXPECT_EQ(a ? int(a->cmd) : 0, c.cmd);
  }
  DestroyAcceleratorTable(h);
}

TEST(AcceleratorHandles, CreateCopyDestroy) {
  ACCEL in[2] = {{FVIRTKEY | FCONTROL, 'S', 6003}, {FVIRTKEY, 0x74, 6203}};
  HACCEL h = CreateAcceleratorTable(in, 2);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(CopyAcceleratorTable(h, nullptr, 0), 2);
  ACCEL out[2] = {};
  EXPECT_EQ(CopyAcceleratorTable(h, out, 1), 1);
  EXPECT_EQ(out[0].cmd, 6003);
  EXPECT_EQ(out[1].cmd, 0);
  EXPECT_EQ(ko::AcceleratorTableFromHandle(h)->Find('S', true, FCONTROL)->cmd, 6003);
  EXPECT_TRUE(DestroyAcceleratorTable(h));
  EXPECT_FALSE(DestroyAcceleratorTable(h));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CopyAcceleratorTable(h, nullptr, 0), 0);
  EXPECT_EQ(ko::AcceleratorTableFromHandle(h), nullptr);
  EXPECT_EQ(CreateAcceleratorTable(nullptr, 1), nullptr);
  EXPECT_EQ(CreateAcceleratorTable(in, 0), nullptr);
}

// ---- version block

TEST_F(ResourceTest, VersionBlockAnswersVerQueryValuePaths) {
  std::string block = Bytes(lib_, MAKEINTRESOURCE(1), MAKEINTRESOURCE(RT_VERSION));
  const void* v = nullptr;
  UINT len = 0;
  ASSERT_TRUE(ko::QueryVersionValue(block.data(), block.size(), "\\", &v, &len));
  ASSERT_EQ(len, sizeof(ko::VersionFixedInfo));
  ko::VersionFixedInfo fixed;
  std::memcpy(&fixed, v, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00020008u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00000001u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  EXPECT_EQ(fixed.dwFileFlagsMask, 0x3Fu);
  EXPECT_EQ(fixed.dwFileOS, 4u);
  EXPECT_EQ(fixed.dwFileType, 1u);

  struct Case {
    const char* path;
    const char* text;
  } texts[] = {
      {"\\StringFileInfo\\040404b0\\InternalName", "KOPBRVN"},
      {"\\StringFileInfo\\040404B0\\mainTSID", "BRVN"},
      {"\\StringFileInfo\\040404b0\\FileDescription", "測試版"},
  };
  for (const Case& c : texts) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(ko::QueryVersionValue(block.data(), block.size(), c.path, &v, &len));
    EXPECT_EQ(len, strlen(c.text) + 1);
    EXPECT_STREQ(static_cast<const char*>(v), c.text);
  }
  ASSERT_TRUE(ko::QueryVersionValue(block.data(), block.size(), "\\VarFileInfo\\Translation", &v, &len));
  EXPECT_EQ(std::string(static_cast<const char*>(v), len), std::string("\x04\x04\xB0\x04", 4));
  EXPECT_FALSE(ko::QueryVersionValue(block.data(), block.size(), "\\StringFileInfo\\040404b0\\Missing", &v, &len));
  EXPECT_FALSE(ko::QueryVersionValue(block.data(), block.size() / 2, "\\StringFileInfo", &v, &len));
}

TEST_F(ResourceTest, FileVersionInfoReadsTheBlockOfALibraryFile) {
  const char* file = KO_BUILD_DIR "/libkoTestRes.so";
  DWORD handle = 7;
  DWORD size = GetFileVersionInfoSizeA(file, &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<char> data(size);
  EXPECT_FALSE(GetFileVersionInfoA(file, 0, size - 1, data.data()));
  ASSERT_TRUE(GetFileVersionInfoA(file, 0, size, data.data()));
  LPVOID v = nullptr;
  UINT len = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040404b0\\InternalName", &v, &len));
  EXPECT_STREQ(static_cast<const char*>(v), "KOPBRVN");
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", &v, &len));
  EXPECT_EQ(static_cast<const VS_FIXEDFILEINFO*>(v)->dwFileVersionMS, 0x00020008u);
  EXPECT_FALSE(VerQueryValueA(data.data(), "\\StringFileInfo\\040404b0\\Nothing", &v, &len));
  EXPECT_EQ(GetFileVersionInfoSizeA(KO_BUILD_DIR "/no-such-library.so", &handle), 0u);
}

// ---- dialog units

TEST(DialogUnits, MapLikeMapDialogRectWithRounding) {
  struct Case {
    RECT in;
    int baseX, baseY;
    RECT out;
  } cases[] = {
      {{0, 0, 4, 8}, 8, 16, {0, 0, 8, 16}},
      {{3, 7, 5, 9}, 6, 13, {5, 11, 8, 15}},  // 4.5 -> 5, 11.375 -> 11, 7.5 -> 8, 14.625 -> 15
      {{-3, -7, 231, 70}, 6, 12, {-5, -11, 347, 105}},
  };
  for (const Case& c : cases) {
    RECT r = c.in;
    ko::MapDialogUnits(&r, c.baseX, c.baseY);
    EXPECT_EQ(r.left, c.out.left);
    EXPECT_EQ(r.top, c.out.top);
    EXPECT_EQ(r.right, c.out.right);
    EXPECT_EQ(r.bottom, c.out.bottom);
  }
  EXPECT_EQ(ko::DialogBaseUnitsFromMetrics(338, 12).cx, 7);  // 338 / 26 = 13 -> 7
  EXPECT_EQ(ko::DialogBaseUnitsFromMetrics(312, 12).cx, 6);  // 12 -> 6
  EXPECT_EQ(ko::DialogBaseUnitsFromMetrics(312, 12).cy, 12);
  LONG units = GetDialogBaseUnits();
  EXPECT_EQ(LOWORD(units), 8);
  EXPECT_EQ(HIWORD(units), 16);
}

// ---- the resource library

TEST(ResourceLibrary, DialogAndStringTableLoadBackById) {
  HINSTANCE lib = LoadLibrary(KO_BUILD_DIR "/koVersion.dll");
  ASSERT_NE(lib, nullptr) << KoLastModuleError();
  char title[64];
  EXPECT_GT(LoadString(lib, 57344, title, sizeof title), 0);
  char text[256];
  EXPECT_GT(LoadString(lib, 64987, text, sizeof text), 0);
  EXPECT_STREQ(text, "是否要從 %s 機房切換至 %s 機房");

  ko::DialogTemplate d;
  ASSERT_TRUE(ko::LoadDialogTemplate(lib, MAKEINTRESOURCE(29506), &d));
  EXPECT_EQ(d.caption, "機房切換");
  EXPECT_EQ(d.cx, 231);
  EXPECT_EQ(d.cy, 70);
  EXPECT_EQ(d.font.face, "新細明體");
  EXPECT_EQ(d.font.pointSize, 9);
  std::vector<DWORD> ids;
  for (const auto& it : d.items) ids.push_back(it.id);
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1171u), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1310u), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 1u), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 2u), ids.end());
  for (const auto& it : d.items) {
    if (it.id == 1310) {
      EXPECT_EQ(it.className, "ComboBox");
      EXPECT_EQ(it.style & 0x3u, 0x3u);      // CBS_DROPDOWNLIST
      EXPECT_EQ(it.style & 0x100u, 0x100u);  // CBS_SORT
    }
  }
  ASSERT_TRUE(ko::LoadDialogTemplate(lib, MAKEINTRESOURCE(29507), &d));
  EXPECT_EQ(d.caption, "機房切換訊息");
  EXPECT_EQ(d.cx, 221);
  EXPECT_EQ(d.cy, 55);
  EXPECT_TRUE(FreeLibrary(lib));
}

TEST(ResourceLibrary, CarriesTheCoreNoticesAndTheExchangeQuoteDialog) {
  HINSTANCE lib = LoadLibrary(KO_BUILD_DIR "/koVersion.dll");
  ASSERT_NE(lib, nullptr) << KoLastModuleError();
  const std::pair<UINT, const char*> texts[] = {
      {6706, "通知中心"}, {37098, "交易所"}, {38966, "備註"}, {38882, "投資人依延遲報價進行委託者,"},
      {38883, "請先確認價差風險。"}, {64783, "確認要修改個人資料嗎？"}, {65158, "即將安裝美股程式"}};
  for (const auto& [id, want] : texts) {
    char text[256] = {0};
    EXPECT_GT(LoadString(lib, id, text, sizeof text), 0) << id;
    EXPECT_STREQ(text, want) << id;
  }
  ko::DialogTemplate d;
  ASSERT_TRUE(ko::LoadDialogTemplate(lib, MAKEINTRESOURCE(25194), &d));
  EXPECT_EQ(d.caption, "交易所報價資訊");
  bool list = false, notice = false;
  for (const auto& it : d.items) {
    if (it.id == 1261) list = it.className == "SysListView32" && (it.style & 0x3u) == 0x1u;  // LVS_REPORT
    if (it.id == 651) notice = true;
  }
  EXPECT_TRUE(list);
  EXPECT_TRUE(notice);
  EXPECT_TRUE(FreeLibrary(lib));
}

// ---- the compiler

struct KrcRun {
  int status = -1;
  std::string stderrText;
};

KrcRun RunKrc(const std::vector<std::string>& args) {
  std::vector<std::string> all = {KO_BUILD_DIR "/tools/krc"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  KrcRun run;
  if (pipe(fds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return run;
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) run.stderrText.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class KrcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = kotest::KoHome() / "krc" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name, std::ios::binary) << text; }
  fs::path dir_;
};

TEST_F(KrcTest, ErrorsNameFileAndLineAndFailTheBuild) {
  struct Case {
    const char* source;
    const char* where;  // "file:line"
    const char* message;
  } cases[] = {
      {"STRINGTABLE\nBEGIN\n  1 \"a\"\n  1 \"b\"\nEND\n", "bad.rc:4", "duplicate string id 1"},
      {"1 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\", IDC_NOPE, 0, 0, 1, 1\nEND\n", "bad.rc:3",
       "undefined symbol 'IDC_NOPE'"},
      {"1 RCDATA\nBEGIN\n  \"abc\nEND\n", "bad.rc:3", "unterminated string"},
      {"\n1 BITMAP \"nothere.bmp\"\n", "bad.rc:2", "file not found"},
      {"#include \"missing.h\"\n", "bad.rc:1", "cannot find include file"},
      {"#include \"inc.h\"\n", "inc.h:2", "#error broken header"},
      {"#if 1\n1 RCDATA BEGIN 1 END\n", "bad.rc:1", "#if without #endif"},
      {"1 RCDATA BEGIN 1 END\n\n1 RCDATA BEGIN 2 END\n", "bad.rc:3", "duplicate resource 1"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  FANCYBOX \"x\", 1, 0, 0, 1, 1\nEND\n", "bad.rc:3", "unknown control statement"},
      {"STRINGTABLE\nBEGIN\n  1 \"\xA4\xA4\xA4\xE5\"\nEND\n", "bad.rc:3", "not valid UTF-8"},
      {"1 BITMAP \"inc.h\"\n", "bad.rc:1", "not a BITMAP file"},
      {"1 ACCELERATORS\nBEGIN\n  \"^1\", 100\nEND\n", "bad.rc:3", "\"^\" needs a letter"},
      {"1 MENU\nBEGIN\n  POPUP \"x\"\n  BEGIN\n  END\nEND\n", "bad.rc:3", "empty POPUP"},
      {"\n1 MENU\nBEGIN\nEND\n", "bad.rc:2", "empty MENU"},
      {"1 TOOLBAR 16, 70000\nBEGIN\nEND\n", "bad.rc:1", "out of range"},
      {"1 DIALOG 0, 0, 10, 10\nBEGIN\n  LTEXT \"x\" 1, 0, 0, 1, 1\nEND\n", "bad.rc:3", "',' expected"},
  };
  Write("inc.h", "#define OK 1\n#error broken header\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Write("bad.rc", c.source);
    fs::path out = dir_ / "out.cpp";
    fs::remove(out);
    KrcRun run = RunKrc({"-o", out.string(), (dir_ / "bad.rc").string()});
    EXPECT_EQ(run.status, 1);
    std::string want = std::string(c.where) + ": error: ";
    EXPECT_NE(run.stderrText.find(want), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << run.stderrText;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(KrcTest, DepfileNamesEveryFileRead) {
  Write("ids.h", "#pragma once\n#define IDR_TEXT 5\nstruct NotForRc { int x; };\n");
  Write("note.txt", "text");
  Write("main.rc", "#include \"ids.h\"\n#include \"ids.h\"\nIDR_TEXT TEXTFILE \"note.txt\"\n");
  fs::path out = dir_ / "main_rc.cpp", dep = dir_ / "main_rc.d";
  KrcRun run = RunKrc({"-o", out.string(), "--depfile", dep.string(), (dir_ / "main.rc").string()});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::string depText = ReadFileBytes(dep);
  EXPECT_EQ(depText.rfind(out.string() + ":", 0), 0u) << depText;
  for (const char* f : {"main.rc", "ids.h", "note.txt"})
    EXPECT_NE(depText.find((dir_ / f).string()), std::string::npos) << f << " in " << depText;
  std::string source = ReadFileBytes(out);
  EXPECT_NE(source.find("\"TEXTFILE\", 5u"), std::string::npos);
  EXPECT_NE(source.find("KoResourceTable"), std::string::npos);
}

TEST_F(KrcTest, AFileNameIsNotJoinedToANamedResourceOnTheNextLine) {
  Write("a.gif", "GIF89a");
  Write("b.xml", "<x/>");
  Write("main.rc", "1000 ANIGIF \"a.gif\"\n\"KOP.XML\" RCDATA \"b.xml\"\n");
  fs::path out = dir_ / "main_rc.cpp";
  KrcRun run = RunKrc({"-o", out.string(), (dir_ / "main.rc").string()});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::string source = ReadFileBytes(out);
  EXPECT_NE(source.find("{0u, \"ANIGIF\", 1000u, nullptr,"), std::string::npos) << source;
  EXPECT_NE(source.find("{10u, nullptr, 0u, \"KOP.XML\","), std::string::npos) << source;
}

TEST_F(KrcTest, AcceptsTheShapeOfEditorWrittenScripts) {
  Write("ids.h",
        "#define IDD_ABOUTBOX 100\n#define IDR_MAINFRAME 128\n#define IDC_STATIC -1\n#define IDOK 1\n"
        "#define WS_POPUP 0x80000000L\n#define WS_CAPTION 0x00C00000L\n#define DS_SETFONT 0x40\n");
  Write("app.ico", std::string("\0\0\1\0\0\0", 6));
  Write("app.rc",
        "// Microsoft Visual C++ generated resource script.\n"
        "#include \"ids.h\"\n"
        "#define APSTUDIO_READONLY_SYMBOLS\n"
        "#undef APSTUDIO_READONLY_SYMBOLS\n"
        "#if !defined(AFX_RESOURCE_DLL) || defined(AFX_TARG_CHT)\n"
        "LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL\n"
        "#pragma code_page(65001)\n"
        "#ifdef APSTUDIO_INVOKED\n"
        "1 TEXTINCLUDE\nBEGIN\n    \"ids.h\\0\"\nEND\n"
        "#endif    // APSTUDIO_INVOKED\n"
        "IDR_MAINFRAME           ICON                    \"app.ico\"\n"
        "IDD_ABOUTBOX DIALOGEX 0, 0, 170, 62\n"
        "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION\n"
        "CAPTION \"關於\"\n"
        "FONT 9, \"新細明體\", 0, 0, 0x0\n"
        "BEGIN\n"
        "    ICON            IDR_MAINFRAME,IDC_STATIC,14,14,21,20\n"
        "    DEFPUSHBUTTON   \"確定\",IDOK,113,41,50,14,WS_GROUP\n"
        "END\n"
        "IDD_ABOUTBOX AFX_DIALOG_LAYOUT\nBEGIN\n    0\nEND\n"
        "#endif\n");
  KrcRun run = RunKrc({"-I", dir_.string(), "-o", (dir_ / "app_rc.cpp").string(), (dir_ / "app.rc").string()});
  // WS_GROUP is not defined by ids.h: the error names the control's line.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.stderrText.find("app.rc:21: error: undefined symbol 'WS_GROUP'"), std::string::npos) << run.stderrText;

  run = RunKrc({"-D", "WS_GROUP=0x00020000L", "-o", (dir_ / "app_rc.cpp").string(), (dir_ / "app.rc").string()});
  ASSERT_EQ(run.status, 0) << run.stderrText;
  std::string source = ReadFileBytes(dir_ / "app_rc.cpp");
  for (const char* entry : {"{5u, nullptr, 100u, nullptr,", "{14u, nullptr, 128u, nullptr,",
                            "{0u, \"AFX_DIALOG_LAYOUT\", 100u, nullptr,"})
    EXPECT_NE(source.find(entry), std::string::npos) << entry;
  EXPECT_EQ(source.find("TEXTINCLUDE"), std::string::npos);
}

TEST_F(KrcTest, UsageErrorsExitWithoutOutput) {
  EXPECT_EQ(RunKrc({}).status, 2);
  EXPECT_EQ(RunKrc({"-o"}).status, 2);
  KrcRun missing = RunKrc({"-o", (dir_ / "x.cpp").string(), (dir_ / "none.rc").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.stderrText.find("cannot open"), std::string::npos);
}

}  // namespace
