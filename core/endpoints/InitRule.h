// Reset of stale system files at login: "InitRule.xml" in the user data
// folder records the last rule version applied; every newer version's
// system files are restored from their built-in versions once, then the
// current version is recorded. The same pass repairs the script-alert
// database and resets the files of the server-endpoint module map.
#pragma once

#include <vector>

#include "afx.h"

// The rule version the program records.
const int kCurrentInitRule = 26;

// The system-file ids of one rule version (empty outside 0..26).
const std::vector<int>& GetInitRuleFiles(int version);
// The system-file ids reset at a first install.
const std::vector<int>& GetFirstInstallFiles();

// Whether "InitRule.xml" exists in the user data folder.
bool HasInitRuleFile();
// The rule pass; `mainFamily` is the edition test of the main product
// family.
void ApplyInitRules(bool mainFamily);
// Resets the files named by module map 1952 and by string 65100.
void ResetMenuModuleFiles();
// Sets TotalBar to -1 where it is 300 in the user's "SensorList.sqlite".
void FixSensorListBarCount();
// The edition's text of string `id` (with the application title put in
// when `withTitle`).
CString LoadEditionString(UINT id, bool withTitle);

// The file name a module-map address names: the text before "?", after
// its last "\" (else after its last "/" when it ends in "\").
CString ModuleUrlFileName(const CString& url);
