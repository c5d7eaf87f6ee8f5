// The resource library as the program loads it: the version block, every
// dialog, menu, accelerator table, toolbar, string and picture the windows
// ask for, and the built-in texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "afx.h"
#include "base/cp950.h"
#include "inventory.h"
#include "testkit/testkit.h"
#include "xml/msxml.h"

namespace {

// Resources other files of the library add (the grid engine's dialogs and
// toolbars, the endpoints' and the feature switches' texts); this tree does
// not hold them yet.
const std::set<int> kDialogsElsewhere = {8433, 8436, 25004};
const std::set<int> kToolbarsElsewhere = {25005, 25009};
const std::set<int> kStringsElsewhere = {25006, 25007, 25008, 25010, 25011, 25012};

class ResourceLibrary : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitCommonControls();
    s_lib = LoadLibrary(KO_BUILD_DIR "/koVersion.dll");
  }
  static void TearDownTestSuite() {
    if (s_lib) FreeLibrary(s_lib);
    s_lib = nullptr;
  }
  void SetUp() override { ASSERT_NE(s_lib, nullptr) << KoLastModuleError(); }

  // The bytes of a resource, empty when it is missing.
  static std::string Bytes(LPCTSTR name, LPCTSTR type) {
    HRSRC res = FindResource(s_lib, name, type);
    if (!res) return {};
    const char* p = static_cast<const char*>(LockResource(LoadResource(s_lib, res)));
    return std::string(p, SizeofResource(s_lib, res));
  }
  static std::string Text(UINT id) {
    char buf[4096] = {0};
    int n = LoadString(s_lib, id, buf, sizeof buf);
    return std::string(buf, n > 0 ? size_t(n) : 0);
  }
  // A Big5 XML text of the library, decoded and loaded.
  static MSXML2::IXMLDOMDocument2Ptr Xml(LPCTSTR name, LPCTSTR type) {
    std::string big5 = Bytes(name, type);
    EXPECT_FALSE(big5.empty());
    std::string utf8;
    EXPECT_TRUE(ko::CodePageToUtf8(950, big5, utf8)) << "not Big5";
    MSXML2::IXMLDOMDocument2Ptr doc;
    doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
    EXPECT_EQ(doc->loadXML(CString(utf8.c_str())), VARIANT_TRUE) << utf8.substr(0, 200);
    return doc;
  }
  static long Count(MSXML2::IXMLDOMDocument2Ptr& doc, const char* xpath) {
    return doc->selectNodes(xpath)->Getlength();
  }
  static CString Attr(MSXML2::IXMLDOMDocument2Ptr& doc, const char* xpath, const char* name) {
    MSXML2::IXMLDOMElementPtr e = doc->selectSingleNode(xpath);
    if (!e) return CString("<missing>");
    return e->getAttribute(name).value_or(CString("<none>"));
  }

  static HINSTANCE s_lib;
};

HINSTANCE ResourceLibrary::s_lib = nullptr;

int CountItems(const std::vector<ko::MenuTemplateItem>& items, int* commands) {
  int n = 0;
  for (const auto& it : items) {
    ++n;
    if (it.popup) n += CountItems(it.children, commands);
    else if (!it.IsSeparator()) ++*commands;
  }
  return n;
}

std::string VersionValue(const std::string& block, const char* key) {
  const void* value = nullptr;
  UINT len = 0;
  std::string path = std::string("\\StringFileInfo\\040404b0\\") + key;
  if (!ko::QueryVersionValue(block.data(), block.size(), path.c_str(), &value, &len)) return "<missing>";
  return std::string(static_cast<const char*>(value), len ? len - 1 : 0);
}

}  // namespace

