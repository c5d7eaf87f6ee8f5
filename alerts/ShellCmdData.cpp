#include "alerts/ShellCmdData.h"

#include <mutex>
#include <unordered_map>

#include "RHUtil/RHUtil.h"
#include "app/AppLog.h"
#include "app/koApp.h"
#include "koHashUtil/koHashUtil.h"

namespace {

struct Entry {
  int condition, group;
  UINT command;
};

std::mutex g_notesLock;
CString g_notesLink;

CString VersionOf(const CString& first) {
  int v = first.Find('v');
  return v < 0 ? CString() : first.Mid(v + 1);
}

}  // namespace

BOOL CShellCmdData::Parse(const CString& text) {
  static const std::unordered_map<CString, Entry, CStringHash> verbs = {
      {"km", {1, 2, 8}}, {"tick", {1, 2, 9}}, {"k", {1, 2, 10}}, {"baseinfo", {1, 2, 11}}, {"industry", {1, 2, 12}}};
  static const std::unordered_map<CString, Entry, CStringHash> exts = {
      {".koo", {1, 1, 1}}, {".koox", {1, 1, 1}}, {".kpg", {1, 1, 2}},  {".ksl", {1, 1, 3}},
      {".lmb", {2, 1, 4}}, {".ksr", {2, 1, 5}},  {".ksrx", {2, 1, 5}}, {".kst", {2, 1, 6}},
      {".kstx", {2, 1, 6}}, {".btreport", {2, 1, 7}}};
  CStringArray f;
  RHUtil_gfnSplit(text, f, ',', 0);
  if (f.GetSize() > 2) {
    CString verb = f[1];
    verb.MakeLower();
    auto it = verbs.find(verb);
    if (it != verbs.end()) {
      nCondition = it->second.condition;
      nGroup = it->second.group;
      nCommand = it->second.command;
      strArgument = f[2];
      strVersion = VersionOf(f[0]);
      return TRUE;
    }
  }
  if (f.GetSize() > 3) {
    CString verb = f[1];
    verb.MakeLower();
    if (verb == "pw" && theApp.GetAppString("APPID") == "KOPUS") {
      if (f[2].CompareNoCase("Action") != 0 || f[3].IsEmpty()) return FALSE;
      nCondition = 1;
      nGroup = 3;
      nCommand = 13;
      strArgument = f[3];
      strVersion = VersionOf(f[0]);
      return TRUE;
    }
  }
  if (f.GetSize() < 1) return FALSE;
  for (int n : {9, 5, 4}) {
    CString tail = f[0].Right(n);
    tail.MakeLower();
    auto it = exts.find(tail);
    if (it != exts.end()) {
      nCondition = it->second.condition;
      nGroup = it->second.group;
      nCommand = it->second.command;
      strArgument = f[0];
      return TRUE;
    }
  }
  return FALSE;
}

void SetNotesLinkText(const CString& text) {
  std::lock_guard<std::mutex> lock(g_notesLock);
  g_notesLink = text;
}

CString TakeNotesLinkText() {
  CString text;
  {
    std::lock_guard<std::mutex> lock(g_notesLock);
    text = g_notesLink;
    g_notesLink.Empty();
  }
  if (text.IsEmpty()) return CString();
  GetKOLog()(KOLOG_INFO).Write("KMURL:%s", text.GetString());
  CStringArray parts;
  RHUtil_gfnSplit(text, parts, ',', 0);
  if (parts.GetSize() > 1 && parts[0] == "1.0") return parts[1];
  return CString();
}

namespace {
std::mutex g_pendingLock;
bool g_hasPending = false;
CShellCmdData g_pending;
}  // namespace

BOOL ReadCompanionCommand(const CString& text, CShellCmdData& command) {
  CShellCmdData parsed;
  if (!parsed.Parse(text)) return FALSE;
  command = parsed;
  return TRUE;
}

void StorePendingCommand(const CShellCmdData& command) {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  g_pending = command;
  g_hasPending = true;
}

BOOL TakePendingCommand(CShellCmdData& command) {
  std::lock_guard<std::mutex> lock(g_pendingLock);
  if (!g_hasPending) return FALSE;
  command = g_pending;
  g_hasPending = false;
  return TRUE;
}
