// CKocMgr: the maintenance verbs of the command line: the server settings
// and other registry keys of an installation, the component check, and the
// file verbs.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/AppLog.h"
#include "app/CmdParser.h"
#include "app/Config.h"
#include "app/FrameMgr.h"
#include "app/KocMgr.h"
#include "app/koApp.h"
#include "base/paths.h"
#include "core/config/RegCopy.h"
#include "koCommon/koCommon.h"
#include "koRcFile/koRcFile.h"
#include "koUtil/FileUtil.h"
#include "koUtil/KocRegMgr.h"
#include "koUtil/KocUtil.h"
#include "koUtil/Split.h"
#include "koUtil/XmlDoc.h"
#include "xml/msxml.h"

namespace {


// The server settings' values, read and written below HKEY_LOCAL_MACHINE
// (or the user's key).
class CServerSettings {
 public:
  explicit CServerSettings(HKEY root = HKEY_LOCAL_MACHINE) { m_ok = m_reg.Init(root, g_pKoc->GetServerSettingsKey()); }
  CString Get(const char* name) { return m_ok ? m_reg.Load("", name, "") : CString(); }
  void Set(const char* name, const CString& value) {
    if (m_ok) m_reg.Save("", name, value.GetString());
  }
  void SetInt(const char* name, int value) {
    if (m_ok) m_reg.Save("", name, value);
  }

 private:
  CRegConfig m_reg;
  BOOL m_ok = FALSE;
};

std::vector<CString> SplitComma(const CString& text) {
  CStringArray pieces;
  koUtil::koUtil_fnSplit(text, pieces, ',', FALSE);
  std::vector<CString> out;
  for (int i = 0; i < pieces.GetSize(); ++i) out.push_back(pieces[i]);
  return out;
}

// "<root>\<company>\<product>\<rest>" of the installation's registry keys.
CString ProductKey(const char* root, const CString& rest) {
  CString path;
  path.Format("%s\\%s\\%s\\%s", root, theApp.m_strCompanyName.GetString(), theApp.m_strProductName.GetString(),
              rest.GetString());
  return path;
}

void SetInternetDword(const char* name, DWORD value) {
  HKEY key = nullptr;
  if (::RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                       nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  ::RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  ::RegCloseKey(key);
}

// A text as the content of an XML attribute value in single quotes.
CString XmlAttributeText(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          out += ' ';
        } else {
          out += c;
        }
    }
  }
  return out;
}

bool IsXmlName(const CString& name) {
  if (name.IsEmpty()) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool letter = std::isalpha(c) || c == '_' || c >= 0x80;
    if (i == 0 ? !letter : !(letter || std::isdigit(c) || c == '-' || c == '.')) return false;
  }
  return true;
}

}  // namespace

CString CKocMgr::GetServerSettingsKey() const {
  return ProductKey("Software", theApp.m_strAppID + "\\Kos");
}

BOOL CKocMgr::ProcessCommandLine() {
  CCmdParser parser;
  return ProcessCommandLine(parser);
}

