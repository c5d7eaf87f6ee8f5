// The dialogs of the symbol-list manager: symbol search, list chooser,
// add-to-list and the list editor. Templates are in the in-house
// libraries' resource table (houselibs/res).
#include <algorithm>
#include <cstring>

#include "koCommon/koCommon.h"
#include "koSymbol/SymbolSearch.h"
#include "koStock/koStock.h"
#include "koSymbol/koSymbol.h"
#include "koUI/KOListCtrls.h"
#include "market/universe.h"
#include "res/HouseLibsRes.h"

namespace {

// A message of this library's table over the dialog; "%s" takes the text.
int ShowMsg(HWND owner, UINT id, const CString& arg = CString(), UINT style = MB_OK | MB_ICONEXCLAMATION) {
  return koShowMessage(owner, id, style, arg.IsEmpty() ? nullptr : arg.GetString());
}

CString ExchangeName(int exch) {
  const market::ExchangeDef* e = market::Universe::Get().FindExchange(exch);
  return e ? CString(e->name.c_str()) : CString();
}

CString DisplayCode(const CSymbolTableMgr* table, const SymbolInfo& info) {
  return table ? table->HandleDefaultExchangeSymbol(info.szSymbolID) : CString(info.szSymbolID);
}

// ---- Searches: a search edit over a report list ----

// Typing searches, up and down in the edit move the list's selection, and
// a double click or OK takes the selected row.
class CSearchListDlg : public CDialog {
 public:
  CSearchListDlg(UINT id, CWnd* parent) : CDialog(id, parent) {}

 protected:
  // Fills the list from the edit's text.
  virtual void Search() = 0;
  // Takes row `sel`; false when it holds nothing to take.
  virtual bool Take(int sel) = 0;
  // The text shown when OK finds no row to take.
  virtual UINT PickText() const = 0;

  void Attach() {
    m_edit.SubclassDlgItem(IDC_HL_SEARCH_EDIT, this);
    m_list.SubclassDlgItem(IDC_HL_SEARCH_LIST, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  }

  void OnOK() override {
    int sel = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (sel < 0 || !Take(sel)) {
      ShowMsg(m_hWnd, PickText());
      GotoDlgCtrl(&m_edit);
      return;
    }
    CDialog::OnOK();
  }

  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_edit.m_hWnd &&
        (msg->wParam == VK_UP || msg->wParam == VK_DOWN) && m_list.GetItemCount() > 0) {
      int sel = m_list.GetNextItem(-1, LVNI_SELECTED);
      int next = msg->wParam == VK_DOWN ? sel + 1 : sel - 1;
      next = std::clamp(next, 0, m_list.GetItemCount() - 1);
      Select(next);
      return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
  }

  afx_msg void OnEditChange() { Search(); }
  afx_msg void OnListDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0) OnOK();
  }
  DECLARE_MESSAGE_MAP()

  void Select(int index) {
    m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.EnsureVisible(index, FALSE);
  }

  CSearchEditCtrl m_edit;
  CListCtrl m_list;
};

BEGIN_MESSAGE_MAP(CSearchListDlg, CDialog)
ON_EN_CHANGE(IDC_HL_SEARCH_EDIT, &CSearchListDlg::OnEditChange)
ON_NOTIFY(NM_DBLCLK, IDC_HL_SEARCH_LIST, &CSearchListDlg::OnListDblClk)
END_MESSAGE_MAP()

// ---- Symbol search ----

class CSymbolSearchDlg : public CSearchListDlg {
 public:
  CSymbolSearchDlg(CWnd* parent, const CSymbolTableMgr* table, const kosym::SearchOptions& options, LPCSTR text,
                   bool searchNow)
      : CSearchListDlg(IDD_HL_SYMBOL_SEARCH, parent), m_table(table), m_options(options), m_text(text ? text : ""),
        m_searchNow(searchNow) {}

