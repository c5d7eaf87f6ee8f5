#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "afx.h"
#include "testkit/test_env.h"

namespace {

HGLOBAL Block(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

std::string Bytes(HANDLE h) {
  std::string s(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
  GlobalUnlock(h);
  return s;
}

HWND FakeWindow(uintptr_t v) { return reinterpret_cast<HWND>(v); }

class ClipboardTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ko::SetClipboardSeam(nullptr);
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
};

TEST_F(ClipboardTest, TextAndPrivateFormatRoundTrip) {
  const UINT kop = RegisterClipboardFormat("KOP 1.0 Clip board Data");
  ASSERT_GE(kop, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("kop 1.0 clip board data"), kop);
  char name[64];
  EXPECT_EQ(GetClipboardFormatName(kop, name, sizeof name), int(strlen("KOP 1.0 Clip board Data")));
  EXPECT_STREQ(name, "KOP 1.0 Clip board Data");

  const std::string text = "台積電\t2330";
  const std::string record("\x01\x00\x02\x00pane", 8);
  ASSERT_TRUE(OpenClipboard(FakeWindow(0x100)));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_NE(SetClipboardData(CF_TEXT, Block(text.c_str(), text.size() + 1)), nullptr);
  ASSERT_NE(SetClipboardData(kop, Block(record.data(), record.size())), nullptr);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), FakeWindow(0x100));

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_TRUE(IsClipboardFormatAvailable(kop));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
  EXPECT_EQ(CountClipboardFormats(), 4);

  ASSERT_TRUE(OpenClipboard(nullptr));
  std::vector<UINT> order;
  for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) order.push_back(f);
  EXPECT_EQ(order, (std::vector<UINT>{CF_TEXT, kop, CF_OEMTEXT, CF_UNICODETEXT}));
  EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT)), text + '\0');
  EXPECT_EQ(Bytes(GetClipboardData(kop)), record);
  HANDLE wide = GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(GlobalLock(wide))), L"台積電\t2330");
  GlobalUnlock(wide);
  EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
  ASSERT_TRUE(CloseClipboard());

  // Unicode text set alone is offered as CF_TEXT too.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  const std::wstring w = L"委託";
  SetClipboardData(CF_UNICODETEXT, Block(w.c_str(), (w.size() + 1) * sizeof(wchar_t)));
  EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT)), std::string("委託") + '\0');
  EXPECT_FALSE(IsClipboardFormatAvailable(kop));
  ASSERT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, OneThreadHoldsItOpen) {
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
  EXPECT_FALSE(EmptyClipboard());
  ASSERT_TRUE(OpenClipboard(FakeWindow(0x200)));
  EXPECT_EQ(GetOpenClipboardWindow(), FakeWindow(0x200));
  BOOL otherOpened = TRUE;
  DWORD otherError = 0;
  std::thread other([&] {
    otherOpened = OpenClipboard(nullptr);
    otherError = GetLastError();
  });
  other.join();
  EXPECT_FALSE(otherOpened);
  EXPECT_EQ(otherError, DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);  // delayed rendering is not offered
  const DWORD before = GetClipboardSequenceNumber();
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_NE(GetClipboardSequenceNumber(), before);
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
}

class RecordingSeam : public ko::ClipboardSeam {
 public:
  void Published(const ko::ClipboardContents& c) override { published.push_back(c); }
  bool Incoming(ko::ClipboardContents& c) override {
    if (pending.empty()) return false;
    c = pending;
    pending.clear();
    return true;
  }
  std::vector<ko::ClipboardContents> published;
  ko::ClipboardContents pending;
};