BOOL CKocMgr::ProcessCommandLine(CCmdParser& parser) {
  BOOL result = 0;
  CString name, value;
  BOOL more = parser.GetFirstOption(name, value);
  theApp.SetProfileRegistryKey(CString());
  while (more) {
    auto is = [&](const char* verb) { return !name.IsEmpty() && name.CompareNoCase(verb) == 0; };
    if (is("Embedding")) {
    } else if (is("Install")) {
      for (const CString& file : SplitComma(value)) {
        if (file.IsEmpty()) continue;
        theApp.LoadVersionInfo(file);
        theApp.UpdateAppListRegistry();
        theApp.LoadVersionInfo(CString());
        theApp.UpdateAppListRegistry();
      }
      theApp.SetProfileRegistryKey(CString());
      result = 1;
    } else if (is("Uninstall") || is("Rollback") || is("CopyDefFilesToUser")) {
      result = 1;
    } else if (is("SetKos")) {
      if (value.IsEmpty()) {
        std::printf("* Error *\nUsage: koc.exe /SetKos <KosIP> or /SetUser <UserID>");
        std::fflush(stdout);
      } else {
        CServerSettings reg;
        reg.Set("Primary", value);
        reg.Set("Backup", "");
      }
      result = 1;
    } else if (is("SetUser")) {
      CServerSettings(HKEY_LOCAL_MACHINE).Set("UserAuto", value);
      CServerSettings(HKEY_CURRENT_USER).Set("UserAuto", value);
      result = 1;
    } else if (is("GetUser")) {
      CString user = CServerSettings(HKEY_CURRENT_USER).Get("UserAuto");
      if (user.IsEmpty()) user = CServerSettings(HKEY_LOCAL_MACHINE).Get("UserAuto");
      if (user.IsEmpty()) user = "UnDefined";
      std::printf("UseID:\t\t\n%s", user.GetString());
      std::fflush(stdout);
      result = 1;
    } else if (is("GetKos")) {
      CServerSettings reg;
      CString primary = reg.Get("Primary"), backup = reg.Get("Backup");
      std::printf("ServerIP:\t\t\n");
      std::printf("Primary\t- %s", primary.IsEmpty() ? "UnDefined" : primary.GetString());
      std::printf("\n");
      std::printf("Backup\t- %s", backup.IsEmpty() ? "UnDefined" : backup.GetString());
      std::fflush(stdout);
      result = 1;
    } else if (is("Commit")) {
      MoveKocRegistry();
      std::vector<CString> items = SplitComma(value);
      CServerSettings reg;
      for (size_t i = 0; i < items.size(); ++i) {
        CString valueName;
        if (i == 0) valueName = "Primary";
        else if (i == 1) valueName = "Backup";
        else valueName.Format("Attribute%d", int(i) - 1);
        if (i < 2 && items[i].IsEmpty()) continue;
        if (reg.Get(valueName).IsEmpty()) reg.Set(valueName, items[i]);
      }
      result = 1;
    } else if (is("SetConnLimit")) {
      SetConnLimit();
      result = 1;
    } else if (is("SetEnableSelHost")) {
      SetEnableSelHost(value);
      result = 1;
    } else if (is("SetMultiKos")) {
      SetMultiKos(value);
      result = 1;
    } else if (is("CopyReg")) {
      CopyReg();
      result = 1;
    } else if (is("CopyVerHist")) {
      CopyVerHist();
      result = 1;
    } else if (is("AddPrevVerToHist")) {
      AddPrevVerToHist();
      result = 1;
    } else if (is("SetTimeOut")) {
      SetTimeOut();
      result = 1;
    } else if (is("SetApPath")) {
      SetApPath();
      result = 1;
    } else if (is("UpdateSysPage")) {
      UpdateSysPage();
      result = 1;
    } else if (is("TransUserList")) {
      TransUserList();
      result = 1;
    } else if (is("CheckComponent")) {
      CheckComponent();
      result = 1;
    } else if (is("BackUpLogin")) {
      BackUpLogin();
      result = 1;
    } else if (is("MoveRWDLLs")) {
      MoveRWDLLs();
      result = 1;
    } else if (is("CopyDefToUser")) {
      CopyDefToUser();
      result = 1;
    } else if (is("USEKOSCFG")) {
      GetKOLog()(KOLOG_INFO).Write("Koc Cmd: Use Kos.cfg file");
      theApp.SetIsUseKosCfg(1);
      result = 0;
    }
    more = parser.GetNextOption(name, value);
  }
  return result;
}

BOOL CKocMgr::CheckComponent() {
  MSXML2::IXMLDOMDocumentPtr doc;
  if (SUCCEEDED(doc.CreateInstance(MSXML2::CLSID_DOMDocument30)) && doc) return TRUE;
  CString fmt, text;
  fmt.LoadString(38970);
  text.Format(fmt.GetString(), "C001", "MSXML2 error");
  ShowAppMessage(nullptr, text, 0);
  GetKOLog()(KOLOG_ERROR).Write("CKocMgr::CheckComponent() : Create MSXML2 fail(C001)");
  return FALSE;
}

void CKocMgr::SetConnLimit() {
  SetInternetDword("MaxConnectionsPer1_0Server", 12);
  SetInternetDword("MaxConnectionsPerServer", 12);
}

void CKocMgr::SetTimeOut() { SetInternetDword("KeepAliveTimeout", 120000); }

void CKocMgr::SetEnableSelHost(const CString& value) {
  if (value.IsEmpty()) return;
  CServerSettings().SetInt("EnableSelectHost", std::atoi(value));
}

