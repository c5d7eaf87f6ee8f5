#include "koTitle/koTitle.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

const std::map<int, const char*>& FieldNames() {
  static const std::map<int, const char*> names = {
      {1, "代碼"}, {2, "商品"}, {3, "日期"}, {4, "序號"}, {5, "狀態"}, {6, "參考價"}, {7, "開盤"}, {8, "最高"},
      {9, "最低"}, {10, "漲停"}, {11, "跌停"}, {12, "撮合"}, {13, "昨量"}, {14, "內盤量"}, {15, "外盤量"},
      {16, "盤後量"}, {17, "買價一"}, {18, "買價二"}, {19, "買價三"}, {20, "買價四"}, {21, "買價五"},
      {22, "買量一"}, {23, "買量二"}, {24, "買量三"}, {25, "買量四"}, {26, "買量五"}, {27, "賣價一"},
      {28, "賣價二"}, {29, "賣價三"}, {30, "賣價四"}, {31, "賣價五"}, {32, "賣量一"}, {33, "賣量二"},
      {34, "賣量三"}, {35, "賣量四"}, {36, "賣量五"}, {37, "買賣價差"}, {38, "價差比"}, {39, "均價差"},
      {40, "委買張數"}, {41, "委買筆數"}, {42, "委賣張數"}, {43, "委賣筆數"}, {44, "委買均張"}, {45, "委賣均張"},
      {46, "成交均張"}, {47, "時間"}, {48, "成交"}, {49, "買進"}, {50, "賣出"}, {51, "單量"}, {52, "總量"},
      {53, "內外盤"}, {54, "內盤"}, {55, "外盤"}, {56, "上漲家數"}, {57, "漲停家數"}, {58, "下跌家數"},
      {59, "跌停家數"}, {60, "平盤家數"}, {61, "上漲量"}, {62, "下跌量"}, {63, "平盤量"}, {64, "未成交家數"},
      {65, "總家數"}, {66, "價差"}, {67, "振幅"}, {68, "券商"}, {69, "券商量"}, {70, "券商筆數"}, {71, "買賣別"},
      {72, "均買價"}, {73, "均賣價"}, {74, "均價"}, {75, "量比"}, {76, "週轉率"}, {77, "均價"}, {78, "漲跌"},
      {79, "幅度"}, {80, "外盤比"}, {81, "內盤比"}, {82, "前筆價"}, {83, "五日均價"}, {84, "十日均價"},
      {85, "月均價"}, {86, "季均價"}, {87, "半年均價"}, {88, "年均價"}, {89, "五日漲跌"}, {90, "十日漲跌"},
      {91, "月漲跌"}, {92, "季漲跌"}, {93, "半年漲跌"}, {94, "年漲跌"}, {95, "今年漲跌"}, {96, "預估量"},
      {97, "成交張數"}, {98, "成交筆數"}, {99, "本益比"}, {100, "淨值比"}, {101, "殖利率"}, {102, "市值"},
      {103, "最佳價"}, {104, "開盤量"}, {105, "會員"}, {106, "總委買"}, {107, "總委賣"}, {108, "委買賣差"},
      {109, "市場別"}, {110, "類別"}, {111, "子類別"}, {112, "交易所"}, {113, "產業"}, {114, "內含價值"},
      {115, "委買賣張差"}, {116, "委買賣筆差"}, {117, "委買均"}, {118, "委賣均"}, {119, "成交均"}, {120, "均差"},
      {128, "量單位"}, {136, "網頁"}, {141, "歷史波動率"}, {142, "隱含波動率"}, {151, "時間價值"}, {155, "中文簡稱"},
      {156, "英文簡稱"}, {157, "中文全名"}, {158, "成交金額"}, {164, "英文全名"}, {169, "交易日"}, {172, "色系"},
      {178, "五日均量"}, {184, "現貨"}, {186, "交易單位"}, {207, "認購售"}, {208, "標的"}, {209, "履約價"},
      {210, "行使比例"}, {211, "到期日"}, {212, "最後交易日"}, {213, "實質槓桿"}, {228, "零股成交"}, {254, "剩餘天數"},
      {268, "標的價"}, {269, "標的漲跌"}, {270, "標的幅度"}, {320, "理論價"}, {381, "昨淨值"}, {453, "Delta"},
      {454, "Gamma"}, {455, "Vega"}, {456, "Theta"}, {466, "發行商"}, {467, "試撮價"}, {479, "試撮漲跌"},
      {480, "試撮幅度"}, {850, "零股參考價"}, {860, "零股量"}, {1000, "訊息"}, {-1034, "量比值"}, {6002, "走勢"},
  };
  return names;
}

