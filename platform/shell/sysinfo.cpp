#include "shell/sysinfo.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/cp950.h"
#include "base/paths.h"
#include "base/process.h"

namespace {

struct Adapter {
  std::string name;
  unsigned index = 0;
  std::vector<BYTE> mac;
  std::vector<std::pair<std::string, std::string>> addresses;  // address, mask
  std::string gateway;
  UINT type = MIB_IF_TYPE_OTHER;
};

std::string Ipv4(const sockaddr* a) {
  char text[INET_ADDRSTRLEN] = "0.0.0.0";
  if (a) inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  return text;
}

UINT TypeOf(const std::string& name) {
  struct stat st;
  if (stat(("/sys/class/net/" + name + "/wireless").c_str(), &st) == 0) return IF_TYPE_IEEE80211;
  std::ifstream in("/sys/class/net/" + name + "/type");
  int type = 0;
  in >> type;
  if (type == 1) return MIB_IF_TYPE_ETHERNET;  // ARPHRD_ETHER
  if (type == 512) return MIB_IF_TYPE_PPP;     // ARPHRD_PPP
  return MIB_IF_TYPE_OTHER;
}

// Default gateways by interface, from the kernel's routing table.
std::map<std::string, std::string> Gateways() {
  std::map<std::string, std::string> out;
  std::ifstream in("/proc/net/route");
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    char iface[64];
    unsigned dest = 0, gateway = 0;
    if (std::sscanf(line.c_str(), "%63s %x %x", iface, &dest, &gateway) == 3 && dest == 0 && gateway != 0) {
      in_addr a;
      a.s_addr = gateway;
      char text[INET_ADDRSTRLEN];
      inet_ntop(AF_INET, &a, text, sizeof text);
      out.emplace(iface, text);
    }
  }
  return out;
}

std::vector<Adapter> ListAdapters() {
  std::map<std::string, Adapter> byName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_name || (i->ifa_flags & IFF_LOOPBACK)) continue;
    Adapter& a = byName[i->ifa_name];
    a.name = i->ifa_name;
    if (!i->ifa_addr) continue;
    if (i->ifa_addr->sa_family == AF_PACKET) {
      auto* ll = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
      a.mac.assign(ll->sll_addr, ll->sll_addr + std::min<size_t>(ll->sll_halen, MAX_ADAPTER_ADDRESS_LENGTH));
    } else if (i->ifa_addr->sa_family == AF_INET) {
      a.addresses.emplace_back(Ipv4(i->ifa_addr), Ipv4(i->ifa_netmask));
    }
  }
  freeifaddrs(list);
  const auto gateways = Gateways();
  std::vector<Adapter> out;
  for (auto& [name, a] : byName) {
    a.index = if_nametoindex(name.c_str());
    a.type = TypeOf(name);
    auto g = gateways.find(name);
    if (g != gateways.end()) a.gateway = g->second;
    out.push_back(a);
  }
  std::sort(out.begin(), out.end(), [](const Adapter& x, const Adapter& y) { return x.index < y.index; });
  return out;
}

void SetAddr(IP_ADDR_STRING& s, const std::string& address, const std::string& mask) {
  std::memset(&s, 0, sizeof s);
  std::strncpy(s.IpAddress.String, address.c_str(), sizeof s.IpAddress.String - 1);
  std::strncpy(s.IpMask.String, mask.c_str(), sizeof s.IpMask.String - 1);
}

}  // namespace

