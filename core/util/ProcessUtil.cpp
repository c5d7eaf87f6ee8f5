#include "core/util/ProcessUtil.h"

#include <unistd.h>

#include <cstdlib>
#include <set>

#include "KOSObj/KOSObj.h"
#include "RHUtil/RHUtil.h"
#include "app/MainFrame.h"
#include "app/koApp.h"
#include "pages/status/KOStatusBar.h"
#include "shell/shell.h"

namespace {

// The file name of a program path; "x.exe" also names the program "x".
bool NameMatches(const char* path, const CString& exeName) {
  CString file = PathFindFileName(path);
  if (file.CompareNoCase(exeName) == 0) return true;
  CString bare = exeName;
  if (bare.GetLength() > 4 && bare.Right(4).CompareNoCase(".exe") == 0) bare = bare.Left(bare.GetLength() - 4);
  return file.CompareNoCase(bare) == 0;
}

// The snapshot lists this user's processes only; this process is never one
// to end.
HANDLE FindProcess(const std::function<bool(const PROCESSENTRY32&)>& match, DWORD* pidOut) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return nullptr;
  PROCESSENTRY32 e = {};
  e.dwSize = sizeof e;
  HANDLE found = nullptr;
  for (BOOL ok = Process32First(snap, &e); ok; ok = Process32Next(snap, &e)) {
    if (e.th32ProcessID == DWORD(getpid()) || !match(e)) continue;
    found = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, e.th32ProcessID);
    if (pidOut) *pidOut = e.th32ProcessID;
    break;
  }
  CloseHandle(snap);
  return found;
}

BOOL KillLoop(const std::function<HANDLE(DWORD*)>& find, DWORD waitMs) {
  std::set<DWORD> givenUp;
  for (;;) {
    DWORD pid = 0;
    HANDLE h = find(&pid);
    if (!h) return TRUE;
    // A process that was asked to end before and is still listed cannot
    // be ended: stop rather than try for ever.
    if (!givenUp.insert(pid).second) {
      CloseHandle(h);
      return TRUE;
    }
    if (TerminateProcess(h, 0xFFFFFFFF)) WaitForSingleObject(h, waitMs);
    CloseHandle(h);
  }
}

}  // namespace

HANDLE FindProcessByName(const CString& exeName) {
  return FindProcess([&](const PROCESSENTRY32& e) { return NameMatches(e.szExeFile, exeName); }, nullptr);
}

HANDLE OpenProcessById(DWORD pid) {
  return FindProcess([&](const PROCESSENTRY32& e) { return e.th32ProcessID == pid; }, nullptr);
}

BOOL KillProcessesByName(const CString& exeName, DWORD waitMs) {
  return KillLoop(
      [&](DWORD* pid) {
        return FindProcess([&](const PROCESSENTRY32& e) { return NameMatches(e.szExeFile, exeName); }, pid);
      },
      waitMs);
}

BOOL KillProcessById(DWORD pid, DWORD waitMs) {
  return KillLoop([&](DWORD* out) { return FindProcess([&](const PROCESSENTRY32& e) { return e.th32ProcessID == pid; }, out); },
                  waitMs);
}

BOOL IsPaneKindHidden(int kind) {
  bool hidden = kind == 14 || kind == 15;
  if (kind == 17 && theApp.GetTradeMode() != 2) hidden = true;
  if (theApp.GetHiddenPaneKinds().count(kind)) hidden = true;
  return hidden;
}

BOOL IsNotUsEdition() { return theApp.GetAppString("APPID") != "KOPUS"; }

int CanRunPageCommand(UINT command, CMainFrame* frame, CFrameMgr*) {
  if (!frame || !frame->GetStatusBar()) return 1;
  int kind = frame->GetStatusBar()->GetPageTabKind(frame->GetActivePageIndex());
  if ((command == 6001 || command == 6002) && kind == 3) return 0;
  return 1;
}

void SetVersionCheck(BOOL on) { KOSSetVersionCheck(on); }

int ParseSegmentDescriptor(const CString& text, std::vector<DescriptorSegment>& segments) {
  if (text.IsEmpty()) return 0;
  segments.clear();
  CStringArray pieces;
  RHUtil_gfnSplit(text, pieces, '[', 1);
  for (INT_PTR i = 0; i < pieces.GetSize(); ++i) {
    const CString& piece = pieces[i];
    if (piece.Find(']') < 0) {
      DescriptorSegment s;
      s.text = piece;
      segments.push_back(s);
      continue;
    }
    CStringArray parts;
    RHUtil_gfnSplit(piece, parts, ']', 1);
    if (parts.GetSize() < 1) continue;
    CStringArray fields;
    RHUtil_gfnSplit(parts[0], fields, ';', 0);
    if (fields.GetSize() >= 1) {
      int kind = std::atoi(fields[0]);
      auto values = [](const CString& list) {
        CStringArray v;
        RHUtil_gfnSplit(list, v, ',', 0);
        std::vector<CString> out;
        for (INT_PTR k = 0; k < v.GetSize(); ++k) out.push_back(v[k]);
        return out;
      };
      if (kind == 1 && fields.GetSize() >= 3) {
        DescriptorSegment s;
        s.kind = 1;
        s.text = fields[1];
        s.values = values(fields[2]);
        segments.push_back(s);
      } else if (kind == 2 && fields.GetSize() >= 2) {
        DescriptorSegment s;
        s.kind = 2;
        s.values = values(fields[1]);
        segments.push_back(s);
      }
      if (parts.GetSize() >= 2) {
        DescriptorSegment s;
        s.text = parts[1];
        segments.push_back(s);
      }
    }
  }
  return 0;
}
