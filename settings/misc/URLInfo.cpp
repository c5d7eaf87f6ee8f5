#include "settings/misc/URLInfo.h"

const CString& URLInfoImpl::SetURL(int key, const CString& text) { return m_urls[key] = text; }

CString URLInfoImpl::GetURL(int key) {
  auto it = m_urls.find(key);
  return it == m_urls.end() ? CString() : it->second;
}
