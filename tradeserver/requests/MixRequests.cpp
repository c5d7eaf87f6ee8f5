#include "requests/MixRequests.h"

#include <memory>

#include "core/XmlDoc.h"
#include "futures/ResultTfxOrder.h"
#include "hk/ResultHKOrder.h"
#include "requests/OrderRequests.h"

namespace ts {

namespace {

// Hidden slots of the stock rows (both maps agree up to StateMsg).
enum {
  sMode = 0, sIsPreOrder, sUpdateTime, sType, sCreateTime, sTT, sOT, sClosed, sBS, sStockID, sQoriginal, sPrice,
  sPriceType, sQcurrent, sQnext, sQmatched, sConfirmTime, sCode, sCodeMsg, sCanCancel, sCanModify, sSource,
  sPayType, sAvgPrice, sState, sStateMsg,
  sOrderPromoteBroker = 26, sOrderCID = 27, sOrderCond = 28, sOrderCanHigh = 29,
};

// Hidden slots of the futures rows.
enum {
  fType = 0, fMode, fIsPreOrder, fUpdateTime, fProductType, fCommID, fCommName, fBS, fCommID2, fCommName2, fBS2,
  fPriceType, fPrice, fCreateTime, fCond, fOffset, fQoriginal, fQcurrent, fQmatched, fConfirmTime, fCode,
  fCodeMsg, fCanCancel, fCanModify, fSource, fOrgID, fAvgPrice, fState, fStateMsg,
  fOrderCID = 29, fCancelODID = 29, fCancelCID = 30,
};

// Hidden slots of the Hong Kong rows.
enum { hkType = 0, hkMode = 1 };

#define TS_MIX_FIELDS                                                                                      \
  TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_FIELD("OrderNo", 4), TS_FIELD("TDate", 5),              \
      TS_FIELD("OID", 6)

#define TS_MIX_STOCK_HIDDEN                                                                                 \
  TS_HIDDEN("Mode", 0), TS_HIDDEN("IsPreOrder", 1), TS_HIDDEN("UpdateTime", 2), TS_HIDDEN("Type", 3),       \
      TS_HIDDEN("CreateTime", 4), TS_HIDDEN("TT", 5), TS_HIDDEN("OT", 6), TS_HIDDEN("Closed", 7),           \
      TS_HIDDEN("BS", 8), TS_HIDDEN("StockID", 9), TS_HIDDEN("Qoriginal", 10), TS_HIDDEN("Price", 11),      \
      TS_HIDDEN("PriceType", 12), TS_HIDDEN("Qcurrent", 13), TS_HIDDEN("Qnext", 14),                        \
      TS_HIDDEN("Qmatched", 15), TS_HIDDEN("ConfirmTime", 16), TS_HIDDEN("Code", 17),                       \
      TS_HIDDEN("CodeMsg", 18), TS_HIDDEN("CanCancel", 19), TS_HIDDEN("CanModify", 20),                     \
      TS_HIDDEN("Source", 21), TS_HIDDEN("PayType", 22), TS_HIDDEN("AvgPrice", 23), TS_HIDDEN("State", 24), \
      TS_HIDDEN("StateMsg", 25)

#define TS_MIX_FUTURES_HIDDEN                                                                                   \
  TS_HIDDEN("Type", 0), TS_HIDDEN("Mode", 1), TS_HIDDEN("IsPreOrder", 2), TS_HIDDEN("UpdateTime", 3),           \
      TS_HIDDEN("ProductType", 4), TS_HIDDEN("CommID", 5), TS_HIDDEN("CommName", 6), TS_HIDDEN("BS", 7),        \
      TS_HIDDEN("CommID2", 8), TS_HIDDEN("CommName2", 9), TS_HIDDEN("BS2", 10), TS_HIDDEN("PriceType", 11),     \
      TS_HIDDEN("Price", 12), TS_HIDDEN("CreateTime", 13), TS_HIDDEN("Cond", 14), TS_HIDDEN("Offset", 15),      \
      TS_HIDDEN("Qoriginal", 16), TS_HIDDEN("Qcurrent", 17), TS_HIDDEN("Qmatched", 18),                         \
      TS_HIDDEN("ConfirmTime", 19), TS_HIDDEN("Code", 20), TS_HIDDEN("CodeMsg", 21), TS_HIDDEN("CanCancel", 22), \
      TS_HIDDEN("CanModify", 23), TS_HIDDEN("Source", 24), TS_HIDDEN("OrgID", 25), TS_HIDDEN("AvgPrice", 26),   \
      TS_HIDDEN("State", 27), TS_HIDDEN("StateMsg", 28)

const FieldMapEntry kStockOrderMap[] = {TS_MIX_FIELDS,
                                        TS_MIX_STOCK_HIDDEN,
                                        TS_HIDDEN("PromoteBroker", 26),
                                        TS_HIDDEN("CID", 27),
                                        TS_HIDDEN("Cond", 28),
                                        TS_HIDDEN("CanHigh", 29),
                                        TS_MAP_END};
const FieldMapEntry kStockCancelMap[] = {TS_MIX_FIELDS,        TS_MIX_STOCK_HIDDEN,     TS_HIDDEN("CID", 26),
                                         TS_HIDDEN("Cond", 27), TS_HIDDEN("CanHigh", 28), TS_MAP_END};
const FieldMapEntry kFuturesOrderMap[] = {TS_MIX_FIELDS, TS_MIX_FUTURES_HIDDEN, TS_HIDDEN("CID", 29), TS_MAP_END};
const FieldMapEntry kFuturesCancelMap[] = {TS_MIX_FIELDS, TS_MIX_FUTURES_HIDDEN, TS_HIDDEN("ODID", 29),
                                           TS_HIDDEN("CID", 30), TS_MAP_END};
const FieldMapEntry kHKOrderMap[] = {TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_FIELD("OrderNo", 4),
                                     TS_FIELD("TDate", 6),   TS_FIELD("OID", 5),    TS_HIDDEN("Type", 0),
                                     TS_HIDDEN("Mode", 1),   TS_MAP_END};
const FieldMapEntry kHKCancelMap[] = {TS_FIELD("ErrCode", 1), TS_FIELD("ErrMsg", 2), TS_FIELD("OrderNo", 4),
                                      TS_FIELD("TDate", 5),   TS_FIELD("OID", 6),    TS_FIELD("ODID", 8),
                                      TS_HIDDEN("Type", 0),   TS_HIDDEN("Mode", 1),  TS_MAP_END};

}  // namespace

CFmtOrderBlock* CMixOrderRequest::ReplyBlock(int index) const {
  // A Data element past the blocks this request sent answers none of them.
  const auto& blocks = MirrorBlocks();
  if (index < 0 || size_t(index) >= blocks.size()) return nullptr;
  return blocks[size_t(index)];
}

BOOL CMixOrderRequest::KeepOrder(CMirlFmt* writer, CStringArray* row, int marketKind) {
  if (!writer || !writer->GetMirror() || MirrorBlocks().empty()) return TRUE;
  CFmtOrderBlock* block = MirrorBlocks().back();
  std::unique_ptr<CResultCache> record;
  if (marketKind == kMarketStock) {
    auto order = std::make_unique<CResultOrder>();
    if (!IsCancel()) {
      order->AID = RowAt(row, 0);
      order->TT = RowAt(row, 2);
      order->OT = RowAt(row, 3);
      order->BS = RowAt(row, 4);
      order->StockID = RowAt(row, 5);
      int tt = ToInt(order->TT);
      order->Qoriginal = tt == 0 || tt == 2 ? SharesOf(*this, RowAt(row, 6), order->StockID) : RowAt(row, 6);
      order->PriceType = RowAt(row, 7);
      order->Price = RowAt(row, 8);
      order->CID = RowAt(row, 10);
      if (RowAt(row, 2) == "5") {
        order->PromoteBroker = RowAt(row, 11);
        order->PayType = RowAt(row, 12);
      }
      if (row->GetSize() > 13) order->Cond = RowAt(row, 13);
    } else {
      order->AID = RowAt(row, 0);
      order->TDate = RowAt(row, 2);
      order->TT = RowAt(row, 3);
      order->OT = RowAt(row, 4);
      order->OID = RowAt(row, 5);
      order->OrderNo = RowAt(row, 6);
      order->StockID = RowAt(row, 7);
      order->BS = RowAt(row, 8);
      order->PreOrder = RowAt(row, 12);
      if (row->GetSize() > 17) order->Cond = RowAt(row, 17);
    }
    record = std::move(order);
  } else if (marketKind == kMarketFutures) {
    auto order = std::make_unique<CResultTfxOrder>();
    if (!IsCancel()) {
      order->AID = RowAt(row, 0);
      order->Text(2) = RowAt(row, 2);
      order->CommID = RowAt(row, 3);
      order->BS = RowAt(row, 4);
      order->PriceType = RowAt(row, 5);
      order->Price = RowAt(row, 6);
      order->Text(8) = RowAt(row, 7);
      order->Text(9) = RowAt(row, 8);
      order->Cond = RowAt(row, 9);
      order->CommID2 = RowAt(row, 10);
      order->BS2 = RowAt(row, 11);
      order->CID = RowAt(row, 13);
    } else {
      order->AID = RowAt(row, 0);
      order->TDate = RowAt(row, 2);
      order->OID = RowAt(row, 3);
      order->OrderNo = RowAt(row, 4);
      order->Text(2) = RowAt(row, 6);
      order->PreOrder = RowAt(row, 9);
      if (CStringArray* aux = GetAuxRow(-1)) {
        if (aux->GetSize() > 1) order->CommID = aux->GetAt(1);
        if (aux->GetSize() > 2) order->CommID2 = aux->GetAt(2);
      }
    }
    record = std::move(order);
  } else if (marketKind == kMarketHK) {
    auto order = std::make_unique<CResultHKOrder>();
    order->AID = RowAt(row, 0);
    if (!IsCancel()) {
      order->Text(1) = RowAt(row, 1);
      order->Text(2) = RowAt(row, 2);
    } else {
      order->Text(1) = RowAt(row, 2);
      order->Text(2) = RowAt(row, 3);
      order->Text(18) = RowAt(row, 5);
      order->Text(25) = RowAt(row, 11);
    }
    record = std::move(order);
  } else {
    return TRUE;
  }
  block->m_records.Add(record.release());
  return TRUE;
}

CStringArray* CMixOrderRequest::PrepareParams(CStringArray* row, const ZUDAccountArray* accounts, CMirlFmt* writer) {
  const ZUDAccount* first = accounts && !accounts->IsEmpty() ? accounts->GetAt(0) : nullptr;
  if (!first) AfxThrowInvalidArgException();
  const int kind = first->m_nMarketKind;
  KeepOrder(writer, row, kind);
  if (!IsCancel()) {
    if (kind == kMarketStock) {
      RowAt(row, 4) = SideCodeText(RowAt(row, 4));
      if (row->GetSize() > 13) RowAt(row, 13) = RfiCodeText(RowAt(row, 13));
    } else if (kind == kMarketFutures) {
      RowAt(row, 4) = SideCodeText(RowAt(row, 4));
      RowAt(row, 9) = RfiCodeText(RowAt(row, 9));
      if (!RowAt(row, 11).IsEmpty()) RowAt(row, 11) = SideCodeText(RowAt(row, 11));
    } else if (kind == kMarketHK) {
      RowAt(row, 4) = SideCodeText(RowAt(row, 4));
    }
  } else {
    if (kind == kMarketStock) {
      RowAt(row, 8) = SideCodeText(RowAt(row, 8));
      if (row->GetSize() > 16) RowAt(row, 16) = RfiCodeText(RowAt(row, 16));
    } else if (kind == kMarketHK) {
      RowAt(row, 8) = SideCodeText(RowAt(row, 8));
    }
  }
  return row;
}

BOOL CMixOrderRequest::ParseData(const XmlElement& result, CMirlFmt* writer) {
  CParserEngine engine(TRUE);
  engine.SetResultWriter(writer);
  MSXML2::IXMLDOMNodeListPtr blocks = result->selectNodes("/Result/Data");
  if (!blocks) return TRUE;
  for (long i = 0; i < blocks->Getlength(); ++i) {
    XmlElement data = blocks->Getitem(i);
    if (!data) continue;
    CString id, mk;
    CXmlDoc::GetAttributeString(data, "id", id);
    try {
      CXmlDoc::GetAttributeString(data, "mk", mk);
    } catch (const _com_error&) {
      mk = CString("S");
    }
    writer->AddOrderBlock(id, mk);
    writer->SetCurrentBlock(int(i));
    if (CFmtOrderBlock* block = writer->GetMirror() ? ReplyBlock(int(i)) : nullptr) {
      block->m_strId = id;
      block->m_strMk = mk;
    }
    const FieldMapEntry* map = nullptr;
    int kind = 0;
    if (mk.CompareNoCase("S") == 0) {
      map = IsCancel() ? kStockCancelMap : kStockOrderMap;
      kind = kMarketStock;
    } else if (mk.CompareNoCase("F") == 0) {
      map = IsCancel() ? kFuturesCancelMap : kFuturesOrderMap;
      kind = kMarketFutures;
    } else if (mk.CompareNoCase("HK") == 0) {
      map = IsCancel() ? kHKCancelMap : kHKOrderMap;
      kind = kMarketHK;
    } else {
      continue;
    }
    engine.ScanData(data, map, this, kind, kScanRecords);
  }
  return TRUE;
}

BOOL CMixOrderRequest::EndRow(const XmlElement& row, int user, int rowIndex, IParserContext* ctx) {
  CMirlFmt* writer = ctx->GetResultWriter();
  CPtrArray& target = writer->GetLastOrderBlockRecords();
  const CString error = RowErrorFlag(ctx->GetRecordField(1), ctx->GetRecordField(2));
  ctx->SetRecordField(0, error);
  const bool ok = error == "0";

  CResultCache* kept = nullptr;
  CFmtOrderBlock* block = writer->GetMirror() ? ReplyBlock(writer->GetCurrentBlock()) : nullptr;
  if (block && rowIndex >= 0 && rowIndex < block->m_records.GetSize())
    kept = static_cast<CResultCache*>(block->m_records[rowIndex]);

  if (user == kMarketStock) {
    CString type = ctx->GetRowValue(sType);
    if (!IsCancel()) {
      ctx->SetRecordField(3, OrderTypeFlag(type, ctx->GetRowValue(sIsPreOrder)));
    } else {
      CResultOrder* order = dynamic_cast<CResultOrder*>(kept);
      if (type.IsEmpty() && order) type = order->PreOrder;
      ctx->SetRecordField(3, ZeroIfEmpty(type));
    }
    ctx->SetRecordField(7, ZeroIfEmpty(ctx->GetRowValue(sMode)));
    ctx->SetRecordField(8, SuccessFlag(ctx->GetRowValue(sCode)));
    ctx->SetRecordField(9, ctx->GetRowValue(sCode));
    ctx->SetRecordField(10, ctx->GetRowValue(sCodeMsg));
  } else if (user == kMarketFutures) {
    if (ok) {
      CString type = ctx->GetRowValue(fType);
      if (!IsCancel()) {
        if (type.IsEmpty()) type = CString(ctx->GetRowValue(fIsPreOrder).CompareNoCase("Y") == 0 ? "1" : "0");
      } else if (type.IsEmpty()) {
        CResultTfxOrder* order = dynamic_cast<CResultTfxOrder*>(kept);
        type = order ? order->PreOrder : CString();
      }
      ctx->SetRecordField(3, type);
    }
    ctx->SetRecordField(7, ZeroIfEmpty(ctx->GetRowValue(fMode)));
    ctx->SetRecordField(8, SuccessFlag(ctx->GetRowValue(fCode)));
    ctx->SetRecordField(9, ctx->GetRowValue(fCode));
    ctx->SetRecordField(10, ctx->GetRowValue(fCodeMsg));
  } else if (user == kMarketHK) {
    const CString type = ctx->GetRowValue(hkType);
    if (ok && !IsCancel() && !type.IsEmpty()) ctx->SetRecordField(3, type);
    if (ok && IsCancel()) ctx->SetRecordField(3, ZeroIfEmpty(type));
    ctx->SetRecordField(7, ZeroIfEmpty(ctx->GetRowValue(hkMode)));
  }

  auto* fields = new CStringArray;
  ctx->CopyRecordFields(*fields);
  target.Add(fields);
  UpdateOrder(writer, rowIndex, ctx, user);
  return TRUE;
}

BOOL CMixOrderRequest::UpdateOrder(CMirlFmt* writer, int rowIndex, IParserContext* ctx, int marketKind) {
  CFmtOrderBlock* block = writer->GetMirror() ? ReplyBlock(writer->GetCurrentBlock()) : nullptr;
  if (!block) return TRUE;
  if (rowIndex < 0 || rowIndex >= block->m_records.GetSize()) return FALSE;
  auto* record = static_cast<CResultCache*>(block->m_records[rowIndex]);
  const bool ok = ToInt(ctx->GetRecordField(0)) == 0;
  auto h = [&](int slot) { return ctx->GetRowValue(slot); };

  if (marketKind == kMarketStock) {
    CResultOrder* order = dynamic_cast<CResultOrder*>(record);
    if (!order) return FALSE;
    order->ErrCode = ctx->GetRecordField(1);
    order->ErrMsg = ctx->GetRecordField(2);
    if (!ok) return TRUE;
    order->Mode = h(sMode);
    if (!IsCancel()) {
      order->PreOrder = ctx->GetRecordField(3);
      order->OrderNo = ctx->GetRecordField(4);
      order->TDate = ctx->GetRecordField(5);
      order->OID = ctx->GetRecordField(6);
      SplitInto(h(sCreateTime), order->CreateDate, order->CreateTimeExact, order->CreateTime);
      if (ToInt(order->Mode) == 1) {
        order->Qmatched = h(sQmatched);
        order->Qcancel = DiffText(h(sQoriginal), h(sQnext));
        order->ActionFlags = YesFlags4(h(sCanCancel), h(sCanModify), CString(), h(sOrderCanHigh));
        order->State = h(sState);
        order->StateMsg = h(sStateMsg);
        order->StateClass = StatusFlagC(order->State);
        order->Source = h(sSource);
        order->Code = h(sCode);
        order->CodeMsg = h(sCodeMsg);
        order->Qcurrent = h(sQcurrent);
        order->Qremaining = DiffText(order->Qcurrent, order->Qmatched);
        order->PayType = h(sPayType);
        order->AvgPrice = h(sAvgPrice);
        SplitInto(h(sUpdateTime), order->UpdateDate, order->UpdateTimeExact, order->UpdateTime);
        order->PriceType = h(sPriceType);
        order->Price = h(sPrice);
        order->CID = h(sOrderCID);
        order->Cond = RfiCodeNumber(h(sOrderCond));
      }
    } else {
      SplitInto(h(sUpdateTime), order->UpdateDate, order->UpdateTimeExact, order->UpdateTime);
      if (ToInt(order->Mode) == 1) {
        order->Qcurrent = h(sQcurrent);
        SplitInto(h(sCreateTime), order->CreateDate, order->CreateTimeExact, order->CreateTime);
        order->Code = h(sCode);
        order->CodeMsg = h(sCodeMsg);
      }
    }
  } else if (marketKind == kMarketFutures) {
    CResultTfxOrder* order = dynamic_cast<CResultTfxOrder*>(record);
    if (!order) return FALSE;
    order->ErrCode = ctx->GetRecordField(1);
    order->ErrMsg = ctx->GetRecordField(2);
    if (!ok) return TRUE;
    order->Mode = h(fMode);
    if (!IsCancel()) {
      order->PreOrder = ctx->GetRecordField(3);
      order->OrderNo = ctx->GetRecordField(4);
      order->TDate = ctx->GetRecordField(5);
      order->OID = ctx->GetRecordField(6);
      SplitDateTime(h(fCreateTime), order->CreateDate, order->CreateTime);
      if (ToInt(order->Mode) == 1) {
        order->CommName = h(fCommName);
        order->CommName2 = h(fCommName2);
        order->Qmatched = h(fQmatched);
        order->Qcancel = DiffText(h(fQoriginal), h(fQcurrent));
        order->ActionFlags = YesFlags4(h(fCanCancel), h(fCanModify), CString(), CString());
        order->State = h(fState);
        order->StateMsg = h(fStateMsg);
        order->StateClass = StatusFlagC(order->State);
        order->Source = h(fSource);
        order->Qcurrent = h(fQcurrent);
        order->Qremaining = DiffText(order->Qcurrent, order->Qmatched);
        order->AvgPrice = h(fAvgPrice);
        SplitDateTime(h(fUpdateTime), order->UpdateDate, order->UpdateTime);
        order->PriceType = h(fPriceType);
        order->Price = h(fPrice);
        order->Code = h(fCode);
        order->CodeMsg = h(fCodeMsg);
        order->CID = h(fOrderCID);
      }
    } else {
      SplitDateTime(h(fUpdateTime), order->UpdateDate, order->UpdateTime);
      if (ToInt(order->Mode) == 1) {
        order->CommID = h(fCommID);
        order->CommName = h(fCommName);
        order->CommID2 = h(fCommID2);
        order->CommName2 = h(fCommName2);
        order->Qcurrent = h(fQcurrent);
        SplitDateTime(h(fCreateTime), order->CreateDate, order->CreateTime);
        order->Code = h(fCode);
        order->CodeMsg = h(fCodeMsg);
      }
    }
  }
  return TRUE;
}

CString CXMLParser_MixQueryData::GetPage() {
  const CString& name = GetRawData();
  bool plain = !name.IsEmpty();
  for (int i = 0; plain && i < name.GetLength(); ++i) {
    char c = name[i];
    plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  }
  if (!plain) AfxThrowInvalidArgException();
  CString page;
  page.Format("%s.aspx", name);
  return page;
}

}  // namespace ts
