// The frame manager's texts and tray icons.
#include "app/FrameMgr.h"
#include "app/MainFrame.h"
#include "app/koApp.h"
#include "core/link/RequestEncrypt.h"
#include "core/util/Watcher.h"
#include "koUtil/EncryptEngine.h"
#include "pages/status/KOStatusBar.h"

namespace {

// The tip of each connection state, in state order.
const UINT kStateTextIds[] = {37374, 37375, 37376, 37379, 37378, 37377};

}  // namespace

CString CFrameMgr::EncryptText(const CString& text, const CString& prefix) const {
  if (text.IsEmpty()) return CString();
  CEncryptEngine engine;
  CString seed, cipher;
  if (engine.Init() < 0 || engine.GenSeed(prefix + GetRequestKeyText(), seed) < 0) return CString();
  if (engine.EncryptMessage(seed, text, cipher) < 0) return CString();
  return cipher;
}

CWnd* CFrameMgr::GetOwnerWindow() {
  // The frame manager's own window, once it is one.
  return dynamic_cast<CWnd*>(this);
}

BOOL CFrameMgr::CreateTrayIcons() {
  CString name = LoadAppString(57344, FALSE);
  for (UINT id : kStateTextIds) m_arrTrayTips.Add(name + " - " + LoadAppString(id, FALSE));
  if (!m_mainTrayIcon.Create(name, GetOwnerWindow(), 6688, 2, 1940, false)) return FALSE;
  const UINT frames[] = {159, 160, 161, 162};
  m_mainTrayIcon.SetAnimationIcons(frames, 4);
  m_mainTrayIcon.SetIcon(6688);
  if (HasAppModeText()) CreateReportTrayIcon();
  return TRUE;
}

BOOL CFrameMgr::CreateReportTrayIcon() {
  if (m_reportTrayIcon.HasWindow()) return TRUE;
  CString tip;
  tip.Format("%s %s", LoadAppString(57344, FALSE).GetString(), LoadAppString(37239, FALSE).GetString());
  if (!m_reportTrayIcon.Create(tip, GetOwnerWindow(), 7020, 0, 0, false)) return FALSE;
  const UINT frames[] = {7023, 7024};
  m_reportTrayIcon.SetAnimationIcons(frames, 2);
  return TRUE;
}

BOOL CFrameMgr::EnsureReportTrayIcon() {
  if (!m_reportTrayIcon.HasWindow()) CreateReportTrayIcon();
  for (int i = 0; i < GetMainFrameCount(); ++i) {
    CMainFrame* frame = GetMainFrame(i);
    if (CKOStatusBar* bar = frame ? frame->GetStatusBar() : nullptr) bar->AddReportIndicator();
  }
  return TRUE;
}

CString CFrameMgr::GetTrayStateText(int index) const {
  return index >= 0 && index < m_arrTrayTips.GetSize() ? m_arrTrayTips[index] : CString();
}
