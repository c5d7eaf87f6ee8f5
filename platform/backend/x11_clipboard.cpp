// The clipboard's text on the X CLIPBOARD selection: what the program puts
// on the clipboard is offered to other X clients, and text another client
// put there is brought in when the program opens the clipboard.
#include "backend/x11_internal.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <chrono>
#include <cstring>

#include "base/cstring.h"
#include "shell/clipboard.h"

namespace ko::x11 {

class X11Clipboard : public ClipboardSeam {
 public:
  explicit X11Clipboard(X11Backend* b) : m_b(b) {}

  void Published(const ClipboardContents& contents) override;
  bool Incoming(ClipboardContents& contents) override;

  X11Backend* m_b;
  Display* m_dpy = nullptr;
  Atom m_clipboard = 0, m_targets = 0, m_timestamp = 0, m_utf8 = 0, m_text = 0, m_textPlain = 0, m_incrAtom = 0,
       m_property = 0;
  int m_fixesEvent = -1;

  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::string m_offered;       // text we own the selection with
  bool m_owned = false;
  unsigned m_ownerChanges = 0;  // other clients taking the selection
  unsigned m_seenChanges = 0;
  // A transfer in progress (reader thread fills it).
  bool m_waiting = false;
  bool m_done = false;
  bool m_incr = false;
  bool m_ok = false;
  Atom m_asked = 0;
  std::string m_received;
};

namespace {

std::string Latin1ToUtf8(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(const std::string& s) {
  std::string out;
  std::wstring w = KoUtf8ToWide(s);
  for (wchar_t c : w) out += c < 0x100 ? char(c) : '?';
  return out;
}

// The program's text of the clipboard's contents; false when there is none.
bool TextOf(const ClipboardContents& contents, std::string* text) {
  for (auto& [format, bytes] : contents) {
    if (format == CF_TEXT || format == CF_OEMTEXT) {
      *text = bytes.substr(0, bytes.find('\0'));
      return true;
    }
    if (format == CF_UNICODETEXT) {
      std::wstring w(bytes.size() / sizeof(wchar_t), L'\0');
      std::memcpy(w.data(), bytes.data(), w.size() * sizeof(wchar_t));
      *text = KoWideToUtf8(w.substr(0, w.find(L'\0')));
      return true;
    }
  }
  return false;
}

}  // namespace

void X11Clipboard::Published(const ClipboardContents& contents) {
  std::string text;
  bool hasText = TextOf(contents, &text);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_offered = hasText ? text : std::string();
    m_owned = true;
  }
  // Owning the selection even without text keeps other clients' text from
  // replacing the program's own contents.
  XSetSelectionOwner(m_dpy, m_clipboard, m_b->m_helper, CurrentTime);
  XFlush(m_dpy);
}

bool X11Clipboard::Incoming(ClipboardContents& contents) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_owned || m_ownerChanges == m_seenChanges) return false;
    m_seenChanges = m_ownerChanges;
  }
  ::Window owner = XGetSelectionOwner(m_dpy, m_clipboard);
  if (owner == None || owner == m_b->m_helper) return false;
  for (Atom target : {m_utf8, Atom(XA_STRING)}) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_waiting = true;
      m_done = m_ok = m_incr = false;
      m_asked = target;
      m_received.clear();
    }
    XDeleteProperty(m_dpy, m_b->m_helper, m_property);
    XConvertSelection(m_dpy, m_clipboard, target, m_property, m_b->m_helper, CurrentTime);
    XFlush(m_dpy);
    std::unique_lock<std::mutex> lock(m_mutex);
    // The owner answers through the reader thread; a client that never
    // answers is given up on.
    m_cv.wait_for(lock, std::chrono::seconds(2), [&] { return m_done; });
    m_waiting = false;
    if (!m_done || !m_ok) continue;
    std::string text = target == m_utf8 ? m_received : Latin1ToUtf8(m_received);
    contents.clear();
    contents.emplace_back(CF_TEXT, text + '\0');
    return true;
  }
  return false;
}

void X11Backend::InitClipboard() {
  auto c = std::make_shared<X11Clipboard>(this);
  c->m_dpy = m_dpy;
  const char* names[] = {"CLIPBOARD", "TARGETS", "TIMESTAMP", "UTF8_STRING", "TEXT", "text/plain;charset=utf-8",
                         "INCR", "_KO_SELECTION"};
  Atom atoms[8];
  XInternAtoms(m_dpy, const_cast<char**>(names), 8, False, atoms);
  c->m_clipboard = atoms[0];
  c->m_targets = atoms[1];
  c->m_timestamp = atoms[2];
  c->m_utf8 = atoms[3];
  c->m_text = atoms[4];
  c->m_textPlain = atoms[5];
  c->m_incrAtom = atoms[6];
  c->m_property = atoms[7];
  int fixesError = 0, fixesEvent = 0;
  if (XFixesQueryExtension(m_dpy, &fixesEvent, &fixesError)) {
    c->m_fixesEvent = fixesEvent;
    XFixesSelectSelectionInput(m_dpy, m_helper, c->m_clipboard, XFixesSetSelectionOwnerNotifyMask);
  }
  // Text already on the clipboard counts as new.
  ::Window owner = XGetSelectionOwner(m_dpy, c->m_clipboard);
  if (owner != None) c->m_ownerChanges = 1;
  m_clipboard = c;
}

