#include <gtest/gtest.h>

#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "afx.h"
#include "testkit/test_env.h"

namespace {

using namespace MSXML2;

IXMLDOMDocument2Ptr NewDoc() {
  IXMLDOMDocument2Ptr doc;
  EXPECT_EQ(doc.CreateInstance(CLSID_DOMDocument30), S_OK);
  doc->Putasync(VARIANT_FALSE);
  doc->PutvalidateOnParse(VARIANT_FALSE);
  return doc;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const char kSettings[] =
    "<?xml version=\"1.0\" encoding=\"big5\"?>\n"
    "<TSInitData>\n"
    "  <Server><URL>https://trade.example.com/</URL><TimeOut>120</TimeOut></Server>\n"
    "  <Server><URL>https://backup.example.com/</URL></Server>\n"
    "  <Note>a<b>b</b>c<![CDATA[<d>]]></Note>\n"
    "  <Row Code=\"0\" Msg=\"\" Name=\"台積電\"/>\n"
    "</TSInitData>\n";

TEST(XmlTest, PathQueriesAndTextContent) {
  IXMLDOMDocument2Ptr doc = NewDoc();
  ASSERT_EQ(doc->loadXML(kSettings), VARIANT_TRUE);
  IXMLDOMElementPtr root = doc->GetdocumentElement();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetnodeName(), "TSInitData");

  struct Case {
    const char* path;
    const char* text;  // nullptr: no node
  };
  const Case cases[] = {
      {"/TSInitData/Server/URL", "https://trade.example.com/"},  // the first match in document order
      {"/TSInitData/Server/TimeOut", "120"},
      {"Server[2]/URL", "https://backup.example.com/"},  // relative to the root element
      {"//Note", "abc<d>"},                              // text of all descendants
      {"/TSInitData/Row/@Name", "台積電"},
      {"/TSInitData/Missing", nullptr},
  };
  for (const auto& c : cases) {
    IXMLDOMNodePtr node = root->selectSingleNode(c.path);
    if (!c.text) {
      EXPECT_FALSE(node) << c.path;
      continue;
    }
    ASSERT_TRUE(node) << c.path;
    EXPECT_EQ(node->Gettext(), c.text) << c.path;
  }
  IXMLDOMNodeListPtr servers = doc->selectNodes("//Server");
  EXPECT_EQ(servers->Getlength(), 2);
  EXPECT_EQ(servers->Getitem(1)->selectSingleNode("URL")->Gettext(), "https://backup.example.com/");
  EXPECT_FALSE(servers->Getitem(2));
  int seen = 0;
  while (IXMLDOMNodePtr n = servers->nextNode()) ++seen;
  EXPECT_EQ(seen, 2);
  servers->reset();
  EXPECT_TRUE(servers->nextNode());

  try {
    root->selectSingleNode("/TSInitData[");
    ADD_FAILURE() << "a bad expression should throw";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_FAIL);
  }
}

TEST(XmlTest, AttributesAndInterfaces) {
  IXMLDOMDocument2Ptr doc = NewDoc();
  ASSERT_EQ(doc->loadXML(kSettings), VARIANT_TRUE);
  IXMLDOMElementPtr row = doc->selectSingleNode("//Row");
  ASSERT_TRUE(row);
  EXPECT_EQ(row->getAttribute("Code").value_or("dflt"), "0");
  EXPECT_EQ(row->getAttribute("Msg").value_or("dflt"), "");  // empty is not missing
  EXPECT_FALSE(row->getAttribute("Absent").has_value());
  EXPECT_FALSE(row->getAttributeNode("Absent"));
  EXPECT_EQ(row->getAttributeNode("Code")->Getvalue(), "0");
  EXPECT_EQ(row->Getattributes()->Getlength(), 3);
  EXPECT_EQ(row->Getattributes()->Getitem(2)->GetnodeName(), "Name");

  // A text node is no element: asking for the element interface gives null,
  // and a call through null throws E_POINTER.
  IXMLDOMNodePtr text = doc->selectSingleNode("//URL")->GetfirstChild();
  EXPECT_EQ(text->GetnodeType(), NODE_TEXT);
  IXMLDOMElementPtr notElement = text;
  EXPECT_FALSE(notElement);
  try {
    notElement->getAttribute("x");
    ADD_FAILURE() << "no throw";
  } catch (const _com_error& e) {
    EXPECT_EQ(e.Error(), E_POINTER);
  }
  // Two references to the same node compare equal.
  EXPECT_TRUE(doc->selectSingleNode("//Row") == IXMLDOMNodePtr(row));
}

