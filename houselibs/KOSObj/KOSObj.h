// KOSObj: the session object of the data-access session: start-up, login
// and logout, login information, user values and the data-server record.
// KOSProxy (KOSProxy.h) is the other half: the proxy on the program's side
// with the connection state, the notices and the user information.
//
// Notices. The session posts WM_USER+110 (KOS_WM_NOTIFY) to windows:
//   (0, code)  result of a login, to the window given to KOSLogin or
//              KOSPWLogin (the KOSSetNotify window when none): 0 logged in,
//              1 user id or password wrong ("帳號ID或是密碼錯誤" in
//              KOSLastError), 99 the login could not be checked (the user
//              store cannot be read); also (0, 999) after KOSLogout, to the
//              window given to it or else the KOSSetNotify window
//   (3, id)    a system notice (record id for KOSGetNotify) to the
//              KOSSetNotify and KOSPInit windows: every KOSCall with a code
//              other than 0 is relayed as notice code = call code, text =
//              call text
//   (5, 0)     after KOSVersionCheck (and after a login while the automatic
//              version check is on): the update information is ready;
//              KOSGetUpdateInfo then gives no update groups ("no update")
// A login returns at once and is checked on a session thread; KOSAbort
// drops a login under way (its result is not posted) or the session just
// made, without a notice.
//
// Users. A local user is a key HKEY_LOCAL_MACHINE\Software\KOS\Users\<id>
// of the file-backed registry with the value "Password" holding
// "pbkdf2-sha256$<iterations>$<salt, Base64>$<hash, Base64>" (never the
// password itself); KOSSetLocalUser writes it and KOSChangePwd replaces it.
// Nothing is built in: without such a key every login is refused. A user
// key may hold the subkeys "Extra" (user extra values by name, and
// "<section>\<name>" for KOSGetExtraValue sections) and "Info" (login
// information by number "<n>", or "<n>:<key>" for a keyed item), which
// override the session's own answers. The session writes "LastAuthTime".
// Passwords and session keys are never logged.
//
// Login information (KOSGetLoginInfo; KOSGetUserInfo reads the same
// numbers) while logged in:
//   0 exchanges "1,2,3,4,7,8,9,12,20"   1 news providers "CNA,CTE,UDN,MNY"
//   2 application (the registered name)  3 previous login time (absent the
//                                           first time)
//   4 session key (32 hex digits, new at each login)
//   6 exchange order "1,3,2,4,7,8,9,12,20"  7 push exchanges "1,3,2"
//   8 message sequence "0"  9 and 16 the user id
//   10 pull frequencies, one "5" per exchange of item 0
//   13 login time "yyyymmdd-hhmmss"  18, 19, 22 "0"  27 detect time "30"
//   28 with an exchange id as key: that id when it is one of item 0
//   29/30 current server group id and name, 49/50 all ids and names (";")
//   32 web host, 51 history host: "127.0.0.1"
// Other numbers are absent (FALSE, empty buffer) unless the user key's
// "Info" names them; KOSSetLoginInfo and KOSSetUserInfo store a value for
// the rest of the session (and, for KOSSetLoginInfo while logged in, in
// the user key). Server groups: HKEY_LOCAL_MACHINE\Software\KOS
// "ServerGroups" (multi-string of "<id>=<name>"), else the one group
// "LOCAL=本機". A text longer than the caller's buffer (`size` bytes with
// the terminating NUL) is cut to fit at a character boundary.
//
// RHSInfo: texts 1 to 4 (HTML, DB, RT and RT pull servers), 9 (symbol
// store) and 17 (history data) are "127.0.0.1", the others empty, the port
// 0. Host table (KOSGetKOSInfo): the records given to KOSAddIP, else one
// record "本機" (Big5), host "127.0.0.1", path "kossvr".
#pragma once

#include <cstdint>

#include "base/collections.h"
#include "base/cstring.h"
#include "base/wintypes.h"

constexpr UINT KOS_WM_NOTIFY = 0x0400 + 110;  // WM_USER+110

// Notice types (wParam of KOS_WM_NOTIFY).
enum : int {
  KOS_NOTIFY_STATUS = 0,
  KOS_NOTIFY_DUPUSER = 1,
  KOS_NOTIFY_AUTHORITY = 2,
  KOS_NOTIFY_SYSMSG = 3,
  KOS_NOTIFY_CONFIG = 4,
  KOS_NOTIFY_VERSION = 5,
  KOS_NOTIFY_MESSAGE = 6,
  KOS_NOTIFY_RHKEY = 7,
  KOS_NOTIFY_OFFLINE = 11,
};

// Result codes of notice type 0.
enum : int {
  KOS_LOGIN_OK = 0,
  KOS_LOGIN_BADUSER = 1,
  KOS_LOGIN_SERVERERROR = 99,
  KOS_LOGGED_OUT = 999,
};