TEST_F(ClipboardTest, SeamHearsChangesAndBringsOutsideContents) {
  auto seam = std::make_shared<RecordingSeam>();
  ko::SetClipboardSeam(seam);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block("abc", 4));
  CloseClipboard();
  ASSERT_EQ(seam->published.size(), 1u);
  EXPECT_EQ(seam->published[0], (ko::ClipboardContents{{CF_TEXT, std::string("abc", 4)}}));
  // Reading does not publish.
  OpenClipboard(nullptr);
  GetClipboardData(CF_UNICODETEXT);
  CloseClipboard();
  EXPECT_EQ(seam->published.size(), 1u);

  seam->pending = {{CF_TEXT, std::string("from elsewhere", 15)}};
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Bytes(GetClipboardData(CF_TEXT)), std::string("from elsewhere", 15));
  CloseClipboard();
  EXPECT_EQ(GetClipboardOwner(), nullptr);
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { ko::ClearSoundLog(); }
};

TEST_F(SoundTest, WaveResourcesFilesAndMemoryAreLogged) {
  HMODULE sounds = LoadLibrary(KO_TEST_SOUNDS);
  ASSERT_NE(sounds, nullptr) << KoLastModuleError();
  EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(825), sounds, SND_RESOURCE | SND_ASYNC | SND_NODEFAULT));
  EXPECT_TRUE(PlaySound("CHIME", sounds, SND_RESOURCE | SND_SYNC));

  HRSRC res = FindResource(sounds, MAKEINTRESOURCE(825), "WAVE");
  const char* image = static_cast<const char*>(LockResource(LoadResource(sounds, res)));
  const std::string file = (kotest::KoHome() / "alert.wav").string();
  std::ofstream(file, std::ios::binary).write(image, SizeofResource(sounds, res));
  EXPECT_TRUE(PlaySound(file.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_LOOP));
  EXPECT_TRUE(PlaySound(image, nullptr, SND_MEMORY | SND_ASYNC));
  EXPECT_TRUE(PlaySound(nullptr, nullptr, SND_PURGE));

  auto log = ko::SoundLog();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0].source, "resource:#825");
  EXPECT_EQ(log[0].bytes, 52u);
  EXPECT_EQ(log[1].source, "resource:CHIME");
  EXPECT_EQ(log[2].source, file);
  EXPECT_EQ(log[2].flags, SND_FILENAME | SND_ASYNC | SND_LOOP);
  EXPECT_EQ(log[3].source, "memory");
  EXPECT_EQ(log[3].bytes, 52u);
  EXPECT_EQ(log[4].kind, ko::SoundRecord::Stop);
  for (const auto& r : log) EXPECT_FALSE(r.played);  // tests run headless
  FreeLibrary(sounds);
}

TEST_F(SoundTest, MissingSoundsFailAndFallBackToTheDefault) {
  const std::string missing = (kotest::KoHome() / "none.wav").string();
  EXPECT_FALSE(PlaySound(missing.c_str(), nullptr, SND_FILENAME | SND_ASYNC));
  EXPECT_FALSE(PlaySound(missing.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT));
  const std::string notWave = (kotest::KoHome() / "text.wav").string();
  std::ofstream(notWave) << "not a wave file at all";
  EXPECT_FALSE(PlaySound(notWave.c_str(), nullptr, SND_FILENAME | SND_NODEFAULT));
  EXPECT_TRUE(PlaySound("SystemAsterisk", nullptr, SND_ALIAS | SND_ASYNC));
  auto log = ko::SoundLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].kind, ko::SoundRecord::Tone);
  EXPECT_EQ(log[0].source, "default");
  EXPECT_EQ(log[1].source, "SystemAsterisk");
}

TEST_F(SoundTest, BeepsAreTones) {
  EXPECT_TRUE(Beep(500, 600));
  EXPECT_FALSE(Beep(20, 100));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(MessageBeep(0x40));
  EXPECT_TRUE(MessageBeep(0xFFFFFFFF));
  auto log = ko::SoundLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].source, "Beep");
  EXPECT_EQ(log[0].frequency, 500u);
  EXPECT_EQ(log[0].duration, 600u);
  EXPECT_EQ(log[1].source, "MessageBeep");
  EXPECT_EQ(log[1].type, 0x40u);
  EXPECT_EQ(log[2].type, 0xFFFFFFFFu);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

class ChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = kotest::KoHome() / ("watched-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(m_dir / "sub");
    std::ofstream(m_dir / "existing.txt") << "x";
  }
  void TearDown() override { fs::remove_all(m_dir); }
  HANDLE Watch(BOOL subtree, DWORD filter) {
    HANDLE h = FindFirstChangeNotification(m_dir.string().c_str(), subtree, filter);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    return h;
  }
  fs::path m_dir;
};

// Bounds a wait for something that is about to happen; the test does not
// depend on how long it takes.
constexpr DWORD kSoon = 10000;

TEST_F(ChangeTest, SignalledUntilRearmedAndKeepsLaterChanges) {
  HANDLE names = Watch(FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  HANDLE writes = Watch(FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE);
  EXPECT_EQ(WaitForSingleObject(names, 0), WAIT_TIMEOUT);

  fs::rename(m_dir / "existing.txt", m_dir / "renamed.txt");
  EXPECT_EQ(WaitForSingleObject(names, kSoon), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(names, 0), WAIT_OBJECT_0);  // stays signalled
  EXPECT_EQ(WaitForSingleObject(writes, 0), WAIT_TIMEOUT);   // a rename writes nothing
  ASSERT_TRUE(FindNextChangeNotification(names));
  EXPECT_EQ(WaitForSingleObject(names, 0), WAIT_TIMEOUT);

  std::ofstream(m_dir / "renamed.txt", std::ios::app) << "more";
  EXPECT_EQ(WaitForSingleObject(writes, kSoon), WAIT_OBJECT_0);
  // A change after the wait and before the re-arm is not lost (a second
  // watcher tells when it has come in).
  HANDLE probe = Watch(FALSE, FILE_NOTIFY_CHANGE_LAST_WRITE);
  std::ofstream(m_dir / "renamed.txt", std::ios::app) << "again";
  EXPECT_EQ(WaitForSingleObject(probe, kSoon), WAIT_OBJECT_0);
  ASSERT_TRUE(FindNextChangeNotification(writes));
  HANDLE both[2] = {names, writes};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kSoon), WAIT_OBJECT_0 + 1);
  FindCloseChangeNotification(probe);
  EXPECT_TRUE(FindCloseChangeNotification(names));
  EXPECT_TRUE(FindCloseChangeNotification(writes));
  EXPECT_FALSE(FindNextChangeNotification(names));
}