TEST(XmlTest, FailedLoadsReportAndLeaveTheDocumentEmpty) {
  IXMLDOMDocument2Ptr doc = NewDoc();
  ASSERT_EQ(doc->loadXML("<a><b/></a>"), VARIANT_TRUE);
  IXMLDOMNodePtr b = doc->selectSingleNode("//b");
  for (const char* bad : {"", "not xml", "<a><b></a>", "<?xml version=\"1.0\"?>"}) {
    EXPECT_EQ(doc->loadXML(bad), VARIANT_FALSE) << bad;
    EXPECT_FALSE(doc->GetdocumentElement()) << bad;
    EXPECT_NE(doc->GetparseError()->GeterrorCode(), 0) << bad;
    EXPECT_FALSE(doc->GetparseError()->Getreason().IsEmpty());
  }
  // A reference into the old content is no longer usable, and says so.
  EXPECT_THROW(b->GetnodeName(), _com_error);
  EXPECT_EQ(doc->load((kotest::KoHome() / "missing.xml").string().c_str()), VARIANT_FALSE);

  IXMLDOMDocumentPtr other;
  EXPECT_NE(other.CreateInstance(CLSID{1, 2, 3, {4}}), S_OK);
  EXPECT_EQ(other.CreateInstance("Msxml2.DOMDocument.3.0"), S_OK);
}

TEST(XmlTest, Big5DocumentsAreDecodedAtTheBoundary) {
  // A string is taken as UTF-8 whatever its declaration says.
  IXMLDOMDocument2Ptr doc = NewDoc();
  ASSERT_EQ(doc->loadXML("<?xml version=\"1.0\" encoding=\"big5\"?><r n=\"台積電\">委託</r>"), VARIANT_TRUE);
  EXPECT_EQ(doc->GetdocumentElement()->Gettext(), "委託");

  // A file that declares big5 holds Big5 bytes; saving writes them back.
  const std::string path = (kotest::KoHome() / "big5.xml").string();
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"BIG5\"?>\r\n<r n=\"台積電\">委託</r>\r\n";
  const std::string big5 = ko::Utf8ToCp950(utf8);
  ASSERT_NE(big5, utf8);
  std::ofstream(path, std::ios::binary) << big5;
  IXMLDOMDocument2Ptr fromFile = NewDoc();
  ASSERT_EQ(fromFile->load(path.c_str()), VARIANT_TRUE) << fromFile->GetparseError()->Getreason().GetString();
  EXPECT_EQ(fromFile->GetdocumentElement()->getAttribute("n").value_or(""), "台積電");
  EXPECT_EQ(fromFile->GetdocumentElement()->Gettext(), "委託");
  const std::string copy = (kotest::KoHome() / "big5-copy.xml").string();
  fromFile->save(copy.c_str());
  EXPECT_EQ(ReadFileBytes(copy), big5);

  // Without a big5 declaration the file is UTF-8 and stays so.
  const std::string plain = (kotest::KoHome() / "utf8.xml").string();
  std::ofstream(plain, std::ios::binary) << "<r>委託</r>";
  IXMLDOMDocument2Ptr u = NewDoc();
  ASSERT_EQ(u->load(plain.c_str()), VARIANT_TRUE);
  EXPECT_EQ(u->GetdocumentElement()->Gettext(), "委託");
  u->save(plain.c_str());
  EXPECT_EQ(ReadFileBytes(plain), "<r>委託</r>\r\n");
}

