// Entry of the program `ko`: the application object (CkoApp, theApp) runs
// its start-up, the message loop and its shut-down.
#include <cstdio>

#include "afx.h"
#include "app/koApp.h"

int main(int argc, char** argv) {
  if (!ko::InitClockFromEnvironment()) {
    std::fprintf(stderr, "ko: KO_SIM_TIME must look like 2026-12-17T10:30:00\n");
    return 2;
  }
  // The application object lives in the program's library; it must be the
  // one AfxWinMain runs.
  if (AfxGetApp() != &theApp) {
    std::fprintf(stderr, "ko: no application object\n");
    return 1;
  }
  return AfxWinMain(argc, argv);
}
