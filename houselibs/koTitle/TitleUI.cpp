// The dialogs of the column-set manager: the set manager, and the set
// editor used for new and existing sets. Templates are in the in-house
// libraries' resource table (houselibs/res).
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "koCommon/koCommon.h"
#include "koTitle/koTitle.h"
#include "res/HouseLibsRes.h"

BOOL CKOTitleMgr::DeleteTitle(LPCSTR id) {
  if (!id) return FALSE;
  auto it = std::find_if(m_titles.begin(), m_titles.end(), [&](auto& t) { return t->GetID() == id; });
  if (it == m_titles.end() || (*it)->IsSystemTitle()) return FALSE;
  m_titles.erase(it);
  SaveSysTitleList();
  return TRUE;
}

namespace {

int ShowMsg(HWND owner, UINT id, const CString& arg = CString(), UINT style = MB_OK | MB_ICONEXCLAMATION) {
  return koShowMessage(owner, id, style, arg.IsEmpty() ? nullptr : arg.GetString());
}

std::vector<int> ParseInts(const CString& text) {
  std::vector<int> out;
  std::string s = text.str();
  size_t i = 0;
  while (i <= s.size()) {
    size_t j = s.find(',', i);
    if (j == std::string::npos) j = s.size();
    std::string item = s.substr(i, j - i);
    if (!item.empty()) out.push_back(std::atoi(item.c_str()));
    i = j + 1;
  }
  return out;
}

// ---- The set editor ----

class CTitleEditDlg : public CDialog {
 public:
  CTitleEditDlg(CWnd* parent, const CKOTitleMgr* mgr, const CKOTitle& title)
      : CDialog(IDD_HL_TITLE_EDIT, parent), m_mgr(mgr), m_title(title) {}

  const CKOTitleMgr* m_mgr;
  CKOTitle m_title;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_group.SubclassDlgItem(IDC_HL_TE_GROUP, this);
    m_fields.SubclassDlgItem(IDC_HL_TE_FIELDS, this);
    m_chosen.SubclassDlgItem(IDC_HL_TE_CHOSEN, this);
    SetDlgItemText(IDC_HL_TE_NAME, m_title.GetName());
    SetDlgItemInt(IDC_HL_TE_CYCLE, UINT(m_title.GetCycleTime()), FALSE);
    std::vector<int> limits = ParseInts(m_title.GetTextLimitList());
    std::vector<int> ids = ParseInts(m_title.GetFieldList());
    for (size_t i = 0; i < ids.size(); ++i) m_ids.push_back({ids[i], i < limits.size() ? limits[i] : 0});
    m_mgr->GetFieldGroupNames(m_groupIds, m_groupNames);
    for (const CString& n : m_groupNames) m_group.AddString(n);
    m_group.SetCurSel(0);
    FillFields();
    FillChosen(m_ids.empty() ? -1 : 0);
    return TRUE;
  }

  void OnOK() override {
    CString name;
    GetDlgItemText(IDC_HL_TE_NAME, name);
    name.Trim();
    if (name.IsEmpty()) {
      ShowMsg(m_hWnd, IDS_HL_NAME_EMPTY);
      GotoDlgCtrl(GetDlgItem(IDC_HL_TE_NAME));
      return;
    }
    std::vector<CKOTitle*> titles;
    m_mgr->GetTitleList(titles);
    for (const CKOTitle* t : titles)
      if (t->GetID() != m_title.GetID() && t->GetName() == name) {
        ShowMsg(m_hWnd, IDS_HL_NAME_TAKEN, name);
        GotoDlgCtrl(GetDlgItem(IDC_HL_TE_NAME));
        return;
      }
    CString cycleText;
    GetDlgItemText(IDC_HL_TE_CYCLE, cycleText);
    cycleText.Trim();
    char* end = nullptr;
    long cycle = std::strtol(cycleText.GetString(), &end, 10);
    if (cycleText.IsEmpty() || *end || cycle < 0 || cycle > 3600) {
      ShowMsg(m_hWnd, IDS_HL_TITLE_CYCLE);
      GotoDlgCtrl(GetDlgItem(IDC_HL_TE_CYCLE));
      return;
    }
    if (m_ids.empty()) {
      ShowMsg(m_hWnd, IDS_HL_TITLE_NOFIELD);
      return;
    }
    CString fields, limits, item;
    for (size_t i = 0; i < m_ids.size(); ++i) {
      item.Format("%s%d", i ? "," : "", m_ids[i].first);
      fields += item;
      item.Format("%s%d", i ? "," : "", m_ids[i].second);
      limits += item;
    }
    m_title.SetName(name);
    m_title.SetCycleTime(int(cycle));
    m_title.ChangeTitleField(fields);
    m_title.ChangeTextLimit(limits);
    CDialog::OnOK();
  }

