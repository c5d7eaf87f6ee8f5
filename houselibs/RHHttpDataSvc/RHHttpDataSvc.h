// RHHttpDataSvc: data pages of the HTML server, fetched over HTTP with
// RHUtil. Started with the server, the application id, the user and the UI
// language; GetData reads "http://<server>/<path>?app=..&user=..&lang=..".
#pragma once

#include <string>

class IRHHttpDataSvc {
 public:
  virtual ~IRHHttpDataSvc() = default;
  virtual bool IsRunning() = 0;
  virtual bool Start(const char* server, const char* appId, const char* user, const char* language) = 0;
  // Forgets the pages read so far.
  virtual bool Refresh() = 0;
  // A page of the server; false when stopped or the fetch fails.
  virtual bool GetData(const char* path, std::string& text) = 0;
  virtual bool Stop() = 0;
};

bool RHHttpDataSvc_Init();
// The service; nullptr before RHHttpDataSvc_Init or after Fini.
IRHHttpDataSvc* RHHttpDataSvc_GetSvc();
void RHHttpDataSvc_Fini();
