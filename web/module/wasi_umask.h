// WASI keeps no file modes and so has no umask; common/posix_files.cpp asks
// for one, and gets the shim in wasi_umask.cpp. Included before that file only.
#pragma once
#include <sys/types.h>

extern "C" mode_t umask(mode_t mask);
