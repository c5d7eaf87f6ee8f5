// Shared by the application, frame, document/view, print and toolkit tests:
// the test resources, an application object, and a document, view and
// frames that log what reaches them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "afx.h"
#include "data/frame_ids.h"
#include "testkit/test_env.h"
#include "testkit/testkit.h"

namespace frametest {

// What the test classes did, in order ("view:7101", "doc:open", ...).
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}
inline void Note(const std::string& s) { Log().push_back(s); }

class ResourceFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!lib_) lib_ = LoadLibrary(KO_BUILD_DIR "/libkoTestRes.so");
  }
  void SetUp() override {
    ASSERT_NE(lib_, nullptr);
    AfxSetResourceHandle(lib_);
    // The application's PreTranslateMessage and idle, as in the program;
    // taken out again when the test had none.
    hadLoop_ = ko::GetThreadMessageLoop() != nullptr;
    ko::InstallThreadMessageLoop();
    Log().clear();
  }
  void TearDown() override {
    kotest::pump();
    AfxSetResourceHandle(nullptr);
    if (!hadLoop_) {
      ko::SetThreadMessageLoop(nullptr);
      ko::SetThreadMessageHooks({});
    }
  }
  static inline HINSTANCE lib_ = nullptr;
  bool hadLoop_ = false;
};

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("KoTest") {}
  afx_msg void OnCmd3() { Note("app:7103"); }
  afx_msg void OnAccel() { Note("app:accel"); }
  DECLARE_MESSAGE_MAP()
};

class CTestDoc : public CDocument {
  DECLARE_DYNCREATE(CTestDoc)
 public:
  CString m_text;
  int m_value = 0;
  BOOL OnNewDocument() override {
    Note("doc:new");
    if (!CDocument::OnNewDocument()) return FALSE;
    m_text = "fresh";
    m_value = 1;
    return TRUE;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) ar << m_text << m_value;
    else ar >> m_text >> m_value;
  }
  void DeleteContents() override {
    m_text.Empty();
    m_value = 0;
  }
  ~CTestDoc() override { Note("doc:deleted"); }
  afx_msg void OnCmd2() { Note("doc:7102"); }
  afx_msg void OnCmd1() { Note("doc:7101"); }
  DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
  DECLARE_DYNCREATE(CTestView)
 public:
  static inline BOOL s_enable3 = TRUE;
  static inline COLORREF s_fill = RGB(0, 128, 0);
  CTestDoc* GetDocument() const { return static_cast<CTestDoc*>(m_pDocument); }
  void OnDraw(CDC* pDC) override {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, s_fill);
  }
  void OnInitialUpdate() override {
    Note("view:initial");
    CView::OnInitialUpdate();
  }
  void OnUpdate(CView* pSender, LPARAM lHint, CObject*) override {
    Note("view:update:" + std::to_string(lHint));
    Invalidate();
  }
  afx_msg void OnCmd1() { Note("view:7101"); }
  afx_msg void OnUpdateCmd3(CCmdUI* pCmdUI) { pCmdUI->Enable(s_enable3); }
  DECLARE_MESSAGE_MAP()
};

class CTestChild : public CMDIChildWnd {
  DECLARE_DYNCREATE(CTestChild)
 public:
  afx_msg void OnCmd2() { Note("child:7102"); }
  DECLARE_MESSAGE_MAP()
};

class CTestMain : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CTestMain)
 public:
  afx_msg void OnCmd1() { Note("main:7101"); }
  afx_msg void OnCmd2() { Note("main:7102"); }
  DECLARE_MESSAGE_MAP()
};

// An MDI main frame from IDR_TESTMAIN, 800 x 600, shown and active, the
// application's main window.
inline CTestMain* MakeMainFrame(CWinApp& app) {
  auto* frame = new CTestMain;
  if (!frame->LoadFrame(IDR_TESTMAIN, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE)) return nullptr;
  frame->MoveWindow(0, 0, 800, 600);
  app.m_pMainWnd = frame;
  frame->ShowWindow(SW_SHOW);
  frame->SetForegroundWindow();
  kotest::pump();
  return frame;
}

// The multi-document template of the test classes, added to the application.
inline CMultiDocTemplate* AddTemplate(CWinApp& app) {
  auto* tmpl = new CMultiDocTemplate(IDR_TESTDOC, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestChild),
                                     RUNTIME_CLASS(CTestView));
  app.AddDocTemplate(tmpl);
  return tmpl;
}

inline CView* FirstView(CDocument* doc) {
  POSITION pos = doc->GetFirstViewPosition();
  return pos ? doc->GetNextView(pos) : nullptr;
}

}  // namespace frametest