  SymbolInfo m_result{};

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    Attach();
    m_edit.SetCueText("代碼 / 名稱 / 拼音首字");
    m_list.InsertColumn(0, "代碼", LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, "名稱", LVCFMT_LEFT, 170);
    m_list.InsertColumn(2, "市場", LVCFMT_LEFT, 80);
    m_edit.SetWindowTextA(m_text, false);
    if (m_searchNow) Search();
    GotoDlgCtrl(&m_edit);
    m_edit.SetSel(0, -1);
    return FALSE;
  }

  bool Take(int sel) override {
    if (sel >= int(m_hits.size())) return false;
    m_result = m_hits[size_t(sel)];
    return true;
  }
  UINT PickText() const override { return IDS_HL_SEARCH_PICK; }

  void Search() override {
    CString text;
    m_edit.GetWindowText(text);
    kosym::SearchSymbols(text, m_options, m_hits);
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_hits.size(); ++i) {
      const SymbolInfo& h = m_hits[i];
      int row = m_list.InsertItem(int(i), DisplayCode(m_table, h));
      m_list.SetItemText(row, 1, h.szName);
      m_list.SetItemText(row, 2, ExchangeName(h.nExchID));
    }
    CString status;
    text.Trim();
    if (!m_hits.empty()) {
      status.Format(hlres::String(IDS_HL_SEARCH_COUNT), int(m_hits.size()));
      Select(0);
    } else if (!text.IsEmpty()) {
      status.Format(hlres::String(IDS_HL_SEARCH_NONE), text.GetString());
    }
    SetDlgItemText(IDC_HL_SEARCH_STATUS, status);
  }

 private:
  const CSymbolTableMgr* m_table;
  kosym::SearchOptions m_options;
  CString m_text;
  bool m_searchNow;
  std::vector<SymbolInfo> m_hits;
};

// ---- Indicator searches over the quote library's information tables ----

struct IndiItem {
  CString code, name, number;
};

// Items of an information table: the code and name of each row at the
// given places (rows too short are left out).
std::vector<IndiItem> IndiItems(int type, int codeAt, int nameAt) {
  std::vector<IndiItem> items;
  CPtrArray* rows = CStockKey::GetInfoArray(type);
  for (INT_PTR i = 0; rows && i < rows->GetSize(); ++i) {
    auto* row = static_cast<CStringArray*>(rows->GetAt(i));
    if (!row || row->GetSize() <= std::max(codeAt, nameAt)) continue;
    items.push_back({row->GetAt(codeAt), row->GetAt(nameAt), CString()});
  }
  return items;
}

class CIndicatorSearchDlg : public CSearchListDlg {
 public:
  CIndicatorSearchDlg(CWnd* parent, std::vector<IndiItem> items, const CString& current, const CString& caption,
                      const CString& nameTitle)
      : CSearchListDlg(IDD_HL_INDI_SEARCH, parent), m_items(std::move(items)), m_current(current),
        m_caption(caption), m_nameTitle(nameTitle) {}