TEST_F(ResourceLibrary, VersionBlockNamesTheEdition) {
  std::string block = Bytes(MAKEINTRESOURCE(VS_VERSION_INFO), MAKEINTRESOURCE(RT_VERSION));
  ASSERT_FALSE(block.empty());
  const void* value = nullptr;
  UINT len = 0;
  ASSERT_TRUE(ko::QueryVersionValue(block.data(), block.size(), "\\", &value, &len));
  ko::VersionFixedInfo fixed;
  ASSERT_GE(len, sizeof fixed);
  memcpy(&fixed, value, sizeof fixed);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00020008u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00020008u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0u);
  EXPECT_EQ(fixed.dwFileFlags, 0u);
  EXPECT_EQ(fixed.dwFileOS, DWORD(VOS__WINDOWS32));
  EXPECT_EQ(fixed.dwFileType, DWORD(VFT_APP));

  ASSERT_TRUE(ko::QueryVersionValue(block.data(), block.size(), "\\VarFileInfo\\Translation", &value, &len));
  ASSERT_EQ(len, 4u);
  const unsigned char* t = static_cast<const unsigned char*>(value);
  EXPECT_EQ(t[0] | (t[1] << 8), 0x0404);
  EXPECT_EQ(t[2] | (t[3] << 8), 0x04B0);

  const std::pair<const char*, const char*> fixedValues[] = {
      {"InternalName", "KOPBRVN"}, {"OriginalFilename", "kopBRVN.exe"}, {"PrivateBuild", "kop.xml"},
      {"LegalTrademarks", ""},     {"ProductName", "KOBRVN"},           {"ProductVersion", "1, 10, 0, 0"},
      {"FileVersion", "1, 10, 0, 0"}, {"SpecialBuild", ""},            {"MainTSID", "BRVN"}};
  for (const auto& [key, want] : fixedValues) EXPECT_EQ(VersionValue(block, key), want) << key;
  // Edition texts: present and not empty.
  for (const char* key : {"FileDescription", "CompanyName", "Comments"})
    EXPECT_FALSE(VersionValue(block, key).empty() || VersionValue(block, key) == "<missing>") << key;

  // The string table holds its values in this order.
  const char* order[] = {"FileDescription", "InternalName",    "OriginalFilename", "PrivateBuild",
                         "CompanyName",     "LegalTrademarks", "ProductName",      "ProductVersion",
                         "FileVersion",     "Comments",        "SpecialBuild",     "MainTSID"};
  size_t last = 0;
  for (const char* key : order) {
    size_t at = block.find(std::string(key) + '\0', last);
    ASSERT_NE(at, std::string::npos) << key;
    last = at;
  }
}

TEST_F(ResourceLibrary, ManifestRunsAsInvokerAndDpiAware) {
  std::string manifest = Bytes(MAKEINTRESOURCE(2), MAKEINTRESOURCE(24));
  ASSERT_FALSE(manifest.empty());
  EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  EXPECT_NE(manifest.find("uiAccess=\"false\""), std::string::npos);
  EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
}

TEST_F(ResourceLibrary, EveryDialogLoadsWithItsCaptionAndFontAndCanBeCreated) {
  HWND owner = CreateWindowEx(0, "Static", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  int checked = 0;
  for (const auto& d : inventory::kDialogs) {
    if (kDialogsElsewhere.count(d.id)) continue;
    SCOPED_TRACE(d.id);
    ko::DialogTemplate t;
    ASSERT_TRUE(ko::LoadDialogTemplate(s_lib, MAKEINTRESOURCE(d.id), &t));
    if (d.caption) {
      EXPECT_EQ(t.caption, d.caption);
    } else {
      EXPECT_FALSE(t.caption.empty());
    }
    if (d.face) {
      EXPECT_TRUE(t.hasFont);
      EXPECT_EQ(t.font.face, d.face);
      EXPECT_EQ(t.font.pointSize, d.points);
    } else {
      EXPECT_FALSE(t.hasFont);
    }
    EXPECT_GT(t.cx, 0);
    EXPECT_GT(t.cy, 0);
    // Every control class exists: the window is made with all its controls.
    HWND parent = (t.style & WS_CHILD) ? owner : nullptr;
    HWND dlg = ko::CreateDialogFromTemplate(t, s_lib, parent, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; },
                                            0, nullptr, 0);
    ASSERT_NE(dlg, nullptr);
    int children = 0;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++children;
    EXPECT_EQ(children, int(t.items.size()));
    DestroyWindow(dlg);
    ++checked;
  }
  DestroyWindow(owner);
  EXPECT_EQ(checked, 417 - int(kDialogsElsewhere.size()));
}

