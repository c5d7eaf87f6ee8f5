#include "shell/clipboard.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "base/cp950.h"
#include "base/cstring.h"
#include "base/handle.h"
#include "base/memory.h"
#include "ipc/atoms.h"

namespace ko {
namespace {

struct Entry {
  UINT format;
  HGLOBAL data;
  bool converted;  // made from another text form
};

struct Clipboard {
  std::mutex mutex;
  DWORD openThread = 0;
  HWND openWindow = nullptr;
  HWND owner = nullptr;
  std::vector<Entry> entries;
  DWORD sequence = 1;
  bool changed = false;
  std::shared_ptr<ClipboardSeam> seam;
};

Clipboard& Board() {
  static Clipboard c;
  return c;
}

bool IsText(UINT f) { return f == CF_TEXT || f == CF_OEMTEXT || f == CF_UNICODETEXT; }

std::string BytesOf(HGLOBAL h) {
  const SIZE_T n = GlobalSize(h);
  const void* p = GlobalLock(h);
  std::string bytes = p ? std::string(static_cast<const char*>(p), n) : std::string();
  GlobalUnlock(h);
  return bytes;
}

HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

// The program's text of a text block, up to its terminating zero.
std::string TextOf(UINT format, const std::string& bytes) {
  if (format == CF_UNICODETEXT) {
    std::wstring w(bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(w.data(), bytes.data(), w.size() * sizeof(wchar_t));
    w = w.substr(0, w.find(L'\0'));
    return KoWideToUtf8(w);
  }
  return bytes.substr(0, bytes.find('\0'));
}

std::string TextBytes(UINT format, const std::string& utf8) {
  if (format == CF_UNICODETEXT) {
    std::wstring w = KoUtf8ToWide(utf8);
    w.push_back(L'\0');
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * sizeof(wchar_t));
  }
  return utf8 + '\0';
}

Entry* Find(Clipboard& c, UINT format) {
  for (Entry& e : c.entries)
    if (e.format == format) return &e;
  return nullptr;
}

// The text forms not set are offered, made from the first one that is.
std::vector<UINT> Offered(const Clipboard& c) {
  std::vector<UINT> formats;
  const Entry* text = nullptr;
  for (const Entry& e : c.entries) {
    formats.push_back(e.format);
    if (!text && IsText(e.format) && !e.converted) text = &e;
  }
  if (text)
    for (UINT f : {CF_TEXT, CF_OEMTEXT, CF_UNICODETEXT}) {
      bool present = false;
      for (UINT g : formats) present = present || g == f;
      if (!present) formats.push_back(f);
    }
  return formats;
}

void ClearEntries(Clipboard& c) {
  for (Entry& e : c.entries) GlobalFree(e.data);
  c.entries.clear();
}

bool IsOpenHere(const Clipboard& c) { return c.openThread == CurrentThreadId(); }

}  // namespace

void SetClipboardSeam(std::shared_ptr<ClipboardSeam> seam) {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.seam = std::move(seam);
}

}  // namespace ko

using namespace ko;

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.openThread && !IsOpenHere(c)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  c.openThread = CurrentThreadId();
  c.openWindow = owner;
  c.changed = false;
  ClipboardContents incoming;
  if (c.seam && c.seam->Incoming(incoming)) {
    ClearEntries(c);
    for (auto& [format, bytes] : incoming) c.entries.push_back({format, BlockOf(bytes), false});
    c.owner = nullptr;
    ++c.sequence;
  }
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!IsOpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  if (c.changed && c.seam) {
    ClipboardContents out;
    for (const Entry& e : c.entries)
      if (!e.converted) out.emplace_back(e.format, BytesOf(e.data));
    c.seam->Published(out);
  }
  c.openThread = 0;
  c.openWindow = nullptr;
  c.changed = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!IsOpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return FALSE;
  }
  ClearEntries(c);
  c.owner = c.openWindow;
  c.changed = true;
  ++c.sequence;
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!IsOpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (!data) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (format == 0 || GlobalSize(data) == 0) {
    SetLastError(format == 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // A text form set now replaces forms converted from older text.
  if (IsText(format)) {
    for (auto it = c.entries.begin(); it != c.entries.end();) {
      if (it->converted) {
        GlobalFree(it->data);
        it = c.entries.erase(it);
      } else {
        ++it;
      }
    }
  }
  if (Entry* e = Find(c, format)) {
    if (e->data != data) GlobalFree(e->data);
    e->data = data;
    e->converted = false;
  } else {
    c.entries.push_back({format, data, false});
  }
  c.changed = true;
  ++c.sequence;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!IsOpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return nullptr;
  }
  if (Entry* e = Find(c, format)) return e->data;
  if (IsText(format)) {
    for (const Entry& e : c.entries) {
      if (IsText(e.format) && !e.converted) {
        HGLOBAL h = BlockOf(TextBytes(format, TextOf(e.format, BytesOf(e.data))));
        if (!h) return nullptr;
        c.entries.push_back({format, h, true});
        return h;
      }
    }
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  for (UINT f : Offered(c))
    if (f == format) return TRUE;
  return FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (!IsOpenHere(c)) {
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return 0;
  }
  std::vector<UINT> formats = Offered(c);
  SetLastError(ERROR_SUCCESS);
  if (format == 0) return formats.empty() ? 0 : formats[0];
  for (size_t i = 0; i + 1 < formats.size(); ++i)
    if (formats[i] == format) return formats[i + 1];
  return 0;
}

int CountClipboardFormats() {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  return int(Offered(c).size());
}

UINT RegisterClipboardFormatA(LPCSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return SessionAtom(name);
}

int GetClipboardFormatNameA(UINT format, LPSTR name, int size) {
  const std::string n = format >= 0xC000 ? SessionAtomName(format) : std::string();
  if (n.empty() || !name || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return int(utf8_copy(name, size_t(size), n));
}

HWND GetClipboardOwner() {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.owner;
}

HWND GetOpenClipboardWindow() {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.openThread ? c.openWindow : nullptr;
}

DWORD GetClipboardSequenceNumber() {
  Clipboard& c = Board();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.sequence;
}
