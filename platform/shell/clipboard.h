// The clipboard: formats with HGLOBAL data, standard and registered formats.
//
// Contents live in this process (the session's clipboard). A backend can
// connect it to the desktop's clipboard (the X11 backend, through
// ko::SetClipboardSeam): it hears of every change made here and is asked for
// outside contents when the clipboard is opened.
//
// Text: CF_TEXT and CF_OEMTEXT hold the program's text (UTF-8), zero-
// terminated; CF_UNICODETEXT holds wchar_t text. Each of them is also
// offered in the other forms, converted when first asked for.
// SetClipboardData with no data (delayed rendering) is not offered.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/wintypes.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_PENDATA 10
#define CF_RIFF 11
#define CF_WAVE 12
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14
#define CF_HDROP 15
#define CF_LOCALE 16
#define CF_DIBV5 17
#define CF_PRIVATEFIRST 0x0200
#define CF_PRIVATELAST 0x02FF

#ifndef ERROR_CLIPBOARD_NOT_OPEN
#define ERROR_CLIPBOARD_NOT_OPEN 1418L
#endif

// The clipboard is open for one thread at a time.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Empties the clipboard and makes the opener's window its owner.
BOOL EmptyClipboard();
// The clipboard takes the block; it frees it when the contents change.
// Returns the block, or NULL (ERROR_CLIPBOARD_NOT_OPEN, ERROR_NOT_SUPPORTED
// for a null block, ERROR_INVALID_HANDLE for a bad one).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's block of that format (the caller must not free it), or
// NULL. The clipboard must be open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The formats in the order they were set, then the converted text forms.
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR name, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
// Changes whenever the contents change.
DWORD GetClipboardSequenceNumber();

#define RegisterClipboardFormat RegisterClipboardFormatA
#define GetClipboardFormatName GetClipboardFormatNameA

namespace ko {

// Format and bytes, in the order set.
using ClipboardContents = std::vector<std::pair<UINT, std::string>>;

class ClipboardSeam {
 public:
  virtual ~ClipboardSeam() = default;
  // The contents changed here (called as the clipboard is closed).
  virtual void Published(const ClipboardContents& contents) = 0;
  // Called as the clipboard is opened: true with `contents` filled when the
  // desktop's clipboard holds something newer from elsewhere.
  virtual bool Incoming(ClipboardContents& contents) = 0;
};

// nullptr: the clipboard stays within this process.
void SetClipboardSeam(std::shared_ptr<ClipboardSeam> seam);

}  // namespace ko