struct SystemSet {
  const char* id;
  const char* name;
  const char* fields;
  int cycle;
};

const SystemSet kSystemSets[] = {
    {"SYS001", "台股報價", "1,2,48,78,79,49,50,51,52,6,7,8,9,47", 0},
    {"SYS002", "五檔報價", "1,2,48,78,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36", 0},
    {"SYS003", "期貨報價", "1,2,48,78,79,49,50,51,52,6,7,8,9,10,11,47", 0},
    {"SYS004", "選擇權", "1,2,48,78,79,49,50,52,114,151,320,142,211,254", 0},
    {"SYS005", "權證", "1,2,48,78,79,49,50,52,207,208,209,210,211,254,213,466", 0},
    {"SYS006", "指數統計", "1,2,48,78,79,52,56,57,58,59,60,40,41,42,43", 3},
    {"SYS007", "海外報價", "1,2,48,78,79,49,50,51,52,6,7,8,9,158", 5},
    {"SYS008", "籌碼動向", "1,2,48,78,79,52,14,15,80,-1034,1000,6002", 10},
};

std::vector<std::string> SplitText(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, sep)) out.push_back(item);
  return out;
}

}  // namespace

CKOTitle::CKOTitle(LPCSTR id, LPCSTR name, LPCSTR fields, int cycle, bool system)
    : m_id(id), m_name(name), m_fields(fields), m_cycle(cycle), m_system(system) {
  std::string limits;
  const size_t count = SplitText(fields ? fields : "", ',').size();
  for (size_t i = 0; i < count; ++i) limits += i ? ",0" : "0";
  m_limits = limits.c_str();
}

CString CKOTitle::GetDispName() const {
  if (!m_system) return m_name;
  CString s;
  s.Format("%s(系統)", m_name.GetString());
  return s;
}

int CKOTitle::GetCount() const { return m_fields.IsEmpty() ? 0 : int(SplitText(m_fields.str(), ',').size()); }

BOOL CKOTitle::GetTitleField(int index, TitleField* field) const {
  std::vector<std::string> f = SplitText(m_fields.str(), ','), l = SplitText(m_limits.str(), ',');
  if (!field || index < 0 || index >= int(f.size())) return FALSE;
  field->nFieldID = std::atoi(f[size_t(index)].c_str());
  field->nTextLimit = index < int(l.size()) ? std::atoi(l[size_t(index)].c_str()) : 0;
  return TRUE;
}

BOOL CKOTitle::HasField(int field) const {
  for (const std::string& f : SplitText(m_fields.str(), ','))
    if (std::atoi(f.c_str()) == field) return TRUE;
  return FALSE;
}

BOOL CKOTitle::ChangeTitleField(LPCSTR fields) {
  if (!fields || !*fields) return FALSE;
  m_fields = fields;
  return TRUE;
}

BOOL CKOTitle::ChangeTextLimit(LPCSTR limits) {
  if (!limits) return FALSE;
  m_limits = limits;
  return TRUE;
}

CKOTitleMgr::CKOTitleMgr(LPCSTR folder, LPCSTR appId) : m_appId(appId ? appId : "") { Init(folder); }

std::string CKOTitleMgr::Path() const {
  return m_folder.empty() ? std::string() : (std::filesystem::path(m_folder) / "KOTitle.txt").string();
}

void CKOTitleMgr::BuildSystemTitles() {
  m_titles.clear();
  for (const SystemSet& s : kSystemSets) m_titles.push_back(std::make_unique<CKOTitle>(s.id, s.name, s.fields, s.cycle, true));
}

BOOL CKOTitleMgr::Init(LPCSTR folder) {
  m_folder = folder ? folder : "";
  return Update();
}

BOOL CKOTitleMgr::Update() {
  BuildSystemTitles();
  std::string path = Path();
  if (path.empty()) return TRUE;
  std::ifstream in(path);
  if (!in) return TRUE;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> p = SplitText(line, '\t');
    if (p.size() < 5 || p[0].empty()) continue;
    CKOTitle* t = GetTitle(p[0].c_str());
    if (!t) {
      m_titles.push_back(std::make_unique<CKOTitle>(p[0].c_str(), p[1].c_str(), p[2].c_str(), std::atoi(p[4].c_str()), false));
      t = m_titles.back().get();
    }
    t->SetName(p[1].c_str());
    t->ChangeTitleField(p[2].c_str());
    t->ChangeTextLimit(p[3].c_str());
    t->SetCycleTime(std::atoi(p[4].c_str()));
  }
  return TRUE;
}

