// CCmdParser: the command line read as options. Tokens are the pieces
// between spaces (runs of spaces are one separator; double quotes do not
// group). A token beginning with "/" or "-" is an option: its name is the
// rest of the token and its value the token after it (empty when none
// follows). Any other token is a value without a name. The first token,
// the program path, is skipped.
#pragma once

#include <vector>

#include "afx.h"

class CCmdParser : public CCommandLineInfo {
 public:
  // The process's command line.
  CCmdParser();
  // A given command line (with its program path first).
  explicit CCmdParser(const CString& commandLine);
  ~CCmdParser() override;

  BOOL GetFirstOption(CString& name, CString& value);
  BOOL GetNextOption(CString& name, CString& value);
  CString GetCommandLine() const { return m_strCommandLine; }

 private:
  BOOL ReadOption(CString& name, CString& value);
  // The next token, or FALSE when the line is used up.
  BOOL NextToken(CString& token);

  CString m_strCommandLine;
  std::vector<char> m_buffer;
  char* m_context = nullptr;
  char* m_token = nullptr;
};
