#include "koTVWallWizard/koTVWallWizard.h"

#include <algorithm>
#include <cstdlib>

#include "koCommon/koCommon.h"
#include "res/HouseLibsRes.h"

namespace {

struct MonitorPlan {
  int type = 1;
  std::vector<TVWallModule> modules;  // one per pane
};

class CTVWallWizardDlg : public CDialog {
 public:
  CTVWallWizardDlg(CWnd* parent, const CString& setName, ITVWallConnector* conn,
                   const std::vector<ITVWallLayoutData*>& layouts, int style)
      : CDialog(IDD_HL_TVWALL, parent), m_name(setName), m_conn(conn), m_layouts(layouts), m_style(style) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_color.SubclassDlgItem(IDC_HL_TV_COLOR, this);
    m_monitor.SubclassDlgItem(IDC_HL_TV_MONITOR, this);
    m_layout.SubclassDlgItem(IDC_HL_TV_LAYOUT, this);
    m_panes.SubclassDlgItem(IDC_HL_TV_PANES, this);
    m_module.SubclassDlgItem(IDC_HL_TV_MODULE, this);
    CString title;
    title.Format("%s：%s", m_style == 1 ? "新增電視牆" : "修改電視牆", m_name.GetString());
    SetDlgItemText(IDC_HL_TV_TITLE, title);

    int count = std::clamp(m_conn->GetMonitorNum(), 1, CSetTVWallWizard::kMaxMonitors);
    for (int m = 0; m < count; ++m) {
      MonitorPlan plan;
      plan.type = m_conn->GetLayoutType(m);
      plan.modules.resize(size_t(Cells(plan.type)));
      for (size_t p = 0; p < plan.modules.size(); ++p) plan.modules[p] = m_conn->GetPaneModeModule(m, int(p));
      m_plans.push_back(plan);
    }
    SetDlgItemInt(IDC_HL_TV_MONITORS, UINT(count), FALSE);
    SetDlgItemInt(IDC_HL_TV_ROWS, UINT(std::clamp(m_conn->GetRows(), 1, count)), FALSE);
    int style = m_conn->GetColorSetStyle();
    for (auto& [index, text] : m_conn->GetColorSetStyleNames()) {
      int row = m_color.AddString(text);
      m_color.SetItemData(row, DWORD_PTR(index));
      if (index == style) m_color.SetCurSel(row);
    }
    if (m_color.GetCurSel() < 0 && m_color.GetCount() > 0) m_color.SetCurSel(0);
    for (const ITVWallLayoutData* l : m_layouts) m_layout.AddString(l->GetName());
    m_modules = m_conn->GetModeModuleIDNames();
    m_module.AddString("(未設定)");
    for (const TVWallModule& mod : m_modules) m_module.AddString(mod.second);
    FillMonitors(0);
    m_ready = true;
    return TRUE;
  }

