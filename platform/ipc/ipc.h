// Inter-process links: named pipes, and messages to windows of other
// processes of the same user.
#pragma once

#include "ipc/pipe.h"
#include "ipc/atoms.h"
#include "ipc/window_link.h"