  afx_msg void OnGroupChange() { FillFields(); }
  afx_msg void OnAdd() {
    int sel = m_fields.GetCurSel();
    if (sel < 0) return;
    m_ids.push_back({int(m_fields.GetItemData(sel)), 0});
    FillFields();
    m_fields.SetCurSel(std::min(sel, m_fields.GetCount() - 1));
    FillChosen(int(m_ids.size()) - 1);
  }
  afx_msg void OnRemove() {
    int sel = m_chosen.GetCurSel();
    if (sel < 0) return;
    m_ids.erase(m_ids.begin() + sel);
    FillFields();
    FillChosen(std::min(sel, int(m_ids.size()) - 1));
  }
  afx_msg void OnUp() { Move(-1); }
  afx_msg void OnDown() { Move(1); }
  DECLARE_MESSAGE_MAP()

 private:
  CString FieldName(int field) const {
    CString name;
    if (!m_mgr->GetFieldName(field, name)) name.Format("%d", field);
    return name;
  }
  void Move(int delta) {
    int sel = m_chosen.GetCurSel(), to = sel + delta;
    if (sel < 0 || to < 0 || to >= int(m_ids.size())) return;
    std::swap(m_ids[size_t(sel)], m_ids[size_t(to)]);
    FillChosen(to);
  }
  // The fields of the chosen group that the set does not have yet.
  void FillFields() {
    m_fields.ResetContent();
    int g = m_group.GetCurSel();
    if (g < 0 || g >= int(m_groupIds.size())) return;
    std::vector<int> fields;
    m_mgr->GetFieldGroupContent(m_groupIds[size_t(g)], fields);
    for (int f : fields) {
      if (std::any_of(m_ids.begin(), m_ids.end(), [&](auto& p) { return p.first == f; })) continue;
      int row = m_fields.AddString(FieldName(f));
      m_fields.SetItemData(row, DWORD_PTR(f));
    }
  }
  void FillChosen(int sel) {
    m_chosen.ResetContent();
    for (auto& p : m_ids) m_chosen.AddString(FieldName(p.first));
    if (sel >= 0) m_chosen.SetCurSel(sel);
  }

  std::vector<std::pair<int, int>> m_ids;  // field, text limit
  std::vector<int> m_groupIds;
  std::vector<CString> m_groupNames;
  CComboBox m_group;
  CListBox m_fields, m_chosen;
};

BEGIN_MESSAGE_MAP(CTitleEditDlg, CDialog)
ON_CBN_SELCHANGE(IDC_HL_TE_GROUP, &CTitleEditDlg::OnGroupChange)
ON_LBN_DBLCLK(IDC_HL_TE_FIELDS, &CTitleEditDlg::OnAdd)
ON_LBN_DBLCLK(IDC_HL_TE_CHOSEN, &CTitleEditDlg::OnRemove)
ON_BN_CLICKED(IDC_HL_TE_ADD, &CTitleEditDlg::OnAdd)
ON_BN_CLICKED(IDC_HL_TE_REMOVE, &CTitleEditDlg::OnRemove)
ON_BN_CLICKED(IDC_HL_TE_UP, &CTitleEditDlg::OnUp)
ON_BN_CLICKED(IDC_HL_TE_DOWN, &CTitleEditDlg::OnDown)
END_MESSAGE_MAP()

// ---- The set manager ----

class CTitleSetDlg : public CDialog {
 public:
  CTitleSetDlg(CWnd* parent, CKOTitleMgr* mgr, const CString& id)
      : CDialog(IDD_HL_TITLE_SET, parent), m_mgr(mgr), m_first(id) {}

