#include <gtest/gtest.h>

#include "core/config/LoginInfo.h"
#include "core/config/RegCopy.h"
#include "core_test_util.h"
#include "koUtil/KocRegMgr.h"

namespace {

class LoginInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    coretest::InitApp("TW", "KOPBRVN");
    coretest::UseTestResources();
    theApp.m_strMainTSID = "BRVN";
    theApp.m_strCompanyName = "KOTestCo";
    theApp.m_strProductName = "KOTestApp";
    profile.SetRegistryKey("KOTestCo");
    profile.SetAppName("KOTestApp");
    CKocRegMgr::SetAppProfile(&profile);
    DeleteRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\KOTestCo");
    dir = coretest::FreshDir();
    info.SetFolder(dir.string().c_str());
  }
  void TearDown() override { CKocRegMgr::SetAppProfile(nullptr); }
  void WriteKos(const std::string& body) {
    // The file as an installer writes it: Big5.
    coretest::WriteFileBytes(dir / "Kos.cfg", ko::Utf8ToCp950("<?xml version='1.0' encoding='big5' ?>\r\n<Config>\r\n"
                                                              "<CustomerXml" + body + "</CustomerXml>\r\n</Config>"));
  }
  std::vector<std::string> Servers() {
    CPtrArray list;
    info.GetServerList(&list);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
      auto* e = static_cast<KosServerEntry*>(list[i]);
      out.push_back(std::string(e->Name) + "|" + e->IP + "|" + e->Path + "|" + e->Key + "|" +
                    std::to_string(e->Backup));
    }
    return out;
  }
  void SetRegString(const char* name, const char* value) {
    HKEY k;
    ::RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\KOTestCo\\KOTestApp\\Kos", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                     &k, nullptr);
    ::RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(strlen(value) + 1));
    ::RegCloseKey(k);
  }
  ko::AppProfile profile;
  std::filesystem::path dir;
  CLoginInfo info;
};

using V = std::vector<std::string>;

TEST_F(LoginInfoTest, KosCfgServersAndAttributes) {
  WriteKos(" EnableHostSel='1'>\r\n<Item Name='甲' Kos='h1/p1;h2/p2/x;h3/p3' />\r\n"
           "<Item Attribute='Key:K1-Func:IP-Param:1.2.3.4' Key='A1' />\r\n<Item Attribute='no key' />\r\n"
           "<Other Name='乙' Kos='bad;h4/' />\r\n<Other Kos='h5/p5' />\r\n");
  info.Load();
  EXPECT_EQ(Servers(), (V{"甲|h1|p1||0", "甲|h2|p2||1", "|h5|p5||1"}));
  CString v;
  EXPECT_TRUE(info.GetAttributeMap().Lookup("A1", v));
  EXPECT_EQ(v, "Key:K1-Func:IP-Param:1.2.3.4");
  EXPECT_EQ(info.GetAttributeMap().GetCount(), 1);
  EXPECT_EQ(info.GetHostSelection(), 1);
}

TEST_F(LoginInfoTest, HostSelectionValues) {
  WriteKos(" EnableHostSel='2'><Item Kos='h/p' />");
  info.Load();
  EXPECT_EQ(info.GetHostSelection(), 2);
  ASSERT_TRUE(info.WriteZRKosCfg());
  EXPECT_EQ(coretest::PyXml(dir / "ZRKos.cfg", "print(root.find('Server').get('EnableHostSel'))"), "0\n");
  WriteKos("><Item Kos='h/p' />");  // no attribute: the value stays
  info.ReadKosCfg();
  EXPECT_EQ(info.GetHostSelection(), 2);
  WriteKos(" EnableHostSel='abc'><Item Kos='h/p' />");
  info.Load();
  EXPECT_EQ(info.GetHostSelection(), 0);
}

