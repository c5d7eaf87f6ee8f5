#include "koSimK/koSimK.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>

#include "base/paths.h"
#include "koCommon/koCommon.h"
#include "koSymbol/koSymbol.h"
#include "koUI/KOListCtrls.h"
#include "market/universe.h"
#include "res/HouseLibsRes.h"

namespace SimK {

namespace {

std::mutex g_mutex;
std::map<std::string, std::unique_ptr<CSimDataServer>>& Servers() {
  static std::map<std::string, std::unique_ptr<CSimDataServer>> servers;
  return servers;
}
CSimDataServer* g_current = nullptr;

bool PlainId(const std::string& id) {
  if (id.empty() || id[0] == '.' || id.size() > 40) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '*' || c == '_' || c == '-';
  });
}

}  // namespace

std::string CSimDataServer::FileOf(LPCSTR id) const {
  if (!id || m_folder.IsEmpty() || !PlainId(id)) return std::string();
  return (std::filesystem::path(ko::NormalizePath(m_folder.str())) / (std::string(id) + ".simk")).string();
}

int CSimDataServer::GetSimBars(LPCSTR id, std::vector<KOHistData>& bars) const {
  bars.clear();
  std::string path = FileOf(id);
  if (path.empty()) return 0;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    KOHistData b{};
    long long v[6] = {};
    std::stringstream ss(line);
    std::string item;
    int n = 0;
    while (n < 6 && std::getline(ss, item, ',')) v[n++] = std::atoll(item.c_str());
    if (n < 6 || v[0] <= 0) continue;
    b.nDate = int(v[0]);
    b.nOpen = int(v[1]);
    b.nHigh = int(v[2]);
    b.nLow = int(v[3]);
    b.nClose = int(v[4]);
    b.dVolume = double(v[5]);
    bars.push_back(b);
  }
  std::sort(bars.begin(), bars.end(), [](const KOHistData& a, const KOHistData& b) { return a.nDate < b.nDate; });
  return int(bars.size());
}

BOOL CSimDataServer::SetSimBars(LPCSTR id, const std::vector<KOHistData>& bars) {
  std::string path = FileOf(id);
  if (path.empty()) return FALSE;
  std::error_code ec;
  if (bars.empty()) {
    std::filesystem::remove(path, ec);
    return !ec;
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::vector<KOHistData> sorted = bars;
  std::sort(sorted.begin(), sorted.end(), [](const KOHistData& a, const KOHistData& b) { return a.nDate < b.nDate; });
  std::ofstream out(path, std::ios::trunc);
  if (!out) return FALSE;
  for (const KOHistData& b : sorted)
    out << b.nDate << ',' << b.nOpen << ',' << b.nHigh << ',' << b.nLow << ',' << b.nClose << ','
        << static_cast<long long>(b.dVolume) << '\n';
  out.flush();
  return bool(out);
}

CSimDataServer* GetSimDataServer(LPCSTR appId) {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::string key = appId ? appId : "";
  auto& slot = Servers()[key];
  if (!slot) slot = std::make_unique<CSimDataServer>(key.c_str());
  g_current = slot.get();
  return slot.get();
}

namespace {

int ShowMsg(HWND owner, UINT id, const CString& arg = CString()) {
  return koShowMessage(owner, id, MB_OK | MB_ICONEXCLAMATION, arg.IsEmpty() ? nullptr : arg.GetString());
}

bool ValidDate(long d) {
  int y = int(d / 10000), m = int(d / 100 % 100), day = int(d % 100);
  if (y < 1900 || y > 2999 || m < 1 || m > 12 || day < 1) return false;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int last = days[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0) ? 1 : 0);
  return day <= last;
}

// A price text to an int of 10^-dp units; false when not a price above 0
// with at most dp decimals.
bool ParsePrice(CString text, int dp, int& out) {
  text.Trim();
  std::string s = text.str();
  if (s.empty()) return false;
  size_t dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot + 1);
  auto digits = [](const std::string& t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return isdigit(static_cast<unsigned char>(c)); });
  };
  if (whole.empty() || !digits(whole) || !digits(frac) || int(frac.size()) > dp || whole.size() > 9) return false;
  frac.resize(size_t(dp), '0');
  long long v = std::atoll((whole + frac).c_str());
  if (v <= 0 || v > 2000000000LL) return false;
  out = int(v);
  return true;
}

CString FormatPrice(int v, int dp) {
  CString s;
  if (dp <= 0) {
    s.Format("%d", v);
  } else {
    int scale = 1;
    for (int i = 0; i < dp; ++i) scale *= 10;
    s.Format("%d.%0*d", v / scale, dp, v % scale);
  }
  return s;
}

