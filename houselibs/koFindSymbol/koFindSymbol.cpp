#include "koFindSymbol/koFindSymbol.h"

#include <algorithm>

#include "koCommon/koCommon.h"
#include "koSymbol/SymbolSearch.h"
#include "koUI/KOListCtrls.h"
#include "market/universe.h"
#include "res/HouseLibsRes.h"

namespace {

class CFindSymbolDlg : public CDialog {
 public:
  CFindSymbolDlg(CWnd* parent, const CString& query, const CString& def)
      : CDialog(IDD_HL_FIND_SYMBOL, parent), m_query(query), m_default(def) {}

  CString m_result;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_exch.SubclassDlgItem(IDC_HL_FIND_EXCH, this);
    m_edit.SubclassDlgItem(IDC_HL_FIND_EDIT, this);
    m_list.SubclassDlgItem(IDC_HL_FIND_LIST, this);
    m_edit.SetCueText("代碼 / 名稱");
    m_exch.SetItemData(m_exch.AddString("全部市場"), 0);
    for (const market::ExchangeDef& e : market::Universe::Get().Exchanges())
      m_exch.SetItemData(m_exch.AddString(e.name.c_str()), DWORD_PTR(e.id));
    m_exch.SetCurSel(0);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, "代碼", LVCFMT_LEFT, 110);
    m_list.InsertColumn(1, "名稱", LVCFMT_LEFT, 160);
    m_list.InsertColumn(2, "市場", LVCFMT_LEFT, 60);
    m_edit.SetWindowTextA(m_query, false);
    Search();
    GotoDlgCtrl(&m_edit);
    m_edit.SetSel(0, -1);
    return FALSE;
  }

  void OnOK() override {
    int sel = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (sel < 0 || sel >= int(m_hits.size())) {
      koShowMessage(m_hWnd, IDS_HL_SEARCH_PICK, MB_OK | MB_ICONEXCLAMATION);
      return;
    }
    m_result = m_hits[size_t(sel)].szSymbolID;
    CDialog::OnOK();
  }

  afx_msg void OnChange() { Search(); }
  afx_msg void OnDblClk(NMHDR*, LRESULT* result) {
    *result = 0;
    if (m_list.GetNextItem(-1, LVNI_SELECTED) >= 0) OnOK();
  }
  DECLARE_MESSAGE_MAP()

 private:
  void Search() {
    CString text;
    m_edit.GetWindowText(text);
    kosym::SearchOptions options;
    int sel = m_exch.GetCurSel();
    options.exch = sel > 0 ? int(m_exch.GetItemData(sel)) : 0;
    kosym::SearchSymbols(text, options, m_hits);
    m_list.DeleteAllItems();
    int pick = m_hits.empty() ? -1 : 0;
    for (size_t i = 0; i < m_hits.size(); ++i) {
      const SymbolInfo& h = m_hits[i];
      int row = m_list.InsertItem(int(i), h.szSymbolID);
      m_list.SetItemText(row, 1, h.szName);
      const market::ExchangeDef* e = market::Universe::Get().FindExchange(h.nExchID);
      m_list.SetItemText(row, 2, e ? e->name.c_str() : "");
      if (!m_default.IsEmpty() && m_default.CompareNoCase(h.szSymbolID) == 0) pick = row;
    }
    if (pick >= 0) {
      m_list.SetItemState(pick, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_list.EnsureVisible(pick, FALSE);
    }
  }

  CString m_query, m_default;
  CComboBox m_exch;
  CSearchEditCtrl m_edit;
  CListCtrl m_list;
  std::vector<SymbolInfo> m_hits;
};

BEGIN_MESSAGE_MAP(CFindSymbolDlg, CDialog)
ON_EN_CHANGE(IDC_HL_FIND_EDIT, &CFindSymbolDlg::OnChange)
ON_CBN_SELCHANGE(IDC_HL_FIND_EXCH, &CFindSymbolDlg::OnChange)
ON_NOTIFY(NM_DBLCLK, IDC_HL_FIND_LIST, &CFindSymbolDlg::OnDblClk)
END_MESSAGE_MAP()

}  // namespace

BOOL DoQuery(HWND owner, const CString& query, CString& result) {
  hlres::Ensure();
  CString q = query;
  q.Trim();
  CFindSymbolDlg dlg(CWnd::FromHandle(owner), q, result);
  if (koDoModal(&dlg, 0, 1, CWnd::FromHandle(owner)) != IDOK) return FALSE;
  result = dlg.m_result;
  return TRUE;
}