TEST_F(LoginInfoTest, ServerValues) {
  struct Case { const char* value; bool ok; const char* entry; } cases[] = {
      {"h/p;n", true, "n|h|p|k|0"}, {"h/p", true, "|h|p|k|0"},  {"h/a/b", true, "|h|ab|k|0"},
      {"h/xhy", true, "|h|xy|k|0"}, {"h", false, ""},             {"h/", true, "|h||k|0"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    CLoginInfo li;
    EXPECT_EQ(li.AddServerFromValue(c.value, TRUE, "k"), c.ok) << c.value;
    CPtrArray list;
    li.GetServerList(&list);
    if (c.ok) {
      ASSERT_EQ(list.GetSize(), 1) << c.value;
      auto* e = static_cast<KosServerEntry*>(list[0]);
      EXPECT_EQ(std::string(e->Name) + "|" + e->IP + "|" + e->Path + "|" + e->Key + "|" + std::to_string(e->Backup),
                c.entry);
    } else {
      EXPECT_EQ(list.GetSize(), 0) << c.value;
    }
  }
}

TEST_F(LoginInfoTest, LegacyRegistryIsCarriedIntoKosCfgAndDeleted) {
  SetRegString("Primary", "r1/p1;One");
  SetRegString("Backup", "r2/p2");
  SetRegString("Primary1", "r3/p3");
  SetRegString("Attribute0", "Key=A&Func=IP");
  info.Load();
  EXPECT_EQ(Servers(), (V{"One|r1|p1|Primary|0", "|r2|p2|Backup|1", "|r3|p3|Primary1|0"}));
  CString a;
  EXPECT_TRUE(info.GetAttributeMap().Lookup("Attribute0", a));
  EXPECT_EQ(a, "Key:A-Func:IP");
  HKEY k;
  EXPECT_NE(::RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\KOTestCo\\KOTestApp", 0, KEY_READ, &k), ERROR_SUCCESS);
  EXPECT_EQ(coretest::PyXml(dir / "Kos.cfg", "i = root.find('CustomerXml/Item')\n"
                                             "print(i.get('ID'), i.get('Name'), i.get('Module'), i.get('Kos'))"),
            "BRVN 測試證券 BRVN\\exe\\AdaptorBRVN.dll r1/p1;r2/p2;r3/p3\n");

  CLoginInfo next;  // the next start reads the first two back
  next.SetFolder(dir.string().c_str());
  next.Load();
  CPtrArray list;
  next.GetServerList(&list);
  ASSERT_EQ(list.GetSize(), 2);
  EXPECT_STREQ(static_cast<KosServerEntry*>(list[0])->Name, "測試證券");
  EXPECT_EQ(static_cast<KosServerEntry*>(list[1])->Backup, 1);
  EXPECT_STREQ(static_cast<KosServerEntry*>(list[1])->Key, "");
  EXPECT_EQ(next.GetAttributeMap().GetCount(), 0);
}

TEST_F(LoginInfoTest, BuiltInServersWhenNothingElse) {
  info.Load();
  EXPECT_EQ(Servers(), (V{"|primary.example.com|KosService|Primary|0", "|backup.example.com|KosService|Backup|1"}));
  EXPECT_EQ(info.GetHostSelection(), 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "Kos.cfg"));
  EXPECT_FALSE(std::filesystem::exists(dir / "Kos.cfg.bak"));
}

TEST_F(LoginInfoTest, ZRKosRoundTripWithMarkupInValues) {
  // Attributes and host selection from a "Kos.cfg"; servers added to them.
  WriteKos(" EnableHostSel='1'>\r\n<Item Attribute='Key:K1-Func:IP-Param:1.2.3.4' Key='A1' />\r\n"
           "<Item Attribute='' Key='Empty' />\r\n<Item Attribute='Key:K2' Key='A2' />\r\n");
  CLoginInfo src;
  src.SetFolder(dir.string().c_str());
  EXPECT_FALSE(src.ReadKosCfg());  // no server in it
  ASSERT_EQ(src.GetHostSelection(), 1);
  ASSERT_EQ(src.GetAttributeMap().GetCount(), 3);
  src.AddServerFromValue("h1/p1;Name 'A' & <B>", TRUE, "Pri\"mary");
  src.AddServerFromValue("h2/p2;乙", FALSE, "Backup");
  ASSERT_TRUE(src.WriteZRKosCfg());
  EXPECT_EQ(coretest::PyXml(dir / "ZRKos.cfg", "for k in root.find('Server').findall('Kos'):\n"
                                               "  if k.get('Attribute') is None: print(k.get('Name'), k.get('Key'))\n"
                                               "print(sorted(k.get('Key') for k in root.find('Server')\n"
                                               "             if k.get('Attribute') is not None))"),
            "Name 'A' & <B> Pri\"mary\n乙 Backup\n['A1', 'A2']\n");
  CLoginInfo back;
  back.SetFolder(dir.string().c_str());
  ASSERT_TRUE(back.ReadZRKosCfg());
  CPtrArray list;
  back.GetServerList(&list);
  ASSERT_EQ(list.GetSize(), 2);
  auto* first = static_cast<KosServerEntry*>(list[0]);
  auto* second = static_cast<KosServerEntry*>(list[1]);
  EXPECT_STREQ(first->Name, "Name 'A' & <B>");
  EXPECT_STREQ(first->IP, "h1");
  EXPECT_STREQ(first->Path, "p1");
  EXPECT_STREQ(first->Key, "Pri\"mary");
  EXPECT_EQ(first->Backup, 0);
  EXPECT_STREQ(second->Name, "乙");
  EXPECT_STREQ(second->Key, "Backup");
  EXPECT_EQ(second->Backup, 1);
  // Every attribute with a text, and the host selection.
  EXPECT_EQ(back.GetHostSelection(), 1);
  EXPECT_EQ(back.GetAttributeMap().GetCount(), 2);
  CString a;
  EXPECT_TRUE(back.GetAttributeMap().Lookup("A1", a));
  EXPECT_EQ(a, "Key:K1-Func:IP-Param:1.2.3.4");
  EXPECT_TRUE(back.GetAttributeMap().Lookup("A2", a));
  EXPECT_EQ(a, "Key:K2");
  EXPECT_FALSE(back.GetAttributeMap().Lookup("Empty", a));

  // A host selection other than 1 is recorded as 0 and read back so.
  WriteKos(" EnableHostSel='2'><Item Kos='h/p' />");
  CLoginInfo two;
  two.SetFolder(dir.string().c_str());
  ASSERT_TRUE(two.ReadKosCfg());
  ASSERT_TRUE(two.WriteZRKosCfg());
  back.Clear();  // keeps host selection 1
  ASSERT_TRUE(back.ReadZRKosCfg());
  EXPECT_EQ(back.GetHostSelection(), 0);

  // A "Kos.cfg" written from values with markup reads back whole.
  CLoginInfo kos;
  kos.SetFolder(dir.string().c_str());
  kos.AddServerFromValue("h'x/p&q", TRUE, "");
  ASSERT_TRUE(kos.WriteKosCfg());
  CLoginInfo kosBack;
  kosBack.SetFolder(dir.string().c_str());
  ASSERT_TRUE(kosBack.ReadKosCfg());
}

TEST_F(LoginInfoTest, AnUnusableUserFileIsKeptBeforeItIsReplaced) {
  WriteKos("><Item Attribute='Key:K-Func:IP' Key='A1' /><Item Kos='broken' ");  // not well-formed
  std::string original = coretest::ReadFileBytes(dir / "Kos.cfg");
  info.Load();
  EXPECT_EQ(Servers().size(), 2u);  // built-in servers
  EXPECT_EQ(coretest::ReadFileBytes(dir / "Kos.cfg.bak"), original);
  EXPECT_NE(coretest::ReadFileBytes(dir / "Kos.cfg"), original);
}

}  // namespace
