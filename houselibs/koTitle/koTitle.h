// koTitle, data parts: column sets (titles) naming quote fields, the field
// names and groups, cycle times. The editing dialogs come with the UI
// libraries.
//
// A column set has an id, a name, a display name, a comma-separated field
// list, a comma-separated text-limit list (one width per field, 0 = none),
// a cycle time (refresh period in seconds, 0 = real time) and a system
// flag. Pseudo column ids: 1000 message, -1034 (= 159 - 100 x 177), 6002.
// System sets are built in; user sets and edits of system sets are kept in
// "KOTitle.txt" of the folder given to the manager (UTF-8, one set a line:
// id TAB name TAB fields TAB limits TAB cycle).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afx.h"

struct TitleField {
  int nFieldID;
  int nTextLimit;
};

class CKOTitle {
 public:
  CKOTitle() = default;
  CKOTitle(LPCSTR id, LPCSTR name, LPCSTR fields, int cycle, bool system);
  CString GetID() const { return m_id; }
  CString GetName() const { return m_name; }
  CString GetDispName() const;
  CString GetFieldList() const { return m_fields; }
  CString GetTextLimitList() const { return m_limits; }
  int GetCycleTime() const { return m_cycle; }
  BOOL IsSystemTitle() const { return m_system; }
  int GetCount() const;
  BOOL GetTitleField(int index, TitleField* field) const;
  BOOL HasField(int field) const;
  BOOL ChangeTitleField(LPCSTR fields);
  BOOL ChangeTextLimit(LPCSTR limits);
  void SetName(LPCSTR name) { m_name = name; }
  void SetCycleTime(int seconds) { m_cycle = seconds; }

 private:
  CString m_id, m_name, m_fields, m_limits;
  int m_cycle = 0;
  bool m_system = false;
};

class CKOTitleMgr {
 public:
  CKOTitleMgr(LPCSTR folder = "", LPCSTR appId = "");
  BOOL Init(LPCSTR folder);
  // Reloads the sets from the folder.
  BOOL Update();
  int GetCount() const { return int(m_titles.size()); }
  // nullptr when absent. The manager keeps ownership.
  CKOTitle* GetTitle(LPCSTR id) const;
  CKOTitle* GetTitle(int index) const;
  // A copy the caller deletes; FALSE when absent.
  BOOL GetTitle(int index, CKOTitle** copy) const;
  BOOL GetDefault(CString& id) const;
  int GetTitleList(std::vector<CKOTitle*>& titles) const;
  // The field's name; fields without a name give FALSE and leave the
  // buffer alone.
  BOOL GetFieldName(int field, char* buffer, int size = 32) const;
  BOOL GetFieldName(int field, CString& name) const;
  // Fields 1..GetFieldCount() all have names.
  int GetFieldCount() const;
  int GetFieldGroupNames(std::vector<int>& ids, std::vector<CString>& names, void* r1 = nullptr, void* r2 = nullptr) const;
  int GetFieldGroupContent(int groupId, std::vector<int>& fields) const;
  // A new user set; FALSE when the id is taken.
  BOOL AddNewTitle(LPCSTR id, LPCSTR name, LPCSTR fields, int cycle = 0);
  BOOL SaveSysTitleList(const CKOTitle* title = nullptr);
  void SetSupportHalvern(bool support) { m_halvern = support; }
  // Removes a user set and saves the sets; FALSE for a system set or an
  // unknown id.
  BOOL DeleteTitle(LPCSTR id);

  // ---- Dialogs (TitleUI.cpp) ----
  // The column-set manager: the sets with New, Edit and Delete (a system
  // set cannot be deleted); `id` is selected first. Non-zero when a set was
  // added, changed or deleted.
  int DoTitleSetUI(LPCSTR id, HWND owner);
  // The editor of a set: name, refresh period in seconds (0 real time,
  // up to 3600), and its fields picked from the field groups, in order.
  // OK writes the set back and saves the sets; non-zero then. FALSE for an
  // unknown id or when cancelled.
  BOOL DoTitleEditUI(const CString& id, HWND owner);
  // The same editor for a new user set; the new set's id, empty when
  // cancelled.
  CString DoTitleNewUI(HWND owner);
  BOOL IsSupportHalvern() const { return m_halvern; }

 private:
  std::string Path() const;
  void BuildSystemTitles();
  std::string m_folder, m_appId;
  std::vector<std::unique_ptr<CKOTitle>> m_titles;
  bool m_halvern = false;
};