  IndiItem m_result;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    Attach();
    m_list.InsertColumn(0, "代碼", LVCFMT_LEFT, 90);
    m_list.InsertColumn(1, m_nameTitle, LVCFMT_LEFT, 240);
    Search();
    // The current code comes selected.
    for (size_t i = 0; i < m_shown.size(); ++i)
      if (!m_current.IsEmpty() && m_items[m_shown[i]].code.CompareNoCase(m_current) == 0) Select(int(i));
    GotoDlgCtrl(&m_edit);
    return FALSE;
  }

  bool Take(int sel) override {
    if (sel >= int(m_shown.size())) return false;
    m_result = m_items[m_shown[size_t(sel)]];
    return true;
  }
  UINT PickText() const override { return IDS_HL_INDI_PICK; }

  // Items whose code or name holds the typed text (letters in any case).
  void Search() override {
    CString text;
    m_edit.GetWindowText(text);
    text.Trim();
    CString upper = text;
    upper.MakeUpper();
    m_shown.clear();
    m_list.DeleteAllItems();
    for (size_t i = 0; i < m_items.size(); ++i) {
      CString code = m_items[i].code, name = m_items[i].name;
      code.MakeUpper();
      name.MakeUpper();
      if (!upper.IsEmpty() && code.Find(upper) < 0 && name.Find(upper) < 0) continue;
      int row = m_list.InsertItem(int(m_shown.size()), m_items[i].code);
      m_list.SetItemText(row, 1, m_items[i].name);
      m_shown.push_back(i);
    }
    CString status;
    if (!m_shown.empty()) {
      status.Format(hlres::String(IDS_HL_SEARCH_COUNT), int(m_shown.size()));
      if (!text.IsEmpty()) Select(0);
    } else if (!text.IsEmpty()) {
      status.Format(hlres::String(IDS_HL_INDI_NONE), text.GetString());
    }
    SetDlgItemText(IDC_HL_SEARCH_STATUS, status);
  }

 private:
  std::vector<IndiItem> m_items;
  std::vector<size_t> m_shown;
  CString m_current, m_caption, m_nameTitle;
};

// The dialog over the items; true and the picked item when the user
// confirmed.
bool RunIndicatorSearch(HWND owner, std::vector<IndiItem> items, const CString& current, CString caption,
                        CString nameTitle, IndiItem& picked) {
  hlres::Ensure();
  if (nameTitle.IsEmpty()) nameTitle = hlres::String(IDS_HL_INDI_NAME);
  CIndicatorSearchDlg dlg(CWnd::FromHandle(owner), std::move(items), current, caption, nameTitle);
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner)) != IDOK) return false;
  picked = dlg.m_result;
  return true;
}

// ---- List chooser ----

struct ListChoice {
  CString id, name;
};
struct ListKind {
  CString name;
  int type;
  std::vector<ListChoice> choices;
};

class CSymbolSelectDlg : public CDialog {
 public:
  CSymbolSelectDlg(CWnd* parent, std::vector<ListKind> kinds, int type, const CString& id)
      : CDialog(IDD_HL_SYMBOL_SELECT, parent), m_type(type), m_id(id), m_kinds(std::move(kinds)) {}

  int m_type;
  CString m_id;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_kind.SubclassDlgItem(IDC_HL_SELECT_KIND, this);
    m_list.SubclassDlgItem(IDC_HL_SELECT_LIST, this);
    int kindSel = 0, itemSel = -1;
    for (size_t k = 0; k < m_kinds.size(); ++k) {
      m_kind.AddString(m_kinds[k].name);
      if (m_kinds[k].type != m_type) continue;
      kindSel = int(k);
      for (size_t i = 0; i < m_kinds[k].choices.size(); ++i)
        if (m_kinds[k].choices[i].id.CompareNoCase(m_id) == 0) itemSel = int(i);
    }
    m_kind.SetCurSel(kindSel);
    Fill();
    if (itemSel >= 0) m_list.SetCurSel(itemSel);
    GotoDlgCtrl(&m_list);
    return FALSE;
  }

  void OnOK() override {
    int k = m_kind.GetCurSel(), i = m_list.GetCurSel();
    if (k < 0 || i < 0) {
      ShowMsg(m_hWnd, IDS_HL_SELECT_PICK);
      return;
    }
    m_type = m_kinds[size_t(k)].type;
    m_id = m_kinds[size_t(k)].choices[size_t(i)].id;
    CDialog::OnOK();
  }

  afx_msg void OnKindChange() { Fill(); }
  afx_msg void OnListDblClk() {
    if (m_list.GetCurSel() >= 0) OnOK();
  }
  DECLARE_MESSAGE_MAP()

 private:
  void Fill() {
    m_list.ResetContent();
    int k = m_kind.GetCurSel();
    if (k < 0) return;
    for (const ListChoice& c : m_kinds[size_t(k)].choices) m_list.AddString(c.name);
  }

  std::vector<ListKind> m_kinds;
  CComboBox m_kind;
  CListBox m_list;
};

