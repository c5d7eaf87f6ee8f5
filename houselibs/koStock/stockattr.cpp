#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "koStock/koStock.h"
#include "market/engine.h"
#include "market/feed.h"

namespace {

const market::SpreadTable* TableOf(const market::SymbolDef* d) {
  if (!d) return nullptr;
  return market::FindSpreadTable(d->spreadType);
}

CString FormatScaled(long long value, int decimals, bool sign) {
  CString text;
  bool neg = value < 0;
  unsigned long long a = neg ? 0ull - (unsigned long long)value : (unsigned long long)value;
  unsigned long long base = (unsigned long long)market::Pow10(decimals);
  if (decimals > 0)
    text.Format("%s%llu.%0*llu", neg ? "-" : (sign && value > 0 ? "+" : ""), a / base, decimals, a % base);
  else
    text.Format("%s%llu", neg ? "-" : (sign && value > 0 ? "+" : ""), a);
  return text;
}

enum class Kind { Price, Change, Percent, Time, Date, Char, Number };

Kind KindOf(int f) {
  switch (f) {
    case 6: case 7: case 8: case 9: case 10: case 11: case 48: case 49: case 50: case 69: case 77: case 82:
    case 114: case 170: case 171: case 209: case 228: case 268: case 320: case 381: case 467: case 468:
    case 470: case 471: case 511: case 512: case 513: case 514: case 850: case 853: case 854: case 867:
      return Kind::Price;
    case 78: case 151: case 269: case 479: case 863: case 644: case 66:
      return Kind::Change;
    case 79: case 80: case 141: case 142: case 213: case 270: case 480: case 864: case 799: case 800: case 801:
    case 265:
      return Kind::Percent;
    case 47: case 472:
      return Kind::Time;
    case 169: case 211: case 212: case 535:
      return Kind::Date;
    case 5: case 12: case 53: case 71: case 207: case 473: case 751: case 865: case 871: case 872:
      return Kind::Char;
    default:
      break;
  }
  if ((f >= 17 && f <= 21) || (f >= 27 && f <= 31) || (f >= 231 && f <= 235) || (f >= 241 && f <= 245) ||
      (f >= 827 && f <= 831) || (f >= 837 && f <= 841))
    return Kind::Price;
  return Kind::Number;
}

}  // namespace

BOOL CStockAttr::GetID(CString& text, int flag) const {
  if (!m_def) return FALSE;
  text = flag == 1 ? m_def->code.c_str() : m_def->id.c_str();
  return TRUE;
}

BOOL CStockAttr::GetReadID(CString& text, int) const {
  if (!m_def) return FALSE;
  text = m_def->readId.c_str();
  return TRUE;
}

BOOL CStockAttr::GetName(CString& text) const {
  if (!m_def) return FALSE;
  text = m_def->cname.c_str();
  return TRUE;
}

int CStockAttr::GetSymbolType() const { return m_def ? m_def->type : 0; }
int CStockAttr::GetSubType() const { return m_def ? m_def->subType : 0; }
int CStockAttr::GetExchID() const { return m_def ? m_def->exch : 0; }
int CStockAttr::GetDecimalPt() const { return m_def ? m_def->decimals : 0; }

BOOL CStockAttr::IsMyID(LPCSTR id) const {
  if (!m_def || !id) return FALSE;
  return strcasecmp(id, m_def->id.c_str()) == 0 || strcasecmp(id, m_def->readId.c_str()) == 0;
}

BOOL CStockAttr::GetSpotID(CString& text, int) const {
  if (!m_def || m_def->spotId.empty()) return FALSE;
  text = m_def->spotId.c_str();
  return TRUE;
}

BOOL CStockAttr::GetSubExchange(CString& text) const {
  if (!m_def) return FALSE;
  const market::ExchangeDef* e = market::Universe::Get().FindExchange(m_def->exch);
  if (!e) return FALSE;
  text = CString(e->marketCode);
  return TRUE;
}

int CStockAttr::GetCurrency() const {
  if (!m_def) return 0;
  switch (m_def->region) {
    case market::Region::HK: return 2;
    case market::Region::CN: return 3;
    case market::Region::US: return 4;
    default: return 1;
  }
}

LONG CStockAttr::FindSpread(LONG price, int* decimals) const {
  if (decimals) *decimals = GetDecimalPt();
  const market::SpreadTable* t = TableOf(m_def);
  if (!t) return 1;
  return market::TickAt(*t, price < 0 ? -price : price);
}

LONG CStockAttr::FindUpperPrice(LONG price) const {
  const market::SpreadTable* t = TableOf(m_def);
  if (!t) return price + 1;
  if (price < 0) return -market::StepDown(*t, -price);
  return market::StepUp(*t, price);
}

LONG CStockAttr::FindLowerPrice(LONG price) const {
  const market::SpreadTable* t = TableOf(m_def);
  if (!t) return price - 1;
  if (price <= 0) return -market::StepUp(*t, -price);
  return market::StepDown(*t, price);
}

LONG CStockAttr::FindUpperPrice1(LONG price) const { return CheckUpperPrice(price); }
LONG CStockAttr::FindLowerPrice1(LONG price) const { return CheckLowerPrice(price); }

LONG CStockAttr::FindUpperPrice2(LONG price) const {
  // Negative prices mirror the ladder: at or above -|p| is -(at or below |p|).
  const market::SpreadTable* t = TableOf(m_def);
  if (!t) return price;
  return price < 0 ? -market::SnapDown(*t, -price) : market::SnapUp(*t, price);
}

