// A second copy's shell command ("ShellCmd:" text), parsed into its
// condition, group, command, argument and version; and the notes-link text.
#pragma once

#include "afx.h"

class CShellCmdData {
 public:
  int nCondition = 0;  // 1: the user must be logged in; 2: the main frame must be ready
  int nGroup = 0;
  UINT nCommand = 0;
  CString strArgument;
  CString strVersion;

  // Parses the text after "ShellCmd:"; FALSE when no command matches.
  BOOL Parse(const CString& text);
};

// The notes-link text: set by the notes-link action, consumed by the notes page.
void SetNotesLinkText(const CString& text);
// "1.0,<link>" gives the link (logged and then emptied); anything else an
// empty text.
CString TakeNotesLinkText();

// The companion-command reader: the command of a first copy's joined
// arguments or of the US launch data's action; FALSE when none is
// recognised.
BOOL ReadCompanionCommand(const CString& text, CShellCmdData& command);
// The program's one pending command, carried out by the frame manager once
// its main window exists: StorePendingCommand replaces it, TakePendingCommand
// hands it over once (FALSE when none is pending).
void StorePendingCommand(const CShellCmdData& command);
BOOL TakePendingCommand(CShellCmdData& command);
