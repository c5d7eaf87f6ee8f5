#include "shell/sound.h"

#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>

#include "base/file.h"
#include "base/module.h"
#include "base/paths.h"

extern char** environ;

namespace ko {
namespace {

std::mutex g_logMutex;
std::vector<SoundRecord> g_log;

void Log(const SoundRecord& r) {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_log.push_back(r);
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

std::string FindInPath(const char* program) {
  const char* path = std::getenv("PATH");
  std::stringstream ss(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(ss, dir, ':');) {
    std::string candidate = dir + "/" + program;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// The player to use, or "" when sounds cannot be heard here.
std::string Player() {
  if (std::getenv("KO_HEADLESS")) return "";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const bool pulse = std::getenv("PULSE_SERVER") || (runtime && Exists(std::string(runtime) + "/pulse/native"));
  if (pulse) {
    std::string p = FindInPath("paplay");
    if (!p.empty()) return p;
  }
  if (Exists("/dev/snd")) return FindInPath("aplay");
  return "";
}

bool IsWave(const std::string& bytes) {
  return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

uint32_t Le32(const void* p) {
  const auto* b = static_cast<const unsigned char*>(p);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// A sine tone as a WAVE image: 16-bit mono at 22050 Hz, faded in and out.
std::string ToneWave(DWORD frequency, DWORD duration) {
  const uint32_t rate = 22050;
  const uint32_t samples = uint32_t(uint64_t(rate) * duration / 1000);
  std::string pcm(samples * 2, '\0');
  const uint32_t fade = std::min<uint32_t>(samples / 2, rate / 200);
  for (uint32_t i = 0; i < samples; ++i) {
    double gain = 0.5;
    if (i < fade) gain *= double(i) / fade;
    if (samples - i < fade) gain *= double(samples - i) / fade;
    int16_t v = int16_t(std::sin(2 * M_PI * frequency * i / rate) * gain * 32767);
    pcm[i * 2] = char(v & 0xFF);
    pcm[i * 2 + 1] = char((v >> 8) & 0xFF);
  }
  auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  return "RIFF" + le32(36 + uint32_t(pcm.size())) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) + le32(rate) +
         le32(rate * 2) + le16(2) + le16(16) + "data" + le32(uint32_t(pcm.size())) + pcm;
}

// What plays now: one player at a time, on a worker thread of its own.
class Playback {
 public:
  ~Playback() { Stop(); }

  bool Playing() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_worker.joinable() && !m_finished;
  }

  void Stop() {
    std::thread worker;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
      if (m_pid > 0) kill(m_pid, SIGTERM);
      worker = std::move(m_worker);
    }
    if (worker.joinable()) worker.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = false;
    m_finished = true;
  }

  // Plays the WAVE image (once, or until stopped with `loop`); waits for the
  // end unless `async`.
  void Start(const std::string& player, std::string wave, bool loop, bool async) {
    Stop();
    auto run = [this, player, wave = std::move(wave), loop] {
      const std::string file = TempFile(wave);
      do {
        pid_t pid = -1;
        {
          std::lock_guard<std::mutex> lock(m_mutex);
          if (m_stop) break;
          pid = Spawn(player, file);
          m_pid = pid;
        }
        if (pid <= 0) break;
        int status = 0;
        waitpid(pid, &status, 0);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pid = -1;
        if (m_stop) break;
      } while (loop);
      if (!file.empty()) unlink(file.c_str());
      std::lock_guard<std::mutex> lock(m_mutex);
      m_finished = true;
    };
    if (!async) {
      run();
      return;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finished = false;
    m_worker = std::thread(run);
  }

 private:
  static std::string TempFile(const std::string& wave) {
    static std::atomic<int> counter{0};
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return "";
    std::string path = folder + "/sound-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".wav";
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return "";
    bool ok = ko::WriteAll(fd, wave.data(), wave.size());  // short writes go on
    close(fd);
    if (!ok) {
      unlink(path.c_str());
      return "";
    }
    return path;
  }

  static pid_t Spawn(const std::string& player, const std::string& file) {
    if (file.empty()) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool aplay = player.size() >= 5 && player.compare(player.size() - 5, 5, "aplay") == 0 &&
                       player.find("paplay") == std::string::npos;
    std::vector<std::string> args = {player};
    if (aplay) args.push_back("-q");
    args.push_back(file);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, player.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  std::mutex m_mutex;
  std::thread m_worker;
  pid_t m_pid = -1;
  bool m_stop = false;
  bool m_finished = true;
};

Playback& Current() {
  static Playback p;
  return p;
}

struct SystemSound {
  const char* name;
  DWORD frequency, duration;
};
const SystemSound kSystemSounds[] = {
    {".Default", 880, 150},         {"SystemDefault", 880, 150},  {"SystemAsterisk", 990, 120},
    {"SystemExclamation", 740, 200}, {"SystemHand", 440, 300},     {"SystemQuestion", 660, 150},
    {"SystemStart", 523, 250},       {"SystemExit", 392, 250},     {"SystemNotification", 880, 120},
};

const SystemSound* FindSystemSound(const char* name) {
  for (const auto& s : kSystemSounds)
    if (strcasecmp(s.name, name) == 0) return &s;
  return nullptr;
}

// Plays (or, without a player, only logs) one request.
bool Emit(SoundRecord r, const std::string& wave, bool loop, bool async) {
  const std::string player = Player();
  r.played = !player.empty();
  Log(r);
  if (r.played) Current().Start(player, wave, loop, async);
  return true;
}

bool EmitTone(const char* source, DWORD frequency, DWORD duration, UINT type, DWORD flags, bool async) {
  SoundRecord r;
  r.kind = SoundRecord::Tone;
  r.source = source;
  r.frequency = frequency;
  r.duration = duration;
  r.type = type;
  r.flags = flags;
  return Emit(r, ToneWave(frequency, duration), false, async);
}

}  // namespace

std::vector<SoundRecord> SoundLog() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  return g_log;
}

void ClearSoundLog() {
  std::lock_guard<std::mutex> lock(g_logMutex);
  g_log.clear();
}

}  // namespace ko

using namespace ko;

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
  if (!sound || (flags & SND_PURGE)) {
    Current().Stop();
    SoundRecord r;
    r.kind = SoundRecord::Stop;
    r.flags = flags;
    Log(r);
    return TRUE;
  }
  if ((flags & SND_NOSTOP) && Current().Playing()) return FALSE;
  const bool async = flags & SND_ASYNC;
  const bool loop = (flags & SND_LOOP) && async;
  SoundRecord r;
  r.kind = SoundRecord::Wave;
  r.flags = flags;
  std::string wave;
  const SystemSound* system = nullptr;
  if ((flags & SND_RESOURCE) == SND_RESOURCE) {
    r.source = IS_INTRESOURCE(sound) ? "resource:#" + std::to_string(ULONG_PTR(sound)) : "resource:" + std::string(sound);
    if (HRSRC res = FindResource(module, sound, "WAVE")) {
      HGLOBAL data = LoadResource(module, res);
      const void* p = data ? LockResource(data) : nullptr;
      if (p) wave.assign(static_cast<const char*>(p), SizeofResource(module, res));
    }
  } else if (flags & SND_MEMORY) {
    r.source = "memory";
    if (std::memcmp(sound, "RIFF", 4) == 0) wave.assign(sound, 8 + Le32(sound + 4));
  } else if ((flags & SND_ALIAS) || (!(flags & SND_FILENAME) && FindSystemSound(sound))) {
    r.source = sound;
    system = FindSystemSound(sound);
  } else {
    r.source = sound;
    std::ifstream in(HostPath(sound), std::ios::binary);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      wave = ss.str();
    }
  }
  if (system) {
    wave = ToneWave(system->frequency, system->duration);
  } else if (!IsWave(wave)) {
    if (!(flags & SND_NODEFAULT)) EmitTone("default", 880, 150, 0, flags, async);
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  r.bytes = wave.size();
  return Emit(r, wave, loop, async) ? TRUE : FALSE;
}

BOOL Beep(DWORD frequency, DWORD duration) {
  if (frequency < 37 || frequency > 32767) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return EmitTone("Beep", frequency, duration, 0, 0, false) ? TRUE : FALSE;
}

BOOL MessageBeep(UINT type) {
  DWORD frequency = 880, duration = 150;
  switch (type & 0xF0) {
    case 0x10: frequency = 440, duration = 300; break;  // MB_ICONHAND
    case 0x20: frequency = 660; break;                  // MB_ICONQUESTION
    case 0x30: frequency = 740, duration = 200; break;  // MB_ICONEXCLAMATION
    case 0x40: frequency = 990, duration = 120; break;  // MB_ICONASTERISK
    default: break;
  }
  if (type == 0xFFFFFFFFu) frequency = 750, duration = 100;
  return EmitTone("MessageBeep", frequency, duration, type, 0, true) ? TRUE : FALSE;
}
