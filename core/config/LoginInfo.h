// CLoginInfo: the store of the data-access servers (host and path, primary
// or backup) and the login attribute map, loaded from "Kos.cfg", the legacy
// registry section or the edition's built-in servers.
#pragma once

#include "afx.h"

// The texts of an entry are UTF-8. Each field's limit counts the bytes of
// the text in the program's code page (Big5); the field is wide enough for
// the UTF-8 of a text that fills it, so a cut text keeps whole characters.
struct KosServerEntry {
  static constexpr int kNameLimit = 64;
  static constexpr int kIPLimit = 128;
  static constexpr int kPathLimit = 260;
  static constexpr int kKeyLimit = 64;
  char Name[kNameLimit * 4 + 1];
  char IP[kIPLimit * 4 + 1];
  char Path[kPathLimit * 4 + 1];
  char Key[kKeyLimit * 4 + 1];
  short Backup;
};

class CLoginInfo {
 public:
  CLoginInfo();
  virtual ~CLoginInfo();
  CLoginInfo(const CLoginInfo&) = delete;
  CLoginInfo& operator=(const CLoginInfo&) = delete;

  void SetFolder(const CString& folder) { m_strFolder = folder; }
  void Load();
  void Clear();
  void GetServerList(CPtrArray* out) const;
  const CMapStringToString& GetAttributeMap() const { return m_attributes; }
  int GetHostSelection() const { return m_nHostSel; }

  BOOL ReadKosCfg();
  BOOL WriteKosCfg();
  BOOL ReadZRKosCfg();
  BOOL WriteZRKosCfg();
  BOOL ReadRegistry();
  BOOL LoadBuiltInServers();
  BOOL DeleteLegacyRegistryKey();
  BOOL AddServerFromValue(const CString& value, BOOL primary, const CString& key);

 private:
  KosServerEntry* AddEntry(const CString& name, const CString& ip, const CString& path, const CString& key,
                           short backup);
  CString Declaration() const;

  int m_nHostSel = 0;
  CPtrArray m_servers;
  CMapStringToString m_attributes;
  CString m_strFolder;
};