BEGIN_MESSAGE_MAP(CSymbolSelectDlg, CDialog)
ON_CBN_SELCHANGE(IDC_HL_SELECT_KIND, &CSymbolSelectDlg::OnKindChange)
ON_LBN_DBLCLK(IDC_HL_SELECT_LIST, &CSymbolSelectDlg::OnListDblClk)
END_MESSAGE_MAP()

// ---- Add to lists ----

class CSymbolAddDlg : public CDialog {
 public:
  CSymbolAddDlg(CWnd* parent, CKOSymbolListMgr* mgr, std::vector<SymbolInfo> symbols, const CString& suggested)
      : CDialog(IDD_HL_SYMBOL_ADD, parent), m_mgr(mgr), m_symbols(std::move(symbols)), m_suggested(suggested) {}

  int m_added = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_HL_ADD_LISTS, this);
    m_list.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "", LVCFMT_LEFT, 300);
    CString head;
    if (m_symbols.size() == 1)
      head.Format("%s %s", m_symbols[0].szSymbolID, m_symbols[0].szName);
    else
      head.Format("%d 檔商品", int(m_symbols.size()));
    SetDlgItemText(IDC_HL_ADD_SYMBOL, head);
    m_mgr->GetSymbolList(m_lists, 1);
    for (size_t i = 0; i < m_lists.size(); ++i) {
      const CSymbolList& l = *m_lists[i];
      bool all = std::all_of(m_symbols.begin(), m_symbols.end(),
                             [&](const SymbolInfo& s) { return l.HasSymbol(s.szSymbolID); });
      CString row = l.GetName();
      if (all) row += "（已加入）";
      int r = m_list.InsertItem(int(i), row);
      if (!m_suggested.IsEmpty() && (l.GetID() == m_suggested || l.GetName() == m_suggested)) {
        m_list.SetCheck(r, TRUE);
        m_list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      }
    }
    return TRUE;
  }

  void OnOK() override {
    CString newName;
    GetDlgItemText(IDC_HL_ADD_NEWNAME, newName);
    newName.Trim();
    std::vector<CSymbolList*> targets;
    for (int i = 0; i < m_list.GetItemCount(); ++i)
      if (m_list.GetCheck(i)) targets.push_back(m_lists[size_t(i)].get());
    if (targets.empty() && newName.IsEmpty()) {
      ShowMsg(m_hWnd, IDS_HL_ADD_PICK);
      return;
    }
    if (!newName.IsEmpty()) {
      for (auto& l : m_lists)
        if (l->GetName() == newName) {
          ShowMsg(m_hWnd, IDS_HL_NAME_TAKEN, newName);
          GotoDlgCtrl(GetDlgItem(IDC_HL_ADD_NEWNAME));
          return;
        }
      CString id;
      for (int n = 1;; ++n) {
        id.Format("USERLIST%d", n);
        if (!m_mgr->GetSymbolList(id, 1)) break;
      }
      m_mgr->AddSymbolListV2(id, 1, newName, "");
      if (CSymbolList* l = m_mgr->GetSymbolList(id, 1)) {
        targets.push_back(l);
        ++m_added;
      }
    }
    for (CSymbolList* l : targets)
      for (const SymbolInfo& s : m_symbols)
        if (l->AddSymbol(s.szSymbolID)) ++m_added;
    m_mgr->SaveSymbolList();
    CDialog::OnOK();
  }

 private:
  CKOSymbolListMgr* m_mgr;
  std::vector<SymbolInfo> m_symbols;
  CString m_suggested;
  std::vector<std::shared_ptr<CSymbolList>> m_lists;
  CListCtrl m_list;
};

// ---- List editor ----

