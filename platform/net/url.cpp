// InternetCrackUrl, InternetCanonicalizeUrl and InternetCreateUrl.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "net/net_internal.h"
#include "net/wininet.h"

namespace ko::net {

std::string_view SchemeName(INTERNET_SCHEME scheme) {
  switch (scheme) {
    case INTERNET_SCHEME_FTP: return "ftp";
    case INTERNET_SCHEME_GOPHER: return "gopher";
    case INTERNET_SCHEME_HTTP: return "http";
    case INTERNET_SCHEME_HTTPS: return "https";
    case INTERNET_SCHEME_FILE: return "file";
    case INTERNET_SCHEME_NEWS: return "news";
    case INTERNET_SCHEME_MAILTO: return "mailto";
    default: return "";
  }
}

INTERNET_SCHEME SchemeOf(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (INTERNET_SCHEME s : {INTERNET_SCHEME_FTP, INTERNET_SCHEME_GOPHER, INTERNET_SCHEME_HTTP, INTERNET_SCHEME_HTTPS,
                            INTERNET_SCHEME_FILE, INTERNET_SCHEME_NEWS, INTERNET_SCHEME_MAILTO}) {
    if (lower == SchemeName(s)) return s;
  }
  return INTERNET_SCHEME_UNKNOWN;
}

INTERNET_PORT DefaultPort(INTERNET_SCHEME scheme) {
  switch (scheme) {
    case INTERNET_SCHEME_HTTP: return INTERNET_DEFAULT_HTTP_PORT;
    case INTERNET_SCHEME_HTTPS: return INTERNET_DEFAULT_HTTPS_PORT;
    case INTERNET_SCHEME_FTP: return INTERNET_DEFAULT_FTP_PORT;
    case INTERNET_SCHEME_GOPHER: return 70;
    default: return 0;
  }
}

bool IsUnsafeUrlByte(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
}

std::string EscapeUnsafe(std::string_view s, bool spacesOnly, bool percent) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    bool escape = spacesOnly ? c == ' ' : IsUnsafeUrlByte(c);
    if (percent && c == '%') escape = true;
    if (escape) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit((unsigned char)s[i + 1]) &&
        std::isxdigit((unsigned char)s[i + 2])) {
      out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool ParseUrl(std::string_view url, ParsedUrl& out) {
  out = ParsedUrl();
  size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    unsigned char c = url[i];
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  out.scheme = url.substr(0, colon);
  out.nScheme = SchemeOf(out.scheme);
  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) == "//") {
    rest.remove_prefix(2);
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    out.authority = authority;
    rest = rest.substr(authority.size());
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      std::string_view userinfo = authority.substr(0, at);
      authority.remove_prefix(at + 1);
      size_t c = userinfo.find(':');
      out.user = userinfo.substr(0, c);
      if (c != std::string_view::npos) out.password = userinfo.substr(c + 1);
      out.hasUser = true;
    }
    std::string_view hostPort = authority;
    size_t portColon = std::string_view::npos;
    if (!hostPort.empty() && hostPort[0] == '[') {
      size_t close = hostPort.find(']');
      if (close == std::string_view::npos) return false;
      out.host = hostPort.substr(0, close + 1);
      if (close + 1 < hostPort.size()) {
        if (hostPort[close + 1] != ':') return false;
        portColon = close + 1;
      }
    } else {
      portColon = hostPort.rfind(':');
      out.host = hostPort.substr(0, portColon);
    }
    out.port = DefaultPort(out.nScheme);
    if (portColon != std::string_view::npos) {
      std::string_view digits = hostPort.substr(portColon + 1);
      if (!digits.empty()) {
        unsigned long v = 0;
        for (char d : digits) {
          if (!std::isdigit((unsigned char)d)) return false;
          v = v * 10 + unsigned(d - '0');
          if (v > 65535) return false;
        }
        out.port = INTERNET_PORT(v);
      }
    }
    out.hierarchical = true;
  }
  size_t q = rest.find_first_of("?#");
  out.path = rest.substr(0, q);
  if (q != std::string_view::npos) out.extra = rest.substr(q);
  out.pathAndExtra = rest;
  return true;
}

