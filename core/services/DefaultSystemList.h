// The default system lists: a fixed set of symbol lists (id, name, value)
// read once from the resource library's built-in text 137.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "afx.h"
#include "koHashUtil/koHashUtil.h"

class CDefaultSystemListItem {
 public:
  CDefaultSystemListItem() = default;
  CDefaultSystemListItem(const CString& id, const CString& name, const CString& value)
      : m_strID(id), m_strName(name), m_strValue(value) {}

  const CString& GetID() const { return m_strID; }
  const CString& GetName() const { return m_strName; }
  const CString& GetValue() const { return m_strValue; }
  void SetID(const CString& v) { m_strID = v; }
  void SetName(const CString& v) { m_strName = v; }
  void SetValue(const CString& v) { m_strValue = v; }

 private:
  CString m_strID;
  CString m_strName;
  CString m_strValue;
};

class CXmlDoc;

typedef std::unordered_set<CString, CStringHash> CStringHashSet;

class IDefaultSystemListSvc {
 public:
  virtual ~IDefaultSystemListSvc() = default;
  virtual CString GetID(int index) const = 0;
  virtual CString GetName(const CString& id) const = 0;
  virtual CString GetName(int index) const = 0;
  virtual CString GetValue(const CString& id) const = 0;
  virtual CString GetValue(int index) const = 0;
  virtual int GetCount() const = 0;
  virtual void GetIDs(CStringHashSet& out) const = 0;
  virtual void GetIDs(std::vector<CString>& out) const = 0;
  virtual bool HasID(const CString& id) const = 0;
};

class CDefaultSystemListMgr : public IDefaultSystemListSvc {
 public:
  CDefaultSystemListMgr();
  CString GetID(int index) const override;
  CString GetName(const CString& id) const override;
  CString GetName(int index) const override;
  CString GetValue(const CString& id) const override;
  CString GetValue(int index) const override;
  int GetCount() const override { return int(m_items.size()); }
  void GetIDs(CStringHashSet& out) const override;
  void GetIDs(std::vector<CString>& out) const override;
  bool HasID(const CString& id) const override { return m_index.count(id) != 0; }

  bool Load();
  // The lists of a document already read (what Load does after reading
  // text 137).
  bool LoadFrom(CXmlDoc& doc);

 private:
  const CDefaultSystemListItem* At(int index) const;

  std::vector<CDefaultSystemListItem> m_items;
  std::unordered_map<CString, CDefaultSystemListItem, CStringHash> m_index;
};

// The process's one service, loaded on the first call (after the
// configuration object is initialised). Never null.
IDefaultSystemListSvc* GetDefaultSystemListSvc();