TEST_F(ChangeTest, SubtreeWatchesFollowNewFolders) {
  HANDLE deep = Watch(TRUE, FILE_NOTIFY_CHANGE_FILE_NAME);
  HANDLE flat = Watch(FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
  HANDLE dirs = Watch(FALSE, FILE_NOTIFY_CHANGE_DIR_NAME);
  std::ofstream(m_dir / "sub" / "inner.txt") << "x";
  EXPECT_EQ(WaitForSingleObject(deep, kSoon), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(flat, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(dirs, 0), WAIT_TIMEOUT);
  FindNextChangeNotification(deep);

  fs::create_directories(m_dir / "made");
  EXPECT_EQ(WaitForSingleObject(dirs, kSoon), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(flat, 0), WAIT_TIMEOUT);  // a folder is no file name
  // The deep watcher saw the new folder (not a file); wait for it to follow it.
  std::ofstream(m_dir / "made" / "later.txt") << "x";
  EXPECT_EQ(WaitForSingleObject(deep, kSoon), WAIT_OBJECT_0);
  for (HANDLE h : {deep, flat, dirs}) FindCloseChangeNotification(h);
}

TEST(ChangeNotificationTest, BadArguments) {
  EXPECT_EQ(FindFirstChangeNotification((kotest::KoHome() / "absent").string().c_str(), FALSE,
                                        FILE_NOTIFY_CHANGE_FILE_NAME),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(FindFirstChangeNotification(kotest::KoHome().string().c_str(), FALSE, 0), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(SpecialFolderTest, FoldersMapIntoTheProfileAndTheDesktopFolders) {
  const std::string home = kotest::KoHome().string();
  char path[MAX_PATH];
  const std::string roaming = home + "/Profile/AppData/Roaming";
  fs::remove_all(roaming);  // not made yet
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path), S_FALSE);
  EXPECT_EQ(path, roaming);
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_TRUE(fs::is_directory(roaming));
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_LOCAL_APPDATA, TRUE));
  EXPECT_EQ(path, home + "/Profile/AppData/Local");
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_STARTUP, TRUE));
  EXPECT_EQ(path, home + "/Profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Startup");

  const std::string desktop = home + "/My Desktop";
  setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOPDIRECTORY, TRUE));
  EXPECT_EQ(path, desktop);
  unsetenv("XDG_DESKTOP_DIR");

  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_BITBUCKET, nullptr, 0, path), E_INVALIDARG);
  EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_BITBUCKET, FALSE));
  EXPECT_STREQ(path, "");

  LPITEMIDLIST pidl = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &pidl), S_OK);
  ASSERT_TRUE(SHGetPathFromIDList(pidl, path));
  EXPECT_EQ(path, roaming);
  LPMALLOC malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
  malloc->Free(pidl);
  malloc->Release();
}

TEST(SystemInfoTest, AdaptersMatchTheInterfaces) {
  ULONG size = 0;
  DWORD rc = GetAdaptersInfo(nullptr, &size);
  // The interfaces with a hardware address, as the system lists them.
  std::vector<std::string> expected;
  for (const auto& e : fs::directory_iterator("/sys/class/net")) {
    const std::string name = e.path().filename().string();
    std::ifstream type(e.path() / "type");
    int t = 0;
    type >> t;
    if (t != 772) expected.push_back(name);  // not loopback
  }
  if (expected.empty()) {
    EXPECT_EQ(rc, DWORD(ERROR_NO_DATA));
    return;
  }
  ASSERT_EQ(rc, DWORD(ERROR_BUFFER_OVERFLOW));
  std::vector<char> buf(size);
  auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data());
  ASSERT_EQ(GetAdaptersInfo(info, &size), DWORD(ERROR_SUCCESS));
  std::vector<std::string> names;
  for (PIP_ADAPTER_INFO a = info; a; a = a->Next) {
    names.push_back(a->AdapterName);
    std::ifstream addressFile(std::string("/sys/class/net/") + a->AdapterName + "/address");
    std::string address;
    addressFile >> address;
    char mine[32] = "";
    if (a->AddressLength == 6)
      std::snprintf(mine, sizeof mine, "%02x:%02x:%02x:%02x:%02x:%02x", a->Address[0], a->Address[1], a->Address[2],
                    a->Address[3], a->Address[4], a->Address[5]);
    if (a->AddressLength == 6) {
      EXPECT_EQ(address, mine) << a->AdapterName;
    }
    EXPECT_NE(a->IpAddressList.IpAddress.String[0], '\0');
  }
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
}