TEST_F(ResourceLibrary, DialogsOfTheApplicationHaveTheirControls) {
  struct Control {
    DWORD id;
    const char* cls;
    const char* text;
  };
  const std::map<int, std::vector<Control>> dialogs = {
      {239, {{6966, "Static", ""}, {6967, "Button", "上傳通訊記錄"}, {1, "Button", "關閉"}}},
      {228, {{1198, "Button", "離開目前程式"}, {1199, "Button", "關閉所有程式"}, {1, "Button", "確定"}, {2, "Button", "取消"}}},
      {355, {{1200, "Button", "自動偵測(&D)"}, {1201, "Button", "使用HTTP連結(&T)"}, {740, "Button", "HTTP選項(&O)"},
             {1, "Button", "確定(&K)"}, {2, "Button", "取消(&C)"}}},
      {361, {{1198, "Button", "方式一"}, {1199, "Button", "方式二"}, {1, "Button", "確定"}, {2, "Button", "取消"}}},
      {357, {{1174, "Static", nullptr}, {1171, "Static", "%s - %s"}, {1172, "Static", "版號: %s(%s)"},
             {1173, "Static", "%s %s"}, {1141, "Edit", ""}, {1, "Button", "確定"}}},
      {399, {{1174, "Static", nullptr}, {1171, "Static", "%s - %s"}, {1141, "Edit", ""}, {1, "Button", "確定"}}},
      {374, {{7030, "Static", ""}, {7031, "Static", ""}, {7036, "Static", ""}, {7050, "Static", ""},
             {7040, "Button", "檢查"}, {29505, "Button", "切換機房"}, {1, "Button", "離開"}}},
  };
  for (const auto& [id, controls] : dialogs) {
    SCOPED_TRACE(id);
    ko::DialogTemplate t;
    ASSERT_TRUE(ko::LoadDialogTemplate(s_lib, MAKEINTRESOURCE(id), &t));
    for (const Control& c : controls) {
      auto it = std::find_if(t.items.begin(), t.items.end(), [&](const auto& i) { return i.id == c.id; });
      ASSERT_NE(it, t.items.end()) << c.id;
      EXPECT_EQ(it->className, c.cls) << c.id;
      if (c.text) {
        EXPECT_EQ(it->text.name, c.text) << c.id;
      }
    }
  }
  ko::DialogTemplate log;
  ASSERT_TRUE(ko::LoadDialogTemplate(s_lib, MAKEINTRESOURCE(239), &log));
  EXPECT_EQ(log.cx, 338);
  EXPECT_EQ(log.cy, 225);
  ko::DialogTemplate status;
  ASSERT_TRUE(ko::LoadDialogTemplate(s_lib, MAKEINTRESOURCE(374), &status));
  EXPECT_EQ(status.cx, 270);
  EXPECT_EQ(status.cy, 212);
}

TEST_F(ResourceLibrary, EveryMenuHasItsItemsAndCommands) {
  for (const auto& m : inventory::kMenus) {
    SCOPED_TRACE(m.id);
    ko::MenuTemplate t;
    ASSERT_TRUE(ko::LoadMenuTemplate(s_lib, MAKEINTRESOURCE(m.id), &t));
    int commands = 0;
    EXPECT_EQ(CountItems(t.items, &commands), m.items);
    EXPECT_EQ(commands, m.commands);
    const std::vector<ko::MenuTemplateItem>* top = &t.items;
    if (m.popup) {
      ASSERT_EQ(t.items.size(), 1u);
      ASSERT_TRUE(t.items[0].popup);
      if (std::string(m.popup) != "?") {
        EXPECT_EQ(t.items[0].text, m.popup);
      }
      top = &t.items[0].children;
    }
    ASSERT_EQ(top->size(), m.top.size());
    for (size_t i = 0; i < m.top.size(); ++i) {
      const auto& want = m.top[i];
      const auto& have = (*top)[i];
      if (want.id == 0) {
        EXPECT_TRUE(have.IsSeparator()) << i;
        continue;
      }
      if (want.text) {
        EXPECT_EQ(have.text, want.text) << i;
      }
      if (want.id == -1) {
        EXPECT_TRUE(have.popup) << i;
        EXPECT_FALSE(have.children.empty()) << i;
      } else {
        EXPECT_FALSE(have.popup) << i;
        EXPECT_EQ(int(have.id), want.id) << i;
      }
    }
  }
  // The main menu's about item is formatted with the product's name.
  ko::MenuTemplate main;
  ASSERT_TRUE(ko::LoadMenuTemplate(s_lib, MAKEINTRESOURCE(2), &main));
  const auto& help = main.items[19].children;
  auto about = std::find_if(help.begin(), help.end(), [](const auto& i) { return i.id == 57664; });
  ASSERT_NE(about, help.end());
  EXPECT_EQ(about->text.rfind("關於", 0), 0u);
}

TEST_F(ResourceLibrary, AcceleratorTablesHoldTheirKeys) {
  const std::pair<int, const std::vector<inventory::Accel>*> tables[] = {{15, &inventory::kAccel15},
                                                                         {16, &inventory::kAccel16}};
  for (const auto& [id, want] : tables) {
    SCOPED_TRACE(id);
    HACCEL accel = LoadAccelerators(s_lib, MAKEINTRESOURCE(id));
    ASSERT_NE(accel, nullptr);
    int n = CopyAcceleratorTable(accel, nullptr, 0);
    ASSERT_EQ(n, int(want->size()));
    std::vector<ACCEL> have(n);
    CopyAcceleratorTable(accel, have.data(), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(have[i].fVirt & (FVIRTKEY | FSHIFT | FCONTROL | FALT), FVIRTKEY | (*want)[i].flags) << i;
      EXPECT_EQ(have[i].key, (*want)[i].key) << i;
      EXPECT_EQ(have[i].cmd, (*want)[i].command) << i;
    }
    DestroyAcceleratorTable(accel);
  }
}

