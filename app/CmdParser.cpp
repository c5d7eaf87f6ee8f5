#include "app/CmdParser.h"

#include <cstring>

CCmdParser::CCmdParser() : CCmdParser(CString(::GetCommandLineA())) {}

CCmdParser::CCmdParser(const CString& commandLine) : m_strCommandLine(commandLine) { m_strCommandLine.Trim(); }

CCmdParser::~CCmdParser() = default;

BOOL CCmdParser::NextToken(CString& token) {
  if (!m_token) return FALSE;
  token = m_token;
  m_token = strtok_r(nullptr, " ", &m_context);
  return TRUE;
}

BOOL CCmdParser::ReadOption(CString& name, CString& value) {
  CString token;
  if (!NextToken(token)) return FALSE;
  if (token[0] == '/' || token[0] == '-') {
    name = token.Mid(1);
    NextToken(value);
  } else {
    value = token;
  }
  return TRUE;
}

BOOL CCmdParser::GetFirstOption(CString& name, CString& value) {
  name.Empty();
  value.Empty();
  m_buffer.assign(size_t(m_strCommandLine.GetLength()) + 1, '\0');
  std::memcpy(m_buffer.data(), m_strCommandLine.GetString(), size_t(m_strCommandLine.GetLength()));
  m_context = nullptr;
  m_token = strtok_r(m_buffer.data(), " ", &m_context);
  if (!m_token) return FALSE;
  m_token = strtok_r(nullptr, " ", &m_context);  // the program path
  return ReadOption(name, value);
}

BOOL CCmdParser::GetNextOption(CString& name, CString& value) {
  name.Empty();
  value.Empty();
  return ReadOption(name, value);
}
