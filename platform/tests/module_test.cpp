#include <gtest/gtest.h>

#include <filesystem>

#include "afx.h"

TEST(ModuleTest, ResourceLibraryStringsLoadThroughTheChain) {
  HINSTANCE lib = LoadLibrary((std::string(KO_BUILD_DIR) + "/koVersion.dll").c_str());
  ASSERT_NE(lib, nullptr) << KoLastModuleError();
  HINSTANCE before = AfxGetResourceHandle();
  AfxSetResourceHandle(lib);
  CString title;
  EXPECT_TRUE(title.LoadString(57344));
  EXPECT_EQ(title, "KO");
  // 37473 is an empty entry of a block that holds strings.
  CString missing("x");
  EXPECT_FALSE(missing.LoadString(37473));
  EXPECT_TRUE(missing.IsEmpty());
  char buf[2];
  EXPECT_EQ(LoadString(lib, 57344, buf, sizeof buf), 1);
  EXPECT_STREQ(buf, "K");
  AfxSetResourceHandle(before);
  EXPECT_TRUE(FreeLibrary(lib));
}

TEST(ModuleTest, MissingLibraryReportsAnError) {
  EXPECT_EQ(LoadLibrary("/nonexistent/koNothing.dll"), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(KoLastModuleError().empty());
}
