#include "koXmlKit3/koXmlKit3.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testkit/test_env.h"

namespace {

// 台積電 and 鴻海 in Big5, 台积电 in GBK.
const char kBig5Name[] = "\xA5\x78\xBF\x6E\xB9\x71";
const char kBig5Name2[] = "\xC2\x45\xAE\xFC";
const char kGbkName[] = "\xCC\xA8\xBB\xFD\xB5\xE7";

class KoXmlKit3Test : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = kotest::KoHome() / "xmlkit" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(m_dir);
  }
  std::string Path(const char* name) const { return (m_dir / name).string(); }
  static void Write(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
  }
  static std::string Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  std::filesystem::path m_dir;
};

}  // namespace

TEST_F(KoXmlKit3Test, Big5FileIsDecodedAtLoadAndEncodedAgainAtSave) {
  std::string file = std::string("<?xml version='1.0' encoding='big5' ?>\n<Result><Settings>") +
                     "<Type Name=\"" + kBig5Name + "\" Value=\"1\"/><Type Name=\"" + kBig5Name2 +
                     "\" Value=\"2\"/><Type Name=\"\" Value=\"3\"/></Settings></Result>\n";
  Write(Path("in.xml"), file);

  for (unsigned options : {116u, 887u}) {
    CPugiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(Path("in.xml").c_str(), options)) << options;
    EXPECT_EQ(doc.GetEncoding(), "big5");
    EXPECT_EQ(doc.GetVersion(), "1.0");
    CPugiXmlNodeList rows = doc.SelectNodes("/Result/Settings/Type");
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(CPugiXmlUtil::GetAttr_String(rows.Item(0), "Name"), "台積電");
    EXPECT_EQ(CPugiXmlUtil::GetAttr_String(rows.Item(1), "Name"), "鴻海");
    EXPECT_EQ(CPugiXmlUtil::GetAttr_String(rows.Item(2), "Missing"), "");
    EXPECT_TRUE(rows.Item(3).Empty());

    // Saved back in Big5, whether or not the options kept the declaration node.
    ASSERT_TRUE(doc.SaveFile(Path("out.xml").c_str(), "  "));
    std::string bytes = Read(Path("out.xml"));
    EXPECT_NE(bytes.find(kBig5Name), std::string::npos) << options;
    EXPECT_EQ(bytes.find("台積電"), std::string::npos) << options;
    EXPECT_NE(bytes.find("encoding=\"big5\""), std::string::npos) << bytes;

    CPugiXmlDocument again;
    ASSERT_TRUE(again.LoadFile(Path("out.xml").c_str(), options));
    EXPECT_EQ(again.OuterXml().Find("<Type Name=\"鴻海\" Value=\"2\" />") >= 0 ||
                  again.OuterXml().Find("<Type Name=\"鴻海\" Value=\"2\"/>") >= 0,
              true)
        << again.OuterXml().GetString();
    EXPECT_EQ(again.SelectNodes("//Type").Count(), 3);
  }
}

TEST_F(KoXmlKit3Test, Gb2312AndUtf8FilesKeepTheirEncoding) {
  Write(Path("cn.xml"), std::string("<?xml version=\"1.0\" encoding=\"gb2312\"?><A N=\"") + kGbkName + "\"/>");
  CPugiXmlDocument cn;
  ASSERT_TRUE(cn.LoadFile(Path("cn.xml").c_str()));
  EXPECT_EQ(CPugiXmlUtil::GetAttr_String(cn.DocumentElement(), "N"), "台积电");
  ASSERT_TRUE(cn.SaveFile(Path("cn2.xml").c_str(), ""));
  EXPECT_NE(Read(Path("cn2.xml")).find(kGbkName), std::string::npos);

  Write(Path("u.xml"), "\xEF\xBB\xBF<A N=\"台積電\"/>");
  CPugiXmlDocument u;
  ASSERT_TRUE(u.LoadFile(Path("u.xml").c_str()));
  EXPECT_EQ(u.GetEncoding(), "");
  EXPECT_EQ(CPugiXmlUtil::GetAttr_String(u.DocumentElement(), "N"), "台積電");
}

