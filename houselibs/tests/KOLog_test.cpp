#include "KOLog/KOLog.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/profile.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

class KOLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_clock = kotest::InstallDefaultVirtualClock();
    static int run = 0;
    m_dir = (kotest::KoHome() / ("Log" + std::to_string(++run)) /
             ::testing::UnitTest::GetInstance()->current_test_info()->name())
                .string();
    fs::create_directories(m_dir);
    KOLogInit(m_dir.c_str(), 15, 255, 1, 0, 7, 200, FALSE);
  }
  void TearDown() override {
    KOLogFini();
    // The settings are the whole process's: back to the defaults, so the
    // other libraries' logs neither split, nor drop levels, nor encipher.
    KOLogInit(nullptr, KOLogDefaultParts, KOLogDefaultMask, 0, 0, KOLogDefaultPeriodDays, 0, FALSE);
  }

  std::vector<CString> Lines(const std::string& file) {
    std::vector<CString> lines;
    KOLogReadLines((m_dir + "/" + file).c_str(), lines);
    return lines;
  }
  std::string Raw(const std::string& file) {
    KOLogFini();
    std::ifstream f(m_dir + "/" + file, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The log viewer's reading of a line: three words, then the content.
  static void Parse(const CString& line, std::string& source, std::string& time, std::string& type,
                    std::string& content) {
    std::istringstream in(line.str());
    in >> source >> time >> type;
    std::getline(in, content);
    content.erase(0, content.find_first_not_of(" \t"));
  }

  std::shared_ptr<ko::VirtualClock> m_clock;
  std::string m_dir;
};

}  // namespace

TEST_F(KOLogTest, ChannelsWriteDailyFilesOfLinesTheViewerReads) {
  CKOLog ko, ts, wt;
  ko.storage(m_dir.c_str(), "KO", "Ko", TRUE, FALSE);
  wt.storage(m_dir.c_str(), "WTrade", "WT", TRUE, TRUE);
  ts.storage(m_dir.c_str(), "TS", "", FALSE, FALSE);

  ko(64).Write("CFrameMgr::Init start\n");
  ko(8).Write("Dur=[%6d] Url=[%s?%s] Err=[%d]", 12, CString("http://127.0.0.1/a.aspx"), std::string("q=1"), 0);
  ko(16).Write("100% sure %s %d");  // a text is never a format
  ko.Write("no level selected");
  ko(128).Write("two\nlines\r\n");
  wt(64).Write("order sent");
  ts(64).Write("undated");

  EXPECT_EQ(ko.GetFilePath(), CString(m_dir + "/KO20261217.log"));
  std::vector<CString> lines = Lines("KO20261217.log");
  ASSERT_EQ(lines.size(), 5u);
  struct {
    const char* type;
    const char* content;
  } expect[] = {
      {"info", "CFrameMgr::Init start"},
      {"error", "Dur=[    12] Url=[http://127.0.0.1/a.aspx?q=1] Err=[0]"},
      {"warn", "100% sure %s %d"},
      {"info", "no level selected"},
      {"debug", "two lines"},
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string source, time, type, content;
    Parse(lines[i], source, time, type, content);
    EXPECT_EQ(source, "Ko");
    EXPECT_EQ(time, "10:00:00.000");
    EXPECT_EQ(type, expect[i].type);
    EXPECT_EQ(content, expect[i].content);
  }
  EXPECT_EQ(Lines("WTrade20261217.log").at(0), "WT 10:00:00.000 info order sent");
  EXPECT_EQ(Lines("TS.log").at(0), "TS 10:00:00.000 info undated");

  CKOLog win;  // Windows-style folder names work as well
  win.storage((m_dir + "\\Sub\\").c_str(), "LMIDE", "Ko", TRUE, FALSE);
  win(64).Write("in a sub-folder");
  EXPECT_EQ(Lines("Sub/LMIDE20261217.log").size(), 1u);

  // The next day goes to the next file.
  m_clock->Advance(24 * 3600 * 1000);
  ko(64).Write("next day");
  EXPECT_EQ(Lines("KO20261218.log").size(), 1u);
  EXPECT_EQ(Lines("KO20261217.log").size(), 5u);
}