class CGroupListDlg : public CDialog {
 public:
  CGroupListDlg(CWnd* parent, CKOSymbolListMgr* mgr, CSymbolTableMgr* table, CSymbolList* list)
      : CDialog(IDD_HL_GROUP_LIST, parent), m_mgr(mgr), m_table(table), m_target(list) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_HL_GL_LIST, this);
    m_edit.SubclassDlgItem(IDC_HL_GL_EDIT, this);
    m_edit.SetCueText("代碼 / 名稱 / 拼音首字");
    SetDlgItemText(IDC_HL_GL_NAME, m_target->GetName());
    for (int i = 0; i < m_target->GetCount(); ++i) m_ids.push_back(m_target->GetAt(i));
    Fill(m_ids.empty() ? -1 : 0);
    return TRUE;
  }

  void OnOK() override {
    CString name;
    GetDlgItemText(IDC_HL_GL_NAME, name);
    name.Trim();
    if (name.IsEmpty()) {
      ShowMsg(m_hWnd, IDS_HL_NAME_EMPTY);
      GotoDlgCtrl(GetDlgItem(IDC_HL_GL_NAME));
      return;
    }
    std::vector<std::shared_ptr<CSymbolList>> lists;
    m_mgr->GetSymbolList(lists, 1);
    for (auto& l : lists)
      if (l.get() != m_target && l->GetName() == name) {
        ShowMsg(m_hWnd, IDS_HL_NAME_TAKEN, name);
        GotoDlgCtrl(GetDlgItem(IDC_HL_GL_NAME));
        return;
      }
    CString text;
    for (size_t i = 0; i < m_ids.size(); ++i) text += (i ? "," : "") + m_ids[i];
    m_target->SetName(name);
    m_target->SetSymbols(text);
    CDialog::OnOK();
  }

  afx_msg void OnAdd() {
    CString text;
    m_edit.GetWindowText(text);
    text.Trim();
    if (text.IsEmpty()) return;
    SymbolInfo info{};
    // A known id or a code of the default exchanges goes in at once; any
    // other text opens the search.
    if (!m_mgr->GetSymbolInfo(text, nullptr, 0, &info) &&
        !CKOSymbolListMgr::DoSearchUI(m_mgr, m_table, m_hWnd, text, info))
      return;
    CString id = info.szSymbolID;
    for (const CString& s : m_ids)
      if (s.CompareNoCase(id) == 0) {
        ShowMsg(m_hWnd, IDS_HL_GL_DUP, id);
        return;
      }
    m_ids.push_back(id);
    m_edit.ReInit();
    Fill(int(m_ids.size()) - 1);
  }
  afx_msg void OnRemove() {
    int sel = m_list.GetCurSel();
    if (sel < 0) return;
    m_ids.erase(m_ids.begin() + sel);
    Fill(std::min(sel, int(m_ids.size()) - 1));
  }
  afx_msg void OnUp() { Move(-1); }
  afx_msg void OnDown() { Move(1); }
  DECLARE_MESSAGE_MAP()

 private:
  void Move(int delta) {
    int sel = m_list.GetCurSel(), to = sel + delta;
    if (sel < 0 || to < 0 || to >= int(m_ids.size())) return;
    std::swap(m_ids[size_t(sel)], m_ids[size_t(to)]);
    Fill(to);
  }
  void Fill(int sel) {
    m_list.ResetContent();
    for (const CString& id : m_ids) {
      SymbolInfo info{};
      CString row = id;
      if (FillSymbolInfo(id, &info)) row.Format("%s %s", DisplayCode(m_table, info).GetString(), info.szName);
      m_list.AddString(row);
    }
    if (sel >= 0) m_list.SetCurSel(sel);
  }

  CKOSymbolListMgr* m_mgr;
  CSymbolTableMgr* m_table;
  CSymbolList* m_target;
  std::vector<CString> m_ids;
  CListBox m_list;
  CSearchEditCtrl m_edit;
};

