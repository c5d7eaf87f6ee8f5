// CCustomizeIDBase: the base of every edition's customisation object. It
// answers the JSON commands common to all editions; edition classes add
// menu commands, JSON commands and command-id renumbering.
#pragma once

#include <memory>

#include "afx.h"

class CCmdUI;
namespace ZRAPPV2 {
class IZRAppV2;
}
using ZRAPPV2::IZRAppV2;

class CCustomizeIDBase : public CObject {
  DECLARE_DYNCREATE(CCustomizeIDBase)

 public:
  typedef std::shared_ptr<void> JsonResult;

  CCustomizeIDBase() = default;
  ~CCustomizeIDBase() override = default;

  void SetApp(IZRAppV2* app) { m_pApp = app; }

  virtual int OnCommand(UINT id);
  virtual int OnUpdateCommandUI(CCmdUI* cmdUI);
  virtual JsonResult DoJsonCmd(CString json, CString& reply, int param);
  virtual JsonResult DoBaseJsonCmd(CString json, CString& reply, int param);
  virtual int MapCommandID(int id);

  // The names under which the capability registry forwards to the object.
  int OnCustomizeCommand(UINT id) { return OnCommand(id); }
  int OnCustomizeUpdateUI(CCmdUI* cmdUI) { return OnUpdateCommandUI(cmdUI); }
  CString DoJsonCmdToPWVersionMgr(CString json, CString& reply, int param) {
    DoJsonCmd(json, reply, param);
    return reply;
  }
  int MapResourceID(int id) { return MapCommandID(id); }

 protected:
  IZRAppV2* m_pApp = nullptr;
  CMap<int, int, int, int> m_mapID;
};
