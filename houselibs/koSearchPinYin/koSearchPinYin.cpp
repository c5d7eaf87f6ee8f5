#include "koSearchPinYin/koSearchPinYin.h"

#include <cctype>
#include <unordered_map>

#include "base/cp950.h"

namespace {

// Pairs of a character and the first letter of its pinyin.
const char kTable[] = "台T臺T積J電D鴻H海H聯L發F科K中Z華H信X富F邦B金J國G泰T塑S南N亞Y化H鋼G統T一Y大D立L光G達D日R月Y廣G碩S元Y灣W兆Z豐F玉Y山S第D合H庫K彰Z銀Y企Q開K新X永Y聚J凱K基J遠Y東D傳C網W緯W創C宏H碁Q仁R寶B英Y業Y和H群Q瑞R昱Y矽X力L微W晶J圓Y世S界J先X進J半B導D體T材C料L長C榮R航H陽Y明M萬W運Y輸S汽Q車C裕Y隆L食S品P超C商S店D百B貨H水S泥N嘉J紡F織Z營Y造Z建J設S興X證Z券Q保B險X投T指Z數S加J權Q櫃G買M期Q選X擇Z小X型X恆H恒H生S上S深S成C道D瓊Q那N斯S克K標B普P摩M根G美M幣B匯H率L黃H油Y價J五W十S高G股G息X債Z公G司S集J團T控K份F有Y限X詠Y頎Q京J穩W懋M欣X子Z景J致Z茂M旺W友Y彩C奇Q穎Y技J澤Z燿Y研Y太T同T可K票P之Z實S燁Y正Z橡X膠J輪L胎T佳J格G雅Y德D麥M宜Y僑Q卜B蜂F黑H松S味W全Q天T愛A福F壽S潤R鼎D王W精J密M工G機J械X客K軟R路L通T訊X哥G位W視S醫Y療L藥Y晟S浩H安A口K智Z慧H雲Y端D能N源Y綠L風F鋰L池C儲C動D貿M易Y空K港G埠B經J韓H香X滬H圳Z費F城C北B市S場C零L二E三S四S六L七Q八B九J反F向X倍B槓G桿G本B歐O洲Z印Y度D越Y球Q環H境J續X短D認R購G售S牛N熊X特T別B甲J乙Y丙B積J光G茂M昌C盛S益Y豪H勝S利L捷J鑫X宇Y星X凌L揚Y瀚H鈞J琦Q聖S鑽Z鎂M鉅J鈺Y鋁L銅T纖X維W玻B璃L紙Z漿J塑S膠J化H學X肥F料L糖T茶C酒J飲Y果G米M麵M肉R魚Y農N牧M林L木M家J居J具J房F屋W地D產C宅Z旅L遊Y飯F館G運Y動D休X閒X文W教J育Y娛Y樂L彰Z化H高G雄X屏P東D宜Y蘭L桃T園Y竹Z苗M栗L投T雲Y義Y嘉J基J隆L花H蓮L澎P湖H馬M祖Z積J积J电D鸿H联L发F华H国G银Y证Z数S创C业Y板B沪H综Z贵G州Z茅M平P招Z行H农N宁N时S代D比B迪D纺F织Z汽Q车C钢G铁T煤M炭T酿N药Y医Y疗L保B险X券Q信X托T";

const std::unordered_map<char32_t, char>& Table() {
  static const auto* table = [] {
    auto* m = new std::unordered_map<char32_t, char>;
    std::string s(kTable);
    size_t i = 0;
    while (i < s.size()) {
      char32_t cp = 0;
      int n = ko::DecodeUtf8(s, i, &cp);
      i += size_t(n);
      if (i < s.size()) (*m)[cp] = s[i++];
    }
    return m;
  }();
  return *table;
}

}  // namespace

CString CKoSearchPinYin::Initials(const CString& text) {
  const std::string& s = text.str();
  std::string out;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    int n = ko::DecodeUtf8(s, i, &cp);
    i += size_t(n);
    if (cp < 0x80) {
      if (isalpha(int(cp))) out += char(toupper(int(cp)));
      else if (isdigit(int(cp))) out += char(cp);
      continue;
    }
    auto it = Table().find(cp);
    if (it != Table().end()) {
      out += it->second;
    } else if (cp >= 0x3400 && cp <= 0x9FFF) {
      out += '?';
    }
  }
  return CString(std::move(out));
}

int CKoSearchPinYin::convertAlphabetToCache(CString& out, const CString& text, int mode) {
  if (mode != kModeInitials || text.IsEmpty()) return 0;
  out = Initials(text);
  for (const auto& entry : m_cache) {
    if (entry.first == text) return 1;
  }
  m_cache.emplace_back(text, out);
  return 1;
}

int CKoSearchPinYin::queryChinese(CStringArray& out, const CString& query) const {
  out.RemoveAll();
  CString q = Initials(query);
  if (q.IsEmpty() || q.GetLength() != query.GetLength()) return 0;  // letters and digits only
  for (const auto& entry : m_cache) {
    if (entry.second.Left(q.GetLength()) == q) out.Add(entry.first);
  }
  return int(out.GetSize());
}
