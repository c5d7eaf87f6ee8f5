// Document templates and the document manager.
#include <strings.h>

#include "base/paths.h"
#include "ui/app.h"
#include "ui/doc.h"
#include "ui/controls.h"
#include "ui/resource_formats.h"
#include "ui/view.h"

namespace {

CString FullPath(LPCTSTR path) {
  char buf[4096] = {0};
  if (!path || GetFullPathName(path, sizeof buf, buf, nullptr) == 0) return CString(path);
  return CString(buf);
}

bool SamePath(const CString& a, const CString& b) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  return ko::NormalizePath(a.GetString()) == ko::NormalizePath(b.GetString()) ||
         strcasecmp(ko::NormalizePath(a.GetString()).c_str(), ko::NormalizePath(b.GetString()).c_str()) == 0;
}

CString UntitledName() {
  CString s;
  s = ko::FrameworkString(AFX_IDS_UNTITLED);
  return s;
}

}  // namespace

// ---- CDocTemplate ----

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass) {
  CDocTemplate::LoadTemplate();
}

CDocTemplate::~CDocTemplate() {
  if (m_hMenuShared) ::DestroyMenu(m_hMenuShared);
  if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

void CDocTemplate::LoadTemplate() {
  if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
  return AfxExtractSubString(rString, m_strDocStrings, int(index));
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* obj = m_pDocClass->CreateObject();
  auto* doc = dynamic_cast<CDocument*>(obj);
  if (!doc) {
    delete obj;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  CCreateContext context;
  context.m_pCurrentFrame = pOther;
  context.m_pCurrentDoc = pDoc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  if (!m_pFrameClass) return nullptr;
  CObject* obj = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(obj);
  if (!frame) {
    delete obj;
    return nullptr;
  }
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) return nullptr;
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CDocument* CDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL, BOOL bMakeVisible) {
  return OpenDocumentFile(lpszPathName, bMakeVisible);
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR lpszPathName, CDocument*& rpDocMatch) {
  rpDocMatch = nullptr;
  CString path = lpszPathName;
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* doc = GetNextDoc(pos);
    if (SamePath(doc->GetPathName(), path)) {
      rpDocMatch = doc;
      return yesAlreadyOpen;
    }
  }
  CString exts;
  if (GetDocString(exts, filterExt) && !exts.IsEmpty()) {
    const char* dot = strrchr(lpszPathName, '.');
    const char* slash = strrchr(lpszPathName, '/');
    if (dot && (!slash || dot > slash)) {
      // "ext1;ext2" lists more than one.
      for (int i = 0;; ++i) {
        CString ext;
        if (!AfxExtractSubString(ext, exts, i, ';')) break;
        ext.Trim();
        if (!ext.IsEmpty() && strcasecmp(ext, dot) == 0) return yesAttemptNative;
      }
    }
  }
  return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified() {
  POSITION pos = GetFirstDocPosition();
  while (pos)
    if (!GetNextDoc(pos)->SaveModified()) return FALSE;
  return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL bEndSession) {
  POSITION pos = GetFirstDocPosition();
  while (pos) {
    CDocument* doc = GetNextDoc(pos);
    if (bEndSession) {
      while (!doc->m_viewList.IsEmpty()) static_cast<CView*>(doc->m_viewList.RemoveHead())->m_pDocument = nullptr;
    }
    doc->OnCloseDocument();
  }
}

void CDocTemplate::OnIdle() {
  POSITION pos = GetFirstDocPosition();
  while (pos) GetNextDoc(pos)->OnIdle();
}

// ---- CMultiDocTemplate ----

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                     CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CMultiDocTemplate::~CMultiDocTemplate() {
  // Documents still open lose their template.
  while (!m_docList.IsEmpty()) static_cast<CDocument*>(m_docList.RemoveHead())->m_pDocTemplate = nullptr;
}

void CMultiDocTemplate::LoadTemplate() {
  CDocTemplate::LoadTemplate();
  if (m_nIDResource != 0 && !m_hMenuShared) {
    if (HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), MAKEINTRESOURCE(RT_MENU)))
      m_hMenuShared = ::LoadMenu(inst, MAKEINTRESOURCE(m_nIDResource));
  }
  if (m_nIDResource != 0 && !m_hAccelTable) {
    HINSTANCE inst = AfxFindResourceHandle(MAKEINTRESOURCE(m_nIDResource), MAKEINTRESOURCE(RT_ACCELERATOR));
    if (inst) m_hAccelTable = ::LoadAccelerators(inst, MAKEINTRESOURCE(m_nIDResource));
  }
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& rPos) const {
  return static_cast<CDocument*>(m_docList.GetNext(rPos));
}

void CMultiDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_docList.AddTail(pDoc);
}

void CMultiDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (POSITION pos = m_docList.Find(pDoc)) m_docList.RemoveAt(pos);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  return OpenDocumentFile(lpszPathName, TRUE, bMakeVisible);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bAddToMRU, BOOL bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) {
    ko::FrameworkMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  // The document must outlive a frame that fails half way.
  BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    ko::FrameworkMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    delete doc;
    return nullptr;
  }
  if (!lpszPathName) {
    SetDefaultTitle(doc);
    if (!bMakeVisible) doc->m_bEmbedded = TRUE;
    if (!doc->OnNewDocument()) {
      frame->DestroyWindow();
      return nullptr;
    }
    m_nUntitledCount++;
  } else {
    if (!doc->OnOpenDocument(lpszPathName)) {
      frame->DestroyWindow();
      return nullptr;
    }
    doc->SetPathName(lpszPathName, bAddToMRU);
  }
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (GetDocString(name, docName) && !name.IsEmpty()) {
    CString n;
    n.Format("%u", m_nUntitledCount + 1);
    name += n;
  } else {
    name = UntitledName();
  }
  pDocument->SetTitle(name);
}

