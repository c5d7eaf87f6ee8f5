// Documents and views: new, save and open round trips through the file
// dialog, the recent file list, save prompts, views of a document and
// their updates, document strings and type matching, single-document
// templates.
#include <filesystem>
#include <fstream>

#include "frame_support.h"
#include "ui/commdlg.h"

using namespace frametest;
using namespace kotest;

namespace fs = std::filesystem;

namespace {

class DocViewTest : public ResourceFixture {
 protected:
  void SetUp() override {
    ResourceFixture::SetUp();
    dir_ = fs::temp_directory_path() / ("ko_docview_" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(dir_);
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    ResourceFixture::TearDown();
    // The file dialog makes the chosen folder current, as on Windows.
    fs::current_path(cwd_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_, cwd_;
};

CTestDoc* NewDoc(CMultiDocTemplate* tmpl) { return static_cast<CTestDoc*>(tmpl->OpenDocumentFile(nullptr)); }

// A frame for single-document templates.
class CSdiFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CSdiFrame)
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CSdiFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CSdiFrame, CFrameWnd)
END_MESSAGE_MAP()

}  // namespace

TEST_F(DocViewTest, SaveAsWritesTheDocumentAndOpeningTheFileReadsItBack) {
  CTestApp app;
  app.LoadStdProfileSettings(4);
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  CTestDoc* doc = NewDoc(tmpl);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"doc:new", "view:initial", "view:update:0"}));
  EXPECT_EQ(doc->m_text, "fresh");
  doc->m_text = "2330 TSMC";
  doc->m_value = 42;
  doc->SetModifiedFlag();
  // Save As: the file dialog names the file, the extension comes from the template.
  std::string path = Path("quotes");
  ScriptFileDialog(path);
  doc->OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr);
  EXPECT_EQ(PendingScripts(), 0u);
  std::string saved = path + ".tdc";
  ASSERT_TRUE(fs::exists(saved)) << saved;
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(std::string(LPCTSTR(doc->GetPathName())), saved);
  EXPECT_EQ(doc->GetTitle(), "quotes.tdc");
  CString caption;
  FirstView(doc)->GetParentFrame()->GetWindowText(caption);
  EXPECT_EQ(caption, "quotes.tdc");
  // The recent file list has it first.
  ASSERT_NE(app.m_pRecentFileList, nullptr);
  EXPECT_EQ(std::string(LPCTSTR((*app.m_pRecentFileList)[0])), saved);

  // Closed, then opened again: the contents come back.
  doc->OnCloseDocument();
  Log().clear();
  auto* again = static_cast<CTestDoc*>(app.OpenDocumentFile(saved.c_str()));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_text, "2330 TSMC");
  EXPECT_EQ(again->m_value, 42);
  EXPECT_FALSE(again->IsModified());
  // Opening it once more gives the open document, not a second one.
  EXPECT_EQ(app.OpenDocumentFile(saved.c_str()), again);
  int docs = 0;
  for (POSITION pos = tmpl->GetFirstDocPosition(); pos; tmpl->GetNextDoc(pos)) ++docs;
  EXPECT_EQ(docs, 1);
  main->DestroyWindow();
}

TEST_F(DocViewTest, FileOpenAndTheRecentFileCommandOpenDocuments) {
  CTestApp app;
  app.LoadStdProfileSettings(4);
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  // Two files written by documents.
  for (const char* name : {"a.tdc", "b.tdc"}) {
    CTestDoc* d = NewDoc(tmpl);
    d->m_text = name;
    ASSERT_TRUE(d->OnSaveDocument(Path(name).c_str()));
    d->OnCloseDocument();
  }
  // File > Open through the dialog.
  ScriptFileDialog(Path("a.tdc"));
  main->SendMessage(WM_COMMAND, ID_FILE_OPEN);
  EXPECT_EQ(PendingScripts(), 0u);
  auto* a = dynamic_cast<CTestDoc*>(main->GetActiveFrame()->GetActiveDocument());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_text, "a.tdc");
  app.AddToRecentFileList(Path("b.tdc").c_str());
  EXPECT_EQ(std::string(LPCTSTR((*app.m_pRecentFileList)[0])), Path("b.tdc"));
  EXPECT_EQ(std::string(LPCTSTR((*app.m_pRecentFileList)[1])), Path("a.tdc"));
  // The first recent file command opens the newest.
  main->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
  auto* b = dynamic_cast<CTestDoc*>(main->GetActiveFrame()->GetActiveDocument());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_text, "b.tdc");
  // A recent file that is gone leaves the list with a message.
  std::string c = Path("c.tdc");
  { std::ofstream(c) << "not a document"; }
  fs::remove(c);
  app.AddToRecentFileList(c.c_str());
  ScriptMessageBox("c.tdc was not found", IDOK);
  main->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE1);
  EXPECT_EQ(PendingScripts(), 0u);
  EXPECT_EQ(std::string(LPCTSTR((*app.m_pRecentFileList)[0])), Path("b.tdc"));
  main->DestroyWindow();
}

