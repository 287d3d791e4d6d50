// The copy loop: the whole input through the translation table to the output.
#pragma once
#include "converter/output_file.h"
#include "converter/translation.h"

namespace kodmik {

enum class CopyResult { done, readFailed, writeFailed };

CopyResult copyTranslated(int inputFd, const TranslationTable& table, OutputFile& output);

}  // namespace kodmik
