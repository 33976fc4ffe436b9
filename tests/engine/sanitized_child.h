// Environment for child quorin-run processes of a sanitizer build.
#pragma once

#include "support/process.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorin::testing {

// Mesa's software driver keeps a few bytes until exit but is unloaded before the leak check runs,
// which then cannot name it for the suppressions. Preloading keeps it mapped. Nothing changes in
// other builds.
inline void keep_gl_driver_loaded(ProcessOptions& options) {
#if defined(__SANITIZE_ADDRESS__)
  const std::filesystem::path driver = "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so";
  if (!std::filesystem::exists(driver)) return;
  const char* asan = std::getenv("ASAN_OPTIONS");
  options.env["ASAN_OPTIONS"] = std::string(asan ? asan : "") + ":verify_asan_link_order=0";
  options.env["LD_PRELOAD"] = driver.string();
#else
  (void)options;
#endif
}

}  // namespace quorin::testing
