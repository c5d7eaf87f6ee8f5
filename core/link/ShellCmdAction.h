// The actions that carry out a second copy's shell commands in the running
// copy: files opened or imported by their extension, symbol pages, web
// pages of a symbol, the notes link and the companion program's actions.
#pragma once

#include <functional>
#include <map>

#include "afx.h"

class CMainFrame;
class CShellCmdData;
namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;

class CShellCmdAction {
 public:
  typedef std::function<bool(const CShellCmdData&, CMainFrame*, IZRAppV2*)> Action;

  static CShellCmdAction& GetInstance();
  bool Execute(const CShellCmdData* data, CMainFrame* frame, IZRAppV2* app);

 private:
  CShellCmdAction();

  bool ImportResource(const CShellCmdData& d, CMainFrame* f);
  bool OpenPageFile(const CShellCmdData& d, CMainFrame* f);
  bool ImportSymbolList(const CShellCmdData& d, CMainFrame* f);
  bool ToPlugin(const CShellCmdData& d, IZRAppV2* app, int plugin, int command, int number);
  bool NotesLink(const CShellCmdData& d, CMainFrame* f);
  bool TickPage(const CShellCmdData& d, CMainFrame* f);
  bool TechPage(const CShellCmdData& d, CMainFrame* f);
  bool BaseInfo(const CShellCmdData& d, CMainFrame* f);
  bool Industry(const CShellCmdData& d, CMainFrame* f);
  bool Companion(const CShellCmdData& d, CMainFrame* f);

  std::map<int, std::map<UINT, Action>*> m_root;
  std::map<UINT, Action> m_group1, m_group2, m_group3;
};
