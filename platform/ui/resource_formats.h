// Compiled resource layouts, their decoders, accelerator tables and the
// dialog-unit rules.
//
// Resources are compiled by krc (platform/tools/krc) from .rc sources written
// in UTF-8. All numbers are little-endian; nothing is padded or aligned.
// Strings are UTF-8 ending with a zero byte ("sz" below). A "name or ordinal"
// field is either 0xFF followed by a WORD ordinal, or an sz string (an empty
// string, a single zero byte, means "none").
//
// Type of each statement and its layout:
//
//   STRINGTABLE      RT_STRING, id = (string id >> 4) + 1: 16 strings, each a
//                    WORD byte length then that many UTF-8 bytes (no zero).
//                    An empty string is an absent one.
//   DIALOG(EX)       RT_DIALOG:
//                      WORD  dlgVer      1 from DIALOGEX, 0 from DIALOG
//                      WORD  signature   0xFFFF
//                      DWORD helpId, exStyle, style
//                      WORD  itemCount
//                      short x, y, cx, cy                  (dialog units)
//                      name or ordinal  menu
//                      name or ordinal  window class
//                      sz    caption
//                      if style & DS_SETFONT (0x40):
//                        WORD pointSize, WORD weight, BYTE italic, BYTE charset, sz face
//                    then itemCount items:
//                      DWORD helpId, exStyle, style
//                      short x, y, cx, cy
//                      DWORD id          (DIALOG keeps 16 bits: IDC_STATIC is 65535)
//                      name or ordinal  class (0x80 Button, 0x81 Edit, 0x82 Static,
//                                       0x83 ListBox, 0x84 ScrollBar, 0x85 ComboBox)
//                      name or ordinal  text (an ordinal names an icon or bitmap)
//                      WORD  extraCount, BYTE extra[extraCount]  (creation data)
//                    rc's defaults are applied by the compiler: a dialog without
//                    STYLE is WS_POPUP|WS_BORDER|WS_SYSMENU; CAPTION adds
//                    WS_CAPTION; FONT adds DS_SETFONT; a FONT without weight,
//                    italic and charset gives 0, 0 and DEFAULT_CHARSET (1).
//                    Every control has WS_CHILD|WS_VISIBLE plus its statement's
//                    default style; listed styles are added, NOT removes bits.
//   MENU / MENUEX    RT_MENU: WORD version 1, WORD offset 4, DWORD helpId, then
//                    items: DWORD type (MFT_*), DWORD state (MFS_*), DWORD id,
//                    WORD flags (0x01 popup, 0x80 last item of its level),
//                    sz text, and for a popup DWORD helpId followed by its items.
//                    MENU's options become: GRAYED state 0x1, INACTIVE state 0x2,
//                    CHECKED state 0x8, MENUBARBREAK type 0x20, MENUBREAK type
//                    0x40, HELP type 0x4000; SEPARATOR is type MFT_SEPARATOR 0x800.
//   ACCELERATORS     RT_ACCELERATOR: 8-byte entries WORD flags, WORD key, WORD
//                    command, WORD 0; the last entry's flags carry 0x80.
//                    "^C" is the control character (3), "a" the character; a
//                    letter given as a VIRTKEY string is upper-cased.
//   TOOLBAR          RT_TOOLBAR: WORD version 1, WORD width, WORD height,
//                    WORD count, WORD ids[count] (0 = separator).
//   DLGINIT          RT_DLGINIT: entries WORD control id, WORD message, DWORD
//                    length, BYTE data[length]; a WORD 0 ends the list.
//   BITMAP "f"       RT_BITMAP: the bytes of the .bmp file (with its file header).
//   ICON "f"         RT_GROUP_ICON: the bytes of the .ico file.
//   CURSOR "f"       RT_GROUP_CURSOR: the bytes of the .cur (or .ani) file.
//   RCDATA, DLGINIT, HTML and custom types (by name such as "ANIGIF", or by
//                    number): the bytes of the file, or the inline data (WORDs,
//                    DWORDs for numbers with L, narrow strings as their bytes,
//                    L"" strings as UTF-16LE; no terminating zero is added).
//   VERSIONINFO      RT_VERSION: nodes of WORD length (whole node with its
//                    children), WORD valueLength (bytes), WORD type (1 text,
//                    0 binary), sz key, value bytes, children. The root is
//                    "VS_VERSION_INFO" with the 52-byte fixed information; text
//                    values are UTF-8 ending with a zero.
//
// The table stores every resource with one byte more, a zero, so text
// resources can be read as C strings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/module.h"
#include "base/wintypes.h"

// Accelerator table entries.
#define FVIRTKEY 0x01
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
} ACCEL, *LPACCEL;

HACCEL LoadAccelerators(HINSTANCE module, LPCTSTR name);
HACCEL CreateAcceleratorTable(LPACCEL entries, int count);
// With entries nullptr: the number of entries; else copies up to count and returns the number copied.
int CopyAcceleratorTable(HACCEL accel, LPACCEL entries, int count);
BOOL DestroyAcceleratorTable(HACCEL accel);

// Base units of the system font at 96 DPI: LOWORD 8 (x), HIWORD 16 (y).
LONG GetDialogBaseUnits();

namespace ko {

// An id or a name, as a template names a menu, a class, an icon.
struct ResourceRef {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::string name;
  bool empty() const { return !isOrdinal && name.empty(); }
  // MAKEINTRESOURCE(ordinal) or the name, for FindResource; valid while this lives.
  LPCTSTR AsResourceName() const { return isOrdinal ? MAKEINTRESOURCE(ordinal) : name.c_str(); }
};

struct DialogFont {
  WORD pointSize = 0;
  WORD weight = 0;  // 0: FW_DONTCARE (normal)
  BOOL italic = FALSE;
  BYTE charset = 1;
  std::string face;
};

struct DialogItemTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  WORD classAtom = 0;     // 0x80..0x85 for the predefined classes, else 0
  std::string className;  // "Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox" or the class named
  ResourceRef text;       // the text, or the icon/bitmap of SS_ICON/SS_BITMAP as an ordinal or name
  std::string creationData;
};

