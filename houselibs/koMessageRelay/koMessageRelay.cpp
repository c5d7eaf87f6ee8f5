#include "koMessageRelay/koMessageRelay.h"

#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "KOSObj/KOSSession.h"
#include "base/cp950.h"

namespace {

constexpr size_t kNoticeSize = 3072;
constexpr size_t kNoticesKept = 256;

struct Symbol {
  std::string id, key;
};

struct Relay {
  std::mutex mutex;
  HWND window = nullptr;
  std::set<std::string> subscriptions;  // id + "\n" + key
  std::set<Symbol*> handles;
  std::map<long, std::pair<int, std::vector<char>>> notices;
  long nextNotice = 1;
};

Relay& R() {
  static Relay* relay = new Relay;  // kept until the process ends
  return *relay;
}

std::string Key(LPCSTR id, LPCSTR key) { return std::string(id) + "\n" + key; }

}  // namespace

BOOL RHMInit(HWND window, int, LPCSTR, LPCSTR progId) {
  if (!progId || !*progId) return FALSE;
  std::lock_guard<std::mutex> lock(R().mutex);
  R().window = window;
  return TRUE;
}

void RHMFini() {
  std::lock_guard<std::mutex> lock(R().mutex);
  R().window = nullptr;
  R().subscriptions.clear();
  R().notices.clear();
}

BOOL RHMGetNotify(LPARAM handle, char* buffer, int* kind) {
  std::lock_guard<std::mutex> lock(R().mutex);
  auto it = R().notices.find(long(handle));
  if (it == R().notices.end()) return FALSE;
  if (buffer) memcpy(buffer, it->second.second.data(), kNoticeSize);
  if (kind) *kind = it->second.first;
  return TRUE;
}

BOOL RHAddMsg(LPCSTR id, LPCSTR key, int) {
  if (!id || !*id || !key || !*key) return FALSE;
  std::lock_guard<std::mutex> lock(R().mutex);
  R().subscriptions.insert(Key(id, key));
  return TRUE;
}

BOOL RHRemoveMsg(LPCSTR id, LPCSTR key) {
  if (!id || !key) return FALSE;
  std::lock_guard<std::mutex> lock(R().mutex);
  return R().subscriptions.erase(Key(id, key)) ? TRUE : FALSE;
}

HMSGSYMBOL RHGetMsgSymbol(LPCSTR id, LPCSTR key) {
  if (!id || !key) return nullptr;
  std::lock_guard<std::mutex> lock(R().mutex);
  if (!R().subscriptions.count(Key(id, key))) return nullptr;
  auto* symbol = new Symbol{id, key};
  R().handles.insert(symbol);
  return symbol;
}

int RHGetMsgSymbolCount(HMSGSYMBOL symbol) {
  std::lock_guard<std::mutex> lock(R().mutex);
  return R().handles.count(static_cast<Symbol*>(symbol)) ? 0 : -1;
}

BOOL RHGetMsgSymbolHeader(HMSGSYMBOL symbol, MsgHeader* header) {
  std::lock_guard<std::mutex> lock(R().mutex);
  if (!header || !R().handles.count(static_cast<Symbol*>(symbol))) return FALSE;
  memset(header, 0, sizeof *header);
  return TRUE;
}

int RHGetMsgSymbolData(HMSGSYMBOL symbol, char** buffer, int* itemLength, int, int) {
  if (buffer) *buffer = nullptr;
  if (itemLength) *itemLength = 0;
  std::lock_guard<std::mutex> lock(R().mutex);
  return R().handles.count(static_cast<Symbol*>(symbol)) ? 0 : -1;
}

void RHReleaseMsgSymbol(HMSGSYMBOL symbol) {
  std::lock_guard<std::mutex> lock(R().mutex);
  if (R().handles.erase(static_cast<Symbol*>(symbol))) delete static_cast<Symbol*>(symbol);
}

void RHMPostServerStatus(const char* servers, int status) {
  std::vector<char> record(kNoticeSize, 0);
  utf8_copy(record.data(), 276, servers ? servers : "");
  int32_t s = status;
  memcpy(record.data() + 276, &s, sizeof s);
  HWND window;
  long id;
  {
    std::lock_guard<std::mutex> lock(R().mutex);
    window = R().window;
    id = R().nextNotice++;
    R().notices[id] = {0, std::move(record)};
    while (R().notices.size() > kNoticesKept) R().notices.erase(R().notices.begin());
  }
  // Same delivery as the session's notices, with the relay's message.
  kos::PostMessageTo(window, RHM_WM_NOTIFY, 0, id);
}
