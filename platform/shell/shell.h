// Shell and system services: the clipboard and sounds (more to come:
// ShellExecute, special folders, folder watching, processes, host facts).
#pragma once

#include "shell/clipboard.h"
#include "shell/sound.h"
