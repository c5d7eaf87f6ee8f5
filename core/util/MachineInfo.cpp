#include "core/util/MachineInfo.h"

#include <cstdlib>
#include <vector>

#include "app/AppLog.h"
#include "core/util/TrialMatch.h"
#include "net/wininet.h"
#include "net/winsock.h"
#include "shell/shell.h"

namespace {

struct Adapter {
  BYTE address[6];
  CString ip;
};

// The adapters in list order; the error text when none could be read.
std::vector<Adapter> ReadAdapters(CString& error) {
  std::vector<Adapter> out;
  ULONG size = 0;
  DWORD r = GetAdaptersInfo(nullptr, &size);
  if (r == ERROR_BUFFER_OVERFLOW) {
    std::vector<BYTE> buf(size, 0);
    auto* info = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data());
    if (GetAdaptersInfo(info, &size) != ERROR_SUCCESS) {
      error.LoadString(62677);
      return out;
    }
    for (PIP_ADAPTER_INFO a = info; a; a = a->Next) {
      Adapter ad;
      std::memcpy(ad.address, a->Address, 6);
      ad.ip = a->IpAddressList.IpAddress.String;
      out.push_back(ad);
    }
  } else if (r == ERROR_NOT_SUPPORTED) {
    error.LoadString(62676);
  } else if (r == ERROR_NO_DATA) {
    error.LoadString(62675);
  }
  return out;
}

bool AllZero(const BYTE* a) {
  for (int i = 0; i < 6; ++i)
    if (a[i]) return false;
  return true;
}

CString ReadRegText(HKEY root, LPCSTR path, LPCSTR value, DWORD max, REGSAM access = KEY_READ) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(root, path, 0, access, &key) != ERROR_SUCCESS) return CString();
  std::vector<char> buf(max + 1, '\0');
  DWORD size = max;
  LSTATUS r = RegQueryValueEx(key, value, nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? CString(buf.data()) : CString();
}

void OpenInBrowserWindow(const CString& url) {
  // The in-program browser window belongs to the web views; without one the
  // address cannot be shown and this is logged.
  GetKOLog()(KOLOG_ERROR).Write("OpenUrlInDefaultBrowser: no browser could open the address (%s)",
                                GetPromptText(37093, FALSE).GetString());
  (void)url;
}

// Starts a browser command line with the URL as one argument in place of
// "%1"; the URL never becomes part of the command text.
bool StartWithUrl(const CString& commandLine, const CString& url) {
  std::vector<std::string> args = ko::SplitCommandLine(commandLine.GetString());
  if (args.empty()) return false;
  for (std::string& a : args) {
    size_t p;
    while ((p = a.find("%1")) != std::string::npos) {
      if (a == "%1") {
        a = url.GetString();
        break;
      }
      a.replace(p, 2, url.GetString());
    }
  }
  HANDLE h = ko::StartProcess(args);
  if (!h) return false;
  CloseHandle(h);
  return true;
}

}  // namespace

CString FormatMacDecimal(const BYTE* a) {
  CString s;
  s.Format("%03d-%03d-%03d-%03d-%03d-%03d", a[0], a[1], a[2], a[3], a[4], a[5]);
  return s;
}

CString FormatMacHex(const BYTE* a, BOOL dashed) {
  CString s;
  s.Format(dashed ? "%02X-%02X-%02X-%02X-%02X-%02X" : "%02X%02X%02X%02X%02X%02X", a[0], a[1], a[2], a[3], a[4],
           a[5]);
  return s;
}

int GetMacAddressList(CStringArray& list, BOOL withIP) {
  CString error;
  int count = 0;
  for (const Adapter& a : ReadAdapters(error)) {
    if (AllZero(a.address)) continue;
    CString text = FormatMacDecimal(a.address);
    if (withIP) text.AppendFormat(": %s", a.ip.GetString());
    list.Add(text);
    ++count;
  }
  if (count == 0) list.Add(error);
  return count;
}

