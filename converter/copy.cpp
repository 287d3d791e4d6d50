#include "converter/copy.h"

#include <unistd.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "common/posix_files.h"

namespace kodmik {

namespace {

// Small enough that a block read, translated and written stays in the
// processor's cache; large enough that the calls cost little.
constexpr size_t blockSize = 256 << 10;

// Page-aligned: the kernel copies into an unaligned buffer several times slower.
struct alignas(4096) Block {
  uint8_t bytes[blockSize];
};

}  // namespace

CopyResult copyTranslated(int inputFd, std::optional<off_t> inputSize, const TranslationTable& table,
                          OutputFile& output) {
  auto block = std::make_unique<Block>();
  for (off_t left = inputSize.value_or(std::numeric_limits<off_t>::max());;) {
    size_t wanted = static_cast<size_t>(std::min<off_t>(left, blockSize));
    ssize_t got = wanted == 0 ? 0 : common::readSome(inputFd, block->bytes, wanted);
    if (got < 0) return CopyResult::readFailed;
    if (got == 0) return CopyResult::done;
    left -= got;
    translateBytes(table, block->bytes, static_cast<size_t>(got));
    if (!output.write(block->bytes, static_cast<size_t>(got))) return CopyResult::writeFailed;
  }
}

}  // namespace kodmik