TEST_F(ResourceLibrary, ToolbarsHaveTheirButtonsAndAStripOfTheSameId) {
  // The toolbars whose images come from the command bars' image lists.
  const std::set<int> imageListToolbars = {6991, 6992, 6993, 6994, 6995, 6996, 6999, 7000, 7001, 7010, 8161, 25347};
  for (const auto& tb : inventory::kToolbars) {
    if (kToolbarsElsewhere.count(tb.id)) continue;
    SCOPED_TRACE(tb.id);
    ko::ToolbarResource r;
    ASSERT_TRUE(ko::LoadToolbarResource(s_lib, MAKEINTRESOURCE(tb.id), &r));
    EXPECT_EQ(r.width, tb.width);
    EXPECT_EQ(r.height, tb.height);
    ASSERT_EQ(r.items.size(), tb.buttons.size());
    for (size_t i = 0; i < tb.buttons.size(); ++i) EXPECT_EQ(int(r.items[i]), tb.buttons[i]) << i;
    if (imageListToolbars.count(tb.id)) continue;
    HBITMAP strip = LoadBitmap(s_lib, MAKEINTRESOURCE(tb.id));
    ASSERT_NE(strip, nullptr);
    BITMAP bm{};
    GetObject(strip, sizeof bm, &bm);
    int images = int(std::count_if(tb.buttons.begin(), tb.buttons.end(), [](int b) { return b != 0; }));
    EXPECT_EQ(bm.bmWidth, tb.width * images);
    EXPECT_EQ(bm.bmHeight, tb.height);
    DeleteObject(strip);
  }
}

TEST_F(ResourceLibrary, EveryStringLoadsAndTheQuotedTextsAreThere) {
  int loaded = 0;
  for (const auto& run : inventory::kStringRuns) {
    for (int id = run.first; id <= run.last; ++id) {
      if (kStringsElsewhere.count(id)) continue;
      EXPECT_FALSE(Text(id).empty()) << id;
      ++loaded;
    }
  }
  EXPECT_EQ(loaded, 7086 - int(kStringsElsewhere.size()));
  EXPECT_TRUE(Text(37473).empty());  // an id without a string inside a block that holds strings

  const std::pair<UINT, const char*> texts[] = {
      {2, "KOP\nKOP\nKOP\nkpg files(*.kpg)\n.kpg\nKOP.Document\nZR檔案格式"},
      {3, "KOP\nKOP\nKOP\nkpg links(*.kol)\n.kol\nKOP.Document.Link\nZR檔案格式"},
      {230, "確定離開?"},
      {1920, "通訊狀態\n通訊狀態\n通訊狀態"},
      {10010, "5DEF312E-A307-4DCE-9681-06E3CF5F6211"},
      {10050, "24,285"},
      {10051, "40,165"},
      {10052, "x"},
      {10054, "0"},
      {11102, "LINE"},
      {11103, "FaceBook"},
      {35001, "主程式初始時失敗"},
      {35042, "開啟檔案失敗\n\n檔案名稱:[%s]\n\n詳細資料:%s"},
      {36023, "Verdana"},
      {36031, "kpg"},
      {36032, "kol"},
      {36033, "kos"},
      {36062, "KOPMainWnd"},
      {36077, "gb2312"},
      {37172, "即時報價"},
      {37221, "委回成回"},
      {37487, "系統開啟"},
      {64976, "版號: %s, 啟動時間: %s"},
      {65068, "查詢中..."},
  };
  for (const auto& [id, want] : texts) EXPECT_EQ(Text(id), want) << id;
  // Menu commands have a prompt: status-bar text, then the tool tip.
  for (int id : {6001, 6113, 6203}) EXPECT_NE(Text(id).find('\n'), std::string::npos) << id;
}