TEST_F(KOLogTest, MaskContentSharingAndThreadIds) {
  KOLogInit(m_dir.c_str(), 15, 8 | 64, 0, 1, 7, 0, FALSE);
  CKOLog a, b;
  a.storage(m_dir.c_str(), "KO", "Ko", TRUE, FALSE);
  b.storage(m_dir.c_str(), "KO", "Ko2", TRUE, FALSE);
  a(256).Write("trace, masked out");
  a(128).Write("debug, masked out");
  a(8).Content("<Result>\r\n<Row/>\r\n</Result>", "Dur=[     5] API=[Query?x]");
  b(64).Write("from the second object");

  std::vector<CString> lines = Lines("KO20261217.log");
  ASSERT_EQ(lines.size(), 5u);
  std::string tid = "[" + std::to_string(gettid()) + "] ";
  EXPECT_EQ(lines[0], CString("Ko 10:00:00.000 error " + tid + "Dur=[     5] API=[Query?x]"));
  EXPECT_EQ(lines[1], CString("Ko 10:00:00.000 error " + tid + "| <Result>"));
  EXPECT_EQ(lines[2], CString("Ko 10:00:00.000 error " + tid + "| <Row/>"));
  EXPECT_EQ(lines[3], CString("Ko 10:00:00.000 error " + tid + "| </Result>"));
  EXPECT_EQ(lines[4], CString("Ko2 10:00:00.000 info " + tid + "from the second object"));
}

TEST_F(KOLogTest, SecureChannelsAreEncipheredWhenTheFlagIsOne) {
  CKOLog ts, ko;
  ts.storage(m_dir.c_str(), "TS", "Ko", TRUE, TRUE);
  ko.storage(m_dir.c_str(), "KO", "Ko", TRUE, FALSE);
  ts(64).Write("REDEV Init OK Enc=%d EncMethod=%s", 1, "M1");
  ko(64).Write("plain line");
  std::string raw = Raw("TS20261217.log");
  EXPECT_EQ(raw.find("REDEV"), std::string::npos);
  EXPECT_EQ(raw[0], '#');
  EXPECT_EQ(Lines("TS20261217.log").at(0), "Ko 10:00:00.000 info REDEV Init OK Enc=1 EncMethod=M1");
  EXPECT_NE(Raw("KO20261217.log").find("plain line"), std::string::npos);

  KOLogInit(m_dir.c_str(), 15, 255, 2, 0, 7, 200, FALSE);  // only exactly 1 enciphers
  ts(64).Write("clear now");
  EXPECT_NE(Raw("TS20261217.log").find("clear now"), std::string::npos);
}

namespace {

// Deciphers one "#..." line with the key text given, as an outside reader
// that knows the key would.
std::string DecipherWith(const std::string& keyText, const std::string& line) {
  unsigned char key[32];
  SHA256(reinterpret_cast<const unsigned char*>(keyText.data()), keyText.size(), key);
  std::string b64 = line.substr(1);
  std::string raw(b64.size() / 4 * 3, '\0');
  int len = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(raw.data()),
                            reinterpret_cast<const unsigned char*>(b64.data()), int(b64.size()));
  raw.resize(size_t(len) - (b64.ends_with("==") ? 2 : b64.ends_with("=") ? 1 : 0));
  std::string out(raw.size(), '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  EVP_DecryptInit_ex(ctx, EVP_aes_256_ctr(), nullptr, key, reinterpret_cast<const unsigned char*>(raw.data()));
  EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                    reinterpret_cast<const unsigned char*>(raw.data()) + 16, int(raw.size() - 16));
  EVP_CIPHER_CTX_free(ctx);
  out.resize(size_t(n));
  return out;
}

}  // namespace

