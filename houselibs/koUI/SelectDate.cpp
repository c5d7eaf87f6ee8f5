#include "koUI/SelectDate.h"

#include "res/HouseLibsRes.h"

namespace {

class CSelectDateDlg : public CDialog {
 public:
  CSelectDateDlg(const CTime& date, CWnd* parent) : CDialog(IDD_HL_SELECTDATE, parent), m_date(date) {}
  CTime m_date;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_cal.SubclassDlgItem(IDC_HL_SELECTDATE_CAL, this);
    CRect need;
    if (m_cal.GetMinReqRect(&need)) {
      // Calendar at its size, the buttons centred under it.
      CRect cal;
      m_cal.GetWindowRect(&cal);
      ScreenToClient(&cal);
      m_cal.MoveWindow(cal.left, cal.top, need.Width(), need.Height());
      CWnd* ok = GetDlgItem(IDOK);
      CWnd* cancel = GetDlgItem(IDCANCEL);
      CRect b;
      ok->GetWindowRect(&b);
      int gap = 8, top = cal.top + need.Height() + gap;
      int total = b.Width() * 2 + gap;
      int left = cal.left + (need.Width() - total) / 2;
      ok->MoveWindow(left, top, b.Width(), b.Height());
      cancel->MoveWindow(left + b.Width() + gap, top, b.Width(), b.Height());
      CRect client(0, 0, cal.left * 2 + need.Width(), top + b.Height() + cal.top);
      CRect window = client;
      ::AdjustWindowRectEx(&window, GetStyle(), FALSE, GetExStyle());
      SetWindowPos(nullptr, 0, 0, window.Width(), window.Height(), SWP_NOMOVE | SWP_NOZORDER);
      CenterWindow();
    }
    CTime start = m_date.GetTime() > 0 ? m_date : CTime::GetCurrentTime();
    m_cal.SetCurSel(start);
    m_cal.SetFocus();
    return FALSE;
  }

  void OnOK() override {
    SYSTEMTIME st{};
    if (!m_cal.GetCurSel(&st)) return;
    m_date = CTime(st.wYear, st.wMonth, st.wDay, 0, 0, 0);
    CDialog::OnOK();
  }

  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (hdr && hdr->idFrom == IDC_HL_SELECTDATE_CAL && hdr->code == MCN_SELECT) {
      // A second click on the same day within the double-click time takes it.
      DWORD now = ::GetTickCount();
      SYSTEMTIME st{};
      m_cal.GetCurSel(&st);
      int day = st.wYear * 10000 + st.wMonth * 100 + st.wDay;
      if (day == m_lastDay && now - m_lastClick <= ::GetDoubleClickTime()) {
        OnOK();
        return TRUE;
      }
      m_lastDay = day;
      m_lastClick = now;
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
  }

 private:
  CMonthCalCtrl m_cal;
  int m_lastDay = 0;
  DWORD m_lastClick = 0;
};

}  // namespace

BOOL koSelectDate(CTime& date, CWnd* pParent) {
  hlres::Ensure();
  CSelectDateDlg dlg(date, pParent);
  if (dlg.DoModal() != IDOK) return FALSE;
  date = dlg.m_date;
  return TRUE;
}