TEST(SystemInfoTest, NamesAndVersion) {
  char host[256] = {};
  ASSERT_EQ(gethostname(host, sizeof host), 0);
  std::string upper = std::string(host).substr(0, std::string(host).find('.')).substr(0, 15);
  for (char& c : upper) c = char(std::toupper((unsigned char)c));
  char name[64];
  DWORD n = 2;
  EXPECT_FALSE(GetComputerName(name, &n));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(n, upper.size() + 1);
  n = sizeof name;
  ASSERT_TRUE(GetComputerName(name, &n));
  EXPECT_EQ(name, upper);
  EXPECT_EQ(n, upper.size());

  n = sizeof name;
  ASSERT_TRUE(GetUserName(name, &n));
  EXPECT_EQ(n, strlen(name) + 1);
  EXPECT_GT(strlen(name), 0u);

  OSVERSIONINFOEX v{};
  v.dwOSVersionInfoSize = sizeof v;
  ASSERT_TRUE(GetVersionEx(reinterpret_cast<LPOSVERSIONINFO>(&v)));
  EXPECT_EQ(v.dwPlatformId, DWORD(VER_PLATFORM_WIN32_NT));
  EXPECT_EQ(v.dwMajorVersion, 6u);
  EXPECT_EQ(v.wProductType, VER_NT_WORKSTATION);
  EXPECT_EQ(LOBYTE(GetVersion()), 6);
  OSVERSIONINFO bad{};
  bad.dwOSVersionInfoSize = 10;
  EXPECT_FALSE(GetVersionEx(&bad));
  BOOL wow = TRUE;
  ASSERT_TRUE(IsWow64Process(GetCurrentProcess(), &wow));
  EXPECT_FALSE(wow);

  WSADATA data;
  ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &data), 0);
  EXPECT_EQ(data.wVersion, 514);
  EXPECT_EQ(WSACleanup(), 0);
  EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
}

}  // namespace

namespace {

std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_log = kotest::KoHome() / "opened.log";
    fs::remove(m_log);
    setenv("KO_OPENER", KO_TEST_PEER, 1);
    setenv("KO_PEER_RECORD", m_log.string().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KO_OPENER");
    unsetenv("KO_PEER_RECORD");
  }
  // Runs ShellExecuteEx and waits for what it started.
  BOOL Run(const char* verb, const char* file, const char* params = nullptr, const char* dir = nullptr) {
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = verb;
    info.lpFile = file;
    info.lpParameters = params;
    info.lpDirectory = dir;
    BOOL ok = ShellExecuteEx(&info);
    m_result = reinterpret_cast<INT_PTR>(info.hInstApp);
    if (info.hProcess) {
      EXPECT_EQ(WaitForSingleObject(info.hProcess, 30000), WAIT_OBJECT_0);
      DWORD code = 99;
      GetExitCodeProcess(info.hProcess, &code);
      EXPECT_EQ(code, 0u);
      CloseHandle(info.hProcess);
    }
    return ok;
  }
  fs::path m_log;
  INT_PTR m_result = 0;
};

TEST_F(ShellExecuteTest, UrlsAndDocumentsGoToTheOpener) {
  ASSERT_TRUE(Run("open", "https://www.example.com.tw/a b?x=1&y=\"2\""));
  EXPECT_GT(m_result, 32);
  const fs::path doc = kotest::KoHome() / "report 2026.csv";
  std::ofstream(doc) << "a,b";
  ASSERT_TRUE(Run(nullptr, "report 2026.csv", nullptr, kotest::KoHome().string().c_str()));
  ASSERT_TRUE(Run("explore", kotest::KoHome().string().c_str()));
  EXPECT_EQ(ReadText(m_log), "https://www.example.com.tw/a b?x=1&y=\"2\"\n--\n" + doc.string() + "\n--\n" +
                                 kotest::KoHome().string() + "\n--\n");
}

TEST_F(ShellExecuteTest, ProgramsGetTheirParametersSplit) {
  // The test peer records its arguments because KO_PEER_RECORD is set.
  ASSERT_TRUE(Run("open", KO_TEST_PEER, "one \"two three\" \"\" C:\\path\\x.txt"));
  EXPECT_EQ(ReadText(m_log), "one\ntwo three\n\nC:\\path\\x.txt\n--\n");
}

