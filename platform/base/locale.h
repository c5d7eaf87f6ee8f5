// The user's and the thread's interface languages, the thread locale, and
// the COM apartment of a thread.
//
// Languages are Windows language ids (1028 Traditional Chinese, 2052
// Simplified Chinese, 1033 English (US), ...). The user's default
// interface language comes from the environment as a POSIX program reads
// it (LC_ALL, then LC_MESSAGES, then LANG): "zh_TW" gives 1028, "zh_CN"
// 2052, "en_US" 1033 and so on; an unset, "C" or "POSIX" locale gives 1033.
// A thread starts with the user's language and locale; SetThreadUILanguage
// and SetThreadLocale change only the calling thread. Only the languages of
// the table in locale.cpp are known: any other id is refused
// (SetThreadUILanguage answers the thread's unchanged language,
// SetThreadLocale FALSE, both with ERROR_INVALID_PARAMETER).
//
// COM apartments: there are no COM servers here, so initialising COM only
// counts. The first CoInitializeEx of a thread answers S_OK and fixes the
// thread's model; further calls with the same model answer S_FALSE, with
// the other model RPC_E_CHANGED_MODE (not counted). Each successful call
// needs a CoUninitialize; an extra CoUninitialize does nothing. OLE
// initialisation is a single-threaded apartment.
#pragma once

#include "base/wintypes.h"

typedef WORD LANGID;
typedef DWORD LCID;

#define LANG_NEUTRAL 0x00
#define LANG_CHINESE 0x04
#define LANG_ENGLISH 0x09
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_CHINESE_TRADITIONAL 0x01
#define SUBLANG_CHINESE_SIMPLIFIED 0x02
#define SUBLANG_ENGLISH_US 0x01
#define SORT_DEFAULT 0x0
#define MAKELANGID(primary, sub) ((WORD(sub) << 10) | WORD(primary))
#define PRIMARYLANGID(lang) (WORD(lang) & 0x3ff)
#define SUBLANGID(lang) (WORD(lang) >> 10)
#define MAKELCID(lang, sort) (DWORD((DWORD(WORD(sort)) << 16) | DWORD(WORD(lang))))
#define LANGIDFROMLCID(lcid) (WORD(lcid))

LANGID GetUserDefaultUILanguage();
LANGID GetSystemDefaultUILanguage();
LANGID GetThreadUILanguage();
// The language now in force for the thread (the id on success).
LANGID SetThreadUILanguage(LANGID language);
LCID GetUserDefaultLCID();
LCID GetThreadLocale();
BOOL SetThreadLocale(LCID locale);

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2
#define COINIT_DISABLE_OLE1DDE 0x4
#define COINIT_SPEED_OVER_MEMORY 0x8
#define RPC_E_CHANGED_MODE ((HRESULT)0x80010106)

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();

namespace ko {
// The Windows language id of a POSIX locale name ("zh_TW.UTF-8" -> 1028);
// 1033 for an empty, "C" or "POSIX" name and for an unknown language.
LANGID LanguageOfLocaleName(const char* name);
// How many CoInitializeEx calls of this thread are outstanding.
int ComInitCount();
}  // namespace ko