class CSimKDlg : public CDialog {
 public:
  CSimKDlg(CWnd* parent, CSimDataServer* server, CKOSymbolListMgr* lists, CSymbolTableMgr* tables, LPCSTR symbol)
      : CDialog(IDD_HL_SIMK, parent), m_server(server), m_lists(lists), m_tables(tables), m_first(symbol) {}

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_symbol.SubclassDlgItem(IDC_HL_SIMK_SYMBOL, this);
    m_list.SubclassDlgItem(IDC_HL_SIMK_LIST, this);
    m_symbol.SetCueText("代碼 / 名稱");
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    const char* heads[] = {"日期", "開盤", "最高", "最低", "收盤", "成交量"};
    for (int i = 0; i < 6; ++i) m_list.InsertColumn(i, heads[i], i == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT, i == 0 ? 76 : 67);
    m_symbol.SetWindowTextA(m_first, false);
    if (!m_first.IsEmpty()) Load(m_first);
    return TRUE;
  }

  void OnOK() override {
    for (auto& [id, bars] : m_edited)
      if (!m_server->SetSimBars(id.c_str(), bars)) {
        ShowMsg(m_hWnd, IDS_HL_SIMK_SAVE, m_server->FileOf(id.c_str()).empty() ? CString(id.c_str())
                                                                              : CString(m_server->FileOf(id.c_str()).c_str()));
        return;
      }
    CDialog::OnOK();
  }

  afx_msg void OnFind() {
    CString text;
    m_symbol.GetWindowText(text);
    text.Trim();
    SymbolInfo info{};
    if (FillSymbolInfo(text, &info) || (m_lists && m_lists->GetSymbolInfo(text, nullptr, 0, &info)) ||
        (m_lists && CKOSymbolListMgr::DoSearchUI(m_lists, m_tables, m_hWnd, text, info)))
      Load(info.szSymbolID);
  }
  afx_msg void OnAdd() {
    if (m_id.empty()) {
      ShowMsg(m_hWnd, IDS_HL_SIMK_NOSYMBOL);
      return;
    }
    KOHistData b{};
    if (!ReadBar(b)) return;
    std::vector<KOHistData>& bars = Bars();
    auto it = std::find_if(bars.begin(), bars.end(), [&](const KOHistData& x) { return x.nDate == b.nDate; });
    if (it != bars.end())
      *it = b;
    else
      bars.push_back(b);
    std::sort(bars.begin(), bars.end(), [](const KOHistData& x, const KOHistData& y) { return x.nDate < y.nDate; });
    Fill(b.nDate);
  }
  afx_msg void OnDelete() {
    int sel = m_list.GetNextItem(-1, LVNI_SELECTED);
    std::vector<KOHistData>& bars = Bars();
    if (sel < 0 || sel >= int(bars.size())) return;
    bars.erase(bars.begin() + sel);
    Fill(0);
  }
  afx_msg void OnItemChanged(NMHDR* hdr, LRESULT* result) {
    *result = 0;
    auto* nm = reinterpret_cast<NMLISTVIEW*>(hdr);
    if (!(nm->uChanged & LVIF_STATE) || !(nm->uNewState & LVIS_SELECTED)) return;
    const std::vector<KOHistData>& bars = Bars();
    if (nm->iItem < 0 || nm->iItem >= int(bars.size())) return;
    const KOHistData& b = bars[size_t(nm->iItem)];
    SetDlgItemInt(IDC_HL_SIMK_DATE, UINT(b.nDate), FALSE);
    SetDlgItemText(IDC_HL_SIMK_OPEN, FormatPrice(b.nOpen, m_dp));
    SetDlgItemText(IDC_HL_SIMK_HIGH, FormatPrice(b.nHigh, m_dp));
    SetDlgItemText(IDC_HL_SIMK_LOW, FormatPrice(b.nLow, m_dp));
    SetDlgItemText(IDC_HL_SIMK_CLOSE, FormatPrice(b.nClose, m_dp));
    CString v;
    v.Format("%lld", static_cast<long long>(b.dVolume));
    SetDlgItemText(IDC_HL_SIMK_VOLUME, v);
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<KOHistData>& Bars() { return m_edited[m_id]; }

  void Load(const CString& id) {
    const market::SymbolDef* d = market::Universe::Get().Find(id.str());
    if (!d) {
      ShowMsg(m_hWnd, IDS_HL_ADD_UNKNOWN, id);
      return;
    }
    m_id = d->id;
    m_dp = d->decimals;
    if (!m_edited.count(m_id)) m_server->GetSimBars(m_id.c_str(), m_edited[m_id]);
    CString name;
    name.Format("%s %s", d->id.c_str(), d->cname.c_str());
    SetDlgItemText(IDC_HL_SIMK_NAME, name);
    m_symbol.SetWindowTextA(d->id.c_str(), false);
    Fill(0);
  }

  void Fill(int selectDate) {
    m_list.DeleteAllItems();
    const std::vector<KOHistData>& bars = Bars();
    for (size_t i = 0; i < bars.size(); ++i) {
      const KOHistData& b = bars[i];
      CString t;
      t.Format("%d", b.nDate);
      int row = m_list.InsertItem(int(i), t);
      m_list.SetItemText(row, 1, FormatPrice(b.nOpen, m_dp));
      m_list.SetItemText(row, 2, FormatPrice(b.nHigh, m_dp));
      m_list.SetItemText(row, 3, FormatPrice(b.nLow, m_dp));
      m_list.SetItemText(row, 4, FormatPrice(b.nClose, m_dp));
      t.Format("%lld", static_cast<long long>(b.dVolume));
      m_list.SetItemText(row, 5, t);
      if (b.nDate == selectDate) {
        m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(row, FALSE);
      }
    }
  }

  bool ReadBar(KOHistData& b) {
    CString text;
    GetDlgItemText(IDC_HL_SIMK_DATE, text);
    text.Trim();
    char* end = nullptr;
    long date = std::strtol(text.GetString(), &end, 10);
    if (text.GetLength() != 8 || *end || !ValidDate(date)) {
      ShowMsg(m_hWnd, IDS_HL_SIMK_DATE);
      GotoDlgCtrl(GetDlgItem(IDC_HL_SIMK_DATE));
      return false;
    }
    b.nDate = int(date);
    const struct {
      UINT id;
      const char* name;
      int* out;
    } prices[] = {{IDC_HL_SIMK_OPEN, "開盤", &b.nOpen},
                  {IDC_HL_SIMK_HIGH, "最高", &b.nHigh},
                  {IDC_HL_SIMK_LOW, "最低", &b.nLow},
                  {IDC_HL_SIMK_CLOSE, "收盤", &b.nClose}};
    for (const auto& p : prices) {
      GetDlgItemText(p.id, text);
      if (!ParsePrice(text, m_dp, *p.out)) {
        ShowMsg(m_hWnd, IDS_HL_SIMK_PRICE, p.name);
        GotoDlgCtrl(GetDlgItem(p.id));
        return false;
      }
    }
    if (b.nHigh < std::max({b.nOpen, b.nClose, b.nLow}) || b.nLow > std::min(b.nOpen, b.nClose)) {
      ShowMsg(m_hWnd, IDS_HL_SIMK_RANGE);
      GotoDlgCtrl(GetDlgItem(IDC_HL_SIMK_HIGH));
      return false;
    }
    GetDlgItemText(IDC_HL_SIMK_VOLUME, text);
    text.Trim();
    long long volume = std::strtoll(text.GetString(), &end, 10);
    if (text.IsEmpty() || *end || volume < 0 || text.GetLength() > 15) {
      ShowMsg(m_hWnd, IDS_HL_SIMK_VOLUME);
      GotoDlgCtrl(GetDlgItem(IDC_HL_SIMK_VOLUME));
      return false;
    }
    b.dVolume = double(volume);
    return true;
  }

  CSimDataServer* m_server;
  CKOSymbolListMgr* m_lists;
  CSymbolTableMgr* m_tables;
  CString m_first;
  std::string m_id;
  int m_dp = 2;
  std::map<std::string, std::vector<KOHistData>> m_edited;
  CSearchEditCtrl m_symbol;
  CListCtrl m_list;
};

BEGIN_MESSAGE_MAP(CSimKDlg, CDialog)
ON_BN_CLICKED(IDC_HL_SIMK_FIND, &CSimKDlg::OnFind)
ON_BN_CLICKED(IDC_HL_SIMK_ADD, &CSimKDlg::OnAdd)
ON_BN_CLICKED(IDC_HL_SIMK_DELETE, &CSimKDlg::OnDelete)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_HL_SIMK_LIST, &CSimKDlg::OnItemChanged)
END_MESSAGE_MAP()

}  // namespace

BOOL ShowSimKDlg(const char* text, CKOSymbolListMgr* lists, CSymbolTableMgr* tables) {
  CSimDataServer* server = nullptr;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    server = g_current;
  }
  if (!server || server->GetDataFolder().IsEmpty()) return FALSE;
  CString symbol = text ? text : "";
  symbol.Trim();
  if (symbol.IsEmpty() && !lists) return FALSE;
  hlres::Ensure();
  CWnd* owner = CWnd::FromHandle(::GetActiveWindow());
  CSimKDlg dlg(owner, server, lists, tables, symbol);
  return koDoModal(&dlg, 0, 1, owner) == IDOK;
}

}  // namespace SimK
