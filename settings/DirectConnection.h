// The user's Internet connection setting: "DefaultConnectionSettings" of
// HKEY_CURRENT_USER "Software\Microsoft\Windows\CurrentVersion\Internet
// Settings\Connections", whose flags byte (offset 8) 1 means a direct
// connection only.
#pragma once

#include "afx.h"

// Sets the flags byte to 1 unless it already is (a missing or short value
// is made long enough); TRUE when the value is or becomes 1.
BOOL SetDirectInternetConnection();
