// The copy loop: the whole input through the translation table to the output.
#pragma once
#include <sys/types.h>

#include <optional>

#include "converter/output_file.h"
#include "converter/translation.h"

namespace kodmik {

enum class CopyResult { done, readFailed, writeFailed };

// Reads up to inputSize bytes when it is given, so an output that grows the
// input itself still ends.
CopyResult copyTranslated(int inputFd, std::optional<off_t> inputSize, const TranslationTable& table,
                          OutputFile& output);

}  // namespace kodmik