TEST_F(ShellExecuteTest, FailuresAndRefusedElevation) {
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", (kotest::KoHome() / "none.txt").string().c_str(),
                                                   nullptr, nullptr, 1)),
            SE_ERR_FNF);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", "/no/such/folder/x.txt", nullptr, nullptr, 1)),
            SE_ERR_PNF);
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "print", KO_TEST_PEER, nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  EXPECT_FALSE(Run("runas", KO_TEST_PEER, "/S"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CANCELLED));
  EXPECT_EQ(m_result, SE_ERR_ACCESSDENIED);
  EXPECT_FALSE(fs::exists(m_log));  // nothing was started
}

TEST(ProcessListTest, SnapshotListsThisProcessAndItsChildren) {
  unsetenv("KO_PEER_RECORD");
  DWORD childId = 0;
  HANDLE child = ko::StartProcess({KO_TEST_PEER, "wait"}, {}, &childId);
  ASSERT_NE(child, nullptr);
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  ASSERT_NE(snap, INVALID_HANDLE_VALUE);
  PROCESSENTRY32 e{};
  e.dwSize = sizeof e;
  bool self = false, sawChild = false;
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e)) {
    if (e.th32ProcessID == GetCurrentProcessId()) {
      self = true;
      EXPECT_STREQ(e.szExeFile, "platform_tests");
      EXPECT_EQ(e.th32ParentProcessID, DWORD(getppid()));
    }
    if (e.th32ProcessID == childId) {
      sawChild = true;
      EXPECT_STREQ(e.szExeFile, "ko_test_peer");
      EXPECT_EQ(e.th32ParentProcessID, GetCurrentProcessId());
    }
  }
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(self);
  EXPECT_TRUE(sawChild);
  CloseHandle(snap);

  DWORD ids[4096], needed = 0;
  ASSERT_TRUE(EnumProcesses(ids, sizeof ids, &needed));
  EXPECT_NE(std::find(ids, ids + needed / sizeof(DWORD), childId), ids + needed / sizeof(DWORD));
  char path[4096];
  DWORD size = sizeof path;
  ASSERT_TRUE(QueryFullProcessImageName(child, 0, path, &size));
  EXPECT_EQ(fs::path(path), fs::canonical(KO_TEST_PEER));
  EXPECT_EQ(size, strlen(path));
  ASSERT_GT(GetModuleBaseName(GetCurrentProcess(), nullptr, path, sizeof path), 0u);
  EXPECT_STREQ(path, "platform_tests");

  // taskkill through the shell ends it.
  const std::string params = "/F /PID " + std::to_string(childId);
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, "open", "taskkill", params.c_str(), nullptr, 0)), 32);
  EXPECT_EQ(WaitForSingleObject(child, 30000), WAIT_OBJECT_0);
  CloseHandle(child);
}

TEST(ProcessListTest, TaskkillByImageNameEndsOnlyThatProgram) {
  unsetenv("KO_PEER_RECORD");
  // A copy of the peer under a name of this test run alone.
  const std::string name = "KoPeer" + std::to_string(getpid());
  const fs::path copy = kotest::KoHome() / name;
  fs::copy_file(KO_TEST_PEER, copy, fs::copy_options::overwrite_existing);
  fs::permissions(copy, fs::perms::owner_all);
  HANDLE a = ko::StartProcess({copy.string(), "wait"});
  HANDLE b = ko::StartProcess({copy.string(), "wait"});
  HANDLE other = ko::StartProcess({KO_TEST_PEER, "wait"});
  ASSERT_TRUE(a && b && other);
  const std::string params = "/f /im " + name + ".exe";
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecute(nullptr, nullptr, "taskkill.exe", params.c_str(), nullptr, 0)), 32);
  EXPECT_EQ(WaitForSingleObject(a, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(b, 30000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(other, 0), WAIT_TIMEOUT);
  EXPECT_EQ(ko::EndProcessesByName("no-such-program", true), 0);
  EXPECT_TRUE(TerminateProcess(other, 1));
  for (HANDLE h : {a, b, other}) CloseHandle(h);
}

}  // namespace