int GetMacAndIpLists(CStringArray& macs, CStringArray& ips, BOOL dashed) {
  macs.RemoveAll();
  ips.RemoveAll();
  CString error;
  for (const Adapter& a : ReadAdapters(error)) {
    if (AllZero(a.address) || a.ip.IsEmpty() || a.ip.CompareNoCase("0.0.0.0") == 0) continue;
    macs.Add(FormatMacHex(a.address, dashed));
    ips.Add(a.ip);
  }
  return int(macs.GetSize());
}

int GetHostNameText(CString& name) {
  WSADATA data = {};
  if (WSAStartup(514, &data) == 0) {
    if (data.wVersion == 514) {
      char buf[128] = {};
      if (gethostname(buf, sizeof buf) == 0) name.Format("%s", buf);
    }
  } else {
    return 0;
  }
  WSACleanup();
  return 1;
}

CString GetCpuNameText() {
  return ReadRegText(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "ProcessorNameString",
                     128);
}

CString GetInstallLocation(const CString& productKey) {
  CString path;
  path.Format("%s\\%s", "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", productKey.GetString());
  return ReadRegText(HKEY_CURRENT_USER, path, "InstallLocation", 256);
}

BOOL IsValidUrlText(LPCSTR url) {
  if (!url || !*url) return FALSE;
  // At most 2047 bytes of the program's code page, held as UTF-8.
  char buf[2047 * 4 + 1] = {};
  cp950_copy(buf, sizeof buf, url, 2047);
  char canon[sizeof buf] = {};
  DWORD len = sizeof canon;
  if (!InternetCanonicalizeUrlA(buf, canon, &len, ICU_BROWSER_MODE)) return FALSE;
  char host[256] = {}, path[2048] = {};
  URL_COMPONENTSA uc = {};
  uc.dwStructSize = sizeof uc;
  uc.lpszHostName = host;
  uc.dwHostNameLength = sizeof host;
  uc.lpszUrlPath = path;
  uc.dwUrlPathLength = sizeof path;
  return InternetCrackUrlA(canon, 0, ICU_ESCAPE, &uc);
}

int OpenUrlInDefaultBrowser(const CString& url) {
  if (reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", url, nullptr, nullptr, SW_SHOWNORMAL)) > 32) return 1;
  CString versionText = ReadRegText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                                    "CurrentVersion", 128);
  double version = versionText.IsEmpty() ? 1.0 : std::atof(versionText);
  CString command;
  if (version >= 6) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice",
                     0, KEY_READ, &key) != ERROR_SUCCESS) {
      OpenInBrowserWindow(url);
      return 1;
    }
    RegCloseKey(key);
    CString progId = ReadRegText(HKEY_CURRENT_USER,
                                 "Software\\Microsoft\\Windows\\Shell\\Associations\\UrlAssociations\\http\\UserChoice",
                                 "Progid", 256);
    progId.MakeLower();
    if (progId.Find("ie.http") >= 0) {
      OpenInBrowserWindow(url);
      return 1;
    }
    command = ReadRegText(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "", 256, KEY_ALL_ACCESS);
  } else {
    command = ReadRegText(HKEY_CLASSES_ROOT, "http\\shell\\open\\command", "", 256, KEY_ALL_ACCESS);
    CString lower = command;
    lower.MakeLower();
    if (lower.Find("iexplore") >= 0) {
      OpenInBrowserWindow(url);
      return 1;
    }
  }
  if (!StartWithUrl(command, url)) OpenInBrowserWindow(url);
  return 1;
}

int OpenUrlInChrome(const CString& url) {
  CString program = ReadRegText(HKEY_LOCAL_MACHINE,
                                "SOFTWARE\\Clients\\StartMenuInternet\\Google Chrome\\shell\\open\\command", "", 256);
  // The program, "--" and the URL as its own argument.
  std::vector<std::string> args = ko::SplitCommandLine(program.GetString());
  if (!args.empty()) {
    args.push_back("--");
    args.push_back(url.GetString());
    if (HANDLE h = ko::StartProcess(args)) {
      CloseHandle(h);
      return 1;
    }
  }
  return OpenUrlInDefaultBrowser(url);
}