  int m_changes = 0;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_list.SubclassDlgItem(IDC_HL_TS_LIST, this);
    Fill(m_first);
    return TRUE;
  }
  void OnCancel() override { EndDialog(IDOK); }

  afx_msg void OnNew() {
    CString id = m_mgr->DoTitleNewUI(m_hWnd);
    if (id.IsEmpty()) return;
    ++m_changes;
    Fill(id);
  }
  afx_msg void OnEdit() {
    CString id = Selected();
    if (id.IsEmpty() || !m_mgr->DoTitleEditUI(id, m_hWnd)) return;
    ++m_changes;
    Fill(id);
  }
  afx_msg void OnDelete() {
    CString id = Selected();
    CKOTitle* t = m_mgr->GetTitle(id);
    if (!t) return;
    if (t->IsSystemTitle()) {
      ShowMsg(m_hWnd, IDS_HL_TITLE_SYSTEM);
      return;
    }
    if (ShowMsg(m_hWnd, IDS_HL_TITLE_DELETE, t->GetName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    int sel = m_list.GetCurSel();
    m_mgr->DeleteTitle(id);
    ++m_changes;
    CKOTitle* next = m_mgr->GetTitle(std::min(sel, m_mgr->GetCount() - 1));
    Fill(next ? next->GetID() : CString());
  }
  afx_msg void OnSelChange() { Enable(); }
  DECLARE_MESSAGE_MAP()

 private:
  CString Selected() const {
    int sel = m_list.GetCurSel();
    CKOTitle* t = sel >= 0 ? m_mgr->GetTitle(sel) : nullptr;
    return t ? t->GetID() : CString();
  }
  void Fill(const CString& selectId) {
    m_list.ResetContent();
    int sel = -1;
    for (int i = 0; i < m_mgr->GetCount(); ++i) {
      CKOTitle* t = m_mgr->GetTitle(i);
      m_list.AddString(t->GetDispName());
      if (t->GetID() == selectId) sel = i;
    }
    m_list.SetCurSel(sel >= 0 ? sel : 0);
    Enable();
  }
  void Enable() {
    CKOTitle* t = m_mgr->GetTitle(Selected());
    HWND focus = ::GetFocus();
    GetDlgItem(IDC_HL_TS_EDIT)->EnableWindow(t != nullptr);
    GetDlgItem(IDC_HL_TS_DELETE)->EnableWindow(t && !t->IsSystemTitle());
    // Keys keep working when the focused button has just been disabled.
    if (focus && !::IsWindowEnabled(focus)) GotoDlgCtrl(&m_list);
  }

  CKOTitleMgr* m_mgr;
  CString m_first;
  CListBox m_list;
};

BEGIN_MESSAGE_MAP(CTitleSetDlg, CDialog)
ON_BN_CLICKED(IDC_HL_TS_NEW, &CTitleSetDlg::OnNew)
ON_BN_CLICKED(IDC_HL_TS_EDIT, &CTitleSetDlg::OnEdit)
ON_BN_CLICKED(IDC_HL_TS_DELETE, &CTitleSetDlg::OnDelete)
ON_LBN_SELCHANGE(IDC_HL_TS_LIST, &CTitleSetDlg::OnSelChange)
ON_LBN_DBLCLK(IDC_HL_TS_LIST, &CTitleSetDlg::OnEdit)
END_MESSAGE_MAP()

}  // namespace

int CKOTitleMgr::DoTitleSetUI(LPCSTR id, HWND owner) {
  hlres::Ensure();
  CTitleSetDlg dlg(CWnd::FromHandle(owner), this, id ? id : "");
  koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner));
  return dlg.m_changes;
}

BOOL CKOTitleMgr::DoTitleEditUI(const CString& id, HWND owner) {
  CKOTitle* title = GetTitle(id);
  if (!title) return FALSE;
  hlres::Ensure();
  CTitleEditDlg dlg(CWnd::FromHandle(owner), this, *title);
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner)) != IDOK) return FALSE;
  *title = dlg.m_title;
  SaveSysTitleList();
  return TRUE;
}

CString CKOTitleMgr::DoTitleNewUI(HWND owner) {
  CString id;
  for (int n = 1;; ++n) {
    id.Format("USERTITLE%d", n);
    if (!GetTitle(id)) break;
  }
  hlres::Ensure();
  CTitleEditDlg dlg(CWnd::FromHandle(owner), this, CKOTitle(id, "", "", 0, false));
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner)) != IDOK) return CString();
  const CKOTitle& t = dlg.m_title;
  if (!AddNewTitle(id, t.GetName(), t.GetFieldList(), t.GetCycleTime())) return CString();
  GetTitle(id)->ChangeTextLimit(t.GetTextLimitList());
  SaveSysTitleList();
  return id;
}
