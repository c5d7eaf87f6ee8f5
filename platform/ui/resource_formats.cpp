#include "ui/resource_formats.h"

#include <strings.h>

#include <cstring>
#include <map>
#include <mutex>

namespace ko {

namespace {

struct Reader {
  const unsigned char* p;
  const unsigned char* end;
  bool ok = true;

  Reader(const void* data, size_t size)
      : p(static_cast<const unsigned char*>(data)), end(static_cast<const unsigned char*>(data) + (data ? size : 0)) {}
  size_t left() const { return size_t(end - p); }
  bool need(size_t n) {
    if (!ok || left() < n) ok = false;
    return ok;
  }
  uint32_t u8() {
    if (!need(1)) return 0;
    return *p++;
  }
  uint32_t u16() {
    if (!need(2)) return 0;
    uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
    p += 2;
    return v;
  }
  uint32_t u32() {
    uint32_t lo = u16();
    return lo | (u16() << 16);
  }
  short i16() { return short(uint16_t(u16())); }
  std::string sz() {
    const void* z = ok ? std::memchr(p, 0, left()) : nullptr;
    if (!z) {
      ok = false;
      return std::string();
    }
    std::string s(reinterpret_cast<const char*>(p), size_t(static_cast<const unsigned char*>(z) - p));
    p = static_cast<const unsigned char*>(z) + 1;
    return s;
  }
  std::string bytes(size_t n) {
    if (!need(n)) return std::string();
    std::string s(reinterpret_cast<const char*>(p), n);
    p += n;
    return s;
  }
  ResourceRef ref() {
    ResourceRef r;
    if (ok && left() && *p == 0xFF) {
      ++p;
      r.isOrdinal = true;
      r.ordinal = WORD(u16());
    } else {
      r.name = sz();
    }
    return r;
  }
};

const char* PredefinedClassName(WORD atom) {
  switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
  }
  return nullptr;
}

bool ReadMenuLevel(Reader& r, std::vector<MenuTemplateItem>& items, int depth) {
  if (depth > 64) return false;
  for (;;) {
    MenuTemplateItem m;
    m.type = r.u32();
    m.state = r.u32();
    m.id = r.u32();
    uint32_t flags = r.u16();
    m.text = r.sz();
    if (!r.ok) return false;
    if (flags & 0x01) {
      m.popup = true;
      m.helpId = r.u32();
      if (!ReadMenuLevel(r, m.children, depth + 1)) return false;
    }
    items.push_back(std::move(m));
    if (flags & 0x80) return true;
  }
}

bool FindBytes(HINSTANCE module, LPCTSTR name, LPCTSTR type, const unsigned char** data, size_t* size) {
  if (!module) return FindResourceBytes(name, type, data, size);
  HRSRC res = FindResource(module, name, type);
  if (!res) return false;
  *data = static_cast<const unsigned char*>(LockResource(LoadResource(module, res)));
  *size = SizeofResource(module, res);
  return *data != nullptr;
}

// Version blocks.
struct VersionNode {
  std::string key;
  const unsigned char* value = nullptr;
  uint32_t valueLength = 0;
  const unsigned char* children = nullptr;
  const unsigned char* end = nullptr;
};

bool ReadVersionNode(const unsigned char* p, const unsigned char* limit, VersionNode* n) {
  if (limit - p < 6) return false;
  uint32_t length = uint32_t(p[0]) | (uint32_t(p[1]) << 8);
  uint32_t valueLength = uint32_t(p[2]) | (uint32_t(p[3]) << 8);
  if (length < 7 || length > size_t(limit - p)) return false;
  const unsigned char* end = p + length;
  const unsigned char* key = p + 6;
  const void* z = std::memchr(key, 0, size_t(end - key));
  if (!z) return false;
  n->key.assign(reinterpret_cast<const char*>(key), size_t(static_cast<const unsigned char*>(z) - key));
  n->value = static_cast<const unsigned char*>(z) + 1;
  if (valueLength > size_t(end - n->value)) return false;
  n->valueLength = valueLength;
  n->children = n->value + valueLength;
  n->end = end;
  return true;
}

std::mutex g_accelMutex;
std::map<HACCEL, std::shared_ptr<const AcceleratorTable>> g_accels;
uintptr_t g_nextAccel = 0x4AC0000;

HACCEL AddAccelTable(std::vector<ACCEL> entries) {
  HACCEL h = reinterpret_cast<HACCEL>(g_nextAccel);
  g_nextAccel += 16;
  g_accels[h] = std::make_shared<const AcceleratorTable>(std::move(entries));
  return h;
}

}  // namespace

