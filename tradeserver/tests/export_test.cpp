#include <gtest/gtest.h>

#include "afx.h"

TEST(TradeServerExport, TradeServerExportsTheSessionObject) {
  HMODULE ts = LoadLibrary((std::string(KO_BUILD_DIR) + "/tsBRVN.dll").c_str());
  ASSERT_NE(ts, nullptr) << KoLastModuleError();
  using Fn = int (*)(void**);
  auto get = reinterpret_cast<Fn>(GetProcAddress(ts, "GetTSObject"));
  ASSERT_NE(get, nullptr);
  void* a = nullptr;
  void* b = nullptr;
  EXPECT_EQ(get(nullptr), 0);
  EXPECT_EQ(get(&a), 1);
  EXPECT_EQ(get(&b), 1);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  FreeLibrary(ts);
}
