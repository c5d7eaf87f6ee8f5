// CMainFrame: a main window of the program. This part holds its page table
// of user-action records and its active page; the window comes with the
// main frame's own work.
#pragma once

#include <map>
#include <memory>

#include "afx.h"
#include "ui/ui.h"
#include "core/ui/colour/ColorSet.h"

class CKOStatusBar;
class CUserLogPageData;

class CMainFrame : public CWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // The frame's window: a top-level window captioned with the application
  // title, owned by the frame manager's window. A frame made this way is
  // deleted with its window.
  BOOL CreateFrame(HWND owner);
  // The idle update of the active page view.
  void OnIdleUpdate();
  // Opens a program or web address in the frame.
  virtual void OpenAddress(const CString& address);

  // The number of the active page; -1 when none.
  int GetActivePageIndex() const { return m_nActivePage; }
  void SetActivePageIndex(int page) { m_nActivePage = page; }

  // The frame's status bar, or none.
  CKOStatusBar* GetStatusBar() const { return m_pStatusBar; }
  void SetStatusBar(CKOStatusBar* bar) { m_pStatusBar = bar; }

  // The frame's colour set.
  CColorSet* GetColorSet() { return &m_colorSet; }

  // Refreshes the notice window from the user's extra values; 0 when the
  // frame has no notice window.
  int RefreshNoticeWindow();

  // Commands the shell-command actions and helpers ask of the frame. Their
  // work (files, documents, pages, links) comes with the main frame's own
  // parts; here they report that nothing was opened.
  virtual void ImportResourceFile(const CString& path);
  virtual void* OpenDocumentFile(const CString& pathOrUrl, int flags);
  virtual BOOL IsActiveViewReady();
  virtual void ImportSymbolListFile(const CString& path);
  virtual void OpenUrl(const CString& url, int flags);
  virtual int OpenPageByKey(const CString& symbol, int pageKind, int extra);
  virtual int OpenPageByNumber(const CString& number);
  virtual void OpenNotesLink();

  // A page's user-action record: written and read only while user-action
  // logging is on; a page's record is made at its first write.
  void SetPageLogAttr(int page, int key, const CString& text);
  CString GetPageLogAttr(int page, int key) const;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT cs);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnClose();
  afx_msg void OnDestroy();
  void PostNcDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  int m_nActivePage = -1;
  CKOStatusBar* m_pStatusBar = nullptr;
  CColorSet m_colorSet;
  std::map<int, std::shared_ptr<CUserLogPageData>> m_pageLog;
  bool m_bAutoDelete = false;
  CFont m_titleFont;
  CFont m_textFont;
};