// A notice record as KOSGetNotify copies it (512 bytes).
struct KOSNotify {
  char text1[32];  // 0: type 0 the status (int32); types 8, 9 a name or account
  char text2[40];  // 32: type 8 the login flag (int32); type 9 a second text
  int32_t code;    // 72: type 3 the notice code
  char msg[65];    // 76: type 3 the notice text
  char reserved1[147];
  int32_t accType;  // 288: type 9 the account type
  char reserved2[220];
};
static_assert(sizeof(KOSNotify) == 512);

// A host record of the host table (522 bytes).
struct KOSHostInfo {
  char name[65];   // display name, Big5
  char host[129];
  char path[261];
  char text2[65];  // the second text given to KOSAddIP
  int16_t flag;    // non-zero: not listed by name, not selectable by index
};
static_assert(sizeof(KOSHostInfo) == 522);

// The data-server record: 21 texts (numbered 1 to 21) and the RT port.
struct RHSInfo {
  CString text[21];
  int rtPort = 0;
  const CString& Text(int n) const { return text[n - 1]; }  // n 1..21
};

// Update groups: the session adds groups and items with new; the clearing
// and the destructor delete them.
class CUpItem {
 public:
  CString name, version, location, text4, text5;
};

class CUpGroup {
 public:
  ~CUpGroup();
  CString name;
  CTypedPtrArray<CPtrArray, CUpItem*> items;
};

class CUpItemVector : public CTypedPtrArray<CPtrArray, CUpGroup*> {
 public:
  ~CUpItemVector();
  void Clear();
};

// The program's answer to a session question: (key, out text, context) ->
// 1 when answered.
using KOSQueryCallback = int (*)(const char* key, CString& out, void* context);

BOOL KOSInit(HINSTANCE instance, LPCSTR clsid, LPCSTR progId);
// Handles no command line of its own: the continue flag stays, the
// COM-server flag is set for "/Embedding" or "-Embedding"; TRUE.
BOOL KOSProcessCmdLine(LPCSTR commandLine, int* pContinue, int* pServerStart);
BOOL KOSInitData2(LPCSTR version, LPCSTR localIp, int hosted, LPCSTR version2, LPCSTR text5, LPCSTR text6,
                  LPCSTR text7, LPCSTR text8, LPCSTR platform);
BOOL KOSAddIP(LPCSTR hostAndPath, const void* hostRecord, LPCSTR text2, BOOL flag);
BOOL KOSRegisterClassFactory();
BOOL KOSSetNotify(HWND window);
// The host table: new[] records of 522 bytes (the caller frees them);
// returns the count.
int KOSGetKOSInfo(char** records);
BOOL KOSDefaultLogin(LPCSTR loginXml);
BOOL KOSSetVersionInfoCallback(KOSQueryCallback callback, void* context);
BOOL KOSSetConfigInfoCallback(KOSQueryCallback callback, void* context);
BOOL KOSSetSysMsgInfoCallback(KOSQueryCallback callback, void* context);

BOOL KOSLogin(HWND window, LPCSTR user, LPCSTR password, LPCSTR host, LPCSTR path, LPCSTR loginParam,
              LPCSTR machines, BOOL notUS, CStringArray* tradeIds);
BOOL KOSPWLogin(HWND window, LPCSTR user, LPCSTR password, LPCSTR server1, LPCSTR server2, LPCSTR tsid,
                LPCSTR machines, LPCSTR loginXml, CStringArray* tradeIds, BOOL sslForce);
BOOL KOSLogout(HWND window);
BOOL KOSAbort();
BOOL KOSChangePwd(LPCSTR password, int flag);
LPCSTR KOSLastError();

BOOL KOSGetLoginInfo(int item, char* buffer, int size, LPCSTR key = "");
BOOL KOSSetLoginInfo(int item, LPCSTR text);
// One 556-byte record per exchange of the user: the id as text at 0, "RT"
// at 96, the remark "即時" at 161; new[] (the caller frees it).
BOOL KOSGetLoginInfoAuth(int flag, char** records, int* count);
BOOL KOSGetUserExtraValue(LPCSTR user, LPCSTR name, char* buffer, int size);
BOOL KOSGetExtraValue(LPCSTR section, LPCSTR name, char* buffer, int size);
BOOL KOSGetRHSInfo(RHSInfo& info);
BOOL KOSGetUpdateInfo(CUpItemVector& groups);
BOOL KOSVersionCheck();
BOOL KOSSetVersionCheck(BOOL on);
BOOL KOSMessageConfirm(unsigned int sequence);
BOOL KOSAppInitState(int state);
BOOL KOSServerGroupDefault();
BOOL KOSServerGroupNext(LPCSTR group);
// The message servers: none in this build; the block (284 bytes) is zeroed.
BOOL KOSGetVYXInfo(void* block);
BOOL KOSFiniData();
BOOL KOSFini();

// Writes a local user with the password stored hashed (the stand-in's
// provisioning call; the program's settings use it). FALSE for an empty
// user id or password, or when the registry cannot be written.
BOOL KOSSetLocalUser(LPCSTR user, LPCSTR password);