TEST_F(DocViewTest, ClosingAModifiedDocumentAsksAndYesSavesIt) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  CTestDoc* doc = NewDoc(tmpl);
  doc->m_text = "kept";
  doc->SetModifiedFlag();
  std::string path = Path("kept.tdc");
  ScriptMessageBox("TestDoc1", IDYES);
  ScriptFileDialog(path);
  CFrameWnd* child = FirstView(doc)->GetParentFrame();
  HWND h = child->m_hWnd;
  child->SendMessage(WM_CLOSE);
  kotest::pump();
  EXPECT_EQ(PendingScripts(), 0u);
  EXPECT_FALSE(::IsWindow(h));
  ASSERT_TRUE(fs::exists(path));
  CTestDoc probe;
  ASSERT_TRUE(probe.OnOpenDocument(path.c_str()));
  EXPECT_EQ(probe.m_text, "kept");
  main->DestroyWindow();
}

TEST_F(DocViewTest, ADocumentKeepsItsViewsAndUpdatesAllButTheSender) {
  CTestApp app;
  CTestMain* main = MakeMainFrame(app);
  CMultiDocTemplate* tmpl = AddTemplate(app);
  CTestDoc* doc = NewDoc(tmpl);
  CView* first = FirstView(doc);
  // A second window on the same document (Window > New Window).
  CFrameWnd* second = tmpl->CreateNewFrame(doc, static_cast<CFrameWnd*>(first->GetParentFrame()));
  ASSERT_NE(second, nullptr);
  tmpl->InitialUpdateFrame(second, doc);
  kotest::pump();
  std::vector<CView*> views;
  for (POSITION pos = doc->GetFirstViewPosition(); pos;) views.push_back(doc->GetNextView(pos));
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0], first);
  EXPECT_EQ(views[1]->GetDocument(), doc);
  Log().clear();
  doc->UpdateAllViews(first, 7);
  EXPECT_EQ(Log(), std::vector<std::string>{"view:update:7"});
  doc->UpdateAllViews(nullptr, 8);
  EXPECT_EQ(Log(), (std::vector<std::string>{"view:update:7", "view:update:8", "view:update:8"}));
  // The two windows are numbered in their titles.
  CString t1, t2;
  first->GetParentFrame()->GetWindowText(t1);
  second->GetWindowText(t2);
  EXPECT_EQ(t1, "TestDoc1:1");
  EXPECT_EQ(t2, "TestDoc1:2");
  // Closing one window keeps the document; closing the last deletes it.
  second->SendMessage(WM_CLOSE);
  kotest::pump();
  EXPECT_TRUE(std::find(Log().begin(), Log().end(), "doc:deleted") == Log().end());
  int n = 0;
  for (POSITION pos = doc->GetFirstViewPosition(); pos; doc->GetNextView(pos)) ++n;
  EXPECT_EQ(n, 1);
  first->GetParentFrame()->SendMessage(WM_CLOSE);
  kotest::pump();
  EXPECT_EQ(Log().back(), "doc:deleted");
  main->DestroyWindow();
}

TEST_F(DocViewTest, TemplateStringsAndTypeMatching) {
  CTestApp app;
  CMultiDocTemplate* tmpl = AddTemplate(app);
  struct Case {
    CDocTemplate::DocStringIndex index;
    const char* text;
  } cases[] = {
      {CDocTemplate::windowTitle, "Frame Test"}, {CDocTemplate::docName, "TestDoc"},
      {CDocTemplate::fileNewName, "TestDoc"},    {CDocTemplate::filterName, "Test Files (*.tdc)"},
      {CDocTemplate::filterExt, ".tdc"},         {CDocTemplate::regFileTypeId, "Ko.TestDoc"},
      {CDocTemplate::regFileTypeName, "Ko Test Document"},
  };
  for (const Case& c : cases) {
    CString s;
    EXPECT_TRUE(tmpl->GetDocString(s, c.index));
    EXPECT_EQ(s, c.text) << int(c.index);
  }
  CDocument* match = nullptr;
  EXPECT_EQ(tmpl->MatchDocType(Path("x.tdc").c_str(), match), CDocTemplate::yesAttemptNative);
  EXPECT_EQ(tmpl->MatchDocType(Path("x.TDC").c_str(), match), CDocTemplate::yesAttemptNative);
  EXPECT_EQ(tmpl->MatchDocType(Path("x.txt").c_str(), match), CDocTemplate::yesAttemptForeign);
  EXPECT_EQ(match, nullptr);
}

TEST_F(DocViewTest, ASingleDocumentTemplateReusesItsDocumentForNew) {
  CTestApp app;
  auto* tmpl = new CSingleDocTemplate(IDR_TESTMAIN, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CSdiFrame),
                                      RUNTIME_CLASS(CTestView));
  app.AddDocTemplate(tmpl);
  auto* doc = static_cast<CTestDoc*>(tmpl->OpenDocumentFile(nullptr));
  ASSERT_NE(doc, nullptr);
  CFrameWnd* frame = FirstView(doc)->GetParentFrame();
  EXPECT_EQ(app.m_pMainWnd, frame);
  EXPECT_EQ(frame->GetActiveView(), FirstView(doc));
  doc->m_text = "changed";
  Log().clear();
  // File > New on the application: the same document starts over.
  app.OnFileNew();
  EXPECT_EQ(tmpl->OpenDocumentFile(nullptr), doc);
  EXPECT_EQ(doc->m_text, "fresh");
  EXPECT_TRUE(std::find(Log().begin(), Log().end(), "doc:deleted") == Log().end());
  CString title;
  frame->GetWindowText(title);
  EXPECT_EQ(title, "Untitled - Ko Frame");
  frame->DestroyWindow();
}
