// The notification centre: a docking-pane manager of a main frame that holds
// exactly one pane (id and caption string 6706), docked at the right edge,
// hidden after it is made and shown or hidden again by a toggle. No window is
// attached to the pane: it shows its caption and frame only. Its auto-hide
// strip takes no room at the frame's edge.
#pragma once

#include "afx.h"
#include "toolkit/xtp_commandbars.h"
#include "toolkit/xtp_docking.h"

const UINT IDP_ZRMSGPANE = 6706;

class CZRMsgPane : public CXTPDockingPane {
 public:
  explicit CZRMsgPane(CXTPDockingPaneLayout* pLayout) : CXTPDockingPane(pLayout) {}
};

class CZRMsgPaneAutoHidePanel : public CXTPDockingPaneAutoHidePanel {
 public:
  explicit CZRMsgPaneAutoHidePanel(CXTPDockingPaneLayout* pLayout) : CXTPDockingPaneAutoHidePanel(pLayout) {}
  // Keeps a window while it holds panes, closes the slid-out pane, and
  // leaves the frame's rectangle and its own window's place as they are.
  void LayoutSidePanel(CWnd* pParent, CRect& rect, LPVOID lParam) override;
};

class CZRMsgPaneManager : public CXTPDockingPaneManager {
 public:
  CZRMsgPaneManager() = default;
  ~CZRMsgPaneManager() override;

  CXTPDockingPaneBase* OnCreatePane(XTPDockingPaneType type, CXTPDockingPaneLayout* pLayout) override;
  // Installs the manager in the site (the owner frame) and makes the hidden
  // notification pane.
  virtual void InitPanes(CWnd* pSite);
  virtual void DestroyPanes();

  // True when the pane exists and is neither auto-hidden nor closed.
  bool IsMsgPaneVisible() const;
  // Hides a shown pane; shows a hidden or closed one with the focus.
  void ToggleMsgPane();
};

// The owner frame's part: makes, hands out and removes the manager.
class CZRMsgPaneHost {
 public:
  CZRMsgPaneHost() = default;
  ~CZRMsgPaneHost();
  CZRMsgPaneHost(const CZRMsgPaneHost&) = delete;
  CZRMsgPaneHost& operator=(const CZRMsgPaneHost&) = delete;

  // Installs the manager in the frame; the pane then shares the icons of the
  // command bars when the frame has some. FALSE when no manager was made.
  BOOL InstallMsgPane(CFrameWnd* pFrame, CXTPCommandBarsSiteBase* pBarsSite);
  // Destroys the panes and the manager; nothing without one.
  void RemoveMsgPane();
  // The manager, or null when none is installed.
  CZRMsgPaneManager* GetMsgPaneManager() const { return m_pMsgPaneMgr; }

 private:
  CZRMsgPaneManager* m_pMsgPaneMgr = nullptr;
};
