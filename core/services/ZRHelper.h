// The helper service handed to plug-ins (IZRHelper) and its three
// companions: the stock pool, the symbol helper and the trade-log helper.
#pragma once

#include "afx.h"

class CWnd;
class CStockKey;

// The quote snapshot record filled by IZRHelper::GetQuoteSnapshot.
struct ZRQuoteSnapshot {
  int nField78, nField48, nField49, nField50, nUpLimit, nDownLimit, nField51, nField52;
  double dDecimalBase;
  CString strField48, strField53, strField79, strField79Percent;
};

class IZRStockPool {
 public:
  virtual int AddStock(const CString& symbol) = 0;
  virtual int RemoveStock(const CString& symbol) = 0;
  virtual int Reserved(int unused) = 0;
  virtual int GetFieldString(const CString& symbol, int field, CString& out) = 0;
  virtual int FindUpperPrice(const CString& symbol, int price) = 0;
  virtual int FindUpperPrice1(const CString& symbol, int price) = 0;
  virtual int FindLowerPrice(const CString& symbol, int price) = 0;
  virtual int FindLowerPrice1(const CString& symbol, int price) = 0;
  virtual int FindSpread(const CString& symbol, int price) = 0;
  virtual int GetField(const CString& symbol, int field) = 0;
  virtual int CheckUpperPrice(const CString& symbol, int price) = 0;
  virtual BOOL GetPriceString(const CString& symbol, int price, CString& out, int flag) = 0;
  virtual BOOL EnsureStock(const CString& symbol) = 0;
  virtual int GetTickField(const CString& symbol, int tickKind, int index, int field) = 0;
  virtual int GetTickFieldString(const CString& symbol, int tickKind, int index, int field, CString& out, int flag) = 0;
  virtual int GetTickCount(const CString& symbol, int tickKind) = 0;
  virtual int GetDecimalPt(const CString& symbol) = 0;
};

class IZRSymbleHelper {
 public:
  virtual CString GetSymbolFullID(LPCSTR first, LPCSTR second, int symbolType, LPCSTR tsid) = 0;
  virtual CString GetTradeSymbolName(CString symbol, int symbolType, LPCSTR tsid) = 0;
  virtual int LookUpSymbolGetString(int field, CString symbol, CString exch, CString& out) = 0;
  virtual int GetVolUnit(int dealKind, int tradeType, CString symbol) = 0;
  virtual int GetMaxVol(int dealKind, int second, CString symbol, CString secondId) = 0;
  virtual int CheckOrderWarning(int orderKind, const CString& symbol, int unused, CString& message, int flags,
                                const CString& orderText, const CString& tsid) = 0;
  virtual CString GetVolUnitTypeString(int dealKind, int tradeType, CString symbol, int value) = 0;
  virtual CString GetReadID(LPCSTR symbol) = 0;
  virtual void ConvertSymbol(LPCSTR symbol, int dealKind, CString& first, CString& second) = 0;
  virtual int MergeOptFutID(CString& id, char& ch, int dealKind, const CString& firstId, char firstSide,
                            const CString& secondId, char secondSide) = 0;
};

class IZRWTLogHelper {
 public:
  virtual int WriteLog(int level, const CString& text) = 0;
};