BEGIN_MESSAGE_MAP(CGroupListDlg, CDialog)
ON_BN_CLICKED(IDC_HL_GL_ADD, &CGroupListDlg::OnAdd)
ON_BN_CLICKED(IDC_HL_GL_REMOVE, &CGroupListDlg::OnRemove)
ON_BN_CLICKED(IDC_HL_GL_UP, &CGroupListDlg::OnUp)
ON_BN_CLICKED(IDC_HL_GL_DOWN, &CGroupListDlg::OnDown)
END_MESSAGE_MAP()

void AddListKind(std::vector<ListKind>& kinds, const CKOSymbolListMgr* mgr, const char* name, int type, bool always) {
  ListKind k{name, type, {}};
  std::vector<std::shared_ptr<CSymbolList>> lists;
  mgr->GetSymbolList(lists, type);
  for (auto& l : lists) k.choices.push_back({l->GetID(), l->GetName()});
  if (always || !k.choices.empty()) kinds.push_back(std::move(k));
}

void AddGroupKind(std::vector<ListKind>& kinds, const CKOSymbolListMgr* mgr, const char* name, int groupKind) {
  ListKind k{name, CListID::ListTypeOfGroupKind(groupKind), {}};
  int n = mgr->GetGroupCount(groupKind);
  for (int i = 0; i < n; ++i) {
    GroupInfo g{};
    if (mgr->GetGroupInfo(groupKind, nullptr, i, &g)) k.choices.push_back({g.szID, g.szName});
  }
  if (!k.choices.empty()) kinds.push_back(std::move(k));
}

}  // namespace

BOOL CKOSymbolListMgr::DoSelectUI(ZRAPPV2::IZRAppV2*, CKOSymbolListMgr* mgr, CSymbolTableMgr*, HWND owner, int* type,
                                  CString& id, int nWithGroups, bool bAllSymbols, bool bAllowNone) {
  if (!mgr || !type) return FALSE;
  hlres::Ensure();
  std::vector<ListKind> kinds;
  AddListKind(kinds, mgr, "自選組合", 1, true);
  AddListKind(kinds, mgr, "庫存", 6, false);
  AddListKind(kinds, mgr, "每日精選", 8, false);
  if (nWithGroups) {
    AddGroupKind(kinds, mgr, "產業", 1);
    AddGroupKind(kinds, mgr, "特殊組合", 3);
    AddGroupKind(kinds, mgr, "期貨商品", 30);
    AddGroupKind(kinds, mgr, "個股權證", 101);
    AddListKind(kinds, mgr, "每日警示", 9, false);
  }
  if (bAllSymbols) kinds.push_back({"全部商品", 4, {{"", "全部商品"}}});
  if (bAllowNone) kinds.push_back({"不指定", 0, {{"", "不指定"}}});
  CSymbolSelectDlg dlg(CWnd::FromHandle(owner), std::move(kinds), *type, id);
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner)) != IDOK) return FALSE;
  *type = dlg.m_type;
  id = dlg.m_id;
  return TRUE;
}

int CKOSymbolListMgr::DoSearchUI(CKOSymbolListMgr* mgr, CSymbolTableMgr* table, HWND owner, LPCSTR text,
                                 SymbolInfo& info, int nSearchNow, CListID* list, bool bWithUnquoted,
                                 const SymbolSearchDlgFilter& filter) {
  hlres::Ensure();
  kosym::SearchOptions options;
  if (mgr) mgr->GetUserExchOrder(options.exchOrder);
  std::vector<std::string> within;
  if (list) {
    CListID copy = *list;
    if (copy.SetNameAndList(mgr) || copy.GetType() == 5) within = kosym::SplitIds(copy.GetSymbolList());
    options.within = &within;
  }
  options.withUnquoted = bWithUnquoted;
  options.filter = &filter;
  CSymbolSearchDlg dlg(CWnd::FromHandle(owner), table, options, text, nSearchNow != 0);
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner)) != IDOK) return 0;
  info = dlg.m_result;
  return 1;
}

