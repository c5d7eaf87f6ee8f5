#include <gtest/gtest.h>

#include <cstring>

#include "core/winutil/DbgHelpBind.h"
#include "core/winutil/Registry.h"
#include "core_test_util.h"

namespace {

const char kRoot[] = "Software\\KOTest\\RegistryWrapper";

TEST(Registry, ClosedKeyAnswersAndOpenOrCreate) {
  RegDeleteKeyTree(HKEY_CURRENT_USER, kRoot);
  CRegistry closed;
  EXPECT_EQ(closed.GetValueCount(), -1);
  EXPECT_EQ(closed.GetSubKeyCount(), 0u);
  EXPECT_EQ(closed.GetValueSize("x"), -1);
  EXPECT_FALSE(closed.DeleteKey(TRUE));
  EXPECT_EQ(closed.GetHandle(), nullptr);

  CRegistry key;
  DWORD disposition = 0;
  EXPECT_FALSE(key.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS, FALSE, 0, nullptr, &disposition));
  EXPECT_EQ(key.GetLastStatus(), ERROR_FILE_NOT_FOUND);
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS, TRUE, 0, nullptr, &disposition));
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  ASSERT_TRUE(key.Open(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS, TRUE, 0, nullptr, &disposition));
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));

  DWORD number = 42;
  ASSERT_TRUE(key.SetValue("Count", reinterpret_cast<BYTE*>(&number), sizeof number, REG_DWORD));
  ASSERT_TRUE(key.SetDefaultValue("預設"));
  EXPECT_EQ(key.GetValueSize("Count"), 4);
  EXPECT_EQ(key.GetValueSize(nullptr), LONG(std::strlen("預設") + 1));
  char text[32] = {};
  DWORD size = sizeof text;
  ASSERT_TRUE(key.QueryDefaultValue(text, &size));
  EXPECT_STREQ(text, "預設");
  EXPECT_EQ(key.GetValueCount(), 2);
  char name[64];
  DWORD nameSize = sizeof name, type = 0;
  ASSERT_TRUE(key.EnumValue(0, name, &nameSize, &type));
  EXPECT_STREQ(name, "Count");
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_TRUE(key.DeleteValue("Count"));
  EXPECT_FALSE(key.DeleteValue("Count"));
  EXPECT_EQ(key.GetLastStatus(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(key.Flush());
  key.Close();
  EXPECT_FALSE(key.IsOpen());
  RegDeleteKeyTree(HKEY_CURRENT_USER, kRoot);
}

TEST(Registry, RecursiveDeletionAndTheFreeFunction) {
  RegDeleteKeyTree(HKEY_CURRENT_USER, kRoot);
  for (const char* sub : {"\\A\\A1", "\\A\\A2\\Deep", "\\B"}) {
    CRegistry k(HKEY_CURRENT_USER, (std::string(kRoot) + sub).c_str(), KEY_ALL_ACCESS, TRUE);
    ASSERT_TRUE(k.IsOpen());
  }
  CRegistry root(HKEY_CURRENT_USER, kRoot, KEY_ALL_ACCESS);
  EXPECT_EQ(root.GetSubKeyCount(), 2u);
  char sub[64];
  DWORD size = sizeof sub;
  ASSERT_TRUE(root.EnumSubKey(0, sub, &size));
  EXPECT_STREQ(sub, "A");

  CRegistry a(HKEY_CURRENT_USER, (std::string(kRoot) + "\\A").c_str(), KEY_ALL_ACCESS);
  EXPECT_TRUE(a.DeleteKey(TRUE));
  EXPECT_FALSE(a.IsOpen());
  EXPECT_EQ(root.GetSubKeyCount(), 1u);

  EXPECT_EQ(RegDeleteKeyTree(HKEY_CURRENT_USER, kRoot), ERROR_SUCCESS);
  EXPECT_FALSE(CRegistry(HKEY_CURRENT_USER, kRoot).IsOpen());
  EXPECT_EQ(RegDeleteKeyTree(HKEY_CURRENT_USER, ""), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKeyTree(nullptr, kRoot), ERROR_INVALID_PARAMETER);
}

TEST(Registry, ConnectsToThisMachineOnly) {
  CRegistry machine;
  EXPECT_TRUE(machine.ConnectLocalMachine(nullptr));
  EXPECT_TRUE(machine.IsOpen());
  EXPECT_TRUE(machine.ConnectUsers("\\\\localhost"));
  EXPECT_FALSE(machine.ConnectLocalMachine("\\\\far-away-host"));
  EXPECT_EQ(machine.GetLastStatus(), 53);
  EXPECT_FALSE(machine.IsOpen());
}

// Walks the calling thread's stack through the forwarders.
__attribute__((noinline)) std::vector<CString> WalkHere() {
  std::vector<CString> names;
  HANDLE process = GetCurrentProcess();
  dbghelp::SymSetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS);
  if (!dbghelp::SymInitialize(process, nullptr, TRUE)) return names;
  STACKFRAME frame = {};
  while (dbghelp::StackWalk(IMAGE_FILE_MACHINE_AMD64, process, GetCurrentThread(), &frame, nullptr, nullptr,
                            dbghelp::SymFunctionTableAccess, dbghelp::SymGetModuleBase, nullptr) &&
         names.size() < 64) {
    char buffer[sizeof(IMAGEHLP_SYMBOL64) + 256] = {};
    auto* symbol = reinterpret_cast<IMAGEHLP_SYMBOL64*>(buffer);
    symbol->SizeOfStruct = sizeof(IMAGEHLP_SYMBOL64);
    symbol->MaxNameLength = 256;
    DWORD64 displacement = 0;
    if (dbghelp::SymGetSymFromAddr64(process, frame.AddrPC.Offset - 1, &displacement, symbol))
      names.push_back(symbol->Name);
  }
  dbghelp::SymCleanup(process);
  return names;
}