// ---- CSingleDocTemplate ----

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                                       CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
  if (m_pOnlyDoc) m_pOnlyDoc->m_pDocTemplate = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
  return m_pOnlyDoc ? reinterpret_cast<POSITION>(const_cast<CDocument**>(&m_pOnlyDoc)) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
  CDocument* doc = rPos ? m_pOnlyDoc : nullptr;
  rPos = nullptr;
  return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
  CDocTemplate::AddDocument(pDoc);
  m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
  CDocTemplate::RemoveDocument(pDoc);
  if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible) {
  return OpenDocumentFile(lpszPathName, TRUE, bMakeVisible);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bAddToMRU, BOOL bMakeVisible) {
  CDocument* doc = nullptr;
  CFrameWnd* frame = nullptr;
  BOOL created = FALSE;
  if (m_pOnlyDoc) {
    doc = m_pOnlyDoc;
    if (!doc->SaveModified()) return nullptr;
    frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
  } else {
    doc = CreateNewDocument();
    created = TRUE;
  }
  if (!doc) {
    ko::FrameworkMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  if (!frame) {
    BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    frame = CreateNewFrame(doc, nullptr);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
      ko::FrameworkMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
      delete doc;
      return nullptr;
    }
  }
  if (!lpszPathName) {
    SetDefaultTitle(doc);
    if (!bMakeVisible) doc->m_bEmbedded = TRUE;
    if (!doc->OnNewDocument()) {
      if (created) frame->DestroyWindow();
      return nullptr;
    }
  } else {
    BOOL wasModified = doc->IsModified();
    doc->SetModifiedFlag(FALSE);
    if (!doc->OnOpenDocument(lpszPathName)) {
      if (created) {
        frame->DestroyWindow();
      } else if (!doc->IsModified()) {
        doc->SetModifiedFlag(wasModified);
      } else {
        SetDefaultTitle(doc);
        doc->OnNewDocument();
      }
      return nullptr;
    }
    doc->SetPathName(lpszPathName, bAddToMRU);
  }
  CWinThread* thread = AfxGetThread();
  if (created && thread && !thread->m_pMainWnd) thread->m_pMainWnd = frame;
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = UntitledName();
  pDocument->SetTitle(name);
}

// ---- CDocManager ----

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::CDocManager() = default;

CDocManager::~CDocManager() {
  POSITION pos = m_templateList.GetHeadPosition();
  while (pos) {
    POSITION at = pos;
    auto* tmpl = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    if (tmpl->m_bAutoDelete) {
      m_templateList.RemoveAt(at);
      delete tmpl;
    }
  }
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate) {
  if (!pTemplate || m_templateList.Find(pTemplate)) return;
  pTemplate->LoadTemplate();
  pTemplate->m_pDocManager = this;
  m_templateList.AddTail(pTemplate);
}

CDocTemplate* CDocManager::GetNextDocTemplate(POSITION& pos) const {
  return static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
}

int CDocManager::GetDocumentCount() {
  int n = 0;
  POSITION pos = GetFirstDocTemplatePosition();
  while (pos) {
    CDocTemplate* tmpl = GetNextDocTemplate(pos);
    POSITION d = tmpl->GetFirstDocPosition();
    while (d) {
      tmpl->GetNextDoc(d);
      ++n;
    }
  }
  return n;
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName) { return OpenDocumentFile(lpszFileName, TRUE); }

CDocument* CDocManager::OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU) {
  if (!lpszFileName) return nullptr;
  CString name = lpszFileName;
  name.Trim('"');
  CString path = FullPath(name);
  CDocTemplate::Confidence best = CDocTemplate::noAttempt;
  CDocTemplate* bestTemplate = nullptr;
  CDocument* open = nullptr;
  POSITION pos = m_templateList.GetHeadPosition();
  while (pos) {
    auto* tmpl = static_cast<CDocTemplate*>(m_templateList.GetNext(pos));
    CDocument* match = nullptr;
    CDocTemplate::Confidence c = tmpl->MatchDocType(path, match);
    if (c > best) {
      best = c;
      bestTemplate = tmpl;
    }
    if (c == CDocTemplate::yesAlreadyOpen) {
      open = match;
      break;
    }
  }
  if (open) {
    POSITION v = open->GetFirstViewPosition();
    if (v) {
      if (CFrameWnd* frame = open->GetNextView(v)->GetParentFrame()) {
        frame->ActivateFrame();
        if (frame->GetParent()) {
          CWinApp* app = AfxGetApp();
          if (auto* main = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr; main && main != frame)
            main->ActivateFrame();
        }
      }
    }
    return open;
  }
  if (!bestTemplate) {
    ko::FrameworkMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
    return nullptr;
  }
  return bestTemplate->OpenDocumentFile(path, bAddToMRU, TRUE);
}

BOOL CDocManager::SaveAllModified() {
  POSITION pos = m_templateList.GetHeadPosition();
  while (pos)
    if (!static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->SaveAllModified()) return FALSE;
  return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL bEndSession) {
  POSITION pos = m_templateList.GetHeadPosition();
  while (pos) static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->CloseAllDocuments(bEndSession);
}

void CDocManager::OnFileNew() {
  if (m_templateList.IsEmpty()) {
    ko::FrameworkMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
    return;
  }
  // With several templates the first one makes the new document (no
  // template chooser here).
  static_cast<CDocTemplate*>(m_templateList.GetHead())->OpenDocumentFile(nullptr);
}

void CDocManager::OnIdle() {
  POSITION pos = m_templateList.GetHeadPosition();
  while (pos) static_cast<CDocTemplate*>(m_templateList.GetNext(pos))->OnIdle();
}