bool DecodeDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
  Reader r(data, size);
  DialogTemplate d;
  uint32_t ver = r.u16();
  if (r.u16() != 0xFFFF || ver > 1) return false;
  d.extended = ver == 1;
  d.helpId = r.u32();
  d.exStyle = r.u32();
  d.style = r.u32();
  uint32_t count = r.u16();
  d.x = r.i16();
  d.y = r.i16();
  d.cx = r.i16();
  d.cy = r.i16();
  d.menu = r.ref();
  d.windowClass = r.ref();
  d.caption = r.sz();
  if (d.style & 0x40) {  // DS_SETFONT
    d.hasFont = true;
    d.font.pointSize = WORD(r.u16());
    d.font.weight = WORD(r.u16());
    d.font.italic = r.u8() ? TRUE : FALSE;
    d.font.charset = BYTE(r.u8());
    d.font.face = r.sz();
  }
  for (uint32_t i = 0; i < count && r.ok; ++i) {
    DialogItemTemplate it;
    it.helpId = r.u32();
    it.exStyle = r.u32();
    it.style = r.u32();
    it.x = r.i16();
    it.y = r.i16();
    it.cx = r.i16();
    it.cy = r.i16();
    it.id = r.u32();
    ResourceRef cls = r.ref();
    if (cls.isOrdinal) {
      const char* name = PredefinedClassName(cls.ordinal);
      if (!name) return false;
      it.classAtom = cls.ordinal;
      it.className = name;
    } else {
      it.className = cls.name;
    }
    it.text = r.ref();
    it.creationData = r.bytes(r.u16());
    d.items.push_back(std::move(it));
  }
  if (!r.ok) return false;
  if (out) *out = std::move(d);
  return true;
}

bool DecodeMenuTemplate(const void* data, size_t size, MenuTemplate* out) {
  Reader r(data, size);
  MenuTemplate m;
  if (r.u16() != 1) return false;
  uint32_t offset = r.u16();
  if (!r.ok || offset < 4 || offset > r.left()) return false;
  m.helpId = r.u32();
  r.p += offset - 4;
  if (!ReadMenuLevel(r, m.items, 0)) return false;
  if (!r.ok) return false;
  if (out) *out = std::move(m);
  return true;
}

bool DecodeToolbar(const void* data, size_t size, ToolbarResource* out) {
  Reader r(data, size);
  ToolbarResource t;
  t.version = WORD(r.u16());
  t.width = WORD(r.u16());
  t.height = WORD(r.u16());
  uint32_t count = r.u16();
  if (!r.ok || t.version != 1) return false;
  for (uint32_t i = 0; i < count; ++i) t.items.push_back(r.u16());
  if (!r.ok) return false;
  if (out) *out = std::move(t);
  return true;
}

bool DecodeDlgInit(const void* data, size_t size, std::vector<DlgInitEntry>* out) {
  Reader r(data, size);
  std::vector<DlgInitEntry> entries;
  while (r.left()) {
    DlgInitEntry e;
    e.controlId = WORD(r.u16());
    if (r.ok && e.controlId == 0) break;
    e.message = WORD(r.u16());
    uint32_t length = r.u32();
    e.data = r.bytes(length);
    if (!r.ok) return false;
    entries.push_back(std::move(e));
  }
  if (!r.ok) return false;
  if (out) *out = std::move(entries);
  return true;
}

bool DecodeAccelerators(const void* data, size_t size, std::vector<ACCEL>* out) {
  Reader r(data, size);
  std::vector<ACCEL> entries;
  while (size) {  // an empty ACCELERATORS block compiles to no bytes
    uint32_t flags = r.u16();
    ACCEL a;
    a.fVirt = BYTE(flags & 0x7F);
    a.key = WORD(r.u16());
    a.cmd = WORD(r.u16());
    r.u16();
    if (!r.ok) return false;
    entries.push_back(a);
    if (flags & 0x80) break;
  }
  if (out) *out = std::move(entries);
  return true;
}

bool LoadDialogTemplate(HINSTANCE module, LPCTSTR name, DialogTemplate* out) {
  const unsigned char* d;
  size_t n;
  return FindBytes(module, name, MAKEINTRESOURCE(RT_DIALOG), &d, &n) && DecodeDialogTemplate(d, n, out);
}

bool LoadMenuTemplate(HINSTANCE module, LPCTSTR name, MenuTemplate* out) {
  const unsigned char* d;
  size_t n;
  return FindBytes(module, name, MAKEINTRESOURCE(RT_MENU), &d, &n) && DecodeMenuTemplate(d, n, out);
}

bool LoadToolbarResource(HINSTANCE module, LPCTSTR name, ToolbarResource* out) {
  const unsigned char* d;
  size_t n;
  return FindBytes(module, name, MAKEINTRESOURCE(RT_TOOLBAR), &d, &n) && DecodeToolbar(d, n, out);
}