namespace {

// Hands one component to the caller as WinINet does: a pointer into the URL
// when no buffer is given, a copy when one is.
bool PutComponent(const char* url, std::string_view part, LPSTR& ptr, DWORD& len, bool decode) {
  if (!ptr && len == 0) return true;
  if (!ptr) {
    ptr = const_cast<LPSTR>(part.data() ? part.data() : url + std::strlen(url));
    len = DWORD(part.size());
    return true;
  }
  std::string value = decode ? Unescape(part) : std::string(part);
  if (value.size() + 1 > len) {
    len = DWORD(value.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  std::memcpy(ptr, value.c_str(), value.size() + 1);
  len = DWORD(value.size());
  return true;
}

std::string RemoveDotSegments(std::string_view path) {
  std::vector<std::string> segs;
  size_t i = 0;
  const bool absolute = !path.empty() && path[0] == '/';
  if (absolute) i = 1;
  bool trailingSlash = false;
  while (i <= path.size()) {
    size_t j = path.find('/', i);
    std::string_view seg = path.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
    const bool last = j == std::string_view::npos;
    if (seg == ".") {
      trailingSlash = last;
    } else if (seg == "..") {
      if (!segs.empty()) segs.pop_back();
      trailingSlash = last;
    } else {
      segs.emplace_back(seg);
      trailingSlash = false;
    }
    if (last) break;
    i = j + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t k = 0; k < segs.size(); ++k) {
    if (k) out += '/';
    out += segs[k];
  }
  if (trailingSlash && !out.empty() && out.back() != '/') out += '/';
  return out;
}

bool PutText(const std::string& text, LPSTR buffer, LPDWORD length) {
  if (!buffer || *length < text.size() + 1) {
    *length = DWORD(text.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return false;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  *length = DWORD(text.size());
  return true;
}

}  // namespace

}  // namespace ko::net

using namespace ko::net;

BOOL InternetCrackUrlA(LPCSTR url, DWORD urlLength, DWORD flags, LPURL_COMPONENTSA c) {
  if (!url || !c || c->dwStructSize != sizeof(URL_COMPONENTSA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string_view text(url, urlLength ? urlLength : std::strlen(url));
  ParsedUrl p;
  if (!ParseUrl(text, p)) {
    SetLastError(text.find(':') == std::string_view::npos ? ERROR_INTERNET_UNRECOGNIZED_SCHEME
                                                          : ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }
  const bool decode = flags & (ICU_DECODE | ICU_ESCAPE);
  const bool wantExtra = c->lpszExtraInfo || c->dwExtraInfoLength;
  std::string_view path = wantExtra ? p.path : p.pathAndExtra;
  c->nScheme = p.nScheme;
  c->nPort = p.port;
  bool ok = PutComponent(url, p.scheme, c->lpszScheme, c->dwSchemeLength, false) &&
            PutComponent(url, p.host, c->lpszHostName, c->dwHostNameLength, decode) &&
            PutComponent(url, p.user, c->lpszUserName, c->dwUserNameLength, decode) &&
            PutComponent(url, p.password, c->lpszPassword, c->dwPasswordLength, decode) &&
            PutComponent(url, path, c->lpszUrlPath, c->dwUrlPathLength, decode) &&
            (!wantExtra || PutComponent(url, p.extra, c->lpszExtraInfo, c->dwExtraInfoLength, decode));
  return ok ? TRUE : FALSE;
}

BOOL InternetCanonicalizeUrlA(LPCSTR url, LPSTR buffer, LPDWORD length, DWORD flags) {
  if (!url || !length) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string_view text(url);
  while (!text.empty() && std::isspace((unsigned char)text.front())) text.remove_prefix(1);
  const bool browser = flags & ICU_BROWSER_MODE;
  // Trailing white space goes, except after "?" in browser mode.
  if (!browser || text.find('?') == std::string_view::npos) {
    while (!text.empty() && std::isspace((unsigned char)text.back())) text.remove_suffix(1);
  }
  ParsedUrl p;
  if (!ParseUrl(text, p)) {
    SetLastError(ERROR_INTERNET_INVALID_URL);
    return FALSE;
  }
  std::string scheme(p.scheme);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  std::string head = scheme + ":";
  std::string path(p.path);
  if (p.hierarchical) {
    head += "//";
    head += std::string(p.authority);
    if (path.empty()) path = "/";
  }
  if (!(flags & ICU_NO_META)) path = RemoveDotSegments(path);
  std::string tail(p.extra);
  if (flags & ICU_DECODE) {
    path = Unescape(path);
    if (!browser) tail = Unescape(tail);
  }
  if (!(flags & ICU_NO_ENCODE)) {
    const bool spacesOnly = flags & ICU_ENCODE_SPACES_ONLY;
    const bool percent = flags & ICU_ENCODE_PERCENT;
    head = EscapeUnsafe(head, spacesOnly, percent);
    path = EscapeUnsafe(path, spacesOnly, percent);
    if (!browser) tail = EscapeUnsafe(tail, spacesOnly, percent);
  }
  return PutText(head + path + tail, buffer, length) ? TRUE : FALSE;
}

BOOL InternetCreateUrlA(LPURL_COMPONENTSA c, DWORD flags, LPSTR url, LPDWORD length) {
  if (!c || !length || c->dwStructSize != sizeof(URL_COMPONENTSA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto part = [](LPCSTR s, DWORD n) { return s ? std::string(s, n ? n : std::strlen(s)) : std::string(); };
  std::string scheme = part(c->lpszScheme, c->dwSchemeLength);
  INTERNET_SCHEME nScheme = c->nScheme;
  if (scheme.empty()) {
    if (nScheme == INTERNET_SCHEME_DEFAULT) nScheme = INTERNET_SCHEME_HTTP;
    scheme = std::string(SchemeName(nScheme));
  } else {
    nScheme = SchemeOf(scheme);
  }
  if (scheme.empty()) {
    SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return FALSE;
  }
  const std::string host = part(c->lpszHostName, c->dwHostNameLength);
  const std::string user = part(c->lpszUserName, c->dwUserNameLength);
  const std::string password = part(c->lpszPassword, c->dwPasswordLength);
  std::string path = part(c->lpszUrlPath, c->dwUrlPathLength);
  std::string extra = part(c->lpszExtraInfo, c->dwExtraInfoLength);
  if (flags & ICU_ESCAPE) {
    path = EscapeUnsafe(path, false, false);
    extra = EscapeUnsafe(extra, false, false);
  }
  std::string out = scheme + ":";
  if (!host.empty()) {
    out += "//";
    if (!user.empty()) {
      out += user;
      if (!password.empty()) out += ":" + password;
      out += "@";
    }
    out += host;
    if (c->nPort && c->nPort != DefaultPort(nScheme)) out += ":" + std::to_string(c->nPort);
    if (!path.empty() && path[0] != '/') out += '/';
  }
  out += path + extra;
  return PutText(out, url, length) ? TRUE : FALSE;
}