  void OnOK() override {
    BOOL ok = FALSE;
    int monitors = int(GetDlgItemInt(IDC_HL_TV_MONITORS, &ok, FALSE));
    if (!ok || monitors < 1 || monitors > CSetTVWallWizard::kMaxMonitors) {
      koShowMessage(m_hWnd, IDS_HL_TV_MONITORS, MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(GetDlgItem(IDC_HL_TV_MONITORS));
      return;
    }
    int rows = int(GetDlgItemInt(IDC_HL_TV_ROWS, &ok, FALSE));
    if (!ok || rows < 1 || rows > monitors) {
      koShowMessage(m_hWnd, IDS_HL_TV_ROWS, MB_OK | MB_ICONEXCLAMATION);
      GotoDlgCtrl(GetDlgItem(IDC_HL_TV_ROWS));
      return;
    }
    m_conn->SetMonitorNum(monitors);
    m_conn->SetRows(rows);
    int color = m_color.GetCurSel();
    if (color >= 0) m_conn->SetColorSetStyle(int(m_color.GetItemData(color)));
    for (int m = 0; m < monitors; ++m) {
      const MonitorPlan& plan = m_plans[size_t(m)];
      m_conn->SetLayoutType(m, plan.type);
      for (size_t p = 0; p < plan.modules.size(); ++p)
        if (m_conn->GetPaneModeModule(m, int(p)) != plan.modules[p]) m_conn->SetPaneModeModule(m, int(p), plan.modules[p]);
    }
    CDialog::OnOK();
  }

  afx_msg void OnMonitorsChange() {
    if (!m_ready) return;
    BOOL ok = FALSE;
    int monitors = int(GetDlgItemInt(IDC_HL_TV_MONITORS, &ok, FALSE));
    if (!ok || monitors < 1 || monitors > CSetTVWallWizard::kMaxMonitors || monitors == int(m_plans.size())) return;
    while (int(m_plans.size()) < monitors) m_plans.push_back(MonitorPlan{1, {TVWallModule()}});
    int sel = std::min(m_monitor.GetCurSel(), monitors - 1);
    m_plans.resize(size_t(monitors));
    FillMonitors(std::max(sel, 0));
  }
  afx_msg void OnMonitorChange() { ShowMonitor(); }
  afx_msg void OnLayoutChange() {
    MonitorPlan* plan = Current();
    int sel = m_layout.GetCurSel();
    if (!plan || sel < 0) return;
    int type = m_layouts[size_t(sel)]->GetType();
    if (type == plan->type) return;
    plan->type = type;
    plan->modules.assign(size_t(Cells(type)), TVWallModule());  // a new layout starts empty
    ShowMonitor();
  }
  afx_msg void OnPaneChange() {
    MonitorPlan* plan = Current();
    int pane = m_panes.GetCurSel();
    if (!plan || pane < 0) return;
    const TVWallModule& mod = plan->modules[size_t(pane)];
    int row = 0;
    for (size_t i = 0; i < m_modules.size(); ++i)
      if (m_modules[i].first == mod.first && !mod.first.IsEmpty()) row = int(i) + 1;
    m_module.SetCurSel(row);
  }
  afx_msg void OnModuleChange() {
    MonitorPlan* plan = Current();
    int pane = m_panes.GetCurSel(), row = m_module.GetCurSel();
    if (!plan || pane < 0 || row < 0) return;
    plan->modules[size_t(pane)] = row == 0 ? TVWallModule() : m_modules[size_t(row - 1)];
    FillPanes(pane);
  }
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
    if (id != IDC_HL_TV_PREVIEW) {
      CDialog::OnDrawItem(id, dis);
      return;
    }
    CRect rc = dis->rcItem;
    ::FillRect(dis->hDC, &rc, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (const ITVWallLayoutData* l = LayoutOf(Current() ? Current()->type : 0))
      l->DrawLayout(dis->hDC, rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2);
  }
  DECLARE_MESSAGE_MAP()

 private:
  const ITVWallLayoutData* LayoutOf(int type) const {
    for (const ITVWallLayoutData* l : m_layouts)
      if (l->GetType() == type) return l;
    return nullptr;
  }
  int Cells(int type) const {
    const ITVWallLayoutData* l = LayoutOf(type);
    return l ? std::max(1, l->GetCellCount()) : 1;
  }
  MonitorPlan* Current() {
    int m = m_monitor.GetCurSel();
    return m >= 0 && m < int(m_plans.size()) ? &m_plans[size_t(m)] : nullptr;
  }
  void FillMonitors(int sel) {
    m_monitor.ResetContent();
    for (size_t m = 0; m < m_plans.size(); ++m) {
      CString t;
      t.Format("螢幕 %d", int(m) + 1);
      m_monitor.AddString(t);
    }
    m_monitor.SetCurSel(sel);
    ShowMonitor();
  }
  void ShowMonitor() {
    MonitorPlan* plan = Current();
    m_layout.SetCurSel(-1);
    for (size_t i = 0; plan && i < m_layouts.size(); ++i)
      if (m_layouts[i]->GetType() == plan->type) m_layout.SetCurSel(int(i));
    FillPanes(0);
    GetDlgItem(IDC_HL_TV_PREVIEW)->Invalidate();
  }
  void FillPanes(int sel) {
    m_panes.ResetContent();
    MonitorPlan* plan = Current();
    if (!plan) return;
    for (size_t p = 0; p < plan->modules.size(); ++p) {
      CString t;
      const CString& name = plan->modules[p].second;
      t.Format("%d：%s", int(p) + 1, name.IsEmpty() ? "(未設定)" : name.GetString());
      m_panes.AddString(t);
    }
    m_panes.SetCurSel(sel);
    OnPaneChange();
  }

  CString m_name;
  ITVWallConnector* m_conn;
  const std::vector<ITVWallLayoutData*>& m_layouts;
  int m_style;
  bool m_ready = false;
  std::vector<MonitorPlan> m_plans;
  std::vector<TVWallModule> m_modules;
  CComboBox m_color, m_monitor, m_module;
  CListBox m_layout, m_panes;
};

BEGIN_MESSAGE_MAP(CTVWallWizardDlg, CDialog)
ON_EN_CHANGE(IDC_HL_TV_MONITORS, &CTVWallWizardDlg::OnMonitorsChange)
ON_CBN_SELCHANGE(IDC_HL_TV_MONITOR, &CTVWallWizardDlg::OnMonitorChange)
ON_LBN_SELCHANGE(IDC_HL_TV_LAYOUT, &CTVWallWizardDlg::OnLayoutChange)
ON_LBN_SELCHANGE(IDC_HL_TV_PANES, &CTVWallWizardDlg::OnPaneChange)
ON_CBN_SELCHANGE(IDC_HL_TV_MODULE, &CTVWallWizardDlg::OnModuleChange)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

}  // namespace

BOOL CSetTVWallWizard::ModifyWizardData(const CString& setName, ITVWallConnector* connector,
                                        const std::vector<ITVWallLayoutData*>& layouts, int style) {
  if (!connector || layouts.empty()) return FALSE;
  hlres::Ensure();
  CWnd* owner = CWnd::FromHandle(::GetActiveWindow());
  CTVWallWizardDlg dlg(owner, setName, connector, layouts, style);
  return koDoModal(&dlg, 0, 1, owner) == IDOK;
}
