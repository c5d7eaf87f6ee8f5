#include "base/locale.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Language {
  const char* name;  // POSIX language_TERRITORY
  LANGID id;
};

// The languages this platform knows.
constexpr Language kLanguages[] = {
    {"zh_TW", 0x0404}, {"zh_CN", 0x0804}, {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_MO", 0x1404},
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"en_AU", 0x0C09}, {"en_CA", 0x1009}, {"ja_JP", 0x0411},
    {"ko_KR", 0x0412}, {"de_DE", 0x0407}, {"fr_FR", 0x040C}, {"es_ES", 0x0C0A}, {"it_IT", 0x0410},
    {"pt_BR", 0x0416}, {"ru_RU", 0x0419}, {"vi_VN", 0x042A}, {"th_TH", 0x041E}, {"id_ID", 0x0421},
};

constexpr LANGID kEnglishUS = 0x0409;

bool Known(LANGID id) {
  for (const Language& l : kLanguages)
    if (l.id == id) return true;
  return false;
}

LANGID UserLanguage() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) return ko::LanguageOfLocaleName(v);
  }
  return kEnglishUS;
}

struct ThreadLanguage {
  bool set = false;
  LANGID ui = 0;
  LCID locale = 0;
};
thread_local ThreadLanguage t_language;

ThreadLanguage& Current() {
  if (!t_language.set) {
    t_language.set = true;
    t_language.ui = UserLanguage();
    t_language.locale = MAKELCID(t_language.ui, SORT_DEFAULT);
  }
  return t_language;
}

struct Apartment {
  int count = 0;
  DWORD model = 0;
};
thread_local Apartment t_apartment;

}  // namespace

namespace ko {

LANGID LanguageOfLocaleName(const char* name) {
  if (!name || !*name) return kEnglishUS;
  std::string s(name);
  s = s.substr(0, s.find_first_of(".@"));
  if (s == "C" || s == "POSIX") return kEnglishUS;
  for (const Language& l : kLanguages)
    if (s == l.name) return l.id;
  // A language without a known territory: its first listed form.
  std::string lang = s.substr(0, s.find('_'));
  for (const Language& l : kLanguages)
    if (std::strncmp(l.name, lang.c_str(), lang.size()) == 0 && l.name[lang.size()] == '_') return l.id;
  return kEnglishUS;
}

int ComInitCount() { return t_apartment.count; }

}  // namespace ko

LANGID GetUserDefaultUILanguage() { return UserLanguage(); }
LANGID GetSystemDefaultUILanguage() { return UserLanguage(); }
LANGID GetThreadUILanguage() { return Current().ui; }

LANGID SetThreadUILanguage(LANGID language) {
  ThreadLanguage& t = Current();
  if (language == 0) {
    t.ui = UserLanguage();
    return t.ui;
  }
  if (!Known(language)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return t.ui;
  }
  t.ui = language;
  return t.ui;
}

LCID GetUserDefaultLCID() { return MAKELCID(UserLanguage(), SORT_DEFAULT); }
LCID GetThreadLocale() { return Current().locale; }

BOOL SetThreadLocale(LCID locale) {
  if (!Known(LANGIDFROMLCID(locale))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Current().locale = locale;
  return TRUE;
}

HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
  DWORD model = coInit & COINIT_APARTMENTTHREADED;
  Apartment& a = t_apartment;
  if (a.count > 0) {
    if (a.model != model) return RPC_E_CHANGED_MODE;
    ++a.count;
    return S_FALSE;
  }
  a.model = model;
  a.count = 1;
  return S_OK;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize() {
  if (t_apartment.count > 0) --t_apartment.count;
}

HRESULT OleInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }
void OleUninitialize() { CoUninitialize(); }
