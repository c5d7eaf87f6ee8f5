#include "koUtil/DefaultBrowserUtil.h"

#include "shell/shellexec.h"

BOOL CDefaultBrowserUtil::OpenDefaultBrowser(const char* url, int operation) {
  if (!url || !*url || operation != 0) return FALSE;
  HINSTANCE result = ShellExecute(nullptr, "open", url, nullptr, nullptr, 1);
  return reinterpret_cast<INT_PTR>(result) > 32;
}