TEST(XmlTest, BuildSaveAndLoadBack) {
  IXMLDOMDocument2Ptr doc = NewDoc();
  doc->appendChild(doc->createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\""));
  IXMLDOMElementPtr root = doc->createElement("Result");
  EXPECT_FALSE(root->GetparentNode());  // not placed yet
  doc->appendChild(root);
  root->setAttribute("Code", "0");
  IXMLDOMAttributePtr desc = doc->createAttribute("Desc");
  desc->Putvalue("a<b & \"c\"");
  root->setAttributeNode(desc);
  for (const char* id : {"1", "2", "3"}) {
    IXMLDOMElementPtr rec = doc->createElement("Record");
    rec->setAttribute("ID", id);
    root->appendChild(rec);
  }
  IXMLDOMElementPtr info = doc->createElement("Info");
  info->appendChild(doc->createTextNode("x < y"));
  root->insertBefore(info, root->GetfirstChild());
  EXPECT_EQ(root->Getxml(),
            "<Result Code=\"0\" Desc=\"a&lt;b &amp; &quot;c&quot;\"><Info>x &lt; y</Info><Record ID=\"1\"/>"
            "<Record ID=\"2\"/><Record ID=\"3\"/></Result>");

  // A removed node stays usable and can go back elsewhere.
  IXMLDOMNodePtr second = root->selectSingleNode("Record[@ID='2']");
  root->removeChild(second);
  EXPECT_FALSE(second->GetparentNode());
  EXPECT_EQ(root->selectNodes("Record")->Getlength(), 2);
  info->appendChild(second);
  EXPECT_EQ(second->GetparentNode()->GetnodeName(), "Info");
  EXPECT_EQ(IXMLDOMElementPtr(second)->getAttribute("ID").value_or(""), "2");
  root->removeAttribute("Desc");
  EXPECT_EQ(desc->Getvalue(), "a<b & \"c\"");  // still readable outside the element
  info->Puttext("plain");
  EXPECT_EQ(info->Getxml(), "<Info>plain</Info>");

  const std::string path = (kotest::KoHome() / "built.xml").string();
  doc->save(path.c_str());
  EXPECT_EQ(ReadFileBytes(path),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Result Code=\"0\"><Info>plain</Info>"
            "<Record ID=\"1\"/><Record ID=\"3\"/></Result>\r\n");
  IXMLDOMDocument2Ptr back = NewDoc();
  ASSERT_EQ(back->load(path.c_str()), VARIANT_TRUE);
  EXPECT_EQ(back->Getxml(), doc->Getxml());
  EXPECT_EQ(back->getElementsByTagName("Record")->Getlength(), 2);
}

TEST(XmlTest, EscapeReplacesAmpersandFirst) {
  const char* cases[][2] = {
      {"A&B", "A&amp;B"},
      {"'x'", "&apos;x&apos;"},
      {"plain text", "plain text"},
      {"<a href=\"x\">&lt;</a>", "&lt;a href=&quot;x&quot;&gt;&amp;lt;&lt;/a&gt;"},
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(ko::XmlEscape(c[0]), c[1]) << c[0];
}

}  // namespace

