#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "afx.h"
#include "testkit/test_env.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test works below its own key of HKCU\Software\KoTest.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = std::string("Software\\KoTest\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    SHDeleteKey(HKEY_CURRENT_USER, base.c_str());
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, base.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
  }
  void TearDown() override { RegCloseKey(key); }

  LSTATUS SetDword(HKEY k, const char* name, DWORD v) {
    return RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
  }
  LSTATUS SetText(HKEY k, const char* name, const char* text, DWORD type = REG_SZ) {
    return RegSetValueEx(k, name, 0, type, reinterpret_cast<const BYTE*>(text), DWORD(std::strlen(text) + 1));
  }
  std::string QueryText(HKEY k, const char* name) {
    char buf[256] = {};
    DWORD size = sizeof buf, type = 0;
    if (RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS) return "<none>";
    return std::string(buf);
  }

  std::string base;
  HKEY key = nullptr;
};

}  // namespace

TEST_F(RegistryTest, CreateOpenAndDispositions) {
  HKEY k;
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyEx(key, "Vendor\\App", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD(REG_CREATED_NEW_KEY));
  RegCloseKey(k);
  ASSERT_EQ(RegCreateKeyEx(key, "VENDOR\\app", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD(REG_OPENED_EXISTING_KEY));
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, (base + "\\vendor\\APP").c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKeyEx(key, "Vendor\\Nothing", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKey(key, "Vendor", &k), ERROR_SUCCESS);
  char name[64];
  EXPECT_EQ(RegEnumKey(k, 0, name, sizeof name), ERROR_SUCCESS);
  EXPECT_STREQ(name, "App");  // the case it was made with
  RegCloseKey(k);
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyEx(reinterpret_cast<HKEY>(0x1234), "x", 0, KEY_READ, &k), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCreateKey(key, "bad\x01name", &k), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValuesOfEveryTypeAndBufferRules) {
  const BYTE blob[] = {0, 1, 2, 0xFF};
  const char multi[] = "one\0two\0";
  ULONGLONG q = 0x0102030405060708ULL;
  ASSERT_EQ(SetText(key, "Text", "台灣"), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, "Path", "%KO_REG_TEST%\\x", REG_EXPAND_SZ), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "List", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(key, "Count", 42), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Big", 0, REG_QWORD, reinterpret_cast<const BYTE*>(&q), sizeof q), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 2), ERROR_SUCCESS);
  ASSERT_EQ(SetText(key, nullptr, "default"), ERROR_SUCCESS);

  struct Case {
    const char* name;
    DWORD type;
    std::string data;
  } cases[] = {
      {"text", REG_SZ, std::string("台灣\0", 7)},
      {"Path", REG_EXPAND_SZ, std::string("%KO_REG_TEST%\\x\0", 16)},
      {"List", REG_MULTI_SZ, std::string("one\0two\0\0", 9)},
      {"COUNT", REG_DWORD, std::string("\x2A\0\0\0", 4)},
      {"Big", REG_QWORD, std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8)},
      {"Blob", REG_BINARY, std::string("\0\x01\x02\xFF", 4)},
      {"Raw", REG_SZ, "ab"},
      {"", REG_SZ, std::string("default\0", 8)},
  };
  for (const Case& c : cases) {
    DWORD type = 0, size = 0;
    // Size only.
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, nullptr, &size), ERROR_SUCCESS) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(size, c.data.size()) << c.name;
    // Too small: ERROR_MORE_DATA and the size needed.
    BYTE small[1];
    size = c.data.size() > 1 ? 1 : 0;
    if (c.data.size() > 1) {
      EXPECT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, small, &size), ERROR_MORE_DATA) << c.name;
      EXPECT_EQ(size, c.data.size()) << c.name;
    }
    std::string buf(64, '\0');
    size = DWORD(buf.size());
    ASSERT_EQ(RegQueryValueEx(key, c.name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size), ERROR_SUCCESS);
    EXPECT_EQ(buf.substr(0, size), c.data) << c.name;
  }
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  // Replacing a value keeps its place and its name's case.
  ASSERT_EQ(SetDword(key, "count", 43), ERROR_SUCCESS);
  char name[32];
  DWORD cch = sizeof name, type = 0;
  EXPECT_EQ(RegEnumValue(key, 3, name, &cch, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Count");
  EXPECT_EQ(cch, 5u);
}

TEST_F(RegistryTest, GetValueFiltersExpandsAndTerminates) {
  setenv("KO_REG_TEST", "/opt/ko", 1);
  SetText(key, "Path", "%KO_REG_TEST%\\x %NOT_SET_ANYWHERE%", REG_EXPAND_SZ);
  RegSetValueEx(key, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 2);
  SetDword(key, "Count", 7);
  char buf[64];
  DWORD type = 0, size = sizeof buf;
  ASSERT_EQ(RegGetValue(key, nullptr, "Path", RRF_RT_REG_SZ, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "/opt/ko\\x %NOT_SET_ANYWHERE%");
  EXPECT_EQ(type, DWORD(REG_SZ));
  size = sizeof buf;
  ASSERT_EQ(RegGetValue(key, nullptr, "Path", RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, DWORD(REG_EXPAND_SZ));
  EXPECT_STREQ(buf, "%KO_REG_TEST%\\x %NOT_SET_ANYWHERE%");
  size = sizeof buf;
  ASSERT_EQ(RegGetValue(HKEY_CURRENT_USER, base.c_str(), "Raw", RRF_RT_REG_SZ, &type, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 3u);
  EXPECT_STREQ(buf, "ab");
  DWORD n = 0;
  size = sizeof n;
  EXPECT_EQ(RegGetValue(key, nullptr, "Count", RRF_RT_DWORD, &type, &n, &size), ERROR_SUCCESS);
  EXPECT_EQ(n, 7u);
  std::memset(buf, 'X', 8);
  size = 8;
  EXPECT_EQ(RegGetValue(key, nullptr, "Count", RRF_RT_REG_SZ | RRF_ZEROONFAILURE, &type, buf, &size),
            ERROR_UNSUPPORTED_TYPE);
  EXPECT_EQ(std::string(buf, 8), std::string(8, '\0'));
  size = 2;
  EXPECT_EQ(RegGetValue(key, nullptr, "Path", RRF_RT_REG_SZ, &type, buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(RegGetValue(key, nullptr, "Path", RRF_RT_REG_EXPAND_SZ, &type, buf, &size), ERROR_INVALID_PARAMETER);
  unsetenv("KO_REG_TEST");
}

TEST_F(RegistryTest, EnumerationOrderAndInfo) {
  for (const char* n : {"b", "A", "_x", "c"}) {
    HKEY k;
    ASSERT_EQ(RegCreateKey(key, n, &k), ERROR_SUCCESS);
    RegCloseKey(k);
  }
  for (const char* n : {"zeta", "Alpha", "mid"}) SetDword(key, n, 1);
  std::vector<std::string> keys, values;
  char name[32];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    FILETIME ft;
    LSTATUS r = RegEnumKeyEx(key, i, name, &cch, nullptr, nullptr, nullptr, &ft);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    keys.push_back(name);
  }
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    LSTATUS r = RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (r == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(r, ERROR_SUCCESS);
    values.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"A", "b", "c", "_x"}));
  EXPECT_EQ(values, (std::vector<std::string>{"zeta", "Alpha", "mid"}));
  DWORD cch = 2;
  EXPECT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD subkeys = 0, maxSub = 0, valueCount = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subkeys, &maxSub, nullptr, &valueCount, &maxName, &maxData,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 4u);
  EXPECT_EQ(maxSub, 2u);
  EXPECT_EQ(valueCount, 3u);
  EXPECT_EQ(maxName, 5u);
  EXPECT_EQ(maxData, 4u);
}

TEST_F(RegistryTest, DeletingKeysAndTrees) {
  HKEY k, open;
  RegCreateKey(key, "Tree\\Leaf\\Deeper", &k);
  RegCloseKey(k);
  RegCreateKey(key, "Tree\\Other", &k);
  SetDword(k, "v", 1);
  RegCloseKey(k);
  ASSERT_EQ(RegOpenKey(key, "Tree\\Other", &open), ERROR_SUCCESS);

  EXPECT_EQ(RegDeleteKey(key, "Tree"), ERROR_ACCESS_DENIED);  // it has subkeys
  EXPECT_EQ(RegDeleteKey(key, "Tree\\Leaf\\Deeper"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(key, "Tree\\Leaf\\Deeper"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(open, "v"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(open, "v"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTree(key, "tree"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKey(key, "Tree", &k), ERROR_FILE_NOT_FOUND);
  // A handle to a deleted key fails from then on.
  DWORD v = 0;
  EXPECT_EQ(SetDword(open, "v", 1), ERROR_KEY_DELETED);
  DWORD size = sizeof v;
  EXPECT_EQ(RegQueryValueEx(open, "v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_KEY_DELETED);
  RegCloseKey(open);

  // RegDeleteTree without a subkey empties the key itself.
  RegCreateKey(key, "Keep\\Child", &k);
  RegCloseKey(k);
  ASSERT_EQ(RegOpenKey(key, "Keep", &k), ERROR_SUCCESS);
  SetDword(k, "v", 2);
  EXPECT_EQ(RegDeleteTree(k, nullptr), ERROR_SUCCESS);
  DWORD subkeys = 9, values = 9;
  RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(subkeys, 0u);
  EXPECT_EQ(values, 0u);
  RegCloseKey(k);

  // SHDeleteKey removes the key with everything below it.
  RegCreateKey(key, "Sh\\A\\B", &k);
  RegCloseKey(k);
  EXPECT_EQ(SHDeleteKey(key, "Sh"), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKey(key, "Sh", &k), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SHDeleteKey(key, "Sh"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, AccessRightsAndShellHelpers) {
  HKEY ro;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base.c_str(), 0, KEY_READ, &ro), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(ro, "x", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(ro, "x"), ERROR_ACCESS_DENIED);
  HKEY k;
  EXPECT_EQ(RegCreateKeyEx(ro, "New", 0, nullptr, 0, KEY_READ, nullptr, &k, nullptr), ERROR_ACCESS_DENIED);
  RegCloseKey(ro);
  HKEY wo;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, base.c_str(), 0, KEY_WRITE, &wo), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(wo, "x", 1), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(wo, "x", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  RegCloseKey(wo);

  DWORD v = 5;
  EXPECT_EQ(SHSetValue(key, "Sub\\Deep", "n", REG_DWORD, &v, sizeof v), ERROR_SUCCESS);
  DWORD got = 0, type = 0;
  size = sizeof got;
  EXPECT_EQ(SHGetValue(key, "sub\\deep", "N", &type, &got, &size), ERROR_SUCCESS);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(type, DWORD(REG_DWORD));
  EXPECT_EQ(SHDeleteValue(key, "Sub\\Deep", "n"), ERROR_SUCCESS);
  EXPECT_EQ(SHGetValue(key, "Sub\\Deep", "n", &type, &got, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(SHGetValue(key, "Sub\\None", "n", &type, &got, &size), ERROR_FILE_NOT_FOUND);

  // The default value through RegSetValue / RegQueryValue.
  EXPECT_EQ(RegSetValue(key, "Cmd", REG_SZ, "chrome --x", 0), ERROR_SUCCESS);
  char buf[32];
  LONG cb = sizeof buf;
  EXPECT_EQ(RegQueryValue(key, "Cmd", buf, &cb), ERROR_SUCCESS);
  EXPECT_STREQ(buf, "chrome --x");
  EXPECT_EQ(cb, 11);
  cb = sizeof buf;
  EXPECT_EQ(RegQueryValue(key, "Sub", buf, &cb), ERROR_SUCCESS);  // no default: empty
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, HiveFileFormatAndEscapes) {
  HKEY k;
  RegCreateKey(key, "Fmt", &k);
  SetText(k, "quote\"and\\back", "line1\nline2\t\x01");
  SetDword(k, "Count", 42);
  const BYTE blob[] = {1, 2, 0xFF};
  RegSetValueEx(k, "Blob", 0, REG_BINARY, blob, sizeof blob);
  RegSetValueEx(k, "Raw", 0, REG_SZ, reinterpret_cast<const BYTE*>("ab"), 2);
  const char multi[] = "a\0b\0";
  RegSetValueEx(k, "Multi", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi);
  SetText(k, nullptr, "dflt");
  RegCloseKey(k);
  std::string hive = ko::RegistryHiveFile(HKEY_CURRENT_USER);
  EXPECT_EQ(hive, (kotest::KoHome() / "Registry" / "HKEY_CURRENT_USER.txt").string());
  std::string text = ReadBytes(hive);
  EXPECT_EQ(text.rfind("KO-REGISTRY 1\n", 0), 0u);
  std::string section = "[" + base + "\\Fmt]\n"
                        "\"quote\\\"and\\\\back\"=sz:\"line1\\nline2\\t\\x01\"\n"
                        "\"Count\"=dword:0000002a\n"
                        "\"Blob\"=hex:01,02,ff\n"
                        "\"Raw\"=hex(1):61,62\n"
                        "\"Multi\"=multi_sz:\"a\",\"b\"\n"
                        "@=sz:\"dflt\"\n";
  EXPECT_NE(text.find(section), std::string::npos) << text;
  EXPECT_TRUE(ko::RegistryHiveFile(key).empty());
}

TEST_F(RegistryTest, OtherProcessesSeeAndKeepChanges) {
  SetDword(key, "parent", 1);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    HKEY k;
    int ok = RegOpenKeyEx(HKEY_CURRENT_USER, base.c_str(), 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS;
    DWORD v = 0, size = sizeof v;
    ok = ok && RegQueryValueEx(k, "parent", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS && v == 1;
    DWORD c = 2;
    ok = ok && RegSetValueEx(k, "child", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c), sizeof c) == ERROR_SUCCESS;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  DWORD v = 0, size = sizeof v;
  EXPECT_EQ(RegQueryValueEx(key, "child", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
  EXPECT_EQ(v, 2u);
  // A later change here keeps what the other process wrote.
  SetDword(key, "parent", 3);
  std::string text = ReadBytes(ko::RegistryHiveFile(HKEY_CURRENT_USER));
  EXPECT_NE(text.find("\"child\"=dword:00000002"), std::string::npos);
  EXPECT_NE(text.find("\"parent\"=dword:00000003"), std::string::npos);

  // An edit of the file by hand is read too; lines it cannot parse are skipped.
  std::string hive = ko::RegistryHiveFile(HKEY_CURRENT_USER);
  std::string edited = text + "[" + base + "\\Hand]\n\"h\"=sz:\"made by hand\"\nnot a line\n\"bad\"=dword\n";
  std::string tmp = hive + ".edit";
  std::ofstream(tmp, std::ios::binary) << edited;
  fs::rename(tmp, hive);
  HKEY hand;
  ASSERT_EQ(RegOpenKey(key, "hand", &hand), ERROR_SUCCESS);
  EXPECT_EQ(QueryText(hand, "h"), "made by hand");
  EXPECT_EQ(QueryText(hand, "bad"), "<none>");
  RegCloseKey(hand);
}

TEST(RegistryMachineTest, ClassesRootAndSeededValues) {
  HKEY k;
  ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "kotest.file\\shell", &k), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\kotest.file\\shell", &k), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_EQ(SHDeleteKey(HKEY_CLASSES_ROOT, "kotest.file"), ERROR_SUCCESS);

  std::string cpu;
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("model name", 0) == 0) {
      cpu = line.substr(line.find(':') + 1);
      cpu.erase(0, cpu.find_first_not_of(" \t"));
      break;
    }
  }
  char buf[256] = {};
  DWORD size = sizeof buf;
  LSTATUS r = RegGetValue(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                          "ProcessorNameString", RRF_RT_REG_SZ, nullptr, buf, &size);
  if (cpu.empty()) {
    EXPECT_EQ(r, ERROR_FILE_NOT_FOUND);
  } else {
    EXPECT_EQ(r, ERROR_SUCCESS);
    EXPECT_EQ(std::string(buf), cpu);
  }
  size = sizeof buf;
  EXPECT_EQ(RegGetValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "CurrentVersion",
                        RRF_RT_REG_SZ, nullptr, buf, &size),
            ERROR_FILE_NOT_FOUND);
}