int CKocMgr::MoveKocRegistry() {
  CString oldPath = ProductKey("SOFTWARE", "KOC");
  HKEY old = nullptr;
  if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, oldPath, 0, KEY_READ, &old) != ERROR_SUCCESS) return 1;
  DWORD subKeys = 0;
  ::RegQueryInfoKey(old, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr);
  if (subKeys == 0) {
    ::RegCloseKey(old);
    return 1;
  }
  CString editionPath = ProductKey("SOFTWARE", theApp.m_strAppID);
  HKEY edition = nullptr;
  ::RegCreateKeyEx(HKEY_LOCAL_MACHINE, editionPath, 0, nullptr, 0, KEY_WRITE, nullptr, &edition, nullptr);
  for (DWORD i = 0; edition; ++i) {
    char name[260];
    DWORD len = sizeof name;
    if (::RegEnumKeyEx(old, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY from = nullptr, to = nullptr;
    if (::RegOpenKeyEx(old, name, 0, KEY_READ, &from) != ERROR_SUCCESS) continue;
    if (::RegCreateKeyEx(edition, name, 0, nullptr, 0, KEY_WRITE, nullptr, &to, nullptr) == ERROR_SUCCESS) {
      for (DWORD v = 0;; ++v) {
        char valueName[260];
        DWORD nameLen = sizeof valueName;
        BYTE data[512];
        DWORD dataLen = sizeof data;
        DWORD type = 0;
        LSTATUS r = ::RegEnumValue(from, v, valueName, &nameLen, nullptr, &type, data, &dataLen);
        if (r == ERROR_NO_MORE_ITEMS) break;
        if (r != ERROR_SUCCESS) continue;  // a value that does not fit is skipped
        ::RegSetValueEx(to, valueName, 0, type, data, dataLen);
      }
      ::RegCloseKey(to);
    }
    ::RegCloseKey(from);
  }
  if (edition) ::RegCloseKey(edition);
  ::RegCloseKey(old);
  DeleteRegTree(HKEY_LOCAL_MACHINE, oldPath);
  GetKOLog()(KOLOG_INFO).Write("KOC registry copy/delete finish\n");
  return 1;
}

void CKocMgr::SetMultiKos(const CString& value) {
  MoveKocRegistry();
  CServerSettings reg;
  if (value.IsEmpty()) return;
  int colon = value.Find(':');
  CString count = colon >= 0 ? value.Mid(colon + 1) : value;
  reg.Set("PrimaryServerCnt", count);
  GetKOLog()(KOLOG_INFO).Write("Set Kos PrimaryServerCnt: %s\n", count.GetString());
  CString serverPart = colon >= 0 ? value.Left(colon) : CString();
  CString list = serverPart, backup;
  bool hasBackup = false;
  int question = serverPart.Find('?');
  if (question >= 0) {
    list = serverPart.Left(question);
    backup = serverPart.Mid(question + 1);
    hasBackup = true;
  }
  std::vector<CString> items = SplitComma(list);
  int n = std::atoi(count);
  if (n == 0) n = int(items.size());
  for (int i = 0; i < n && i < int(items.size()); ++i) {
    CString name = "Primary";
    if (i > 0) name.Format("%s%d", "Primary", i);
    reg.Set(name, items[size_t(i)]);
    GetKOLog()(KOLOG_INFO).Write("Set Kos Server Primary: %s\n", items[size_t(i)].GetString());
  }
  for (int j = n; j < int(items.size()); ++j) {
    CString name;
    name.Format("Attribute%d", j - 1);
    if (reg.Get(name).IsEmpty()) {
      reg.Set(name, items[size_t(j)]);
      GetKOLog()(KOLOG_INFO).Write("Set %s: %s", name.GetString(), items[size_t(j)].GetString());
    }
  }
  if (hasBackup) {
    reg.Set("Backup", backup);
    GetKOLog()(KOLOG_INFO).Write("Set Kos Server Backup: %s\n", backup.GetString());
  }
}

void CKocMgr::CopyReg() {
  CString path = ProductKey("Software", theApp.m_strAppID + "\\Settings");
  CRegCopyBase copy;
  copy.Setup(HKEY_LOCAL_MACHINE, path, HKEY_CURRENT_USER, path, CString());
  copy.Copy(TRUE);
}

void CKocMgr::CopyVerHist() {
  CString machine = ProductKey("SOFTWARE", "AppList\\" + theApp.m_strAppID + "\\History");
  CString user = ProductKey("Software", "AppList\\" + theApp.m_strAppID + "\\History");
  CRegCopyBase copy;
  copy.Setup(HKEY_LOCAL_MACHINE, machine, HKEY_CURRENT_USER, user, CString());
  copy.Copy(TRUE);
}

BOOL CKocMgr::AddPrevVerToHist() {
  CString record = ProductKey("SOFTWARE", "AppList\\" + theApp.m_strAppID);
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, record, 0, KEY_READ, &key) != ERROR_SUCCESS) return FALSE;
  CString values[3];
  const char* names[3] = {"InstallDate", "Version", "Lang"};
  for (int i = 0; i < 3; ++i) {
    char buf[260] = {};
    DWORD size = sizeof buf - 1;
    DWORD type = 0;
    if (::RegQueryValueEx(key, names[i], nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS &&
        type == REG_SZ)
      values[i] = buf;
  }
  ::RegCloseKey(key);
  for (const CString& v : values)
    if (v.IsEmpty()) return FALSE;
  CString joined = values[0] + "," + values[1] + "," + values[2];
  HKEY user = nullptr;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, record, 0, KEY_READ, &user) == ERROR_SUCCESS) {
    ::RegCloseKey(user);
    return FALSE;
  }
  HKEY history = nullptr;
  if (::RegCreateKeyEx(HKEY_LOCAL_MACHINE, record + "\\History", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &history,
                       nullptr) != ERROR_SUCCESS)
    return FALSE;
  DWORD count = 0;
  ::RegQueryInfoKey(history, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                    nullptr);
  CString name;
  name.Format("Hist%d", int(count));
  BOOL ok = ::RegSetValueEx(history, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(joined.GetString()),
                            DWORD(joined.GetLength() + 1)) == ERROR_SUCCESS;
  ::RegCloseKey(history);
  return ok;
}