TEST_F(ResourceLibrary, PicturesIconsCursorsAndSoundsLoad) {
  const std::vector<std::pair<int, int>> bitmaps = {
      {51, 68},       {74, 78},       {83, 90},       {92, 102},      {105, 106},     {1001, 1006},   {1008, 1012},
      {1017, 1017},   {1022, 1023},   {1050, 1051},   {1055, 1056},   {2000, 2000},   {6296, 6296},   {7620, 7697},
      {9365, 9366},   {9370, 9370},   {9402, 9425},   {9525, 9525},   {9664, 9665},   {9700, 9700},   {12000, 12001},
      {20102, 20102}, {25144, 25151}, {25189, 25190}, {25222, 25222}, {25281, 25283}, {25287, 25288}, {25349, 25349},
      {25530, 25531}, {25750, 25750}, {25765, 25765}, {26001, 26006}, {26020, 26027}, {26046, 26046}, {26075, 26075},
      {26077, 26078}, {26142, 26142}, {26183, 26183}, {26675, 26678}, {28100, 28101}, {28103, 28105}, {29199, 29199},
      {29201, 29201}, {29245, 29245}, {29270, 29270}, {29281, 29282}, {29359, 29359}, {29372, 29376}, {29378, 29381},
      {29386, 29386}, {29402, 29402}, {29404, 29421}, {29423, 29446}, {29497, 29499}, {29509, 29509}, {29565, 29574},
      {29577, 29577}, {29579, 29579}, {32071, 32072}};
  int count = 0;
  for (auto [first, last] : bitmaps) {
    for (int id = first; id <= last; ++id) {
      ++count;
      HBITMAP b = LoadBitmap(s_lib, MAKEINTRESOURCE(id));
      EXPECT_NE(b, nullptr) << id;
      if (b) DeleteObject(b);
    }
  }
  EXPECT_EQ(count, 304);  // with the grid's two toolbar strips, 306
  auto size = [&](int id) {
    BITMAP bm{};
    HBITMAP b = LoadBitmap(s_lib, MAKEINTRESOURCE(id));
    GetObject(b, sizeof bm, &bm);
    DeleteObject(b);
    return std::make_pair(int(bm.bmWidth), int(bm.bmHeight));
  };
  EXPECT_EQ(size(90), std::make_pair(96, 18));
  EXPECT_EQ(size(98), std::make_pair(400, 300));
  EXPECT_EQ(size(26142), std::make_pair(96, 16));
  EXPECT_EQ(size(12000), std::make_pair(13, 13));

  const std::vector<std::pair<int, int>> iconGroups = {{2, 2},       {4, 5},       {151, 164},   {6507, 6509},
                                                       {6545, 6548}, {6687, 6688}, {7020, 7027}, {7029, 7029},
                                                       {7051, 7051}, {26184, 26193}, {26196, 26196}};
  int icons = 0;
  for (auto [first, last] : iconGroups)
    for (int id = first; id <= last; ++id, ++icons) EXPECT_NE(LoadIcon(s_lib, MAKEINTRESOURCE(id)), nullptr) << id;
  EXPECT_EQ(icons, 47);
  int cursors = 0;
  for (auto [first, last] : std::vector<std::pair<int, int>>{{992, 999}, {1401, 1425}, {1451, 1475}, {1501, 1525}})
    for (int id = first; id <= last; ++id, ++cursors)
      EXPECT_NE(LoadCursor(s_lib, MAKEINTRESOURCE(id)), nullptr) << id;
  EXPECT_EQ(cursors, 83);

  auto u16 = [](const std::string& s, size_t at) { return unsigned(uint8_t(s[at])) | unsigned(uint8_t(s[at + 1])) << 8; };
  auto u32 = [&](const std::string& s, size_t at) { return u16(s, at) | u16(s, at + 2) << 16; };
  const std::tuple<int, unsigned, unsigned> sounds[] = {
      {821, 22050, 16}, {822, 11025, 8}, {823, 11025, 8}, {824, 11025, 8}, {825, 22050, 8}};
  for (auto [id, rate, bits] : sounds) {
    std::string wav = Bytes(MAKEINTRESOURCE(id), "WAVE");
    ASSERT_GT(wav.size(), 44u) << id;
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(wav, 20), 1u) << id;  // PCM
    EXPECT_EQ(u16(wav, 22), 1u) << id;  // mono
    EXPECT_EQ(u32(wav, 24), rate) << id;
    EXPECT_EQ(u16(wav, 34), bits) << id;
  }

  for (int id = 28001; id <= 28018; ++id) {
    std::string gif = Bytes(MAKEINTRESOURCE(id), MAKEINTRESOURCE(RT_RCDATA));
    ASSERT_GT(gif.size(), 13u) << id;
    EXPECT_EQ(gif.substr(0, 6), "GIF89a");
    EXPECT_EQ(u16(gif, 6), 390u);
    EXPECT_EQ(u16(gif, 8), id == 28012 ? 282u : id == 28014 ? 245u : 270u) << id;
  }
  std::string anim = Bytes(MAKEINTRESOURCE(1000), "ANIGIF");
  ASSERT_GT(anim.size(), 13u);
  EXPECT_EQ(anim.substr(0, 6), "GIF89a");
  EXPECT_EQ(u16(anim, 6), 24u);
  EXPECT_EQ(u16(anim, 8), 24u);
  EXPECT_NE(anim.find("NETSCAPE2.0"), std::string::npos);
}