class IZRHelper {
 public:
  virtual IZRSymbleHelper* GetSymbleHelper() = 0;
  virtual IZRWTLogHelper* GetWTLogHelper() = 0;
  virtual IZRStockPool* GetStockPool() = 0;
  virtual CWnd* GetMainWnd() = 0;
  virtual CString GetValueText(void* formatter, int field, void* symbol, void* source) = 0;
  virtual BOOL MakeFutureMProdID(const CString& first, const CString& second, CString& id) = 0;
  virtual BOOL FutureMID2TwoID(const CString& id, CString& first, CString& second) = 0;
  virtual double GetNextTickPrice(CString symbol, CString rule, BOOL up, double price) = 0;
  virtual CString GetFieldText(CString symbol, int field) = 0;
  virtual double GetPriceNow(LPCSTR symbol, CString* out) = 0;
  virtual double GetSpreadPrice(LPCSTR first, LPCSTR second, char firstSide, char secondSide, int tradeType,
                                CString* out) = 0;
  virtual double GetInfoFactor(const CString& symbol) = 0;
  virtual CString TrimPriceText(double value) = 0;
  virtual CString GetOffsetText(int kind) = 0;
  virtual CString GetCondText(int kind) = 0;
  virtual CString GetPrimaryUserID() = 0;
  virtual BOOL GetQuoteSnapshot(CString symbol, ZRQuoteSnapshot* record) = 0;
  virtual int GetDisposalStock(int option, CString symbol, CString& message, int& value, int flag) = 0;
  virtual BOOL IsNumberText(CString text) = 0;
  virtual int ShowAnnounce(CString url, CString html, HWND parent, int width, int height) = 0;
  virtual int ShowTradeNotice(int kind, HWND parent, int, int, CString tsid) = 0;
  virtual CString GetTradeID(CString text) = 0;
  virtual int SelectSymbol(CWnd* parent, CString text, CString* id, CString* name) = 0;
  virtual int GetDecimalBase(const CString& symbol) = 0;
  virtual void LoadSelectSymbolColors(int count, COLORREF* colors, int list) = 0;
  virtual int GetSymbolListIDs(BOOL byAccount, const void* source, CString& out) = 0;
  virtual int GetSymbolListName(const CString* listId, CString& name) = 0;
  virtual int ShowMessage(CWnd* owner, const CString& text, UINT style) = 0;
  virtual BOOL IsEqual(double a, double b) = 0;
  virtual BOOL IsGreaterOrEqual(double a, double b) = 0;
  virtual BOOL IsLessOrEqual(double a, double b) = 0;
  virtual BOOL IsValidValue(int value, int symbolType, int subType) = 0;
  virtual int SetFilterHwnd(HWND hwnd, int value) = 0;
  virtual int RemoveFilterHwnd(HWND hwnd) = 0;
  virtual int GetServerTime() = 0;
  virtual int CheckTradeSafeOrder(CWnd* parent, CString symbol, CString text) = 0;
};

class CZRStockPool final : public IZRStockPool {
 public:
  int AddStock(const CString& symbol) override;
  int RemoveStock(const CString& symbol) override;
  int Reserved(int) override { return 1; }
  int GetFieldString(const CString& symbol, int field, CString& out) override;
  int FindUpperPrice(const CString& symbol, int price) override;
  int FindUpperPrice1(const CString& symbol, int price) override;
  int FindLowerPrice(const CString& symbol, int price) override;
  int FindLowerPrice1(const CString& symbol, int price) override;
  int FindSpread(const CString& symbol, int price) override;
  int GetField(const CString& symbol, int field) override;
  int CheckUpperPrice(const CString& symbol, int price) override;
  BOOL GetPriceString(const CString& symbol, int price, CString& out, int flag) override;
  BOOL EnsureStock(const CString& symbol) override;
  int GetTickField(const CString& symbol, int tickKind, int index, int field) override;
  int GetTickFieldString(const CString& symbol, int tickKind, int index, int field, CString& out, int flag) override;
  int GetTickCount(const CString& symbol, int tickKind) override;
  int GetDecimalPt(const CString& symbol) override;
};

