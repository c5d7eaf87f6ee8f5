// Sounds: PlaySound of WAVE files, resources and memory images, Beep and
// MessageBeep.
//
// Every request is written to a log that tests read (ko::SoundLog). A sound
// is also played when the system has an audio device and a player
// ("paplay" or "aplay", started with an argument vector) and the program is
// not headless (KO_HEADLESS unset). Beep and MessageBeep play generated
// tones. System sound names ("SystemAsterisk", ".Default", ...) and
// MessageBeep types give tones of their own.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

#define SND_SYNC 0x00000000u
#define SND_ASYNC 0x00000001u
#define SND_NODEFAULT 0x00000002u
#define SND_MEMORY 0x00000004u
#define SND_LOOP 0x00000008u
#define SND_NOSTOP 0x00000010u
#define SND_NOWAIT 0x00002000u
#define SND_ALIAS 0x00010000u
#define SND_ALIAS_ID 0x00110000u
#define SND_FILENAME 0x00020000u
#define SND_RESOURCE 0x00040004u
#define SND_PURGE 0x00000040u
#define SND_APPLICATION 0x00000080u

// `sound`: a file name, a system sound name, a resource name or id
// (SND_RESOURCE, type "WAVE" in `module`), or a WAVE image (SND_MEMORY).
// NULL or SND_PURGE stops what plays. A sound that cannot be found gives
// FALSE; the default tone is played instead unless SND_NODEFAULT.
// SND_NOSTOP gives FALSE while another sound plays. SND_LOOP repeats an
// asynchronous sound until it is stopped.
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
// A tone of `frequency` Hz (37 to 32767) for `duration` ms; returns when done.
BOOL Beep(DWORD frequency, DWORD duration);
// The tone of a message-box type (MB_OK, MB_ICONHAND, ... or 0xFFFFFFFF).
BOOL MessageBeep(UINT type);

#define PlaySound PlaySoundA

namespace ko {

struct SoundRecord {
  enum Kind { Wave, Tone, Stop } kind = Wave;
  // Wave: the file path, "resource:<name or #id>", "memory" or the system
  // sound name; Tone: "Beep", "MessageBeep" or "default".
  std::string source;
  size_t bytes = 0;  // size of the WAVE image
  DWORD frequency = 0, duration = 0;  // tones
  UINT type = 0;                      // MessageBeep's type
  DWORD flags = 0;                    // PlaySound's flags
  bool played = false;                // a player was started
};

std::vector<SoundRecord> SoundLog();
void ClearSoundLog();

}  // namespace ko
