// RHProxy: the data-push channel of the simulated market.
//
// RHSInit(hwnd, ...) makes hwnd the notification window: every data notice
// is posted to it as WM_USER+100 with wParam = notice kind and lParam = a
// notification handle, which RHGetNotify reads into the caller's buffer.
// The record layouts are those of market/feed.h. Notices come from the
// feed thread; callbacks registered here run on library threads.
//
// Arrays returned by the RHGet... calls are new and freed by the caller
// with delete[]. Results: non-zero on success.
#pragma once

#include <cstdint>
#include <string>

#include "afx.h"
#include "koSymbol/koSymbol.h"

#define RHS_NOTIFY_BUFFER 3072

#pragma pack(push, 1)
// Base attributes of a symbol, 1452 bytes: the symbol record first (id at
// 4, name at 44, kind (symbol type) at 96).
struct BaseAttr {
  SymbolInfo info;
  int nDecimal;
  int nSymbolType;
  int nSubType;
  int nSpreadType;
  int nTradeUnit;
  int nVolumeUnit;
  char szCName[64];
  char szCFull[256];
  char szEName[64];
  char szEFull[256];
  char szUnderlying[20];
  char szSpot[20];
  char szExt[648];
};
// An exchange, 68 bytes.
struct RHExchInfo {
  int nExchID;
  char szName[64];
};
#pragma pack(pop)
static_assert(sizeof(BaseAttr) == 1452, "BaseAttr is 1452 bytes");
static_assert(sizeof(RHExchInfo) == 68, "RHExchInfo is 68 bytes");

// Bytes of quote data per symbol in an RHGetQuote record (after its 143
// bytes of id and QuoteAttr).
constexpr int kRHQuoteDataLength = 256;

typedef void (*RHMsgEventCallback)(int type, const void* bytes, int length);

int RHSInit(HWND hwnd, int mode, const char* version, const char* progId, int flags);
void RHSFini();
// Fills the buffer (RHS_NOTIFY_BUFFER bytes) with the notice of a handle;
// *actualType is its kind. 0 for an unknown or overwritten handle, or when
// the kind is not the expected one.
int RHGetNotify(LPARAM handle, void* buffer, int* actualType, int expectedType);
void RHSetWebHostConfig(const char* text);
CString RHGetWebHostConfig();
// Push messages (type 1 push, 2 LM) reach every callback on a library
// thread; the bytes are valid during the call.
int RHAddMsgEvent(RHMsgEventCallback callback);
int RHRemoveMsgEvent(RHMsgEventCallback callback);
// Hands a push message to the callbacks (the message services call it).
int RHPushMessage(int type, const void* bytes, int length);
int RHAddExchange(int exch);
int RHRemoveExchange(int exch);
void RHRTSetEcho(int on);
void RHRTSetNoDelay(int on);
void RHRTSetEchoPeriod(int seconds);
void RHRTSetMonitorSymbol(const char* symbol);
int RHNewsCenterInitAfterRHRT();
int RHInitAfterSymbolStore();
// Exchange numbers (comma-separated) whose notices may be delayed;
// "NoDelayExchs" is not passed here.
int RHSSetNotifyDelayExch(const char* exchanges);

// ---- Symbols ----
int RHGetSymbolInfos(const char* ids, SymbolInfo** records, int* count);
int RHGetSymbolInfo(const char* id, SymbolInfo* record);
int RHGetBaseAttrs(const char* ids, BaseAttr** records, int* count, int flag);
int RHGetExch(RHExchInfo** records, int* count, int flag);
// A symbol's trade id (the code the trading side uses) into a 20-byte
// buffer, and back (market -1: any).
int RHGetTradeID(const char* symbol, char* tradeId);
int RHGetZRID(int market, const char* tradeId, char* symbol);
// Fills the quote data of each record of the buffer: 19 bytes of id, 124
// bytes of QuoteAttr, then kRHQuoteDataLength bytes (0 for an empty id).
int RHGetQuote(void* buffer, int totalLength, int count, const char* reserved);
// An information table as an XML document; *buffer is new (delete[]).
int RHGetInfoData(int type, char** buffer, int* length);

// ---- Background loading and message notices ----
// Loads the quotes of all listed symbols; progress comes as notice 28
// {int32 total, done, handle, finished}.
int RHBackProcAllItems(const char* ids, int* handle);
int RHBackProcAbort(int handle);
// Queues a notice that comes back as kind 56: int16 kind, then the text.
int RHAddMsgDataNotify(int kind, const char* text);

// ---- Server clock ----
int RHGetServerDate();  // yyyymmdd
int RHGetServerTime();  // hhmmss
