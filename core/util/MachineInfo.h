// Machine facts (network adapters, host name, processor, install folders),
// a URL syntax check, and opening addresses in the user's browser.
#pragma once

#include "afx.h"

// One "%03d-...-%03d" text per adapter (with ": ip" when asked); the error
// text alone, and 0, when none could be listed.
int GetMacAddressList(CStringArray& list, BOOL withIP);
int GetMacAndIpLists(CStringArray& macs, CStringArray& ips, BOOL dashed);
int GetHostNameText(CString& name);
CString GetCpuNameText();
CString GetInstallLocation(const CString& productKey);
BOOL IsValidUrlText(LPCSTR url);
// The URL always travels as one argument of the program that opens it.
int OpenUrlInDefaultBrowser(const CString& url);
int OpenUrlInChrome(const CString& url);

// The decimal and hexadecimal texts of a six-byte hardware address.
CString FormatMacDecimal(const BYTE* address);
CString FormatMacHex(const BYTE* address, BOOL dashed);