TEST_F(KOLogTest, TheLogKeyIsASettingOfKoIniWithTheBuiltInDefault) {
  const std::string ini = (kotest::KoHome() / "ko.ini").string();
  const std::string plainLine = "Ko 10:00:00.000 info REDEV Init OK";
  struct {
    const char* setting;  // null: no value
    const char* keyText;
  } cases[] = {
      {nullptr, KOLogDefaultKey},
      {"", KOLogDefaultKey},
      {"site-key 台北 7F3A", "site-key 台北 7F3A"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "<none>");
    WritePrivateProfileString("App", "LogEncryptKey", c.setting, ini.c_str());
    KOLogInit(m_dir.c_str(), 15, 255, 1, 0, 7, 200, FALSE);
    CKOLog ts;
    std::string name = "TS" + std::to_string(++n);
    ts.storage(m_dir.c_str(), name.c_str(), "Ko", FALSE, TRUE);
    ts(64).Write("REDEV Init OK");
    std::string raw = Raw(name + ".log");
    ASSERT_EQ(raw[0], '#');
    std::string line = raw.substr(0, raw.find('\n'));
    EXPECT_EQ(DecipherWith(c.keyText, line), plainLine);
    if (c.setting && *c.setting) {
      EXPECT_NE(DecipherWith(KOLogDefaultKey, line), plainLine);
    }
    EXPECT_EQ(Lines(name + ".log").at(0), plainLine);
  }
  // A file made under another key does not read back as text.
  WritePrivateProfileString("App", "LogEncryptKey", nullptr, ini.c_str());
  KOLogInit(m_dir.c_str(), 15, 255, 1, 0, 7, 200, FALSE);
  EXPECT_NE(Lines("TS3.log").at(0), plainLine);
  EXPECT_EQ(Lines("TS1.log").at(0), plainLine);

  for (const auto& entry : fs::recursive_directory_iterator(kotest::KoHome())) {
    if (entry.is_regular_file() && entry.path().extension() == ".log") {
      std::ifstream f(entry.path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(f)), {});
      EXPECT_EQ(text.find("site-key"), std::string::npos) << entry.path();
      EXPECT_EQ(text.find(KOLogDefaultKey), std::string::npos) << entry.path();
    }
  }
}

TEST_F(KOLogTest, FilesSplitAtTheSizeKeepingTheNewestParts) {
  KOLogInit(m_dir.c_str(), 3, 255, 0, 0, 7, 1, FALSE);  // 1 KiB, three parts
  CKOLog ko;
  ko.storage(m_dir.c_str(), "KO", "Ko", TRUE, FALSE);
  const std::string pad(100, 'x');
  for (int i = 0; i < 60; ++i) ko(64).Write("line %02d %s", i, pad.c_str());  // ~6.6 KiB
  KOLogFini();

  EXPECT_TRUE(fs::exists(m_dir + "/KO20261217_3.log"));
  EXPECT_FALSE(fs::exists(m_dir + "/KO20261217_4.log"));
  std::vector<CString> part1 = Lines("KO20261217_1.log"), part3 = Lines("KO20261217_3.log"),
                       current = Lines("KO20261217.log");
  for (const char* f : {"KO20261217.log", "KO20261217_1.log", "KO20261217_2.log", "KO20261217_3.log"}) {
    EXPECT_LE(fs::file_size(m_dir + "/" + f), 1024u) << f;
  }
  ASSERT_FALSE(current.empty());
  EXPECT_NE(current.back().Find("line 59"), -1);
  // Parts run oldest first and end where the current file starts.
  auto number = [](const CString& l) { return atoi(l.Mid(l.Find("line ") + 5)); };
  EXPECT_LT(number(part1.front()), number(part3.front()));
  EXPECT_EQ(number(part3.back()) + 1, number(current.front()));
}

