#include "core/services/CustomizeIDBase.h"

#include "KoJSON/KoJSON.h"
#include "app/AppLog.h"
#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/koApp.h"

IMPLEMENT_DYNCREATE(CCustomizeIDBase, CObject)

int CCustomizeIDBase::OnCommand(UINT) { return 0; }
int CCustomizeIDBase::OnUpdateCommandUI(CCmdUI*) { return 0; }
CCustomizeIDBase::JsonResult CCustomizeIDBase::DoJsonCmd(CString, CString&, int) { return JsonResult(); }
int CCustomizeIDBase::MapCommandID(int id) { return id; }

CCustomizeIDBase::JsonResult CCustomizeIDBase::DoBaseJsonCmd(CString json, CString& reply, int) {
  Json::Value root;
  Json::Reader reader;
  if (!reader.parse(json.GetString(), root, true) || !root.isObject()) return JsonResult();

  auto text = [&root](const char* name) -> CString {
    const Json::Value& v = root[name];
    return v.isString() ? CString(v.asString()) : CString();
  };
  CString name = text("FunctionName");
  if (name.IsEmpty()) name = text("CMD");

  if (name.CompareNoCase("GetAppVer") == 0) {
    reply.Format("%s,%s,%s", theApp.m_strVersionText.GetString(), theApp.m_strLangText.GetString(),
                 theApp.GetAppString("APPID").GetString());
  } else if (name.CompareNoCase("FroceUpdateVersion") == 0) {
    CFrameMgr* fm = GetFrameMgr();
    if (!fm) return JsonResult();
    // An upgrade description that comes with the command cannot be checked:
    // it is not used. The frame manager asks the program's own update
    // service whether an upgrade is due (kind 0).
    if (!text("XMLData").IsEmpty())
      GetKOLog()(KOLOG_ERROR).Write("CCustomizeIDBase::DoBaseJsonCmd FroceUpdateVersion: supplied description ignored");
    reply.Format("%d", fm->PWCodebaseUpgradeForce(0, CString()));
  } else if (name.CompareNoCase("GetConnMode") == 0) {
    int mode = 0;
    if (g_pKoc) {
      CUserLoginData* profile = g_pKoc->GetUserProfile();
      if (profile->DataMode == 1) mode = profile->NetConfig.NonAutoRTOption == 1 ? 1 : 2;
    }
    reply.Format("{\"ConnMode\" : \"%d\" }", mode);
  }
  return JsonResult();
}
