// The document manager's file prompts: the common file dialog with a
// filter of each document type ("Test Files (*.tdc)|*.tdc|") and all files.
#include "ui/app.h"
#include "ui/commdlg.h"
#include "ui/doc.h"

namespace {

// One filter entry of a template; its extension (first of a list) as the
// default extension when none is set yet.
void AppendFilter(CString& filter, CDocTemplate* tmpl, CString* defaultExt) {
  CString name, ext;
  if (!tmpl->GetDocString(name, CDocTemplate::filterName) || name.IsEmpty()) return;
  if (!tmpl->GetDocString(ext, CDocTemplate::filterExt) || ext.IsEmpty()) return;
  // "*.a;*.b" from ".a;.b".
  CString pattern, part;
  for (int i = 0; AfxExtractSubString(part, ext, i, ';'); ++i) {
    if (part.IsEmpty()) continue;
    if (!pattern.IsEmpty()) pattern += ";";
    pattern += "*" + part;
    if (defaultExt && defaultExt->IsEmpty()) *defaultExt = part.Mid(part[0] == '.' ? 1 : 0);
  }
  filter += name + "|" + pattern + "|";
}

}  // namespace

void CDocManager::OnFileOpen() {
  CString name;
  if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr)) return;
  if (CWinApp* app = AfxGetApp()) app->OpenDocumentFile(name);
}

BOOL CDocManager::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                   CDocTemplate* pTemplate) {
  CString filter, defaultExt;
  if (pTemplate) {
    AppendFilter(filter, pTemplate, &defaultExt);
  } else {
    POSITION pos = GetFirstDocTemplatePosition();
    while (pos) AppendFilter(filter, GetNextDocTemplate(pos), &defaultExt);
  }
  filter += ko::FrameworkString(AFX_IDS_ALLFILTER) + "|*.*||";
  CFileDialog dlg(bOpenFileDialog, defaultExt.IsEmpty() ? nullptr : LPCTSTR(defaultExt), fileName,
                  lFlags | OFN_HIDEREADONLY | (bOpenFileDialog ? 0 : OFN_OVERWRITEPROMPT), filter,
                  AfxGetMainWnd());
  CString title = ko::FrameworkString(nIDSTitle);
  dlg.m_ofn.lpstrTitle = title;
  if (dlg.DoModal() != IDOK) return FALSE;
  fileName = dlg.GetPathName();
  return TRUE;
}