CKOTitle* CKOTitleMgr::GetTitle(LPCSTR id) const {
  if (!id) return nullptr;
  for (auto& t : m_titles)
    if (t->GetID() == id) return t.get();
  return nullptr;
}

CKOTitle* CKOTitleMgr::GetTitle(int index) const {
  return index >= 0 && index < int(m_titles.size()) ? m_titles[size_t(index)].get() : nullptr;
}

BOOL CKOTitleMgr::GetTitle(int index, CKOTitle** copy) const {
  CKOTitle* t = GetTitle(index);
  if (!t || !copy) return FALSE;
  *copy = new CKOTitle(*t);
  return TRUE;
}

BOOL CKOTitleMgr::GetDefault(CString& id) const {
  if (m_titles.empty()) return FALSE;
  id = m_titles.front()->GetID();
  return TRUE;
}

int CKOTitleMgr::GetTitleList(std::vector<CKOTitle*>& titles) const {
  titles.clear();
  for (auto& t : m_titles) titles.push_back(t.get());
  return int(titles.size());
}

BOOL CKOTitleMgr::GetFieldName(int field, char* buffer, int size) const {
  auto it = FieldNames().find(field);
  if (it == FieldNames().end() || !buffer || size <= 0) return FALSE;
  utf8_copy(buffer, size_t(size), it->second);
  return TRUE;
}

BOOL CKOTitleMgr::GetFieldName(int field, CString& name) const {
  auto it = FieldNames().find(field);
  if (it == FieldNames().end()) return FALSE;
  name = it->second;
  return TRUE;
}

int CKOTitleMgr::GetFieldCount() const {
  int n = 0;
  while (FieldNames().count(n + 1)) ++n;
  return n;
}

namespace {
const std::pair<int, const char*> kGroups[] = {{1, "基本報價"}, {2, "五檔"}, {3, "市場統計"}, {4, "衍生性商品"}, {5, "其他"}};
std::vector<int> GroupFields(int g) {
  switch (g) {
    case 1: return {1, 2, 5, 6, 7, 8, 9, 10, 11, 47, 48, 49, 50, 51, 52, 78, 79, 77, 82};
    case 2: { std::vector<int> v; for (int f = 17; f <= 36; ++f) v.push_back(f); return v; }
    case 3: return {40, 41, 42, 43, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 96, 97, 98, 106, 107};
    case 4: return {114, 141, 142, 151, 207, 208, 209, 210, 211, 212, 213, 254, 268, 269, 270, 320, 453, 454, 455, 456, 466};
    case 5: return {13, 14, 15, 16, 80, 128, 158, 178, 186, 228, 467, 479, 480, 850, 860};
    default: return {};
  }
}
}  // namespace

int CKOTitleMgr::GetFieldGroupNames(std::vector<int>& ids, std::vector<CString>& names, void*, void*) const {
  ids.clear();
  names.clear();
  for (auto& [id, name] : kGroups) {
    ids.push_back(id);
    names.push_back(name);
  }
  return int(ids.size());
}

int CKOTitleMgr::GetFieldGroupContent(int groupId, std::vector<int>& fields) const {
  fields = GroupFields(groupId);
  return int(fields.size());
}

BOOL CKOTitleMgr::AddNewTitle(LPCSTR id, LPCSTR name, LPCSTR fields, int cycle) {
  if (!id || !*id || GetTitle(id)) return FALSE;
  m_titles.push_back(std::make_unique<CKOTitle>(id, name ? name : id, fields ? fields : "", cycle, false));
  return TRUE;
}

BOOL CKOTitleMgr::SaveSysTitleList(const CKOTitle* title) {
  if (title) {
    CKOTitle* mine = GetTitle(title->GetID());
    if (mine && mine != title) *mine = *title;
    else if (!mine) m_titles.push_back(std::make_unique<CKOTitle>(*title));
  }
  std::string path = Path();
  if (path.empty()) return FALSE;
  std::ofstream out(path, std::ios::trunc);
  if (!out) return FALSE;
  for (auto& t : m_titles)
    out << t->GetID().GetString() << '\t' << t->GetName().GetString() << '\t' << t->GetFieldList().GetString() << '\t'
        << t->GetTextLimitList().GetString() << '\t' << t->GetCycleTime() << '\n';
  return bool(out);
}
