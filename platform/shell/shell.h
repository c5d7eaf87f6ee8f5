// Shell and system services: ShellExecute, processes, clipboard, sounds,
// special folders, folder change notifications, machine and user facts.
#pragma once

#include "shell/changes.h"
#include "shell/clipboard.h"
#include "shell/folders.h"
#include "shell/processes.h"
#include "shell/shellexec.h"
#include "shell/sound.h"
#include "shell/sysinfo.h"