void X11Backend::ConnectClipboard() {
  if (m_clipboard) SetClipboardSeam(m_clipboard);
}

void X11Backend::ShutdownClipboard() {
  if (!m_clipboard) return;
  SetClipboardSeam(nullptr);
  m_clipboard.reset();
}

bool X11Backend::HandleSelectionEvent(XEvent& ev) {
  X11Clipboard* c = m_clipboard.get();
  if (!c) return false;
  if (c->m_fixesEvent >= 0 && ev.type == c->m_fixesEvent + XFixesSelectionNotify) {
    auto& n = reinterpret_cast<XFixesSelectionNotifyEvent&>(ev);
    if (n.selection == c->m_clipboard && n.owner != m_helper) {
      std::lock_guard<std::mutex> lock(c->m_mutex);
      ++c->m_ownerChanges;
    }
    return true;
  }
  switch (ev.type) {
    case SelectionClear:
      if (ev.xselectionclear.selection != c->m_clipboard) return false;
      {
        std::lock_guard<std::mutex> lock(c->m_mutex);
        c->m_owned = false;
        c->m_offered.clear();
        // Without the fixes extension, losing the selection is the news.
        if (c->m_fixesEvent < 0) ++c->m_ownerChanges;
      }
      return true;

    case SelectionRequest: {
      XSelectionRequestEvent& r = ev.xselectionrequest;
      if (r.selection != c->m_clipboard) return false;
      std::string text;
      bool owned;
      {
        std::lock_guard<std::mutex> lock(c->m_mutex);
        owned = c->m_owned;
        text = c->m_offered;
      }
      Atom property = r.property != None ? r.property : r.target;
      bool ok = owned;
      if (!ok) {
      } else if (r.target == c->m_targets) {
        Atom targets[] = {c->m_targets, c->m_timestamp, c->m_utf8, XA_STRING, c->m_text, c->m_textPlain};
        XChangeProperty(m_dpy, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(targets), 6);
      } else if (r.target == c->m_timestamp) {
        long t = long(CurrentTime);
        XChangeProperty(m_dpy, r.requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&t), 1);
      } else if (r.target == c->m_utf8 || r.target == c->m_text || r.target == c->m_textPlain) {
        XChangeProperty(m_dpy, r.requestor, property, r.target == c->m_textPlain ? c->m_textPlain : c->m_utf8, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
      } else if (r.target == XA_STRING) {
        std::string latin = Utf8ToLatin1(text);
        XChangeProperty(m_dpy, r.requestor, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin.data()), int(latin.size()));
      } else {
        ok = false;
      }
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = r.requestor;
      reply.xselection.selection = r.selection;
      reply.xselection.target = r.target;
      reply.xselection.property = ok ? property : None;
      reply.xselection.time = r.time;
      XSendEvent(m_dpy, r.requestor, False, NoEventMask, &reply);
      XFlush(m_dpy);
      return true;
    }

    case SelectionNotify: {
      XSelectionEvent& s = ev.xselection;
      if (s.requestor != m_helper || s.selection != c->m_clipboard) return false;
      std::lock_guard<std::mutex> lock(c->m_mutex);
      if (!c->m_waiting || s.target != c->m_asked) return true;
      if (s.property == None) {
        c->m_done = true;
        c->m_cv.notify_all();
        return true;
      }
      Atom type;
      int format;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(m_dpy, m_helper, c->m_property, 0, 0x7FFFFFF, True, AnyPropertyType, &type, &format, &n,
                             &after, &data) == Success) {
        if (type == c->m_incrAtom) {
          c->m_incr = true;  // the pieces come as property changes
        } else {
          if (data && format == 8) c->m_received.assign(reinterpret_cast<char*>(data), n);
          c->m_ok = true;
          c->m_done = true;
          c->m_cv.notify_all();
        }
      } else {
        c->m_done = true;
        c->m_cv.notify_all();
      }
      if (data) XFree(data);
      return true;
    }

    case PropertyNotify: {
      XPropertyEvent& p = ev.xproperty;
      if (p.window != m_helper || p.atom != c->m_property || p.state != PropertyNewValue) return p.window == m_helper;
      std::lock_guard<std::mutex> lock(c->m_mutex);
      if (!c->m_waiting || !c->m_incr) return true;
      Atom type;
      int format;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      if (XGetWindowProperty(m_dpy, m_helper, c->m_property, 0, 0x7FFFFFF, True, AnyPropertyType, &type, &format, &n,
                             &after, &data) == Success) {
        if (n == 0) {
          c->m_ok = true;
          c->m_done = true;
          c->m_cv.notify_all();
        } else if (data && format == 8) {
          c->m_received.append(reinterpret_cast<char*>(data), n);
        }
      }
      if (data) XFree(data);
      return true;
    }
  }
  return false;
}

}  // namespace ko::x11