int CKOSymbolListMgr::DoSearchFinIndi(HWND owner, CString text, CString& name, CString& code) {
  hlres::Ensure();
  IndiItem picked;
  // Financial indicators: table 42, the code in place 4, the name in 1.
  if (!RunIndicatorSearch(owner, IndiItems(42, 4, 1), text, hlres::String(IDS_HL_INDI_FIN), CString(), picked))
    return 0;
  name = picked.name;
  code = picked.code;
  return 1;
}

int CKOSymbolListMgr::DoSearchCommIndi(HWND owner, CString text, CString& name, CString& code, CString title,
                                       CString nameTitle, int infoType) {
  hlres::Ensure();
  if (title.IsEmpty()) title = hlres::String(IDS_HL_INDI_COMM);
  IndiItem picked;
  if (!RunIndicatorSearch(owner, IndiItems(infoType, 2, 3), text, title, nameTitle, picked)) return 0;
  name = picked.name;
  code = picked.code;
  return 1;
}

int CKOSymbolListMgr::DoSearchOptionIndi(HWND owner, CString text, CString& name, CString& code, CString& number) {
  hlres::Ensure();
  std::vector<IndiItem> items = IndiItems(11, 2, 3);
  // The number of an item: its symbol's exchange.
  for (IndiItem& item : items) {
    const market::SymbolDef* d = market::Universe::Get().Find(item.code.GetString());
    item.number.Format("%d", d ? d->exch : 0);
  }
  IndiItem picked;
  if (!RunIndicatorSearch(owner, std::move(items), text, hlres::String(IDS_HL_INDI_OPTION), CString(), picked))
    return 0;
  name = picked.name;
  code = picked.code;
  number = picked.number;
  return 1;
}

namespace {

BOOL AddSymbolsUI(CKOSymbolListMgr* mgr, HWND owner, LPCSTR symbols, LPCSTR suggested) {
  std::vector<SymbolInfo> infos;
  for (const std::string& id : kosym::SplitIds(symbols ? symbols : "")) {
    SymbolInfo info{};
    if (!mgr->GetSymbolInfo(id.c_str(), nullptr, 0, &info)) {
      ShowMsg(owner, IDS_HL_ADD_UNKNOWN, id.c_str());
      return FALSE;
    }
    infos.push_back(info);
  }
  if (infos.empty()) return FALSE;
  hlres::Ensure();
  CSymbolAddDlg dlg(CWnd::FromHandle(owner), mgr, std::move(infos), suggested ? suggested : "");
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner)) != IDOK) return FALSE;
  return dlg.m_added > 0;
}

}  // namespace

BOOL CKOSymbolListMgr::DoSymbolAddUI(CSymbolTableMgr*, HWND owner, LPCSTR symbolId, LPCSTR listIdOrName) {
  return AddSymbolsUI(this, owner, symbolId, listIdOrName);
}

BOOL CKOSymbolListMgr::DoGroupSymbolAdd(CSymbolTableMgr*, HWND owner, LPCSTR symbols) {
  return AddSymbolsUI(this, owner, symbols, nullptr);
}

BOOL CKOSymbolListMgr::DoGroupListUI(CSymbolTableMgr* table, CSymbolList* list, int, HWND parent, int save) {
  if (!list) {
    std::vector<std::shared_ptr<CSymbolList>> lists;
    if (GetSymbolList(lists, 1) == 0) return FALSE;
    list = lists.front().get();
  }
  hlres::Ensure();
  CGroupListDlg dlg(CWnd::FromHandle(parent), this, table, list);
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(parent)) != IDOK) return FALSE;
  if (save) SaveSymbolList();
  return TRUE;
}

void CKOSymbolListMgr::ShowCloudSyncNotFinishMsg(HWND owner) const {
  koShowMessage(owner, IDS_HL_SYNC_NOTFINISH, MB_OK | MB_ICONINFORMATION);
}