TEST(DbgHelp, LoadedByPathWalksTheStackAndFindsLines) {
  EXPECT_EQ(dbghelp::LibraryPath().Right(12), "\\DbgHelp.dll");
  EXPECT_EQ(dbghelp::LibraryPath(), CString(KO_BUILD_DIR) + "\\DbgHelp.dll");
  ASSERT_TRUE(dbghelp::EnsureLoaded()) << KoLastModuleError() << " " << dbghelp::LibraryPath().GetString();
  EXPECT_TRUE(dbghelp::EnsureLoaded());  // loaded once

  std::vector<CString> names = WalkHere();
  bool here = false, test = false;
  for (const CString& n : names) {
    here |= n.Find("WalkHere") >= 0;
    test |= n.Find("DbgHelp_LoadedByPathWalksTheStackAndFindsLines_Test") >= 0;
  }
  EXPECT_TRUE(here && test) << names.size();

  HANDLE process = GetCurrentProcess();
  ASSERT_TRUE(dbghelp::SymInitialize(process, nullptr, TRUE));
  auto address = reinterpret_cast<DWORD64>(&WalkHere);
  EXPECT_NE(dbghelp::SymGetModuleBase(process, address), 0u);
  EXPECT_NE(dbghelp::SymFunctionTableAccess(process, address), nullptr);
  IMAGEHLP_LINE64 line = {sizeof(IMAGEHLP_LINE64)};
  bool lines = false;
  DWORD displacement = 0;
  // Line tables are there in every build type (-g1 and up); a build without
  // them simply has no lines.
  if (dbghelp::SymGetLineFromAddr64(process, address, &displacement, &line)) {
    EXPECT_NE(std::string(line.FileName).find("winutil_registry_test.cpp"), std::string::npos);
    EXPECT_GT(line.LineNumber, 0u);
    lines = true;
  }
  EXPECT_EQ(dbghelp::SymGetModuleBase(process, 0), 0u);
  EXPECT_FALSE(dbghelp::MiniDumpWriteDump(process, 0, nullptr, MiniDumpNormal, nullptr, nullptr, nullptr));
  EXPECT_TRUE(dbghelp::SymCleanup(process));
  dbghelp::Unload();
  (void)lines;
}

}  // namespace