TEST(XmlTest, PugiNodeAccessSharesTheTreeWithTheDom) {
  MSXML2::IXMLDOMDocument2Ptr doc, other;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
  other.CreateInstance(MSXML2::CLSID_DOMDocument30);
  ASSERT_EQ(doc->loadXML("<Page><Pane Index=\"0\"/></Page>"), VARIANT_TRUE);
  ASSERT_EQ(other->loadXML("<Other/>"), VARIANT_TRUE);
  MSXML2::IXMLDOMElementPtr root = doc->GetdocumentElement();

  pugi::xml_node page = ko::XmlPugiNode(root.GetInterfacePtr());
  ASSERT_TRUE(page);
  EXPECT_STREQ(page.name(), "Page");
  page.append_attribute("Version").set_value("127");
  pugi::xml_node pane = page.append_child("Pane");
  pane.append_attribute("Index").set_value("1");

  // What was added is ordinary DOM content, and DOM references of it are
  // the references the DOM gives.
  EXPECT_EQ(root->getAttribute("Version").value_or("<none>"), "127");
  MSXML2::IXMLDOMNodePtr wrapped = ko::XmlDomNode(root.GetInterfacePtr(), pane);
  ASSERT_TRUE(wrapped);
  EXPECT_TRUE(wrapped == root->selectSingleNode("Pane[@Index='1']"));
  EXPECT_EQ(root->Getxml(), "<Page Version=\"127\"><Pane Index=\"0\"/><Pane Index=\"1\"/></Page>");

  // A node not yet placed belongs to its document too.
  MSXML2::IXMLDOMElementPtr loose = doc->createElement("Loose");
  pugi::xml_node looseNode = ko::XmlPugiNode(loose.GetInterfacePtr());
  EXPECT_TRUE(ko::XmlDomNode(root.GetInterfacePtr(), looseNode) == loose);

  // Attributes, nulls, other documents and reloaded documents give nothing.
  EXPECT_FALSE(ko::XmlPugiNode(root->getAttributeNode("Version").GetInterfacePtr()));
  EXPECT_FALSE(ko::XmlPugiNode(nullptr));
  EXPECT_FALSE(ko::XmlDomNode(nullptr, pane));
  EXPECT_FALSE(ko::XmlDomNode(root.GetInterfacePtr(), pugi::xml_node()));
  EXPECT_FALSE(ko::XmlDomNode(other->GetdocumentElement().GetInterfacePtr(), pane));
  ASSERT_EQ(doc->loadXML("<New/>"), VARIANT_TRUE);
  EXPECT_FALSE(ko::XmlPugiNode(root.GetInterfacePtr()));
}

TEST(XmlTest, AnElementReferenceMovesAlongWhenNothingElseSeesIt) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  doc.CreateInstance(MSXML2::CLSID_DOMDocument30);
  ASSERT_EQ(doc->loadXML("<Data><Row N=\"0\"/><Row N=\"1\"/><Row N=\"2\"/><Row N=\"3\"/>x</Data>"), VARIANT_TRUE);
  MSXML2::IXMLDOMElementPtr data = doc->GetdocumentElement();
  pugi::xml_node first = ko::XmlPugiNode(data.GetInterfacePtr()).first_child();

  // The only reference to a row moves on to the next row, and is then the
  // reference the DOM gives for that row.
  MSXML2::IXMLDOMElementPtr row = ko::XmlDomNode(data.GetInterfacePtr(), first);
  const MSXML2::IXMLDOMElement* object = row.GetInterfacePtr();
  ko::XmlDomNodeMove(row, first.next_sibling());
  EXPECT_EQ(row.GetInterfacePtr(), object);
  EXPECT_EQ(row->getAttribute("N").value_or("<none>"), "1");
  EXPECT_TRUE(row == data->selectSingleNode("Row[@N='1']"));

  // A row someone else also holds keeps its reference; the moved one is new.
  MSXML2::IXMLDOMElementPtr kept = row;
  ko::XmlDomNodeMove(row, first.next_sibling().next_sibling());
  EXPECT_NE(row.GetInterfacePtr(), kept.GetInterfacePtr());
  EXPECT_EQ(kept->getAttribute("N").value_or("<none>"), "1");
  EXPECT_EQ(row->getAttribute("N").value_or("<none>"), "2");

  // So does a row whose node has another reference, and a row moving to a
  // node that already has one takes that node's reference.
  MSXML2::IXMLDOMNodePtr same = data->selectSingleNode("Row[@N='2']");
  object = row.GetInterfacePtr();
  MSXML2::IXMLDOMNodePtr third = data->selectSingleNode("Row[@N='3']");
  ko::XmlDomNodeMove(row, first.next_sibling().next_sibling().next_sibling());
  EXPECT_NE(row.GetInterfacePtr(), object);
  EXPECT_TRUE(row == third);
  EXPECT_EQ(same->Getxml(), "<Row N=\"2\"/>");

  // A node that is not an element gives no reference.
  ko::XmlDomNodeMove(row, ko::XmlPugiNode(data.GetInterfacePtr()).last_child());
  EXPECT_FALSE(row);
}
