#include <gtest/gtest.h>

#include "app/FontMgr2.h"
#include "core/config/DisplayFontSetting.h"
#include "core_test_util.h"

namespace {

class DisplayFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW");
    coretest::UseTestResources();
    // Defaults: item 1 is 12 at class 0 (below 1024 wide) and 14 above; item
    // 0 (every other item) 16.
    coretest::WriteFileBytes(kotest::KoHome() / "System" / "Config" / "FontSetting.xml",
                             "<Settings><Resolutions><Resolution ID='0' Fonts='16,16,16,16,16'/>"
                             "<Resolution ID='1' Fonts='12,13,14,14,14'/></Resolutions><Ranges/></Settings>");
    g_pFontMgr->LoadFontSetting();
    std::filesystem::create_directories(kotest::KoHome() / "User" / "Data");
    std::filesystem::remove(File());
  }
  std::filesystem::path File() { return kotest::KoHome() / "User" / "Data" / "DisplayFontSetting.xml"; }
  CRect screen{0, 0, 1920, 1080};
};

TEST_F(DisplayFontTest, DefaultsAndRecords) {
  CDisplayFontSetting s;
  EXPECT_EQ(s.GetFontSize(1, 1, screen, 96), 14);
  EXPECT_EQ(s.GetFontSize(1, 1, CRect(0, 0, 800, 600), 96), 12);
  EXPECT_EQ(s.GetFontSize(1, 4, screen, 96), 16);
  s.SetFontSize(1, 4, 20, screen, 96);
  s.SetFontSize(1, 8, 18, CRect(100, 100, 2020, 1180), 96);  // same size elsewhere on the screen
  s.SetFontSize(1, 4, 22, screen, 120);
  EXPECT_EQ(s.GetFontSize(1, 4, screen, 96), 20);
  EXPECT_EQ(s.GetFontSize(1, 8, screen, 96), 18);
  EXPECT_EQ(s.GetFontSize(1, 4, screen, 120), 22);
  EXPECT_EQ(s.GetFontSize(2, 4, screen, 96), 16);  // another frame
}

TEST_F(DisplayFontTest, EmptyStoreSavesTheFrameOnly) {
  CDisplayFontSetting s;
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(coretest::ReadFileBytes(File()),
            "<?xml version='1.0' encoding='big5' ?>\n<DisplayFont ver='1'>\n</DisplayFont>\n");
}

TEST_F(DisplayFontTest, SavedFileReadsBackOutsideAndIn) {
  CDisplayFontSetting s;
  s.SetFontSize(1, 4, 20, screen, 96);
  s.SetFontSize(1, 1, 14, screen, 96);  // the default: not written
  s.SetFontSize(1, 8, 18, screen, 120);
  s.SetFontSize(3, 22, 11, CRect(0, 0, 800, 600), 96);
  ASSERT_TRUE(s.Save());
  EXPECT_EQ(coretest::PyXml(File(),
                            "for f in root.findall('Frame'):\n"
                            "  for r in f.findall('Font'):\n"
                            "    print(f.get('AppID'), sorted(r.attrib.items()))"),
            "1 [('DPI', '96'), ('DisplayX', '1920'), ('DisplayY', '1080'), ('Inspect', '20')]\n"
            "1 [('DPI', '120'), ('DisplayX', '1920'), ('DisplayY', '1080'), ('MainMenu', '18')]\n"
            "3 [('AlertInspect', '11'), ('DPI', '96'), ('DisplayX', '800'), ('DisplayY', '600')]\n");
  CDisplayFontSetting back;
  ASSERT_TRUE(back.Load());
  EXPECT_EQ(back.GetFontSize(1, 4, screen, 96), 20);
  EXPECT_EQ(back.GetFontSize(1, 1, screen, 96), 14);
  EXPECT_EQ(back.GetFontSize(1, 8, screen, 120), 18);
  EXPECT_EQ(back.GetFontSize(3, 22, CRect(0, 0, 800, 600), 96), 11);
}

TEST_F(DisplayFontTest, LoadRules) {
  coretest::WriteFileBytes(File(),
                           "<?xml version='1.0' encoding='big5' ?>\n<DisplayFont ver='1'>\n"
                           "<Frame><Any DisplayX='1920' DisplayY='1080' DPI='96' Inspect='19' Unknown='5' "
                           "MainMenu='x'/><Font DisplayX='1920' DisplayY='1080' Inspect='30'/></Frame>\n"
                           "</DisplayFont>\n");
  CDisplayFontSetting s;
  ASSERT_TRUE(s.Load());
  EXPECT_EQ(s.GetFontSize(0, 4, screen, 96), 19);  // no AppID: frame 0; any element name
  EXPECT_EQ(s.GetFontSize(0, 8, screen, 96), 16);  // not a number: the default
  EXPECT_FALSE(s.GetFontSize(0, 4, screen, 97) == 30);  // the element without DPI was left out
  coretest::WriteFileBytes(File(), "<DisplayFont><Frame");
  EXPECT_FALSE(s.Load());
  std::filesystem::remove(File());
  EXPECT_FALSE(s.Load());
}

}  // namespace
