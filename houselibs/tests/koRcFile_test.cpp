#include "koRcFile/koRcFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "koUtil/FileUtil.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Text(CMemFile& mem) { return CFileUtil::GetMemFileString(mem).str(); }

}  // namespace

TEST(koRcFile, UserVersionsOverBuiltInFilesByNameAndId) {
  fs::path builtin = kotest::KoHome() / "System" / "RcFile" / "TW";
  Write(builtin / "RcFileMap.xml",
        "<?xml version='1.0' encoding='big5' ?>\n<RcFileMap><File ID=\"2151\" Name=\"1001.kpg\" RW=\"1\"/>"
        "<File ID=\"732\" Name=\"Layout\\A.kpg\" RW=\"1\"/><File ID=\"9\" Name=\"Fixed.xml\"/><File Name=\"NoId\"/></RcFileMap>");
  Write(builtin / "1001.kpg", "<Page System=\"1\"/>");
  Write(builtin / "Layout" / "A.kpg", "<Page Name=\"A\"/>");
  Write(builtin / "Fixed.xml", "<Fixed/>");
  ASSERT_TRUE(koRCFileInit("TW"));
  EXPECT_FALSE(koRcIsLoadFromRC()) << "served from the program folder";

  CString name;
  EXPECT_TRUE(koRcMapIDToFileName(2151, name));
  EXPECT_EQ(name, "1001.kpg");
  EXPECT_FALSE(koRcMapIDToFileName(1, name));
  EXPECT_TRUE(name.IsEmpty());
  CUIntArray rw;
  ASSERT_TRUE(koRcGetRWFileArr(rw));
  ASSERT_EQ(rw.GetSize(), 2);
  EXPECT_EQ(rw[0], 2151u);
  EXPECT_EQ(rw[1], 732u);

  CMemFile mem;
  BOOL fromRC = FALSE;
  ASSERT_TRUE(koRcLoadFile("1001.kpg", mem, &fromRC));
  EXPECT_TRUE(fromRC);
  EXPECT_EQ(Text(mem), "<Page System=\"1\"/>");
  ASSERT_TRUE(koRcLoadSysFile(732, mem));
  EXPECT_EQ(Text(mem), "<Page Name=\"A\"/>");

  // Saving needs the folder of the user's versions.
  CString error;
  CMemFile edited;
  edited.Write("<Page System=\"1\" Edited=\"1\"/>", 29);
  EXPECT_FALSE(koRcSaveSysFile("1001.kpg", edited, error));
  EXPECT_FALSE(error.IsEmpty());
  std::string user = (kotest::KoHome() / "User" / "u1" / "Data").string();
  koRCSetPath(user.c_str());
  ASSERT_TRUE(koRcSaveSysFile("1001.kpg", edited, error)) << error.GetString();
  ASSERT_TRUE(koRcLoadFile("1001.kpg", mem, &fromRC));
  EXPECT_FALSE(fromRC);
  EXPECT_EQ(Text(mem), "<Page System=\"1\" Edited=\"1\"/>");
  EXPECT_TRUE(koRcLoadRWFile("1001.kpg", mem));
  ASSERT_TRUE(koRcSaveSysFile("Layout\\A.kpg", edited, error));
  EXPECT_TRUE(fs::exists(fs::path(user) / "Layout" / "A.kpg"));

  koRcDoResetSysFileByName("1001.kpg");
  ASSERT_TRUE(koRcLoadFile("1001.kpg", mem, &fromRC));
  EXPECT_TRUE(fromRC);
  EXPECT_EQ(Text(mem), "<Page System=\"1\"/>");
  koRcDoResetSysFileAll();
  EXPECT_FALSE(koRcLoadRWFile("Layout\\A.kpg", mem));

  // Names never leave their folders.
  Write(kotest::KoHome() / "secret.txt", "secret");
  EXPECT_FALSE(koRcLoadFile("../../../secret.txt", mem, &fromRC));
  EXPECT_FALSE(koRcSaveSysFile("..\\..\\..\\escape.kpg", edited, error));
  EXPECT_FALSE(fs::exists(kotest::KoHome() / "escape.kpg"));
  EXPECT_FALSE(koRcLoadFile("/etc/hostname", mem, &fromRC));
  EXPECT_FALSE(koRcLoadFile("Missing.kpg", mem, &fromRC));
  EXPECT_FALSE(koRcLoadFile("", mem, &fromRC));
  koRCSetPath("");
}

TEST(koRcFile, LanguageFolderFallsBackToTheCommonOne) {
  fs::path common = kotest::KoHome() / "System" / "RcFile";
  Write(common / "RcFileMap.xml", "<RcFileMap><File ID=\"5\" Name=\"Common.kpg\"/></RcFileMap>");
  Write(common / "Common.kpg", "<Page/>");
  ASSERT_TRUE(koRCFileInit("CN"));
  CString name;
  EXPECT_TRUE(koRcMapIDToFileName(5, name));
  CMemFile mem;
  EXPECT_TRUE(koRcLoadSysFile(5, mem));
  fs::remove(common / "RcFileMap.xml");
  EXPECT_FALSE(koRcDoInitOtherMap()) << "no map";
  EXPECT_FALSE(koRcMapIDToFileName(5, name));
}
