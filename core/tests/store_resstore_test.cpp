#include <gtest/gtest.h>

#include "core/store/ResStore.h"
#include "core_test_util.h"

namespace {

TEST(ResStore, ReadsAndListsRcData) {
  HMODULE m = nullptr;
  ASSERT_TRUE(LoadResModule(KO_BUILD_DIR "/libkoCoreTestRes.so", m));
  HMODULE again = m;
  EXPECT_FALSE(LoadResModule(KO_BUILD_DIR "/libkoCoreTestRes.so", again));  // a handle is already set
  EXPECT_FALSE(LoadResModule("", again));

  CMemFile f;
  f.Write("keep", 4);
  EXPECT_FALSE(ReadRcData(m, "NOSUCH", f));
  EXPECT_FALSE(ReadRcData(m, "EMPTY.BIN", f));
  EXPECT_EQ(f.GetLength(), 4u);  // untouched
  ASSERT_TRUE(ReadRcData(m, "KOP.XML", f));
  EXPECT_EQ(f.GetLength(), std::filesystem::file_size(KO_TEST_DATA "/defsystemlist.xml"));
  std::string head(5, '\0');
  f.Read(head.data(), 5);
  EXPECT_EQ(head, "<?xml");

  CMapStringToPtr names;
  ASSERT_TRUE(EnumRcDataNames(m, names));
  EXPECT_EQ(names.GetCount(), 2);  // the numbered one is left out
  void* v = nullptr;
  EXPECT_TRUE(names.Lookup("KOP.XML", v));
  EXPECT_TRUE(names.Lookup("EMPTY.BIN", v));
  EXPECT_FALSE(EnumRcDataNames(nullptr, names));
  EXPECT_FALSE(ReadRcData(nullptr, "KOP.XML", f));
}

}  // namespace