class CZRSymbleHelperImp : public IZRSymbleHelper {
 public:
  virtual ~CZRSymbleHelperImp() = default;
  int Init() { return 1; }
  void Term() {}
  CString GetSymbolFullID(LPCSTR first, LPCSTR second, int symbolType, LPCSTR tsid) override;
  CString GetTradeSymbolName(CString symbol, int symbolType, LPCSTR tsid) override;
  int LookUpSymbolGetString(int field, CString symbol, CString exch, CString& out) override;
  int GetVolUnit(int dealKind, int tradeType, CString symbol) override;
  int GetMaxVol(int dealKind, int second, CString symbol, CString secondId) override;
  int CheckOrderWarning(int orderKind, const CString& symbol, int unused, CString& message, int flags,
                        const CString& orderText, const CString& tsid) override;
  CString GetVolUnitTypeString(int dealKind, int tradeType, CString symbol, int value) override;
  CString GetReadID(LPCSTR symbol) override;
  void ConvertSymbol(LPCSTR symbol, int dealKind, CString& first, CString& second) override;
  int MergeOptFutID(CString& id, char& ch, int dealKind, const CString& firstId, char firstSide,
                    const CString& secondId, char secondSide) override;
};

class CZRWTLogImp : public IZRWTLogHelper {
 public:
  virtual ~CZRWTLogImp() = default;
  // Levels 1, 2, 3 become 128, 64, 8; any other 256.
  int WriteLog(int level, const CString& text) override;
};

class CZRHelperImp : public IZRHelper {
 public:
  virtual ~CZRHelperImp() = default;
  int Init();
  void Term();

  IZRSymbleHelper* GetSymbleHelper() override { return m_pSymbleHelper; }
  IZRWTLogHelper* GetWTLogHelper() override { return m_pWTLog; }
  IZRStockPool* GetStockPool() override { return m_pStockPool; }
  CWnd* GetMainWnd() override;
  CString GetValueText(void* formatter, int field, void* symbol, void* source) override;
  BOOL MakeFutureMProdID(const CString& first, const CString& second, CString& id) override;
  BOOL FutureMID2TwoID(const CString& id, CString& first, CString& second) override;
  double GetNextTickPrice(CString symbol, CString rule, BOOL up, double price) override;
  CString GetFieldText(CString symbol, int field) override;
  double GetPriceNow(LPCSTR symbol, CString* out) override;
  double GetSpreadPrice(LPCSTR first, LPCSTR second, char firstSide, char secondSide, int tradeType,
                        CString* out) override;
  double GetInfoFactor(const CString& symbol) override;
  CString TrimPriceText(double value) override;
  CString GetOffsetText(int kind) override;
  CString GetCondText(int kind) override;
  CString GetPrimaryUserID() override;
  BOOL GetQuoteSnapshot(CString symbol, ZRQuoteSnapshot* record) override;
  int GetDisposalStock(int option, CString symbol, CString& message, int& value, int flag) override;
  BOOL IsNumberText(CString text) override;
  int ShowAnnounce(CString url, CString html, HWND parent, int width, int height) override;
  int ShowTradeNotice(int kind, HWND parent, int, int, CString tsid) override;
  CString GetTradeID(CString text) override;
  int SelectSymbol(CWnd* parent, CString text, CString* id, CString* name) override;
  int GetDecimalBase(const CString& symbol) override;
  void LoadSelectSymbolColors(int count, COLORREF* colors, int list) override;
  int GetSymbolListIDs(BOOL byAccount, const void* source, CString& out) override;
  int GetSymbolListName(const CString* listId, CString& name) override;
  int ShowMessage(CWnd* owner, const CString& text, UINT style) override;
  BOOL IsEqual(double a, double b) override;
  BOOL IsGreaterOrEqual(double a, double b) override { return a > b || IsEqual(a, b); }
  BOOL IsLessOrEqual(double a, double b) override { return a < b || IsEqual(a, b); }
  BOOL IsValidValue(int value, int symbolType, int subType) override;
  int SetFilterHwnd(HWND hwnd, int value) override;
  int RemoveFilterHwnd(HWND hwnd) override;
  int GetServerTime() override;
  int CheckTradeSafeOrder(CWnd* parent, CString symbol, CString text) override;

 private:
  CZRSymbleHelperImp* m_pSymbleHelper = nullptr;
  CZRWTLogImp* m_pWTLog = nullptr;
  CZRStockPool* m_pStockPool = nullptr;
};
