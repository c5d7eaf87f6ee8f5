// Process, edition, page-command and descriptor helpers.
#pragma once

#include <vector>

#include "afx.h"

class CFrameMgr;
class CMainFrame;

// A process of this user (other than this one) running the named program;
// a handle that may wait for and end it, or none.
HANDLE FindProcessByName(const CString& exeName);
HANDLE OpenProcessById(DWORD pid);
// Ends every such process; gives up on one that does not end.
BOOL KillProcessesByName(const CString& exeName, DWORD waitMs);
BOOL KillProcessById(DWORD pid, DWORD waitMs);

BOOL IsPaneKindHidden(int kind);
BOOL IsNotUsEdition();
int CanRunPageCommand(UINT command, CMainFrame* frame, CFrameMgr* frameMgr);
void SetVersionCheck(BOOL on);

struct DescriptorSegment {
  int kind = 0;  // 0 plain text, 1 titled list, 2 untitled list
  CString text;
  std::vector<CString> values;
};
int ParseSegmentDescriptor(const CString& text, std::vector<DescriptorSegment>& segments);
