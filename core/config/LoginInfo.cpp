#include "core/config/LoginInfo.h"

#include <cstring>
#include <functional>

#include "app/AppLog.h"
#include "app/koApp.h"
#include "core/config/RegCopy.h"
#include "core/config/XmlTextFile.h"
#include "koUtil/KocRegMgr.h"
#include "koUtil/XmlDoc.h"
#include "xml/msxml.h"

namespace {

// The text cut to a field's limit in Big5 bytes, at a whole character.
template <size_t N>
void CopyField(char (&field)[N], int limit, const CString& text) {
  cp950_copy(field, N, text, limit);
}

// A 16-bit signed number, as the COM conversion gives it; 0 when the text
// is no number.
short ToShort(const CString& text) {
  CString t = text;
  t.Trim();
  char* end = nullptr;
  long v = std::strtol(t.GetString(), &end, 10);
  if (t.IsEmpty() || *end != '\0' || v < -32768 || v > 32767) return 0;
  return short(v);
}

// Reads the server file's group element: its host-selection switch, its
// attribute items into `attributes`, and hands every other item to
// `readItem`. False when the file or the group is not there.
bool ReadServerGroup(const CString& file, const char* group, int& hostSel, CMapStringToString& attributes,
                     const std::function<void(MSXML2::IXMLDOMElementPtr&)>& readItem) {
  MSXML2::IXMLDOMDocument2Ptr doc;
  if (!CXMLHelper::ParseXMLFile(file, doc)) return false;
  MSXML2::IXMLDOMElementPtr node;
  try {
    node = doc->selectSingleNode(group);
  } catch (_com_error&) {
  }
  if (!node) return false;
  if (auto sel = node->getAttribute("EnableHostSel")) hostSel = ToShort(*sel);
  MSXML2::IXMLDOMNodeListPtr children = node->GetchildNodes();
  for (long i = 0; children && i < children->Getlength(); ++i) {
    MSXML2::IXMLDOMElementPtr item = children->Getitem(i);
    if (!item) continue;
    if (auto attr = item->getAttribute("Attribute")) {
      if (auto key = item->getAttribute("Key")) attributes.SetAt(*key, *attr);
      continue;
    }
    readItem(item);
  }
  return true;
}

CString LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s;
}

}  // namespace

CLoginInfo::CLoginInfo() { m_attributes.InitHashTable(17); }

CLoginInfo::~CLoginInfo() { Clear(); }

void CLoginInfo::Clear() {
  for (INT_PTR i = 0; i < m_servers.GetSize(); ++i) delete static_cast<KosServerEntry*>(m_servers[i]);
  m_servers.RemoveAll();
  m_attributes.RemoveAll();
}

void CLoginInfo::GetServerList(CPtrArray* out) const {
  if (!out) return;
  for (INT_PTR i = 0; i < m_servers.GetSize(); ++i) out->Add(m_servers[i]);
}

KosServerEntry* CLoginInfo::AddEntry(const CString& name, const CString& ip, const CString& path, const CString& key,
                                     short backup) {
  auto* e = new KosServerEntry;
  std::memset(e, 0, sizeof *e);
  CopyField(e->Name, KosServerEntry::kNameLimit, name);
  CopyField(e->IP, KosServerEntry::kIPLimit, ip);
  CopyField(e->Path, KosServerEntry::kPathLimit, path);
  CopyField(e->Key, KosServerEntry::kKeyLimit, key);
  e->Backup = backup;
  m_servers.Add(e);
  return e;
}

void CLoginInfo::Load() {
  Clear();
  if (ReadKosCfg()) return;
  // A "Kos.cfg" that cannot be used is kept beside the new one before it
  // is replaced, so none of its attributes is lost.
  CString cfg = m_strFolder + "\\Kos.cfg";
  auto keepOld = [&] {
    if (!::PathFileExists(cfg)) return;
    CString bak = cfg + ".bak";
    ::CopyFile(cfg, bak, FALSE);
    GetKOLog()(KOLOG_ERROR).Write("CLoginInfo::Load Kos.cfg has no usable server, kept as Kos.cfg.bak");
  };
  if (ReadRegistry()) {
    keepOld();
    WriteKosCfg();
    DeleteLegacyRegistryKey();
    return;
  }
  if (LoadBuiltInServers()) {
    keepOld();
    WriteKosCfg();
  }
}

