#include "core/link/ShellCmdAction.h"

#include "alerts/ShellCmdData.h"
#include "app/MainFrame.h"
#include "app/ZRAppV2.h"
#include "app/koApp.h"
#include "koStock/koStock.h"
#include "pages/menu/MainMenuMgr.h"

using namespace std::placeholders;

CShellCmdAction& CShellCmdAction::GetInstance() {
  static CShellCmdAction instance;
  return instance;
}

CShellCmdAction::CShellCmdAction() {
  auto frame = [this](bool (CShellCmdAction::*fn)(const CShellCmdData&, CMainFrame*)) -> Action {
    return [this, fn](const CShellCmdData& d, CMainFrame* f, IZRAppV2*) { return f && (this->*fn)(d, f); };
  };
  auto plugin = [this](int id, int command, int number) -> Action {
    return [this, id, command, number](const CShellCmdData& d, CMainFrame*, IZRAppV2* app) {
      return app && ToPlugin(d, app, id, command, number);
    };
  };
  m_group1 = {{1, frame(&CShellCmdAction::ImportResource)},
              {2, frame(&CShellCmdAction::OpenPageFile)},
              {3, frame(&CShellCmdAction::ImportSymbolList)},
              {4, plugin(2, 12, 0)},
              {5, plugin(3, 1, 2)},
              {6, plugin(8, 1, 3)},
              {7, plugin(2, 12, 1)}};
  m_group2 = {{8, frame(&CShellCmdAction::NotesLink)},
              {9, frame(&CShellCmdAction::TickPage)},
              {10, frame(&CShellCmdAction::TechPage)},
              {11, frame(&CShellCmdAction::BaseInfo)},
              {12, frame(&CShellCmdAction::Industry)}};
  m_group3 = {{13, frame(&CShellCmdAction::Companion)}};
  m_root = {{1, &m_group1}, {2, &m_group2}, {3, &m_group3}};
}

bool CShellCmdAction::Execute(const CShellCmdData* data, CMainFrame* frame, IZRAppV2* app) {
  if (!data) return false;
  auto group = m_root.find(data->nGroup);
  if (group == m_root.end()) return false;
  if (data->nGroup == 3 && theApp.GetAppString("APPID") != "KOPUS") return false;
  auto action = group->second->find(data->nCommand);
  if (action == group->second->end()) return false;
  return action->second(*data, frame, app);
}

bool CShellCmdAction::ImportResource(const CShellCmdData& d, CMainFrame* f) {
  f->ImportResourceFile(d.strArgument);
  return true;
}

bool CShellCmdAction::OpenPageFile(const CShellCmdData& d, CMainFrame* f) {
  if (!f->IsActiveViewReady()) return false;
  f->OpenDocumentFile(d.strArgument, 0);
  return true;
}

bool CShellCmdAction::ImportSymbolList(const CShellCmdData& d, CMainFrame* f) {
  f->ImportSymbolListFile(d.strArgument);
  return true;
}

bool CShellCmdAction::ToPlugin(const CShellCmdData& d, IZRAppV2* app, int plugin, int command, int number) {
  EXTUIMODULE::IExtUIModule* module = nullptr;
  if (!app->GetExtUIModule(plugin, &module) || !module) return false;
  CString text;
  text.Format("%d%c%s", number, '|', d.strArgument.GetString());
  module->RunAction(command, text);
  return true;
}

bool CShellCmdAction::NotesLink(const CShellCmdData& d, CMainFrame* f) {
  CString link;
  link.Format("%s,%s", d.strVersion.GetString(), d.strArgument.GetString());
  SetNotesLinkText(link);
  f->OpenNotesLink();
  return true;
}

bool CShellCmdAction::TickPage(const CShellCmdData& d, CMainFrame* f) {
  if (d.strArgument.IsEmpty()) return false;
  f->OpenPageByKey(d.strArgument, 1, -1);
  return true;
}

bool CShellCmdAction::TechPage(const CShellCmdData& d, CMainFrame* f) {
  if (d.strArgument.IsEmpty()) return false;
  f->OpenPageByKey(d.strArgument, 0, -1);
  return true;
}

bool CShellCmdAction::BaseInfo(const CShellCmdData& d, CMainFrame* f) {
  if (d.strArgument.IsEmpty()) return false;
  CStaticKey key(d.strArgument);
  CString field;
  if (key.GetFieldString(136, field, 0) == LONG(0x80000000)) return false;
  CString url = g_pMainMenuMgr ? g_pMainMenuMgr->GetUrlItem(110) : CString();
  if (url.IsEmpty()) return false;
  url.Replace("&c=%s", "");
  url.Replace("&amp;c=%s", "");
  CString formatted;
  formatted.Format(url.GetString(), field.GetString(), d.strArgument.GetString());
  f->OpenUrl(theApp.ExpandMacros(formatted), 0);
  return true;
}

bool CShellCmdAction::Industry(const CShellCmdData& d, CMainFrame* f) {
  if (d.strArgument.IsEmpty()) return false;
  CString url = g_pMainMenuMgr ? g_pMainMenuMgr->GetUrlItem(10) : CString();
  if (url.IsEmpty()) return false;
  CString formatted;
  formatted.Format(url.GetString(), d.strArgument.GetString());
  f->OpenUrl(theApp.ExpandMacros(formatted), 0);
  return true;
}

bool CShellCmdAction::Companion(const CShellCmdData& d, CMainFrame* f) {
  if (d.strArgument.IsEmpty()) return false;
  int q = d.strArgument.Find('?');
  if (q < 0) return false;
  CString verb = d.strArgument.Left(q), arg = d.strArgument.Mid(q + 1);
  int next = arg.Find('?');
  if (next >= 0) arg = arg.Left(next);
  if (verb.CompareNoCase("execk") == 0) {
    f->OpenPageByKey(arg, 0, -1);
  } else if (verb.CompareNoCase("execTick") == 0) {
    f->OpenPageByKey(arg, 1, -1);
  } else if (verb.CompareNoCase("openpage") == 0) {
    f->OpenPageByNumber(arg);
  }
  return true;
}