DWORD GetAdaptersInfo(PIP_ADAPTER_INFO info, ULONG* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  const std::vector<Adapter> adapters = ListAdapters();
  if (adapters.empty()) return ERROR_NO_DATA;
  size_t extra = 0;
  for (const Adapter& a : adapters) extra += a.addresses.size() > 1 ? a.addresses.size() - 1 : 0;
  const ULONG need = ULONG(adapters.size() * sizeof(IP_ADAPTER_INFO) + extra * sizeof(IP_ADDR_STRING));
  if (!info || *size < need) {
    *size = need;
    return ERROR_BUFFER_OVERFLOW;
  }
  std::memset(info, 0, need);
  auto* more = reinterpret_cast<IP_ADDR_STRING*>(info + adapters.size());
  for (size_t k = 0; k < adapters.size(); ++k) {
    const Adapter& a = adapters[k];
    IP_ADAPTER_INFO& out = info[k];
    out.Next = k + 1 < adapters.size() ? &info[k + 1] : nullptr;
    out.ComboIndex = a.index;
    out.Index = a.index;
    utf8_copy(out.AdapterName, sizeof out.AdapterName, a.name);
    utf8_copy(out.Description, sizeof out.Description, a.name);
    out.AddressLength = UINT(a.mac.size());
    std::copy(a.mac.begin(), a.mac.end(), out.Address);
    out.Type = a.type;
    if (a.addresses.empty()) {
      SetAddr(out.IpAddressList, "0.0.0.0", "0.0.0.0");
    } else {
      SetAddr(out.IpAddressList, a.addresses[0].first, a.addresses[0].second);
      IP_ADDR_STRING* last = &out.IpAddressList;
      for (size_t i = 1; i < a.addresses.size(); ++i) {
        SetAddr(*more, a.addresses[i].first, a.addresses[i].second);
        last->Next = more;
        last = more++;
      }
    }
    SetAddr(out.GatewayList, a.gateway.empty() ? "0.0.0.0" : a.gateway, "0.0.0.0");
    SetAddr(out.DhcpServer, "", "");
    SetAddr(out.PrimaryWinsServer, "", "");
    SetAddr(out.SecondaryWinsServer, "", "");
  }
  *size = need;
  return ERROR_SUCCESS;
}

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string name(host);
  name = name.substr(0, name.find('.')).substr(0, MAX_COMPUTERNAME_LENGTH);
  for (char& c : name) c = char(std::toupper((unsigned char)c));
  if (!buffer || *size < name.size() + 1) {
    *size = DWORD(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = DWORD(name.size());
  return TRUE;
}

BOOL GetUserNameA(LPSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string name;
  if (passwd* pw = getpwuid(geteuid())) name = pw->pw_name;
  if (name.empty()) name = std::to_string(geteuid());
  if (!buffer || *size < name.size() + 1) {
    *size = DWORD(name.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = DWORD(name.size() + 1);
  return TRUE;
}

BOOL GetVersionExA(LPOSVERSIONINFOA info) {
  if (!info ||
      (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) && info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 2;
  info->dwBuildNumber = 9200;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXA)) {
    auto* ex = reinterpret_cast<OSVERSIONINFOEXA*>(info);
    ex->wServicePackMajor = 0;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0;
    ex->wProductType = VER_NT_WORKSTATION;
    ex->wReserved = 0;
  }
  return TRUE;
}

DWORD GetVersion() { return 6u | (2u << 8) | (9200u << 16); }

BOOL IsWow64Process(HANDLE, BOOL* wow64) {
  if (!wow64) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *wow64 = FALSE;
  return TRUE;
}

namespace {

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return std::string();
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  size_t start = 0;
  while (start < line.size() && std::isspace(static_cast<unsigned char>(line[start]))) ++start;
  return line.substr(start);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

namespace ko {

std::vector<std::string> MachineSerialNumbers(bool disks) {
  std::vector<std::string> out;
  if (!disks) {
    std::string serial;
    for (const char* f : {"product_serial", "board_serial", "chassis_serial"}) {
      serial = FirstLine(std::string("/sys/class/dmi/id/") + f);
      if (!serial.empty()) break;
    }
    out.push_back(serial);
    return out;
  }
  std::vector<std::string> names;
  if (DIR* d = opendir("/sys/block")) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n[0] == '.' || StartsWith(n, "loop") || StartsWith(n, "ram") || StartsWith(n, "zram") ||
          StartsWith(n, "dm-") || StartsWith(n, "md") || StartsWith(n, "sr") || StartsWith(n, "nbd"))
        continue;
      names.push_back(n);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    std::string base = "/sys/block/" + n;
    std::string serial = FirstLine(base + "/device/serial");
    if (serial.empty()) serial = FirstLine(base + "/serial");
    if (serial.empty()) {
      // SCSI and SATA disks name it in their vital product data identifier.
      std::string wwid = FirstLine(base + "/device/wwid");
      size_t blank = wwid.rfind(' ');
      if (!wwid.empty()) serial = blank == std::string::npos ? wwid : wwid.substr(blank + 1);
    }
    out.push_back(serial);
  }
  return out;
}

bool RunBuiltinCommand(const std::vector<std::string>& argv, std::string& output, DWORD& exitCode) {
  if (argv.empty()) return false;
  std::string name = argv[0];
  size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  if (!EqualsNoCase(name, "wmic") && !EqualsNoCase(name, "wmic.exe")) return false;
  output.clear();
  exitCode = 1;
  if (argv.size() != 4 || !EqualsNoCase(argv[2], "get") || !EqualsNoCase(argv[3], "SerialNumber")) return true;
  bool disks = EqualsNoCase(argv[1], "DiskDrive");
  if (!disks && !EqualsNoCase(argv[1], "BIOS")) return true;
  std::vector<std::string> serials = MachineSerialNumbers(disks);
  size_t width = std::strlen("SerialNumber");
  for (const std::string& s : serials) width = std::max(width, s.size());
  width += 2;
  auto row = [&](const std::string& text) { output += text + std::string(width - text.size(), ' ') + "\r\r\n"; };
  row("SerialNumber");
  for (const std::string& s : serials) row(s);
  output += "\r\r\n";
  exitCode = 0;
  return true;
}

}  // namespace ko