TEST_F(ResourceLibrary, ConfigurationDocumentHasItsMenusUrlsAndMaps) {
  std::string big5 = Bytes("KOP.XML", MAKEINTRESOURCE(RT_RCDATA));
  ASSERT_FALSE(big5.empty());
  EXPECT_EQ(big5.rfind("<?xml version='1.0' encoding='big5'?>\r\n", 0), 0u);
  EXPECT_NE(big5.find("\r\n\t<TopMenu>"), std::string::npos);
  auto doc = Xml("KOP.XML", MAKEINTRESOURCE(RT_RCDATA));
  MSXML2::IXMLDOMElementPtr root = doc->GetdocumentElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetnodeName(), "Configuration");
  std::vector<CString> order;
  for (MSXML2::IXMLDOMNodePtr n = root->GetfirstChild(); n; n = n->GetnextSibling()) order.push_back(n->GetnodeName());
  EXPECT_EQ(order, (std::vector<CString>{"TopMenu", "TradeMenu", "Urls", "HomeDoc", "Module", "HistData", "BOOKMARK"}));

  EXPECT_EQ(Count(doc, "/Configuration/TopMenu/Menu"), 9);
  const char* titles[] = {"看盤", "大盤", "報價", "個股", "權證", "技術分析", "選股", "資訊"};
  for (int i = 0; i < 8; ++i) {
    CString path;
    path.Format("/Configuration/TopMenu/Menu[@ID='%d']", i);
    EXPECT_EQ(Attr(doc, path, "name"), titles[i]) << i;
  }
  EXPECT_EQ(Count(doc, "/Configuration/TopMenu/Menu/MenuItem"), 50);
  EXPECT_EQ(Count(doc, "/Configuration/TopMenu/Menu/PopupMenu"), 32);
  EXPECT_EQ(Count(doc, "/Configuration/TopMenu/Menu/PopupMenu/MenuItem"), 203);
  EXPECT_EQ(Count(doc, "/Configuration/TopMenu/Menu/PopupMenu/PopupMenu"), 1);
  EXPECT_EQ(Count(doc, "/Configuration/TopMenu/Menu/PopupMenu/PopupMenu/MenuItem"), 30);
  EXPECT_EQ(Count(doc, "//MenuItem[@Code]"), 11);
  EXPECT_EQ(Count(doc, "/Configuration/TopMenu/Menu[@ID='0']/MenuItem[@Code]"), 11);
  EXPECT_EQ(Count(doc, "/Configuration/TopMenu//MenuItem[@ExtType='2']"), 1);
  for (int param : {32001, 32002, 32003, 32004, 32005}) {
    CString path;
    path.Format("/Configuration/TopMenu//MenuItem[@Param='%d']", param);
    EXPECT_EQ(Count(doc, path), 1) << param;
  }

  EXPECT_EQ(Attr(doc, "/Configuration/TradeMenu", "Text"), "交易選單");
  EXPECT_EQ(Count(doc, "/Configuration/TradeMenu/MenuItem"), 5);
  EXPECT_EQ(Attr(doc, "/Configuration/TradeMenu/MenuItem[1]", "OrderBucket"), "TradeCmd://[ChgTab]?500,2");
  EXPECT_EQ(Attr(doc, "/Configuration/TradeMenu/MenuItem[2]", "OrderBucket"), "TradeCmd://[ChgTab]?511,2");
  EXPECT_EQ(Attr(doc, "/Configuration/TradeMenu/MenuItem[2]", "type"), "32");
  EXPECT_EQ(Attr(doc, "/Configuration/TradeMenu/MenuItem[3]", "type"), "31");
  EXPECT_EQ(Count(doc, "/Configuration/TradeMenu/MenuItem/MenuItem/MenuItem/MenuItem[@Param='5074']"), 1);
  EXPECT_EQ(Count(doc, "//MenuItem[@Param='5074']/MenuItem[@Param>=5087 and @Param<=5090]"), 4);

  EXPECT_EQ(Count(doc, "//Urls/Item"), 67);
  std::set<int> types;
  for (int t = 0; t <= 17; ++t) types.insert(t);
  for (int t : {31, 32, 92, 93, 106, 107, 108, 110}) types.insert(t);
  for (int t = 60; t <= 90; ++t) types.insert(t);
  for (int t = 95; t <= 104; ++t) types.insert(t);
  for (int t : types) {
    CString path;
    path.Format("//Urls/Item[@Type='%d']", t);
    EXPECT_EQ(Count(doc, path), 1) << t;
  }
  EXPECT_EQ(Count(doc, "//Urls/Item[@Log]"), 35);
  EXPECT_EQ(Attr(doc, "//Urls/Item[@Type='0']", "Url"), "page://[KOP.RCFILE]\\個股分析?[KOP.SYMBOL];PaneTab,0");
  EXPECT_EQ(Attr(doc, "//Urls/Item[@Type='0']", "Desc"), "個股走勢");
  EXPECT_EQ(Attr(doc, "//Urls/Item[@Type='3']", "Url"), "page://[KOP.RCFILE]\\商品報價?2,%s;_1");
  EXPECT_EQ(Attr(doc, "//Urls/Item[@Type='31']", "Url"), "module://20?[KOP.SYMBOL]");
  EXPECT_EQ(Attr(doc, "//Urls/Item[@Type='32']", "Url"), "module://21?[KOP.SYMBOL]");

  EXPECT_EQ(Attr(doc, "/Configuration/HomeDoc", "HomeDocModule"), "module://5?1");
  EXPECT_EQ(Attr(doc, "/Configuration/HomeDoc", "Desc"), "主畫面");

  EXPECT_EQ(Count(doc, "/Configuration/Module/Map"), 33);
  EXPECT_EQ(Count(doc, "/Configuration/Module/Map/Node"), 258);
  for (int id : {1, 100, 200, 300, 301, 302, 303, 400, 401, 500, 501, 502, 600, 602, 603, 700, 701,
                 800, 900, 901, 1000, 1100, 1101, 1102, 1104, 1105, 1200, 1300, 1400, 1600, 1950, 1951, 1952}) {
    CString path;
    path.Format("/Configuration/Module/Map[@ID='%d']", id);
    EXPECT_EQ(Count(doc, path), 1) << id;
  }
  EXPECT_EQ(Attr(doc, "//Map[@ID='1951']", "Col"), "1");
  EXPECT_EQ(Count(doc, "//Map[@ID='1951']/Node"), 3);
  EXPECT_EQ(Attr(doc, "//Map[@ID='701']", "Col"), "4");
  EXPECT_EQ(Count(doc, "//Map[@ID='701']/Node"), 27);
  EXPECT_EQ(Count(doc, "//Map[@ID='1105']/Node[contains(@Url,'TSE.TW')]"), 1);
  EXPECT_EQ(Count(doc, "//Map[@ID='1102']/Node[contains(@Url,'TWD.FX')]"), 1);
  EXPECT_EQ(Count(doc, "//Map/Node[@Info='Exch:8,9']"), 1);

  std::vector<CString> exchanges;
  auto list = doc->selectNodes("/Configuration/HistData/Exch");
  for (long i = 0; i < list->Getlength(); ++i) {
    MSXML2::IXMLDOMElementPtr e = list->Getitem(i);
    exchanges.push_back(e->getAttribute("ID").value_or(""));
  }
  EXPECT_EQ(exchanges, (std::vector<CString>{"1", "2", "3", "4", "7", "8", "9", "12", "11", "10"}));
  EXPECT_EQ(Count(doc, "//Exch[@ID<=4]//SchGroup[@Time!='18:00-07:00']"), 0);
  EXPECT_EQ(Count(doc, "//Exch[@ID>4]//SchGroup[@Time!='19:00-07:00']"), 0);
  EXPECT_EQ(Count(doc, "//SchGroup[@ID='1']/TA[@FreqType<8 or @FreqType>13]"), 0);
  EXPECT_EQ(Count(doc, "//SchGroup[@ID='2']/TA[@FreqType<1 or @FreqType>7]"), 0);

  EXPECT_EQ(Attr(doc, "/Configuration/BOOKMARK/CATEGORY", "Name"), "常用");
  EXPECT_EQ(Count(doc, "/Configuration/BOOKMARK/CATEGORY/ITEM"), 12);
}

