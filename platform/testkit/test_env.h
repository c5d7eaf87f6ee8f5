// What the common test main sets up, for tests that need to reset or read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/clock.h"

namespace kotest {

// 2026-12-17 10:00:00 Asia/Taipei.
constexpr int64_t kDefaultWallMs = 1797472800000LL;

// Installs a fresh virtual clock at kDefaultWallMs and returns it.
std::shared_ptr<ko::VirtualClock> InstallDefaultVirtualClock();

// The test run's private KO_HOME folder.
std::filesystem::path KoHome();

}  // namespace kotest
