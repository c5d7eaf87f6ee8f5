// Facts about the machine and the user: network adapters (IP Helper's
// GetAdaptersInfo), computer and user names, the system version.
//
// GetAdaptersInfo lists the network interfaces other than loopback, in
// interface-index order: name and description are the interface name, the
// address its hardware address, the IPv4 addresses and masks its own
// ("0.0.0.0" when it has none), the gateway the default route through it.
// DHCP, WINS and lease facts are not known and read as off and empty.
//
// "wmic BIOS get SerialNumber" and "wmic DiskDrive get SerialNumber" (any
// letter case) are answered here when a program is started with them (see
// CreateProcess): the column title "SerialNumber", then one line per
// machine or disk, padded with blanks, lines ending in "\r\r\n" and a
// last empty line, as wmic prints them. The BIOS serial is the firmware's
// product serial (then the board's, then the chassis'), the disks' those
// the kernel reports for the machine's disks in name order; a serial that
// cannot be read (the firmware's usually need root) is blank. Any other
// wmic query prints nothing and ends with exit code 1.
//
// The system version reported is that of Windows 8 (6.2, build 9200), which
// Windows itself reports to programs that do not declare a newer one.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "base/wintypes.h"

#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif

#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_ADDRESS_LENGTH 8
#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6
#define MIB_IF_TYPE_PPP 23
#define MIB_IF_TYPE_LOOPBACK 24
#define IF_TYPE_IEEE80211 71

struct IP_ADDRESS_STRING {
  char String[16];
};
typedef IP_ADDRESS_STRING IP_MASK_STRING;

struct IP_ADDR_STRING {
  IP_ADDR_STRING* Next;
  IP_ADDRESS_STRING IpAddress;
  IP_MASK_STRING IpMask;
  DWORD Context;
};
typedef IP_ADDR_STRING* PIP_ADDR_STRING;

struct IP_ADAPTER_INFO {
  IP_ADAPTER_INFO* Next;
  DWORD ComboIndex;
  char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
  char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
  UINT AddressLength;
  BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
  DWORD Index;
  UINT Type;
  UINT DhcpEnabled;
  PIP_ADDR_STRING CurrentIpAddress;
  IP_ADDR_STRING IpAddressList;
  IP_ADDR_STRING GatewayList;
  IP_ADDR_STRING DhcpServer;
  BOOL HaveWins;
  IP_ADDR_STRING PrimaryWinsServer;
  IP_ADDR_STRING SecondaryWinsServer;
  time_t LeaseObtained;
  time_t LeaseExpires;
};
typedef IP_ADAPTER_INFO* PIP_ADAPTER_INFO;

// ERROR_SUCCESS; ERROR_BUFFER_OVERFLOW with *size set to what is needed;
// ERROR_NO_DATA when there is no adapter; ERROR_INVALID_PARAMETER.
DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size);

#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256

// The host name in upper case, cut to 15 characters. On success *size is
// the length without the zero; too small a buffer gives ERROR_BUFFER_OVERFLOW
// and the size needed with it.
BOOL GetComputerNameA(LPSTR buffer, LPDWORD size);
// The login name. On success *size counts the terminating zero; too small a
// buffer gives ERROR_INSUFFICIENT_BUFFER and the size needed.
BOOL GetUserNameA(LPSTR buffer, LPDWORD size);

#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 1

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
typedef OSVERSIONINFOA OSVERSIONINFO;
typedef OSVERSIONINFOA* LPOSVERSIONINFOA;
typedef OSVERSIONINFOA* LPOSVERSIONINFO;
typedef OSVERSIONINFOEXA OSVERSIONINFOEX;

// dwOSVersionInfoSize must be the size of OSVERSIONINFOA or OSVERSIONINFOEXA.
BOOL GetVersionExA(LPOSVERSIONINFOA info);
// Major version in the low byte, minor in the next, build in the high word.
DWORD GetVersion();
// This is a native 64-bit program: *wow64 is FALSE.
BOOL IsWow64Process(HANDLE process, BOOL* wow64);

#define GetComputerName GetComputerNameA
#define GetUserName GetUserNameA
#define GetVersionEx GetVersionExA

namespace ko {
// The serial numbers wmic reports (see above): the BIOS's (one entry, maybe
// empty) or the disks' (one per disk).
std::vector<std::string> MachineSerialNumbers(bool disks);
}  // namespace ko
