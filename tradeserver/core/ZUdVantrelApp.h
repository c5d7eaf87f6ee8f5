// The library object: the cipher engine, the library's own resource module
// and the library-wide objects.
//
// The library's own classes live in namespace ts, so that they cannot meet
// classes of the same names in the in-house libraries linked beside them.
#pragma once

#include "afx.h"
#include "EncryptEngine.h"
#include "KOLog/KOLog.h"

namespace ts {

class ZUdVantrelApp {
 public:
  ZUdVantrelApp();
  ZUdVantrelApp(const ZUdVantrelApp&) = delete;
  ZUdVantrelApp& operator=(const ZUdVantrelApp&) = delete;

  // 1 when the engine is open (opening it now when needed), else 0.
  BOOL EnsureCipherEngine();
  // The engine while it is open, else none.
  CEncryptEngine* GetCipherEngine();
  // The engine whether open or not (its key table is a setting).
  CEncryptEngine& Engine() { return m_engine; }

  // The library's own resources, whatever module the caller's resources
  // come from.
  HMODULE GetModule() const { return m_hModule; }
  CString LoadString(UINT id) const;
  // The file whose folder names the library's folder; the module's own
  // file unless set.
  CString GetModuleFile() const;
  void SetModuleFile(const CString& path);

 private:
  CEncryptEngine m_engine;
  BOOL m_bEngineOpen = FALSE;
  CCriticalSection m_lock;
  HMODULE m_hModule = nullptr;
  CString m_strModuleFile;
};

ZUdVantrelApp& TsApp();
// The KO log (Init line, transport timing and failures) and the TS log
// (call lines).
CKOLog& KoLog();
CKOLog& TsLog();

}  // namespace ts