LONG CStockAttr::FindLowerPrice2(LONG price) const {
  const market::SpreadTable* t = TableOf(m_def);
  if (!t) return price;
  return price < 0 ? -market::SnapUp(*t, -price) : market::SnapDown(*t, price);
}

LONG CStockAttr::CheckUpperPrice(LONG price) const {
  const market::SpreadTable* t = TableOf(m_def);
  if (!t) return price;
  return price < 0 ? FindUpperPrice2(price) : market::SnapUp(*t, price);
}

LONG CStockAttr::CheckLowerPrice(LONG price) const {
  const market::SpreadTable* t = TableOf(m_def);
  if (!t) return price;
  return price < 0 ? FindLowerPrice2(price) : market::SnapDown(*t, price);
}

LONG CStockAttr::GetPriceString(LONG price, CString& text, int flag) const {
  if (price == KOSTOCK_MISSING) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  if (price == KOSTOCK_MARKET_PRICE || price == -KOSTOCK_MARKET_PRICE) {
    text = "市價";
    return price;
  }
  text = FormatScaled(price, GetDecimalPt(), flag == 1);
  return price;
}

LONG CStockAttr::GetPriceChangeString(LONG change, CString& text, int flag) const {
  if (change == KOSTOCK_MISSING) {
    text = "--";
    return KOSTOCK_MISSING;
  }
  text = FormatScaled(change, GetDecimalPt(), flag != 0);
  return change;
}

LONG CStockAttr::CalcPriceRatio(LONG difference, LONG reference) const {
  if (difference == KOSTOCK_MISSING || reference == KOSTOCK_MISSING || reference == 0) return KOSTOCK_MISSING;
  return LONG(std::llround(double(difference) * 10000.0 / double(reference)));
}

LONG CStockAttr::CalcPriceDiff(LONG price, LONG base) const {
  if (price == KOSTOCK_MISSING || base == KOSTOCK_MISSING) return KOSTOCK_MISSING;
  return price - base;
}

LONG CStockAttr::CalcVolumeAverage(LONG volume, LONG orders) const {
  if (volume == KOSTOCK_MISSING || orders == KOSTOCK_MISSING || orders == 0) return KOSTOCK_MISSING;
  return LONG(std::llround(double(volume) * 100.0 / double(orders)));
}

LONG CStockAttr::GetPriceChangeRatioString(LONG price, LONG reference, CString& text, int flag) const {
  LONG r = CalcPriceRatio(CalcPriceDiff(price, reference), reference);
  if (r == KOSTOCK_MISSING) {
    text = "--";
    return r;
  }
  text = FormatScaled(r, 2, flag == 1);
  if (flag == 2) text += "%";
  return r;
}

BOOL CStockAttr::GetEMGStockFormat(int field, LONG value, CString& text) const {
  if (!m_def || m_def->type != 12) return FALSE;
  return FormatField(field, value, text, 0) != KOSTOCK_MISSING;
}

int CStockAttr::OnRHSDataNotify(WPARAM kind, LPARAM data) {
  if (!m_def) return 0;
  switch (kind) {
    case 1:
      return data && *reinterpret_cast<const int*>(data) == m_def->exch;
    case 54:
      return 1;
    case 3: case 4: case 5: case 6: case 8: case 10: case 44: case 57:
      return data && IsMyID(market::RecordId(reinterpret_cast<const void*>(data)).c_str());
    default:
      return 0;
  }
}

int CStockAttr::GetQuoteAttrAndLength(QuoteAttr* attr, void*) const {
  if (attr) {
    std::memset(attr, 0, sizeof *attr);
    if (m_def) {
      attr->nExchID = m_def->exch;
      attr->nSymbolType = m_def->type;
      attr->nSubType = m_def->subType;
      attr->nDecimal = m_def->decimals;
      attr->nSpreadType = m_def->spreadType;
      attr->nTradeUnit = m_def->tradeUnit;
      attr->nVolumeUnit = m_def->volumeUnit;
      utf8_copy(attr->szSymbolID, sizeof attr->szSymbolID, m_def->id);
      utf8_copy(attr->szName, sizeof attr->szName, m_def->cname);
    }
  }
  return m_def && m_def->quoted ? 256 : 0;
}

void CStockAttr::DebugStart() {}

LONG CStockAttr::FormatField(int field, LONG value, CString& text, int flag) const {
  if (value == KOSTOCK_MISSING) {
    text = "--";
    return value;
  }
  switch (KindOf(field)) {
    case Kind::Price:
      return GetPriceString(value, text, flag == 1 ? 1 : 0);
    case Kind::Change:
      return GetPriceChangeString(value, text, flag == 0 ? 0 : 1);
    case Kind::Percent:
      text = FormatScaled(value, 2, flag != 0);
      if (flag == 2) text += "%";
      return value;
    case Kind::Time:
      text.Format("%02d:%02d:%02d", value / 3600, value / 60 % 60, value % 60);
      return value;
    case Kind::Date:
      text.Format("%04d/%02d/%02d", value / 10000, value / 100 % 100, value % 100);
      return value;
    case Kind::Char:
      text = CString(char(value));
      return value;
    case Kind::Number:
      if (flag == 1 && value > 0)
        text.Format("+%d", value);
      else
        text.Format("%d", value);
      return value;
  }
  return value;
}
