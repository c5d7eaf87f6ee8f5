// Shared pieces of the WinINet layer.
#pragma once

#include <string>
#include <string_view>

#include "net/wininet.h"

namespace ko::net {

// A URL split into views of the original text.
struct ParsedUrl {
  std::string_view scheme;
  INTERNET_SCHEME nScheme = INTERNET_SCHEME_UNKNOWN;
  bool hierarchical = false;  // "scheme://authority..."
  std::string_view authority;
  std::string_view user, password;
  bool hasUser = false;
  std::string_view host;  // with the brackets of an IPv6 literal
  INTERNET_PORT port = 0;
  std::string_view path;          // up to "?" or "#"
  std::string_view extra;         // from "?" or "#"
  std::string_view pathAndExtra;  // both
};

bool ParseUrl(std::string_view url, ParsedUrl& out);
INTERNET_SCHEME SchemeOf(std::string_view name);
std::string_view SchemeName(INTERNET_SCHEME scheme);
INTERNET_PORT DefaultPort(INTERNET_SCHEME scheme);
// %XX for bytes that may not stand in a URL (controls, space, non-ASCII and
// "<>\"\\^`{|}"); only spaces with `spacesOnly`; "%" too with `percent`.
std::string EscapeUnsafe(std::string_view s, bool spacesOnly, bool percent);
std::string Unescape(std::string_view s);

}  // namespace ko::net
