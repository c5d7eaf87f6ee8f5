#include "koUnData/koUnData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "testkit/test_env.h"

TEST(koUnData, BuildsFoldersWithTheirParents) {
  auto base = kotest::KoHome() / "undata";
  std::string deep = (base / "User" / "u1" / "Data").string();
  EXPECT_TRUE(gfnBuildFolders(deep.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  EXPECT_TRUE(gfnBuildFolders(deep.c_str())) << "an existing folder is fine";
  std::ofstream(base / "file") << "x";
  EXPECT_FALSE(gfnBuildFolders((base / "file" / "sub").string().c_str()));
  EXPECT_FALSE(gfnBuildFolders(""));
  EXPECT_FALSE(gfnBuildFolders(nullptr));
}
