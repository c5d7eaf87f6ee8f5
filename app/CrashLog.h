// The crash logger's settings: the folder its dump files go to (created
// with its missing parents when set) and their file-name prefix.
#pragma once

#include "afx.h"

void SetCrashLogFolder(const CString& folder);
void SetCrashLogPrefix(const CString& prefix);
CString GetCrashLogFolder();
CString GetCrashLogPrefix();
