// CkoApp: the machine described in the log, the runtime check, the user's
// regional language and the machine-identification texts.
#include <mutex>

#include "app/AppLog.h"
#include "app/koApp.h"
#include "core/util/MachineInfo.h"
#include "settings/DotNetCheckDlg.h"
#include "shell/sysinfo.h"

namespace {

CString RegText(HKEY root, const char* path, const char* name, DWORD size = 128) {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return CString();
  std::string buf(size + 1, '\0');
  DWORD len = size;
  DWORD type = 0;
  LSTATUS r = ::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &len);
  ::RegCloseKey(key);
  if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return CString();
  return CString(buf.c_str());
}

// The line of a wmic answer after its column title, up to the first blank.
std::string SerialOf(const CString& output) {
  std::string s = output.GetString();
  size_t nl = s.find('\n');
  if (nl == std::string::npos) return std::string();
  s = s.substr(nl + 1);
  size_t start = s.find_first_not_of("\r\n");
  if (start == std::string::npos) return std::string();
  s = s.substr(start);
  size_t blank = s.find(' ');
  return blank == std::string::npos ? std::string() : s.substr(0, blank);
}

}  // namespace

BOOL CkoApp::IsWow64() {
  BOOL wow = FALSE;
  if (!::IsWow64Process(::GetCurrentProcess(), &wow)) return FALSE;
  return wow;
}

void CkoApp::DpiAware() {
  auto& log = GetKOLog();
  HDC dc = ::GetDC(nullptr);
  log(KOLOG_INFO).Write("DPI X:%ld, Y:%ld", long(dc ? ::GetDeviceCaps(dc, LOGPIXELSX) : 0),
                        long(dc ? ::GetDeviceCaps(dc, LOGPIXELSY) : 0));
  if (dc) ::ReleaseDC(nullptr, dc);
  log(KOLOG_INFO).Write("CPU: %s",
                        RegText(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                                "ProcessorNameString")
                            .GetString());
  int total = 0, load = 0, avail = 0, peak = 0;
  GetMemoryStatus(total, load, avail, peak);
  LogMemoryStatus(total, load, avail, peak);

  const char* nt = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  // A 64-bit build runs on a 64-bit system like a 32-bit one under WOW64.
  CString bits = sizeof(void*) == 8 || IsWow64() ? "64 bit" : "32 bit";
  m_strOSProduct = RegText(HKEY_LOCAL_MACHINE, nt, "ProductName");
  m_strOSServicePack = RegText(HKEY_LOCAL_MACHINE, nt, "CSDVersion");
  if (m_strOSServicePack.IsEmpty())
    m_strOSDesc.Format("%s %s", m_strOSProduct.GetString(), bits.GetString());
  else
    m_strOSDesc.Format("%s %s %s", m_strOSProduct.GetString(), m_strOSServicePack.GetString(), bits.GetString());
  if (m_strOSProduct.Find("Windows 10") >= 0 || m_strOSDesc.Find("Windows 10") >= 0) {
    CString build = RegText(HKEY_LOCAL_MACHINE, nt, "CurrentBuild");
    if (!build.IsEmpty() && std::atoi(build) > 21999) {
      m_strOSProduct.Replace("10", "11");
      m_strOSDesc.Replace("10", "11");
    }
  }
  if (!m_strOSServicePack.IsEmpty())
    log(KOLOG_INFO).Write("OS Version: %s %s %s", m_strOSProduct.GetString(), m_strOSServicePack.GetString(),
                          bits.GetString());
  else
    log(KOLOG_INFO).Write("OS Version: %s %s", m_strOSProduct.GetString(), bits.GetString());

  CStringArray adapters;
  if (GetMacAddressList(adapters, TRUE))
    for (int i = 0; i < adapters.GetSize(); ++i) log(KOLOG_INFO).Write("MACAddr & IP Info: %s", adapters[i].GetString());

  static HMODULE shcore = nullptr;
  static std::once_flag once;
  std::call_once(once, [] { shcore = ::LoadLibrary("Shcore.dll"); });
  if (!shcore) {
    log(KOLOG_ERROR).Write("DpiAware: loadlibrary Shcore.dll error");
    return;
  }
  typedef HRESULT (*AwarenessFn)(HANDLE, int*);
  auto fn = reinterpret_cast<AwarenessFn>(::GetProcAddress(shcore, "GetProcessDpiAwareness"));
  if (!fn) return;
  int value = -1;
  fn(::GetCurrentProcess(), &value);
  switch (value) {
    case 0: log(KOLOG_INFO).Write("DpiAware layer: PROCESS_DPI_UNAWARE(0)"); break;
    case 1: log(KOLOG_INFO).Write("DpiAware layer: PROCESS_SYSTEM_DPI_AWARE(1)"); break;
    case 2: log(KOLOG_INFO).Write("DpiAware layer: PROCESS_PER_MONITOR_DPI_AWARE(2)"); break;
    default: log(KOLOG_INFO).Write("DpiAware layer: unknow"); break;
  }
}

void CkoApp::CheckDotNet() {
  const char* path = "SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full";
  bool known = false;
  DWORD release = 0;
  CString version = RegText(HKEY_LOCAL_MACHINE, path, "Version");
  if (version.IsEmpty()) {
    GetKOLog()(KOLOG_INFO).Write("Check .NET Framework version fail");
  } else {
    HKEY key = nullptr;
    if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
      DWORD size = sizeof release, type = 0;
      if (::RegQueryValueEx(key, "Release", nullptr, &type, reinterpret_cast<BYTE*>(&release), &size) ==
              ERROR_SUCCESS &&
          type == REG_DWORD) {
        known = true;
        GetKOLog()(KOLOG_INFO).Write(".NET Framework Version: %.*s, DWORD = %ld", version.GetLength(),
                                     version.GetString(), long(release));
      }
      ::RegCloseKey(key);
    }
  }
  if (ReadIni("App", "IgnoreDotNetCheck", 0) != 0) return;
  if (known && release >= 461808) return;
  GetKOLog()(KOLOG_ERROR).Write("CkoApp::CheckDotNet - .NET Framework 4.7.2 or later is missing; the program ends");
  CDotNetCheckDlg dlg;
  dlg.DoModal();
  KOLogFini();
  std::fflush(nullptr);
  ::_exit(0);
}

BOOL CkoApp::GetSystemLanguage(CString& language) {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, "Control Panel\\International", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return FALSE;
  char buf[257] = {};
  DWORD size = 256, type = 0;
  LSTATUS r = ::RegQueryValueEx(key, "sLanguage", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  ::RegCloseKey(key);
  if (r != ERROR_SUCCESS) return FALSE;
  language = buf;
  return TRUE;
}

std::string CkoApp::GetIPList(BOOL quoted) {
  CStringArray macs, ips;
  if (!GetMacAndIpLists(macs, ips, TRUE)) return std::string();
  std::string out;
  for (int i = 0; i < ips.GetSize(); ++i) {
    if (i) out += ",";
    out += quoted ? "\"" + std::string(ips[i].GetString()) + "\"" : std::string(ips[i].GetString());
  }
  return out;
}

std::string CkoApp::GetMachineSerial() {
  return SerialOf(RunAndCaptureOutput("wmic BIOS get SerialNumber")) +
         SerialOf(RunAndCaptureOutput("wmic DiskDrive get SerialNumber"));
}
