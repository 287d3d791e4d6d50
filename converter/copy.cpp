#include "converter/copy.h"

#include <unistd.h>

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

CopyResult copyTranslated(int inputFd, const TranslationTable& table, OutputFile& output) {
  auto block = std::make_unique<Block>();
  for (;;) {
    ssize_t got = common::readSome(inputFd, block->bytes, blockSize);
    if (got < 0) return CopyResult::readFailed;
    if (got == 0) return CopyResult::done;
    translateBytes(table, block->bytes, static_cast<size_t>(got));
    if (!output.write(block->bytes, static_cast<size_t>(got))) return CopyResult::writeFailed;
  }
}

}  // namespace kodmik