TEST_F(ResourceLibrary, BuiltInTextsHaveTheirStructure) {
  auto preset = Xml("PRESET.XML", MAKEINTRESOURCE(RT_RCDATA));
  EXPECT_EQ(Count(preset, "/LMPreset/Group"), 5);
  EXPECT_EQ(Attr(preset, "/LMPreset/Group[1]", "ID"), "");
  EXPECT_EQ(Attr(preset, "/LMPreset/Group[2]", "Name"), "Install");
  EXPECT_EQ(Attr(preset, "/LMPreset/Group[3]", "Name"), "系統");

  auto lists = Xml(MAKEINTRESOURCE(137), "TEXTFILE");
  EXPECT_EQ(Attr(lists, "//DefSystemList", "Version"), "100");
  EXPECT_EQ(Count(lists, "//DefSystemList/List"), 6);
  EXPECT_EQ(Attr(lists, "//List[6]", "ID"), "ZRSYSLIST6");
  EXPECT_EQ(Attr(lists, "//List[1]", "Name"), "自選一");

  auto hidden = Xml(MAKEINTRESOURCE(138), "TEXTFILE");
  EXPECT_EQ(Count(hidden, "//NoShowSubMode/SubMode"), 16);
  EXPECT_EQ(Attr(hidden, "//SubMode[@ID='54']", "Name"), "主力分點");

  auto plugins = Xml(MAKEINTRESOURCE(140), "TEXTFILE");
  EXPECT_EQ(Count(plugins, "//Plugin/Dll"), 1);
  EXPECT_EQ(Attr(plugins, "//Plugin/Dll", "ID"), "12");
  EXPECT_EQ(Attr(plugins, "//Plugin/Dll", "Name"), "ruro");

  std::string classes = Bytes(MAKEINTRESOURCE(9716), "TEXTFILE");
  for (const char* s : {"\"TradeReport\"", "\"CZRTradeBRVNHKReport\"", "\"CTradeBarBRVNFuturesM\"",
                        "\"CMiniBRVNTradeFutureM\"", "\"LayoutProcessorBRVN\"", "\"AuthConfirmFactory_BRVN\"",
                        "\"System_WinActReport\""})
    EXPECT_NE(classes.find(s), std::string::npos) << s;

  auto report = Xml(MAKEINTRESOURCE(144), "TEXTFILE");
  EXPECT_EQ(Count(report, "/Result/Colorset"), 2);
  EXPECT_EQ(Count(report, "/Result/Colorset[@Style='0']/color"), 290);
  EXPECT_EQ(Count(report, "/Result/Colorset[@Style='1']/color"), 290);
  EXPECT_EQ(Attr(report, "//Colorset[1]/color[1]", "Name"), "CLR_TEXT");
  EXPECT_EQ(Attr(report, "//Colorset[1]/color[290]", "Name"), "CLR_REPORTNEWCOLOR_PRICEVALUE");

  auto trade = Xml(MAKEINTRESOURCE(146), "FILE");
  EXPECT_EQ(Count(trade, "/colorset/color"), 47);
  EXPECT_EQ(Attr(trade, "//color[@Name='Buy']", "Value"), "0xDA, 0x20, 0x27, 0");
  EXPECT_EQ(Attr(trade, "//color[@Name='Sell']", "Value"), "0, 128, 255, 0");
  EXPECT_EQ(Attr(trade, "//color[@ID='81']", "Name"), "TradeBar_OddLot");
  EXPECT_EQ(Attr(trade, "/colorset/BarClrStyle", "Style"), "0");
  auto tradeOld = Xml(MAKEINTRESOURCE(29580), "FILE");
  EXPECT_EQ(Count(tradeOld, "/colorset/color"), 46);
  EXPECT_EQ(Count(tradeOld, "//color[@ID='81']"), 0);

  auto subset = Xml(MAKEINTRESOURCE(9715), "TEXTFILE");
  EXPECT_EQ(Count(subset, "/TradeViewSubSet/Tab"), 3);
  EXPECT_EQ(Count(subset, "/TradeViewSubSet/Tab[@SubID='100']/View[@TradeType='1']"), 8);

  auto views = Xml(MAKEINTRESOURCE(9758), "TEXTFILE");
  EXPECT_EQ(Count(views, "/TradeViewSet/TradeViewMode/Stock/View"), 9);
  EXPECT_EQ(Count(views, "//Stock/View[@ID='5609']/SubView"), 11);
  EXPECT_EQ(Count(views, "//View[@Bucket='1']"), 3);
  EXPECT_EQ(Count(views, "/TradeViewSet/TradeBarMode/View"), 3);
  EXPECT_EQ(Count(views, "/TradeViewSet/TradeBookMode/Stock/View[@ID='5617']/SubView"), 7);

  auto strategies = Xml(MAKEINTRESOURCE(9759), "TEXTFILE");
  EXPECT_EQ(Attr(strategies, "//GroupDoc", "ViewCount"), "7");
  EXPECT_EQ(Count(strategies, "//View-0/Strategy"), 11);
  EXPECT_EQ(Count(strategies, "//View-4/Strategy[@Type='1']"), 2);
  EXPECT_EQ(Count(strategies, "//View-5/StrategyButtons/StrategyButton"), 5);

  // The layouts name only controls and styles of the name table.
  std::string ini = Bytes(MAKEINTRESOURCE(29638), "TEXTFILE");
  ASSERT_NE(ini.find("[RC]"), std::string::npos);
  ASSERT_NE(ini.find("[WINUSER]"), std::string::npos);
  EXPECT_NE(ini.find("IDC_BTN50=790"), std::string::npos);
  EXPECT_NE(ini.find("CBS_DROPDOWNLIST=3"), std::string::npos);
  std::vector<int> layouts = {29639, 30020};
  for (int id = 30000; id <= 30017; ++id) layouts.push_back(id);
  for (int id : layouts) {
    SCOPED_TRACE(id);
    auto layout = Xml(MAKEINTRESOURCE(id), "TEXTFILE");
    EXPECT_GT(Count(layout, "/View/Row"), 0);
    auto named = layout->selectNodes("//*[@id or @style]");
    for (long i = 0; i < named->Getlength(); ++i) {
      MSXML2::IXMLDOMElementPtr e = named->Getitem(i);
      if (auto v = e->getAttribute("id")) {
        EXPECT_NE(ini.find("\n" + std::string(*v) + "="), std::string::npos) << *v;
      }
      if (auto v = e->getAttribute("style")) {
        std::string styles = std::string(*v);
        size_t at = 0;
        while (at <= styles.size()) {
          size_t bar = styles.find('|', at);
          std::string name = styles.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
          EXPECT_NE(ini.find("\n" + name + "="), std::string::npos) << name;
          if (bar == std::string::npos) break;
          at = bar + 1;
        }
      }
    }
  }
}