struct DialogTemplate {
  bool extended = false;  // from DIALOGEX
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  ResourceRef menu;
  ResourceRef windowClass;
  std::string caption;
  bool hasFont = false;  // DS_SETFONT; otherwise the system font
  DialogFont font;
  std::vector<DialogItemTemplate> items;
};

struct MenuTemplateItem {
  UINT type = 0;   // MFT_* (MFT_SEPARATOR 0x800, MFT_MENUBARBREAK 0x20, MFT_MENUBREAK 0x40, MFT_RIGHTJUSTIFY 0x4000)
  UINT state = 0;  // MFS_* (grayed 0x1/0x3, disabled 0x2, checked 0x8, default 0x1000)
  UINT id = 0;
  DWORD helpId = 0;
  bool popup = false;
  std::string text;
  std::vector<MenuTemplateItem> children;
  bool IsSeparator() const { return (type & 0x800) != 0; }
  // The MF_* flags of the item as AppendMenu takes them (MF_POPUP 0x10 for popups).
  UINT Flags() const { return type | state | (popup ? 0x10u : 0u); }
};

struct MenuTemplate {
  DWORD helpId = 0;
  std::vector<MenuTemplateItem> items;
};

struct ToolbarResource {
  WORD version = 1;
  WORD width = 0;
  WORD height = 0;
  std::vector<UINT> items;  // command ids; 0 = separator
};

struct DlgInitEntry {
  WORD controlId = 0;
  WORD message = 0;  // as stored: 0x0403 adds a combo-box string, 0x0401 a list-box string
  std::string data;  // as stored (strings keep their terminating zero)
  // The data up to its first zero byte.
  std::string Text() const { return std::string(data.c_str()); }
  // The message to send: 0x0403 -> CB_ADDSTRING (0x0143), 0x0401 -> LB_ADDSTRING (0x0180), else as stored.
  UINT WindowMessage() const { return message == 0x0403 ? 0x0143u : message == 0x0401 ? 0x0180u : message; }
};

// Decoders: false when the bytes do not hold a whole, well-formed resource.
bool DecodeDialogTemplate(const void* data, size_t size, DialogTemplate* out);
bool DecodeMenuTemplate(const void* data, size_t size, MenuTemplate* out);
bool DecodeToolbar(const void* data, size_t size, ToolbarResource* out);
bool DecodeDlgInit(const void* data, size_t size, std::vector<DlgInitEntry>* out);
bool DecodeAccelerators(const void* data, size_t size, std::vector<ACCEL>* out);

// Finds and decodes a resource of `module`; module nullptr searches the
// resource chain (the resource handle, then the program).
bool LoadDialogTemplate(HINSTANCE module, LPCTSTR name, DialogTemplate* out);
bool LoadMenuTemplate(HINSTANCE module, LPCTSTR name, MenuTemplate* out);
bool LoadToolbarResource(HINSTANCE module, LPCTSTR name, ToolbarResource* out);
bool LoadDlgInit(HINSTANCE module, LPCTSTR name, std::vector<DlgInitEntry>* out);

// The fixed part of a version block (VS_FIXEDFILEINFO's fields).
struct VersionFixedInfo {
  DWORD dwSignature, dwStrucVersion, dwFileVersionMS, dwFileVersionLS, dwProductVersionMS, dwProductVersionLS,
      dwFileFlagsMask, dwFileFlags, dwFileOS, dwFileType, dwFileSubtype, dwFileDateMS, dwFileDateLS;
};
// Looks a path up in a version block as VerQueryValue does: "\\" gives the
// fixed information, "\\StringFileInfo\\040404b0\\InternalName" a text value
// (length counts its bytes with the zero), "\\VarFileInfo\\Translation" binary
// data. Keys compare case-insensitively. value points into `block`.
bool QueryVersionValue(const void* block, size_t size, const char* subBlock, const void** value, UINT* length);

// Dialog units to pixels as MapDialogRect does: x * baseX / 4 and
// y * baseY / 8, each rounded by MulDiv.
int DialogUnitsToPixelsX(int x, int baseX);
int DialogUnitsToPixelsY(int y, int baseY);
void MapDialogUnits(RECT* rect, int baseX, int baseY);
// Base units of a dialog font from its text metrics: x from the extent of
// "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" ((cx / 26 + 1) / 2),
// y the font's tmHeight.
SIZE DialogBaseUnitsFromMetrics(int alphabetExtent, int textHeight);

// An accelerator table. Find follows TranslateAccelerator: a virtual-key entry
// matches a key-down of its key when Shift, Ctrl and Alt are down exactly as
// its FSHIFT, FCONTROL and FALT say; a character entry matches a character
// message of its character code when Alt is down exactly as its FALT says
// (Shift and Ctrl are already part of the character). The first match wins.
class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  explicit AcceleratorTable(std::vector<ACCEL> entries) : entries_(std::move(entries)) {}
  const std::vector<ACCEL>& entries() const { return entries_; }
  // modifiers: FSHIFT | FCONTROL | FALT bits of the keys down.
  const ACCEL* Find(UINT key, bool virtKey, BYTE modifiers) const;

 private:
  std::vector<ACCEL> entries_;
};

// The table behind a handle, or nullptr.
std::shared_ptr<const AcceleratorTable> AcceleratorTableFromHandle(HACCEL accel);

}  // namespace ko
