// Small helpers shared by the core tests: a fresh folder per test and the
// sqlite3 command-line tool for reading databases back from outside.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/test_env.h"

namespace coretest {

// A new empty folder below KO_HOME named after the running test.
inline std::filesystem::path FreshDir(const std::string& tag = "") {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name() + tag;
  for (char& c : name)
    if (c == '/') c = '_';
  auto dir = kotest::KoHome() / "t" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Runs a shell command line; returns what it wrote to its standard output.
inline std::string ShellOutput(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Runs the sqlite3 CLI on a database with one SQL text; returns its output.
inline std::string SqliteCli(const std::filesystem::path& db, const std::string& sql) {
  auto script = db.string() + ".cli.sql";
  {
    std::ofstream f(script, std::ios::binary);
    f << sql << "\n";
  }
  std::string cmd = "sqlite3 -batch '" + db.string() + "' < '" + script + "' 2>&1";
  std::string out = ShellOutput(cmd);
  std::filesystem::remove(script);
  return out;
}

inline std::string ReadFileBytes(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

}  // namespace coretest

#include "app/Config.h"
#include "app/koApp.h"

namespace coretest {

// The configuration object on KO_HOME and the application values a test needs.
inline void InitApp(const char* lang = "TW", const char* appId = "KOP") {
  g_pConfig->Init(nullptr);
  theApp.m_strLangCode = lang;
  theApp.m_strAppID = appId;
}

}  // namespace coretest

namespace coretest {

// The core tests' resource library (strings, built-in texts) as the
// program's resource handle.
inline HINSTANCE UseTestResources() {
  static HINSTANCE lib = LoadLibrary(KO_BUILD_DIR "/libkoCoreTestRes.so");
  AfxSetResourceHandle(lib);
  return lib;
}

}  // namespace coretest

#include <httplib.h>

#include "testkit/local_server.h"

#include <thread>
#include <vector>

#include "KOLog/KOLog.h"
#include "app/AppLog.h"

namespace coretest {

using kotest::LocalServer;

// The program's main log bound to a file of the test run; the lines written
// since the last call of TakeLogLines.
inline std::vector<std::string> TakeLogLines() {
  static bool bound = [] {
    auto dir = kotest::KoHome() / "testlog";
    std::filesystem::create_directories(dir);
    GetKOLog().storage(dir.string().c_str(), "KO", "Ko", FALSE, FALSE);
    return true;
  }();
  (void)bound;
  static size_t seen = 0;
  std::vector<CString> lines;
  KOLogReadLines(GetKOLog().GetFilePath(), lines);
  std::vector<std::string> out;
  for (size_t i = seen; i < lines.size(); ++i) out.push_back(lines[i].GetString());
  seen = lines.size();
  return out;
}

// Whether one of the lines holds the text.
inline bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace coretest

#include <map>

#include "trade/PWVersionMgr.h"

namespace coretest {

// A capability registry with answers set by the test.
class FakeVersionMgr : public IPWVersionMgr {
 public:
  BOOL IsSupport(const CString&, const CString&) override { return FALSE; }
  int GetIntValue(const CString&, const CString&) override { return 0; }
  double GetDoubleValue(const CString&, const CString&) override { return 0; }
  CString GetStringValue(const CString& name, const CString&) override { return strings[name.GetString()]; }
  std::vector<int> GetIntList(const CString&, const CString&) override { return {}; }
  std::vector<double> GetValueList(const CString&, const CString&) override { return {}; }
  std::vector<CString> GetTextList(const CString&, const CString&) override { return {}; }
  void GetHtmlMessage(const CString& name, const CString&, const CString& tsid, CString& text1, CString& text2,
                      int& value1, int& value2) override {
    lastHtmlName = name;
    lastHtmlTsid = tsid;
    auto it = html.find(name.GetString());
    if (it == html.end()) return;
    text1 = it->second.url;
    text2 = it->second.html;
    value1 = it->second.v1;
    value2 = it->second.v2;
  }
  CString GetCustomizeValue(int category, int product, const CString& key) override {
    return customize[std::to_string(category) + "/" + std::to_string(product) + "/" + key.GetString()];
  }
  BOOL OnCustomizeCommand(const CString&, UINT) override { return FALSE; }
  BOOL OnCustomizeUpdateUI(const CString&, CCmdUI*) override { return FALSE; }
  CString GetClassName(const CString& key) override { return classNames[key.GetString()]; }
  CString DoJsonCmd(CString, CString&, int) override { return CString(); }
  int MapResourceID(int id) override {
    auto it = idMap.find(id);
    return it == idMap.end() ? id : it->second;
  }
  int OnTradeSetting(int, CWnd*, CString, CWnd*) override { return 1; }

  struct Html { CString url, html; int v1 = 0, v2 = 0; };
  std::map<std::string, CString> strings, classNames, customize;
  std::map<std::string, Html> html;
  std::map<int, int> idMap;
  CString lastHtmlName, lastHtmlTsid;
};

}  // namespace coretest

namespace coretest {

// Reads an XML file with libxml2 (xmllint, which decodes the declared
// encoding, Big5 included) and hands the document to a Python script as
// `root`; the script's output, or xmllint's complaint.
inline std::string PyXml(const std::filesystem::path& file, const std::string& script) {
  auto py = file.string() + ".check.py";
  {
    std::ofstream f(py, std::ios::binary);
    f << "import sys, xml.etree.ElementTree as ET\nroot = ET.fromstring(sys.stdin.buffer.read())\n" << script
      << "\n";
  }
  std::string cmd = "xmllint --encode UTF-8 '" + file.string() + "' 2>&1 | python3 '" + py + "' 2>&1";
  std::string out = ShellOutput(cmd);
  std::filesystem::remove(py);
  return out;
}

}  // namespace coretest

#include "app/MainFrame.h"
#include "app/ZRAppV2.h"

namespace coretest {

// A main frame that records what it was asked to open.
class RecordingFrame : public CMainFrame {
 public:
  void ImportResourceFile(const CString& p) override { calls.push_back("import:" + p); }
  void* OpenDocumentFile(const CString& p, int) override {
    calls.push_back("open:" + p);
    return nullptr;
  }
  BOOL IsActiveViewReady() override { return ready; }
  void ImportSymbolListFile(const CString& p) override { calls.push_back("list:" + p); }
  void OpenUrl(const CString& u, int) override { calls.push_back("url:" + u); }
  int OpenPageByKey(const CString& s, int kind, int) override {
    calls.push_back("key" + std::to_string(kind) + ":" + s.GetString());
    return 1;
  }
  int OpenPageByNumber(const CString& n) override {
    calls.push_back("page:" + n);
    return 1;
  }
  void OpenNotesLink() override { calls.push_back("notes"); }
  std::vector<CString> calls;
  BOOL ready = TRUE;
};

class RecordingModule : public EXTUIMODULE::IExtUIModule {
 public:
  int RunAction(int code, const char* param) override {
    actions.push_back(std::to_string(code) + ":" + param);
    return 1;
  }
  std::vector<std::string> actions;
};

// An application interface with a few answers set by the test.
class FakeApp : public IZRAppV2 {
 public:
  int RegisterId(int) override { return 0; }
  int UnregisterId(int) override { return 0; }
  int GetAppState(int) override { return 0; }
  CString GetString(const CString&) override { return ""; }
  CActReportConfig* GetActReportConfig(const CString&) override { return nullptr; }
  void* GetService(int n) override {
    auto it = services.find(n);
    return it == services.end() ? nullptr : it->second;
  }
  int GetExtUIModule(int type, EXTUIMODULE::IExtUIModule** m) override {
    auto it = modules.find(type);
    *m = it == modules.end() ? nullptr : it->second;
    return *m != nullptr;
  }
  HWND GetFrameMgrHwnd() override { return nullptr; }
  CWnd* GetActiveMainFrame() override { return nullptr; }
  LRESULT PostToExtUIModules(void*) override { return 0; }
  CString GetQuoteValuesJson(const CString&) override { return ""; }
  void* GetHelper() override { return nullptr; }
  void* GetQTTradeHelper() override { return nullptr; }
  void* GetQTHelper() override { return nullptr; }
  CString& GetAppValue(CString& out, const CString&) override { return out; }
  void AddMsgListener(std::shared_ptr<ZRAPPV2::IZRMsgListener>) override {}
  void RemoveMsgListener(std::shared_ptr<ZRAPPV2::IZRMsgListener>) override {}
  int AddMsgDataNotify(short, void*) override { return 0; }
  void FireMsgData(short, void*) override {}
  int DoGroupListUI(HWND, const CString&) override { return 0; }
  bool CreateAlertCenterDataItem(void*) override { return false; }
  int StopAlertCenterDataItems() override { return 0; }
  void ResetAlertCenterDataItems() override {}
  std::map<int, void*> services;
  std::map<int, EXTUIMODULE::IExtUIModule*> modules;
};

}  // namespace coretest

#include "KOSObj/KOSObj.h"
#include "KOSProxy/KOSProxy.h"
#include "testkit/testkit.h"

namespace coretest {

// A data-access session logged in as a local user for the length of a test.
class LoggedInSession {
 public:
  explicit LoggedInSession(const char* user = "tester") {
    KOSInit(nullptr, "5DEF312E-A307-4DCE-9681-06E3CF5F6211", "KOSObj.KOSAppBRVN");
    KOSInitData2("1.0.0", "127.0.0.1", 0, "1.0.0", "", "", "", "", "PC");
    KOSSetLocalUser(user, "pw-for-tests");
    ok = KOSLogin(nullptr, user, "pw-for-tests", "127.0.0.1", "kossvr", "", "", TRUE, nullptr) &&
         kotest::pump_until([] { return KOSIsLogin() != FALSE; }, 20000);
  }
  ~LoggedInSession() {
    KOSLogout(nullptr);
    KOSFiniData();
    KOSFini();
    kotest::pump();
  }
  bool ok = false;
};

}  // namespace coretest
