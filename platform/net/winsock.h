// The Winsock start-up calls around the POSIX socket functions (gethostname
// and friends are the system's own).
#pragma once

#include <unistd.h>

#include "base/wintypes.h"

#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128
#define WSAVERNOTSUPPORTED 10092
#define WSANOTINITIALISED 10093
#define SOCKET_ERROR (-1)

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  unsigned short iMaxSockets;
  unsigned short iMaxUdpDg;
  char* lpVendorInfo;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
};
typedef WSADATA* LPWSADATA;

// Grants the version asked for up to 2.2 (0x0202); a version below 1.1 gives
// WSAVERNOTSUPPORTED. Calls are counted; each WSAStartup needs a WSACleanup.
int WSAStartup(WORD versionRequested, LPWSADATA data);
// SOCKET_ERROR (last error WSANOTINITIALISED) without a matching WSAStartup.
int WSACleanup();