bool LoadDlgInit(HINSTANCE module, LPCTSTR name, std::vector<DlgInitEntry>* out) {
  const unsigned char* d;
  size_t n;
  return FindBytes(module, name, MAKEINTRESOURCE(RT_DLGINIT), &d, &n) && DecodeDlgInit(d, n, out);
}

bool QueryVersionValue(const void* block, size_t size, const char* subBlock, const void** value, UINT* length) {
  if (!block || !subBlock) return false;
  const unsigned char* begin = static_cast<const unsigned char*>(block);
  VersionNode node;
  if (!ReadVersionNode(begin, begin + size, &node)) return false;
  std::string path(subBlock);
  size_t pos = 0;
  for (;;) {
    while (pos < path.size() && path[pos] == '\\') ++pos;
    if (pos >= path.size()) break;
    size_t next = path.find('\\', pos);
    std::string part = path.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    pos = next == std::string::npos ? path.size() : next;
    bool found = false;
    for (const unsigned char* c = node.children; c < node.end;) {
      VersionNode child;
      if (!ReadVersionNode(c, node.end, &child)) return false;
      if (strcasecmp(child.key.c_str(), part.c_str()) == 0) {
        node = child;
        found = true;
        break;
      }
      c = child.end;
    }
    if (!found) return false;
  }
  if (value) *value = node.value;
  if (length) *length = node.valueLength;
  return true;
}

int DialogUnitsToPixelsX(int x, int baseX) { return MulDiv(x, baseX, 4); }
int DialogUnitsToPixelsY(int y, int baseY) { return MulDiv(y, baseY, 8); }

void MapDialogUnits(RECT* rect, int baseX, int baseY) {
  if (!rect) return;
  rect->left = DialogUnitsToPixelsX(rect->left, baseX);
  rect->right = DialogUnitsToPixelsX(rect->right, baseX);
  rect->top = DialogUnitsToPixelsY(rect->top, baseY);
  rect->bottom = DialogUnitsToPixelsY(rect->bottom, baseY);
}

SIZE DialogBaseUnitsFromMetrics(int alphabetExtent, int textHeight) {
  SIZE s;
  s.cx = (alphabetExtent / 26 + 1) / 2;
  s.cy = textHeight;
  return s;
}

const ACCEL* AcceleratorTable::Find(UINT key, bool virtKey, BYTE modifiers) const {
  const BYTE mods = FSHIFT | FCONTROL | FALT;
  for (const ACCEL& a : entries_) {
    if (a.key != key || ((a.fVirt & FVIRTKEY) != 0) != virtKey) continue;
    if (virtKey) {
      if ((a.fVirt & mods) != (modifiers & mods)) continue;
    } else if (((a.fVirt & FALT) != 0) != ((modifiers & FALT) != 0)) {
      continue;
    }
    return &a;
  }
  return nullptr;
}

std::shared_ptr<const AcceleratorTable> AcceleratorTableFromHandle(HACCEL accel) {
  std::lock_guard<std::mutex> lock(g_accelMutex);
  auto it = g_accels.find(accel);
  return it == g_accels.end() ? nullptr : it->second;
}

}  // namespace ko

HACCEL LoadAccelerators(HINSTANCE module, LPCTSTR name) {
  HRSRC res = FindResource(module, name, MAKEINTRESOURCE(RT_ACCELERATOR));
  if (!res) return nullptr;
  std::vector<ACCEL> entries;
  if (!ko::DecodeAccelerators(LockResource(LoadResource(module, res)), SizeofResource(module, res), &entries)) {
    SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(ko::g_accelMutex);
  return ko::AddAccelTable(std::move(entries));
}

HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<ACCEL> v(entries, entries + count);
  for (ACCEL& a : v) a.fVirt &= 0x7F;
  std::lock_guard<std::mutex> lock(ko::g_accelMutex);
  return ko::AddAccelTable(std::move(v));
}

int CopyAcceleratorTable(HACCEL accel, LPACCEL entries, int count) {
  std::shared_ptr<const ko::AcceleratorTable> t = ko::AcceleratorTableFromHandle(accel);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  int n = int(t->entries().size());
  if (!entries) return n;
  int copied = count < n ? (count < 0 ? 0 : count) : n;
  for (int i = 0; i < copied; ++i) entries[i] = t->entries()[size_t(i)];
  return copied;
}

BOOL DestroyAcceleratorTable(HACCEL accel) {
  std::lock_guard<std::mutex> lock(ko::g_accelMutex);
  if (!ko::g_accels.erase(accel)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }
