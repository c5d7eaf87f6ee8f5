#include <gtest/gtest.h>

#include "core/util/TAConvertMgr.h"
#include "core_test_util.h"

namespace {

class TAConvertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOPBRVN");
    dir = coretest::FreshDir();
    coretest::TakeLogLines();
  }
  void Write(const std::string& json) { coretest::WriteFileBytes(dir / "TAConvert.json", json); }
  CString Folder() { return dir.string().c_str(); }
  std::filesystem::path dir;
};

TEST_F(TAConvertTest, ConvertsListedTwoNumberIds) {
  Write(R"({"Version":3,"KOPBRVN":{"TAID":["1,2;3,4"," 5,+6;7,8,9","1,2;9,9","x,1;2,2","10,11;","12,13;14,z",
           "1,2,3;4,4","99999999999,1;1,1", 5]},"KOP":{"TAID":["20,21;22,23"]}})");
  CTAConvertMgr m;
  m.Init(Folder(), "KOPBRVN");
  ASSERT_TRUE(m.IsLoaded());
  EXPECT_EQ(m.GetVersion(), 3);
  struct Case { std::vector<int> in, out; } cases[] = {
      {{1, 2}, {3, 4}},      // the first entry for an old id wins
      {{5, 6}, {7, 8, 9}},   // the new id as the file gives it
      {{1, 2, 3}, {1, 2, 3}},  // not two elements
      {{1}, {1}},
      {{20, 21}, {20, 21}},  // another edition's list
      {{12, 13}, {12, 13}},  // a bad piece leaves the entry out
      {{10, 11}, {10, 11}},
  };
  for (auto& c : cases) {
    auto id = c.in;
    m.ConvertID(id);
    EXPECT_EQ(id, c.out);
  }
}

TEST_F(TAConvertTest, LoadStates) {
  CTAConvertMgr m;
  m.Init(Folder(), "KOPBRVN");  // no file
  EXPECT_FALSE(m.IsLoaded());
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "CTAConvertMgr::ReadContent => Open file fail."));

  Write(R"({"Version":1,"KOP":{}})");
  m.Init(Folder(), "KOPBRVN");  // no member for the edition: read again next time
  EXPECT_FALSE(m.IsLoaded());
  Write("{oops");
  m.Init(Folder(), "KOPBRVN");
  EXPECT_FALSE(m.IsLoaded());
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "CTAConvertMgr::ParserContent => Error: Parse error."));
  Write(R"({"KOPBRVN":{}})");
  m.Init(Folder(), "KOPBRVN");
  EXPECT_TRUE(coretest::HasLine(coretest::TakeLogLines(), "Json檔案不正確"));

  Write(R"({"Version":2,"KOPBRVN":{"Other":1}})");  // no TAID: loaded, nothing converts
  m.Init(Folder(), "KOPBRVN");
  EXPECT_TRUE(m.IsLoaded());
  std::vector<int> id{1, 2};
  m.ConvertID(id);
  EXPECT_EQ(id, (std::vector<int>{1, 2}));

  Write(R"({"Version":2,"KOPBRVN":{"TAID":["1,2;5,6"]}})");  // a second load adds
  m.Init(Folder(), "KOPBRVN");
  m.ConvertID(id);
  EXPECT_EQ(id, (std::vector<int>{5, 6}));

  theApp.m_strAppID = "KOP";  // the base editions do not log a missing file
  std::filesystem::remove(dir / "TAConvert.json");
  CTAConvertMgr quiet;
  quiet.Init(Folder(), "KOP");
  EXPECT_FALSE(coretest::HasLine(coretest::TakeLogLines(), "Open file fail"));
}

}  // namespace