void CKocMgr::SetApPath() {
  CString folder = CKocUtil::GetModulePath();
  if (folder.IsEmpty()) return;
  CString path = ProductKey("Software", theApp.m_strAppID + "\\Setting");
  HKEY key = nullptr;
  if (::RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  CString value = folder + "\\" + theApp.m_strExeName;
  ::RegSetValueEx(key, "ApPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.GetString()),
                  DWORD(value.GetLength() + 1));
  ::RegCloseKey(key);
}

void CKocMgr::BackUpLogin() {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, GetServerSettingsKey(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  CString pairs;
  std::vector<BYTE> data(65536);
  for (DWORD i = 0;; ++i) {
    char name[1024] = {};
    DWORD nameLen = sizeof name;
    DWORD size = 65535;
    DWORD type = 0;
    LSTATUS r = ::RegEnumValue(key, i, name, &nameLen, nullptr, &type, data.data(), &size);
    if (r == ERROR_NO_MORE_ITEMS) break;
    if (r != ERROR_SUCCESS) continue;  // a value too long to read is left out
    CString valueName = name;
    if (!IsXmlName(valueName)) continue;
    if (type == REG_SZ) {
      data[std::min<size_t>(size, data.size() - 1)] = 0;
      CString text = reinterpret_cast<const char*>(data.data());
      if (valueName.Find("Attribute") >= 0) {
        text.Replace("=", ":");
        text.Replace("&", "_");
      }
      CString pair;
      pair.Format("%s='%s' ", valueName.GetString(), XmlAttributeText(text).GetString());
      pairs += pair;
    } else if (type == REG_DWORD) {
      DWORD v = 0;
      std::memcpy(&v, data.data(), sizeof v);
      CString pair;
      pair.Format("%s='%d' ", valueName.GetString(), int(v));
      pairs += pair;
    }
  }
  ::RegCloseKey(key);
  if (pairs.IsEmpty()) return;
  CString path = CKocUtil::GetModulePath() + "\\Login.xml";
  std::ofstream out(ko::HostPath(path.GetString()), std::ios::binary | std::ios::trunc);
  if (!out) return;
  CString text = theApp.GetXmlHeader() + "<KosInfo " + pairs + "/>";
  std::string bytes = text.GetString();
  if (theApp.GetXmlEncoding().CompareNoCase("big5") == 0) bytes = ko::Utf8ToCp950(bytes);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

// ---- File verbs

void CKocMgr::UpdateSysPage() {
  CUIntArray ids;
  if (!koRcGetRWFileArr(ids)) return;
  auto fileDate = [](CMemFile& mem, int& date) {
    CString text = CFileUtil::GetMemFileString(mem);
    if (text.IsEmpty()) return false;
    CXmlDoc doc;
    if (!doc.LoadString(text) || !doc.GetRootNode()) return false;
    MSXML2::IXMLDOMNodePtr page = doc.GetDocument()->selectSingleNode("/Page");
    return page && CXmlUtil::GetAttr(page, "FileDate", date) != FALSE;
  };
  for (int i = 0; i < ids.GetSize(); ++i) {
    CMemFile builtIn;
    if (!koRcLoadSysFile(int(ids[i]), builtIn)) continue;
    int builtInDate = 0;
    if (!fileDate(builtIn, builtInDate) || builtInDate <= 0) continue;
    CString name;
    if (!koRcMapIDToFileName(int(ids[i]), name)) continue;
    CMemFile copy;
    if (!koRcLoadRWFile(name, copy)) continue;
    int copyDate = 0;
    if (!fileDate(copy, copyDate)) continue;
    if (builtInDate >= copyDate) koRcDoResetSysFileByName(name);
  }
}

void CKocMgr::TransUserList() {
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Varocet", 0,
                     KEY_READ, &key) != ERROR_SUCCESS)
    return;
  char buf[128] = {};
  DWORD size = sizeof buf - 1;
  ::RegQueryValueEx(key, "UninstallString", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
  ::RegCloseKey(key);
  CString uninstall = buf;
  uninstall.TrimRight();
  CString folder;
  int at = uninstall.Find("\\UNWISE.EXE");
  if (at >= 0) folder = uninstall.Left(at + 1);
  CString dataFolder = g_pConfig->GetUserDataPath();
  if (CKocUtil::IsFile(dataFolder + "\\Added_OldMeralList.xml")) return;
  CString lists;
  for (int i = 0; i < 4; ++i) {
    CString file;
    file.Format("%sconfig\\elf\\Selfboard%d.cfg", folder.GetString(), i);
    std::ifstream in(ko::HostPath(file.GetString()), std::ios::binary);
    if (!in) continue;
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.empty()) continue;
    for (size_t r = 0; r + 56 <= bytes.size(); r += 56) {
      std::string code = bytes.substr(r, 10);
      if (code.empty() || !std::isdigit(static_cast<unsigned char>(code[0]))) continue;
      while (!code.empty() && (code.back() == ' ' || code.back() == '\0')) code.pop_back();
      lists += CString(code.c_str()) + ".TW,";
    }
    lists += "|";
  }
  CString body = theApp.GetXmlHeader() + "<MeralUserList>\n";
  int index = 0;
  int start = 0;
  while (start < lists.GetLength()) {
    int bar = lists.Find('|', start);
    CString part = bar < 0 ? lists.Mid(start) : lists.Mid(start, bar - start);
    start = bar < 0 ? lists.GetLength() : bar + 1;
    part.TrimRight(',');
    CString line;
    line.Format("\t<List Index = '%d' IDs = '%s'>\n", index++, XmlAttributeText(part).GetString());
    body += line + "\t</List>\n";
  }
  body += "</MeralUserList>";
  std::ofstream out(ko::HostPath((dataFolder + "\\OldMeralList.xml").GetString()), std::ios::binary | std::ios::trunc);
  std::string bytes = body.GetString();
  if (theApp.GetXmlEncoding().CompareNoCase("big5") == 0) bytes = ko::Utf8ToCp950(bytes);
  out.write(bytes.data(), std::streamsize(bytes.size()));
}

void CKocMgr::MoveRWDLLs() {
  CString p = CKocUtil::GetModulePath();
  CString user = p + "\\User";
  struct Pair {
    const char* from;
    const char* to;
  } pairs[] = {{"koRW.dll", "koSysFile.dll"}, {"koRWT.dll", "koSysTitle.dll"}};
  for (const Pair& pair : pairs) {
    CString target = user + "\\" + pair.to;
    if (CKocUtil::IsFile(target)) continue;
    CFileUtil::FileOperation(p + "\\" + pair.from, target, 2);
  }
}

void CKocMgr::CopyDefToUser() {
  CString p = CKocUtil::GetModulePath();
  if (CKocUtil::IsFile(p + "\\User\\Data\\SysParam.xml")) return;
  CString path = ProductKey("Software", theApp.m_strAppID + "\\Settings");
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  std::vector<char> buf(65536, '\0');
  DWORD size = 65535;
  DWORD type = 0;
  LSTATUS r = ::RegQueryValueEx(key, "UserIDFull", nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
  ::RegCloseKey(key);
  if (r != ERROR_SUCCESS) return;
  CString encoded = buf.data();
  if (encoded.IsEmpty()) {
    ::MessageBox(nullptr, "User full ID is not exist !", "Warrnning", MB_YESNO);
    return;
  }
  CString id = CKocUtil::Base64Dec(encoded);
  // Only a plain folder name: nothing that names another place.
  bool plain = !id.IsEmpty() && id != "." && id != ".." && id.FindOneOf("\\/:*?\"<>|") < 0;
  for (int i = 0; plain && i < id.GetLength(); ++i)
    if (static_cast<unsigned char>(id[i]) < 0x20) plain = false;
  if (!plain) {
    GetKOLog()(KOLOG_ERROR).Write("CKocMgr::CopyDefToUser - the user id is no plain folder name; nothing copied");
    return;
  }
  CString source = p + "\\User";
  CString target = source + "\\" + id;
  if (CFrameMgr* fm = GetFrameMgr()) fm->CopyUserFolders(source, target, 1);
  else CFrameMgr::CopyUserFolderTree(source, target);
}
