// Application and user values, the markers of stored texts, the folder
// layout and the built-in configuration documents.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "KOSObj/KOSObj.h"
#include "KoJSON/KoJSON.h"
#include "KOSProxy/KOSProxy.h"
#include "app/AppLog.h"
#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/StockMgr.h"
#include "app/koApp.h"
#include "core/services/DefaultSystemList.h"
#include "core/tests/core_test_util.h"
#include "koUtil/XmlDoc.h"
#include "settings/SysParam.h"
#include "koCommon/koCommon.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

// A user value of the logged-in session ("Extra" of the user's key).
void SetExtra(const char* user, const char* name, const char* value) {
  CString path;
  path.Format("Software\\KOS\\Users\\%s\\Extra", user);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
  RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
  RegCloseKey(key);
}

std::string P() { return g_pConfig->GetAppPath().GetString(); }

class AppValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOPBRVN");
    coretest::UseTestResources();
  }
  void TearDown() override { theApp.m_strAppID = "KOP"; }
};

}  // namespace

TEST_F(AppValuesTest, ApplicationValuesByKey) {
  theApp.m_strVersionText = "2.8.0.0";
  theApp.m_strShortVersion = "2.8";
  std::string p = P();
  struct Case {
    const char* key;
    std::string value;
  } cases[] = {
      {"APPID", "KOPBRVN"},
      {"appid", ""},  // keys keep their case
      {"", ""},
      {"Unknown", ""},
      {"APPVERSION", "2.8.0.0"},
      {"APPVERSIONSIMPLE", "2.8"},
      {"OSLANG", "TW"},
      {"InstallFolder", p},
      {"ZRFOLDER", p},
      {"UserPath", p + "\\User"},
      {"DefaultUserFolder", p + "\\User"},
      {"UserDataPath", p + "\\User\\Data"},
      {"UserSound", p + "\\User\\Sound"},
      {"SOUNDFOLDER", p + "\\User\\Sound"},
      {"SENSORFOLDER", p + "\\System\\Sensor"},
      {"STRATEGYFOLDER", p + "\\System\\Strategy"},
      {"SYSTEMCONFIGFOLDER", p + "\\System\\Config"},
      {"SystemPath", p + "\\System"},
      {"WebTemplateFolder", p + "\\System\\WebTemplate"},
      {"CustomIconPath", p + "\\User\\LMIconCustom\\"},
      {"EditSystemPage", "0"},
      {"BTSensor_UploadReport", "0"},
      {"AutoRecordData", "0"},
      {"IsUseKosCfg", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(theApp.GetAppString(c.key).GetString()), c.value) << c.key;
}

TEST_F(AppValuesTest, UserValuesOfTheSessionTrimmedAndEscaped) {
  SetExtra("valuer", "FullMenuKey", "salesmenukey");
  SetExtra("valuer", "GrabMemoSvr", "memo.host\"\\x");
  SetExtra("valuer", "GrabMemoApiSvr", "api");
  SetExtra("valuer", "TVURL", "tv.host \t\r\n");
  coretest::LoggedInSession session("valuer");
  ASSERT_TRUE(session.ok);
  EXPECT_EQ(theApp.GetUserString("FULLMENUKEY"), "salesmenukey");
  EXPECT_EQ(theApp.GetUserString("FINVOTV"), "tv.host");
  EXPECT_EQ(theApp.GetUserString("USERIDFULL"), "valuer");
  EXPECT_EQ(theApp.GetUserString("RHKEY").GetLength(), 32);
  EXPECT_EQ(theApp.GetUserString("NoSuchKey"), "");
  // The two server texts are JSON string contents, whatever they hold.
  CString api = theApp.GetUserString("KMSERVERAPI");
  EXPECT_EQ(api, "{\"GrabMemoSvr\":\"memo.host\\\"\\\\x\",\"GrabMemoApiSvr\":\"api\"}");
  Json::Value root;
  ASSERT_TRUE(Json::Reader().parse(api.GetString(), root));
  EXPECT_EQ(root["GrabMemoSvr"].asString(), "memo.host\"\\x");
  EXPECT_EQ(theApp.GetUserString("PRELOADPATH"),
            CString((P() + "\\System\\WebTemplate\\WebPreload\\TW\\preload.js").c_str()));
  // The menu key and the sales test.
  theApp.LoadMenuKey();
  EXPECT_TRUE(theApp.IsSalesMenuKey());
  // Without a frame manager there is no server clock.
  EXPECT_EQ(theApp.GetUserString("SERVERDATE"), "");
  {
    CFrameMgr fm;
    EXPECT_EQ(theApp.GetUserString("SERVERDATE"), "20261217");
  }
  // The US edition's two customer values, named in any letter case.
  EXPECT_EQ(theApp.GetUserString("kyc_status"), "");
  theApp.m_strAppID = "KOPUS";
  KOSSetUserInfo(45, "verified", "");
  EXPECT_EQ(theApp.GetUserString("kyc_status"), "verified");
}

TEST_F(AppValuesTest, MarkersExpandAndCollapseBack) {
  CStockMgr* stock = g_pStkMgr ? g_pStkMgr : new CStockMgr;
  stock->SetHtmlServer("html.ko.test");
  g_pKoc->GetUserProfile()->Name("amy");
  std::string p = P();
  struct Case {
    const char* text;
    const char* symbol;
    std::string out;
  } cases[] = {
      {"no markers", nullptr, "no markers"},
      {"[KOP.USER]\\Data", nullptr, "User\\Data"},
      {"http://[KOP.HTMLSERVER]/a", nullptr, "http://html.ko.test/a"},
      {"[KOP.HTMLSERVERRD2]", nullptr, "127.0.0.1"},
      {"[KOP.INSTALLFOLDER]\\x", nullptr, p + "\\x"},
      {"[KOP.WEBTEMPLATE.FILE]\\a.htm", nullptr, "file:///" + p + "\\System\\WebTemplate\\a.htm"},
      {"[KOP.SYMBOL]/[KOP.SYMBOLUNEXCH]", "2330.TW|1", "2330.TW|1/2330"},
      {"[KOP.SYMBOLUNEXCH]", "NODOT", "[KOP.SYMBOLUNEXCH]"},
      {"[KOP.SYMBOL]", nullptr, "[KOP.SYMBOL]"},
      {"[KO.KOPAPPID]:[KO.UID]", nullptr, "KOPBRVN:amy"},
      {"[KO.KEY]", nullptr, "0"},  // no capability registry
      {"ohttp://a/b|c", nullptr, "ohttp://a/b"},
      {"http://a/b|c", nullptr, "http://a/b|c"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::string(theApp.ExpandMacros(c.text, c.symbol).GetString()), c.out) << c.text;

  // Collapsing gives markers back, and expanding them the text again.
  for (const char* text : {"http://html.ko.test/Users/page.htm", "C:\\User\\x"}) {
    CString stored = theApp.CollapseMacros(text);
    EXPECT_EQ(theApp.ExpandMacros(stored), text) << stored.GetString();
  }
  EXPECT_EQ(theApp.CollapseMacros("http://html.ko.test/x"), "http://[KOP.HTMLSERVER]/x");
  EXPECT_EQ(theApp.StripRcFileMarker("[KOP.RCFILE]\\Sys\\a.kpg"), "Sys\\a.kpg");
  EXPECT_EQ(theApp.StripRcFileMarker("x[KOP.RCFILE]\\a"), "");
}

TEST_F(AppValuesTest, DefaultSymbolMarkersTakeTheFirstListInIndexOrder) {
  CString text = "[KOP.DEFSYMBOL1]-[KOP.DEFSYMBOL0]";
  ASSERT_TRUE(theApp.ReplaceDefaultSymbolMarker(text));
  IDefaultSystemListSvc* lists = GetDefaultSystemListSvc();
  ASSERT_GE(lists->GetCount(), 2);
  EXPECT_EQ(text, "[KOP.DEFSYMBOL1]-" + lists->GetValue(0));
  CString none = "plain";
  EXPECT_FALSE(theApp.ReplaceDefaultSymbolMarker(none));
}

TEST_F(AppValuesTest, CheckValueUsesTheRegistrysAddend) {
  CFrameMgr fm;
  coretest::FakeVersionMgr reg;
  fm.SetVersionMgr(&reg);
  // With addend 0: v = c + (v * 31 % 1000003); "AB" is 65 * 31 + 66.
  EXPECT_EQ(theApp.ComputeCheckValue("AB"), 65 * 31 + 66);
  EXPECT_EQ(theApp.ComputeCheckValue(""), 0);
  // Characters are signed bytes.
  EXPECT_EQ(theApp.ComputeCheckValue("\xff"), -1);
}

TEST_F(AppValuesTest, XmlDeclarationAndMainWindowOverride) {
  EXPECT_EQ(theApp.GetXmlHeader(), "<?xml version='1.0' encoding='big5' ?>\n");
  theApp.m_strLangCode = "XX";
  EXPECT_EQ(theApp.GetXmlEncoding(), "");
  theApp.m_strLangCode = "TW";
  EXPECT_EQ(theApp.GetMainWnd(), nullptr);
  CWnd w;
  theApp.SetMainWndOverride(&w);
  EXPECT_EQ(theApp.GetMainWnd(), &w);
  theApp.SetMainWndOverride(nullptr);
}

TEST(ConfigTest, FoldersOfTheProgramFolder) {
  g_pConfig->Init(nullptr);
  std::string p = P();
  EXPECT_EQ(g_pConfig->GetUserPath(TRUE), g_pConfig->GetUserPath(FALSE));
  EXPECT_EQ(std::string(g_pConfig->GetUserDataPath()), p + "\\User\\Data");
  EXPECT_EQ(std::string(g_pConfig->GetUserSymbolListPath()), p + "\\User\\Data\\Dsl");
  EXPECT_EQ(std::string(g_pConfig->GetMiniModePath()), "\\User\\Data\\minimode.xml");
  theApp.m_strAppID = "KOPBRVN";
  EXPECT_EQ(std::string(g_pConfig->GetLMDataPath()), p + "\\LM\\Data\\KOPBRVN\\");
  CString a = g_pConfig->GetTempFileName(), b = g_pConfig->GetTempFileName();
  EXPECT_NE(a, b);
  EXPECT_EQ(a.Left(a.ReverseFind('\\')), CString((p + "\\Config").c_str()));
  EXPECT_EQ(a.Right(4), ".TMP");

  // At the end only the page and temporary files of "\Config" go.
  {
    CConfig own;
    own.Init(nullptr);
    fs::path config = kotest::KoHome() / "Config";
    for (const char* f : {"a.kpg", "b.TMP", "keep.db"}) std::ofstream(config / f) << "x";
  }
  EXPECT_FALSE(fs::exists(kotest::KoHome() / "Config" / "a.kpg"));
  EXPECT_FALSE(fs::exists(kotest::KoHome() / "Config" / "b.TMP"));
  EXPECT_TRUE(fs::exists(kotest::KoHome() / "Config" / "keep.db"));
  theApp.m_strAppID = "KOP";
}

TEST(ConfigTest, OverrideDocumentsAndTheirBuiltInCopies) {
  coretest::InitApp("TW", "KOP");
  coretest::UseTestResources();
  // The plug-in list of a program named "ko".
  EXPECT_EQ(std::string(g_pConfig->GetPluginListFile()), P() + "\\KOP_ZRPLUGIN.XML");

  // A file that does not parse is set aside and the built-in copy is read.
  fs::path file = kotest::KoHome() / "KOP_ZRPLUGIN.XML";
  std::ofstream(file) << "<broken";
  CXmlDoc doc;
  CString path = g_pConfig->GetPluginListFile();
  EXPECT_FALSE(g_pConfig->LoadXmlFile(doc, path));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(fs::exists(kotest::KoHome() / "KOP_ZRPLUGIN.XML.bad"));
  EXPECT_FALSE(g_pConfig->LoadXmlFile(doc, path));  // no file now
  std::ofstream(file) << "<PluginList><Plugin Name='p'/></PluginList>";
  ASSERT_TRUE(g_pConfig->LoadPluginList(doc));
  EXPECT_EQ(CString(doc.GetRootNode()->GetnodeName()), "PluginList");

  // Symbol-list files by edition and language.
  std::string s = P() + "\\System\\KopSymbol";
  EXPECT_EQ(std::string(g_pConfig->GetSymbolListFile("KOP")), s + "\\KOP\\kopSymbol.xml");
  EXPECT_EQ(std::string(g_pConfig->GetSymbolListFile("KOPBRVN")), s + "\\KOPPW\\PW\\kopSymbol.xml");
  theApp.m_strLangCode = "CN";
  EXPECT_EQ(std::string(g_pConfig->GetSymbolListFile("KOP")), s + "\\KOP\\kopSymbol_TWCN.xml");
  theApp.m_strLangCode = "JP";
  EXPECT_EQ(g_pConfig->GetSymbolListFile("KOP"), "");
  theApp.m_strLangCode = "TW";

  // Numbered texts only once the folders are known.
  CConfig fresh;
  EXPECT_FALSE(fresh.LoadTextResource(137, doc));
}

TEST(DocUrlTest, PageAndLinkFilesAsUrls) {
  coretest::InitApp("TW", "KOP");
  coretest::UseTestResources();
  fs::path dir = kotest::KoHome() / "docs";
  fs::create_directories(dir);
  auto write = [&](const char* name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  std::string page = write("a.kpg", "<?xml version='1.0' encoding='utf-8' ?>\n<Page Version='1'/>");
  std::string link = write("b.kol", "<Link><Param Url='[KOP.WEBTEMPLATE]\\x.htm'/></Link>");
  std::string local = write("c.kol", "<Link><Param Url='C:\\ko\\System\\WebTemplate\\news\\n.htm'/></Link>");
  std::string layout = write("d.xml", "<Layout/>");
  std::string junk = write("e.kpg", "not xml");
  CString url;
  ASSERT_TRUE(theApp.GetDocUrlFromFile(page.c_str(), url));
  EXPECT_EQ(url, CString(("page://" + page).c_str()));
  EXPECT_FALSE(theApp.GetDocOriUrlFromFile(page.c_str(), url));

  // Links need the frame manager.
  EXPECT_FALSE(theApp.GetDocUrlFromFile(link.c_str(), url));
  CFrameMgr fm;
  ASSERT_TRUE(theApp.GetDocUrlFromFile(link.c_str(), url));
  EXPECT_EQ(url, g_pConfig->GetWebTemplatePath() + "\\x.htm");
  ASSERT_TRUE(theApp.GetDocOriUrlFromFile(link.c_str(), url));
  EXPECT_EQ(url, "[KOP.WEBTEMPLATE]\\x.htm");

  // An absolute template path is stored again in its portable form; the
  // call itself still answers the stored one.
  ASSERT_TRUE(theApp.GetDocUrlFromFile(local.c_str(), url));
  EXPECT_EQ(url, "C:\\ko\\System\\WebTemplate\\news\\n.htm");
  ASSERT_TRUE(theApp.GetDocOriUrlFromFile(local.c_str(), url));
  EXPECT_EQ(url, "ghttp://[KOP.WEBTEMPLATE.FILE]\\news\\n.htm");
  EXPECT_FALSE(fs::exists(local + ".new"));
  std::string rewritten = coretest::ReadFileBytes(local);
  EXPECT_EQ(rewritten.rfind("<?xml version='1.0' encoding='big5' ?>\n<Link>", 0), 0u) << rewritten;

  koResetErrCode();
  EXPECT_FALSE(theApp.GetDocUrlFromFile(layout.c_str(), url));
  EXPECT_EQ(koGetErrCode(), 35056);
  EXPECT_FALSE(theApp.GetDocUrlFromFile(junk.c_str(), url));
  EXPECT_EQ(koGetErrCode(), 35052);
  EXPECT_FALSE(theApp.GetDocUrlFromFile((dir / "missing.kpg").c_str(), url));
  EXPECT_EQ(koGetErrCode(), 20001);
}