BOOL CLoginInfo::ReadKosCfg() {
  auto readServer = [this](MSXML2::IXMLDOMElementPtr& item) {
    auto kos = item->getAttribute("Kos");
    if (!kos) return;
    CString value = cp950_left(*kos, 128);
    auto nameAttr = item->getAttribute("Name");
    CString name = nameAttr ? cp950_left(*nameAttr, 64) : CString();
    int start = 0;
    for (int piece = 0; piece < 2; ++piece) {
      if (start > value.GetLength()) break;
      int semi = value.Find(';', start);
      CString part = semi < 0 ? value.Mid(start) : value.Mid(start, semi - start);
      start = semi < 0 ? value.GetLength() + 1 : semi + 1;
      int slash = part.Find('/');
      if (slash < 0) continue;
      CString host = part.Left(slash);
      int second = part.Find('/', slash + 1);
      CString path = second < 0 ? part.Mid(slash + 1) : part.Mid(slash + 1, second - slash - 1);
      if (host.IsEmpty() || path.IsEmpty()) continue;
      AddEntry(name, host, path, CString(), m_servers.GetSize() > 0 ? 1 : 0);
    }
  };
  return ReadServerGroup(m_strFolder + "\\Kos.cfg", "/Config/CustomerXml", m_nHostSel, m_attributes, readServer) &&
         m_servers.GetSize() > 0;
}

CString CLoginInfo::Declaration() const {
  return theApp.GetLanguage() == "CN" ? "<?xml version='1.0' encoding='gb2312' ?>"
                                      : "<?xml version='1.0' encoding='big5' ?>";
}

BOOL CLoginInfo::WriteKosCfg() {
  CString kos;
  for (INT_PTR i = 0; i < m_servers.GetSize(); ++i) {
    const auto* e = static_cast<const KosServerEntry*>(m_servers[i]);
    CString server;
    server.Format("%s/%s", e->IP, e->Path);
    if (server.CompareNoCase(kos) == 0) continue;
    if (!kos.IsEmpty()) kos += ";";
    kos += server;
  }
  CString item;
  item.Format("<Item ID='%s' Name='%s' Config='%s' Module='%s' AutoLogin='%s' Kos='%s' />",
              ko::XmlEscape(theApp.GetAppString("PWMainTSID")).GetString(),
              ko::XmlEscape(LoadText(65007)).GetString(), "", ko::XmlEscape(LoadText(65008)).GetString(), "Y",
              ko::XmlEscape(kos).GetString());
  CString text = Declaration() + "\r\n<Config>\r\n<CustomerXml>\r\n" + item + "\r\n</CustomerXml>\r\n</Config>";
  return WriteXmlTextFile(m_strFolder + "\\Kos.cfg", text);
}

BOOL CLoginInfo::ReadZRKosCfg() {
  auto readServer = [this](MSXML2::IXMLDOMElementPtr& item) {
    if (item->GettagName() != "Kos") return;
    auto ip = item->getAttribute("IP");
    auto path = item->getAttribute("Path");
    if (!ip || !path || ip->IsEmpty() || path->IsEmpty()) return;
    auto name = item->getAttribute("Name");
    auto backup = item->getAttribute("Backup");
    auto key = item->getAttribute("Key");
    AddEntry(name ? *name : CString(), *ip, *path, key ? *key : CString(),
             backup && backup->Left(1) == "1" ? 1 : 0);
  };
  return ReadServerGroup(m_strFolder + "\\ZRKos.cfg", "/Config/Server", m_nHostSel, m_attributes, readServer) &&
         m_servers.GetSize() > 0;
}

