#include "core/endpoints/InitRule.h"

#include <cstdlib>
#include <map>

#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/ZRAppV2.h"
#include "core/store/CppSQLite3.h"
#include "core/util/Watcher.h"
#include "koRcFile/koRcFile.h"
#include "koUtil/Split.h"
#include "koXmlKit3/koXmlKit3.h"
#include "pages/menu/MainMenuMgr.h"

namespace {

const char kRuleFile[] = "InitRule.xml";

const std::vector<std::vector<int>>& RuleTable() {
  static const std::vector<std::vector<int>> table = {
      {},                                                                                 // 0
      {},                                                                                 // 1
      {},                                                                                 // 2
      {},                                                                                 // 3
      {2115, 2116, 2117, 2118, 2119, 2121, 2102, 2105, 2107, 2108, 2109, 2110},           // 4
      {1113, 1147},                                                                       // 5
      {2122},                                                                             // 6
      {2115, 2116, 2117, 2118, 2119, 2121, 2228, 1113, 1147},                             // 7
      {1156},                                                                             // 8
      {2204},                                                                             // 9
      {},                                                                                 // 10
      {712, 752, 2240},                                                                   // 11
      {2210, 2209},                                                                       // 12
      {},                                                                                 // 13
      {1042, 2261},                                                                       // 14
      {631, 632, 757, 886, 1051, 1057, 1131, 1117, 1157, 2201},                           // 15
      {712, 2240, 2273},                                                                  // 16
      {710, 1035, 2249},                                                                  // 17
      {1025, 2114, 2140, 2239},                                                           // 18
      {2139, 2141},                                                                       // 19
      {832, 951, 1086, 2218, 2219},                                                       // 20
      {832, 951, 2142, 2218, 2219, 2302, 2144, 2145, 2304, 2305},                         // 21
      {2355, 2356, 2357, 2358},                                                           // 22
      {2106},                                                                             // 23
      {1037, 1090, 1091, 1092, 1093, 1094, 1085, 1086, 1088, 1089, 1111, 1116, 1119, 1137},  // 24
      {1044, 732, 910, 952, 1085, 2206, 2207, 2230},                                      // 25
      {2151},                                                                             // 26
  };
  return table;
}

CString RuleFilePath() {
  CString path;
  path.Format("%s\\%s", g_pConfig->GetUserDataPath().GetString(), kRuleFile);
  return path;
}

void ResetFiles(const std::vector<int>& ids) {
  std::vector<CString> names;
  for (int id : ids) {
    CString name;
    koRcMapIDToFileName(id, name);
    if (!name.IsEmpty()) names.push_back(name);
  }
  for (const CString& name : names) koRcDoResetSysFileByName(name);
}

void WriteRuleFile() {
  PugiXMLHelper::CPugiXmlDocument doc;
  doc.SetDeclaration("1.0", "");
  auto rule = doc.AppendChild("Setting").AppendChild("InitRule");
  rule.SetAttribute("ver", "1.0");
  CString value;
  value.Format("%d", kCurrentInitRule);
  rule.SetAttribute("value", value);
  doc.SaveFile(RuleFilePath(), "  ", pugi::format_default, pugi::encoding_utf8);
}

}  // namespace

const std::vector<int>& GetInitRuleFiles(int version) {
  static const std::vector<int> none;
  return version >= 0 && version <= kCurrentInitRule ? RuleTable()[size_t(version)] : none;
}

const std::vector<int>& GetFirstInstallFiles() {
  static const std::vector<int> ids = {2355, 2356, 2357, 2358, 2115, 2116, 2117, 2118, 2119, 2121,
                                       2111, 2114, 2102, 2105, 2107, 2108, 2109, 2110, 2122, 1113,
                                       1147, 1156, 2204, 712,  752,  2240, 710,  1035, 2249};
  return ids;
}

bool HasInitRuleFile() {
  if (!g_pConfig) return false;
  WIN32_FIND_DATA data;
  HANDLE find = FindFirstFile(RuleFilePath(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  return true;
}

void ApplyInitRules(bool mainFamily) {
  if (!g_pConfig) return;
  if (HasInitRuleFile()) {
    if (mainFamily) {
      PugiXMLHelper::CPugiXmlDocument doc;
      if (!doc.LoadFile(RuleFilePath())) return;  // tried again at the next login
      int stored = atoi(doc.SelectSingleNode("/Setting/InitRule").Attribute("value").Value());
      if (stored >= kCurrentInitRule) return;
      for (int v = kCurrentInitRule; v >= 0 && v > stored; --v) {
        if (v < 4) FixSensorListBarCount();
        ResetFiles(GetInitRuleFiles(v));
      }
    }
  } else if (mainFamily) {
    ResetFiles(GetFirstInstallFiles());
  }
  WriteRuleFile();
}

CString ModuleUrlFileName(const CString& url) {
  CStringArray parts;
  koUtil_fnSplit(url, parts, '?', TRUE);
  if (parts.GetSize() == 0) return CString();
  CString part = parts[0];
  if (part.IsEmpty()) return CString();
  CString name = part.Mid(part.ReverseFind('\\') + 1);
  if (name.IsEmpty()) name = part.Mid(part.ReverseFind('/') + 1);
  return name;
}

void ResetMenuModuleFiles() {
  std::map<CString, CString> names;
  CKOMap map;
  if (g_pMainMenuMgr) {
    if (CMapMgr* group = g_pMainMenuMgr->GetMenuInfoByCmd(1952)) group->GetMap(1952, map);
  }
  for (INT_PTR i = 0; i < map.GetSize(); ++i) {
    CString url = map.GetNode(i).Url;
    if (url.IsEmpty()) continue;
    CString name = ModuleUrlFileName(url);
    if (!name.IsEmpty()) names.emplace(name, name);
  }
  CStringArray pieces;
  koUtil_fnSplit(LoadEditionString(65100, false), pieces, ',', TRUE);
  for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
    CString name;
    koRcMapIDToFileName(atoi(pieces[i]), name);
    if (!name.IsEmpty()) names.emplace(name, name);
  }
  for (const auto& entry : names) koRcDoResetSysFileByName(entry.first);
}

void FixSensorListBarCount() {
  CFrameMgr* frames = GetFrameMgr();
  IZRAppV2* app = frames ? frames->GetAppService() : nullptr;
  if (!app) return;
  CString folder = app->GetString("User.LMFOLDER");
  if (folder.IsEmpty()) return;
  CString path;
  path.Format("%s\\%s\\%s", folder.GetString(), "ZRSensor", "SensorList.sqlite");
  try {
    CppSQLite3DB db;
    db.Open(path);
    CString sql;
    sql.Format("UPDATE SensorList SET TotalBar = %d WHERE TotalBar = 300", -1);
    db.RunStatement(sql);
    db.Close();
  } catch (const CppSQLite3Exception&) {
    // A missing folder, database or table leaves nothing to repair.
  }
}

CString LoadEditionString(UINT id, bool withTitle) { return LoadAppString(id, withTitle ? TRUE : FALSE); }