TEST_F(KOLogTest, CleaningDeletesLogFilesOlderThanThePeriod) {
  const time_t now = time_t(kotest::kDefaultWallMs / 1000);
  auto make = [&](const std::string& name, time_t mtime) {
    std::ofstream(m_dir + "/" + name) << "x\n";
    struct utimbuf t = {mtime, mtime};
    utime((m_dir + "/" + name).c_str(), &t);
  };
  make("KO20261210.log", now - 7 * 86400);        // exactly seven days: kept
  make("KO20261209.log", now - 7 * 86400 - 1);    // one second older: deleted
  make("TS20261201_2.log", now - 30 * 86400);     // split part: deleted
  make("notes.txt", now - 30 * 86400);            // not a log file: kept
  make("ko20261201.rpt", now - 30 * 86400);       // crash report: kept

  KOLogInit(m_dir.c_str(), 15, 255, 0, 0, 7, 200, TRUE);
  EXPECT_TRUE(fs::exists(m_dir + "/KO20261210.log"));
  EXPECT_FALSE(fs::exists(m_dir + "/KO20261209.log"));
  EXPECT_FALSE(fs::exists(m_dir + "/TS20261201_2.log"));
  EXPECT_TRUE(fs::exists(m_dir + "/notes.txt"));
  EXPECT_TRUE(fs::exists(m_dir + "/ko20261201.rpt"));

  // The first write of a new day cleans again.
  m_clock->Advance(1000);
  CKOLog ko;
  ko.storage(m_dir.c_str(), "KO", "Ko", TRUE, FALSE);
  ko.Write("same day");
  EXPECT_TRUE(fs::exists(m_dir + "/KO20261210.log"));
  m_clock->Advance(24 * 3600 * 1000);
  ko.Write("next day");
  EXPECT_FALSE(fs::exists(m_dir + "/KO20261210.log"));
  EXPECT_TRUE(fs::exists(m_dir + "/KO20261217.log"));
}

TEST_F(KOLogTest, AFailingLogNeverDisturbsTheCaller) {
  std::ofstream(m_dir + "/blocker") << "a file where a folder should be";
  CKOLog bad, unbound;
  bad.storage((m_dir + "/blocker/sub").c_str(), "KO", "Ko", TRUE, FALSE);
  bad(8).Write("lost %s", "quietly");
  bad(8).Write(nullptr);
  bad(8).Content(nullptr, nullptr);
  unbound(64).Write("not bound");
  EXPECT_TRUE(unbound.GetFilePath().IsEmpty());
  EXPECT_FALSE(fs::exists(m_dir + "/blocker/sub"));
}

TEST_F(KOLogTest, AFileRemovedWhileOpenIsMadeAgainByTheNextLine) {
  CKOLog ko;
  ko.storage((m_dir + "/gone").c_str(), "KO", "Ko", TRUE, FALSE);
  ko(64).Write("first");
  ASSERT_EQ(Lines("gone/KO20261217.log").size(), 1u);
  fs::remove_all(m_dir + "/gone");
  ko(64).Write("second");
  std::vector<CString> lines = Lines("gone/KO20261217.log");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "Ko 10:00:00.000 info second");
}

TEST_F(KOLogTest, ThreadsKeepTheirOwnLevelAndWholeLines) {
  CKOLog ko;
  ko.storage(m_dir.c_str(), "KO", "Ko", TRUE, FALSE);
  const int kThreads = 8, kLines = 200;
  const int levels[] = {8, 16, 64, 128};
  const char* words[] = {"error", "warn", "info", "debug"};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) ko(levels[t % 4]).Write("thread %d line %d", t, i);
    });
  }
  for (auto& th : threads) th.join();
  std::vector<CString> lines = Lines("KO20261217.log");
  ASSERT_EQ(lines.size(), size_t(kThreads * kLines));
  std::vector<int> next(kThreads, 0);
  for (const CString& l : lines) {
    std::string source, time, type, content;
    Parse(l, source, time, type, content);
    int t = -1, i = -1;
    ASSERT_EQ(sscanf(content.c_str(), "thread %d line %d", &t, &i), 2) << l.GetString();
    ASSERT_TRUE(t >= 0 && t < kThreads);
    EXPECT_EQ(type, words[t % 4]);
    EXPECT_EQ(i, next[t]++) << "lines of one thread stay in order";
  }
}
