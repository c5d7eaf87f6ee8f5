// CUserHtmlSink: the script bridge of the user web pages. This part holds
// the dispatch of the script calls that come with a "Params" array.
#pragma once

#include "web/HtmlExternal.h"

class CUserHtmlSink : public CHtmlExternal {
 public:
  virtual ~CUserHtmlSink() = default;
  // Nine named calls whose arguments are the "Params" array of a JSON
  // object, turned into the bridge operations; true when the name is one
  // of them.
  bool DispatchParams(const CString& name, const CString& json, CString& result);
};
