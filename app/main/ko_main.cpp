// Entry of the program `ko`.
#include <cstdio>
#include <cstdlib>

#include "afx.h"

int main(int argc, char** argv) {
  if (!ko::InitClockFromEnvironment()) {
    std::fprintf(stderr, "ko: KO_SIM_TIME must look like 2026-12-17T10:30:00\n");
    return 2;
  }
  HINSTANCE res = LoadLibrary("koVersion");
  if (!res) {
    std::fprintf(stderr, "ko: cannot load the resource library libkoVersion.so: %s\n", KoLastModuleError().c_str());
    return 3;
  }
  AfxSetResourceHandle(res);
  CString title;
  title.LoadString(57344);
  std::printf("%s\n", title.GetString());
  return 0;
}
