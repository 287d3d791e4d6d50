#include "web/module/wasi_umask.h"

// Nothing is masked: the in-memory file system ignores modes anyway.
extern "C" mode_t umask(mode_t) { return 0; }