BOOL CLoginInfo::WriteZRKosCfg() {
  CString text = Declaration() + "\r\n<Config>\r\n";
  text.AppendFormat("<Server EnableHostSel='%d' >\r\n", m_nHostSel == 1 ? 1 : 0);
  for (INT_PTR i = 0; i < m_servers.GetSize(); ++i) {
    const auto* e = static_cast<const KosServerEntry*>(m_servers[i]);
    text.AppendFormat("<Kos Name='%s' IP='%s' Path='%s' Backup='%d' Key='%s' />\r\n",
                      ko::XmlEscape(e->Name).GetString(), ko::XmlEscape(e->IP).GetString(),
                      ko::XmlEscape(e->Path).GetString(), int(e->Backup), ko::XmlEscape(e->Key).GetString());
  }
  POSITION pos = m_attributes.GetStartPosition();
  while (pos) {
    CString key, value;
    m_attributes.GetNextAssoc(pos, key, value);
    if (value.IsEmpty()) continue;
    text.AppendFormat("<Kos Attribute='%s' Key='%s' />\r\n", ko::XmlEscape(value).GetString(),
                      ko::XmlEscape(key).GetString());
  }
  text += "</Server>\r\n</Config>";
  return WriteXmlTextFile(m_strFolder + "\\ZRKos.cfg", text);
}

BOOL CLoginInfo::ReadRegistry() {
  CKocRegMgr reg(HKEY_LOCAL_MACHINE, KEY_READ);
  DWORD sel = 0;
  m_nHostSel = reg.GetProfileDword("Kos", "EnableSelectHost", &sel) && sel != 0 ? 1 : 0;
  for (int i = 0; i < 10; ++i) {
    auto name = [i](const char* base) {
      CString n;
      if (i == 0) {
        n.Format("%s", base);
      } else {
        n.Format("%s%d", base, i);
      }
      return n;
    };
    CString attrName;
    attrName.Format("%s%d", "Attribute", i);
    CString attr = reg.GetProfileString("Kos", attrName, "");
    CString primaryName = name("Primary"), backupName = name("Backup");
    CString primary = reg.GetProfileString("Kos", primaryName, "");
    CString backup = reg.GetProfileString("Kos", backupName, "");
    attr.Replace("&", "-");
    attr.Replace("=", ":");
    if (!attr.IsEmpty()) m_attributes.SetAt(attrName, attr);
    if (!primary.IsEmpty()) AddServerFromValue(primary, TRUE, primaryName);
    if (!backup.IsEmpty()) AddServerFromValue(backup, FALSE, backupName);
  }
  return m_servers.GetSize() > 0;
}

BOOL CLoginInfo::LoadBuiltInServers() {
  m_nHostSel = std::atoi(LoadText(65003)) == 1 ? 1 : 0;
  AddServerFromValue(LoadText(65001), TRUE, "Primary");
  AddServerFromValue(LoadText(65002), FALSE, "Backup");
  return m_servers.GetSize() > 0;
}

BOOL CLoginInfo::DeleteLegacyRegistryKey() {
  CString key;
  key.Format("SOFTWARE\\%s\\%s", theApp.m_strCompanyName.GetString(), theApp.m_strProductName.GetString());
  DeleteRegTree(HKEY_LOCAL_MACHINE, key);
  return TRUE;
}

BOOL CLoginInfo::AddServerFromValue(const CString& value, BOOL primary, const CString& key) {
  int slash = value.Find('/');
  if (value.IsEmpty() || slash < 0) return FALSE;
  CString host = value.Left(slash);
  CString rest = value;
  if (!host.IsEmpty()) rest.Replace(host, "");
  rest.Remove('/');
  CString path = rest, name;
  int semi = rest.Find(';');
  if (semi >= 0) {
    path = rest.Left(semi);
    name = rest.Mid(semi + 1);
  }
  AddEntry(name, host, path, key, primary ? 0 : 1);
  return TRUE;
}
