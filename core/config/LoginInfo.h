// CLoginInfo: the store of the data-access servers (host and path, primary
// or backup) and the login attribute map, loaded from "Kos.cfg", the legacy
// registry section or the edition's built-in servers.
#pragma once

#include "afx.h"

struct KosServerEntry {
  char Name[65];
  char IP[129];
  char Path[261];
  char Key[65];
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
