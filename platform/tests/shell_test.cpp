#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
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