TEST_F(KoXmlKit3Test, LoadXmlReadsMemoryTextAsUtf8AndReportsFailure) {
  CPugiXmlDocument doc;
  // Text in memory is UTF-8 even when it declares big5.
  ASSERT_TRUE(doc.LoadXml("<?xml version='1.0' encoding='big5'?><Ext V1=\"台\" V4=\"x&amp;y\"/>", 116));
  CPugiXmlNode ext = doc.SelectSingleNode("Ext");
  ASSERT_FALSE(ext.Empty());
  EXPECT_EQ(ext.Attribute("V1").Value(), "台");
  EXPECT_EQ(ext.Attribute("V4").Value(), "x&y");
  EXPECT_TRUE(ext.Attribute("V9").Empty());
  EXPECT_EQ(CPugiXmlUtil::GetAttr_String(ext, "V9"), "");
  EXPECT_EQ(doc.GetEncoding(), "big5");

  EXPECT_FALSE(doc.LoadXml("not xml at all <", 116));
  EXPECT_TRUE(doc.SelectSingleNode("Ext").Empty());
  EXPECT_EQ(doc.SelectNodes("//*").Count(), 0);
  EXPECT_FALSE(doc.LoadXml(nullptr));
  EXPECT_FALSE(doc.LoadFile(Path("missing.xml").c_str()));

  ASSERT_TRUE(doc.LoadXml("<Result><Data><ExchKeyTitle>T1</ExchKeyTitle></Data></Result>"));
  EXPECT_EQ(CPugiXmlUtil::GetNodeValue_String(doc.SelectSingleNode("/Result/Data"), "ExchKeyTitle"), "T1");
  EXPECT_TRUE(doc.SelectSingleNode("/Result/[").Empty()) << "a bad query finds nothing";
  EXPECT_EQ(doc.OuterXml(), "<Result><Data><ExchKeyTitle>T1</ExchKeyTitle></Data></Result>");
}

TEST_F(KoXmlKit3Test, BuiltDocumentSavesWithIndentAndDeclaration) {
  CPugiXmlDocument doc;
  doc.SetDeclaration("1.0", "big5");
  CPugiXmlNode root = doc.AppendChild("RelationWarrant");
  root.SetAttribute("version", "2.0");
  root.SetAttribute("Name", "台積電");
  root.AppendChild("Item").SetAttribute("Check", 1);
  ASSERT_TRUE(doc.SaveFile(Path("w.xml").c_str(), "  "));
  std::string bytes = Read(Path("w.xml"));
  EXPECT_EQ(bytes, std::string("<?xml version=\"1.0\" encoding=\"big5\"?>\n<RelationWarrant version=\"2.0\" Name=\"") +
                       kBig5Name + "\">\n  <Item Check=\"1\" />\n</RelationWarrant>\n");

  CPugiXmlDocument back;
  ASSERT_TRUE(back.LoadFile((m_dir.string() + "\\w.xml").c_str(), 256));
  EXPECT_EQ(back.GetVersion(), "1.0");
  EXPECT_EQ(back.SelectSingleNode("RelationWarrant").Attribute("Name").Value(), "台積電");
}

TEST_F(KoXmlKit3Test, ParseXmlGivesAnMsxmlDocument) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  ASSERT_TRUE(koXmlKit3::ParseXML("<Mode><TriggerSources><Source ID=\"1\"/><Source ID=\"2\"/></TriggerSources></Mode>",
                                  doc));
  MSXML2::IXMLDOMNodeListPtr list = doc->selectNodes("/Mode/TriggerSources/Source");
  ASSERT_EQ(list->Getlength(), 2);
  MSXML2::IXMLDOMElementPtr second = list->Getitem(1);
  EXPECT_EQ(*second->getAttribute("ID"), "2");
  MSXML2::IXMLDOMDocument2Ptr untouched = doc;
  EXPECT_FALSE(koXmlKit3::ParseXML("<Mode>", doc));
  EXPECT_FALSE(koXmlKit3::ParseXML(nullptr, doc));
  EXPECT_TRUE(doc == untouched);
}
