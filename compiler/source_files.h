// Opening a source by its DOS-style name and binding it as the current
// source of the pass.
#pragma once
#include <memory>
#include <string>

#include "compiler/source_reader.h"

namespace kc {

// The file the name resolves to, opened when it is a regular file.
std::unique_ptr<SourceReader> openSourceByName(const std::string& name, SourceReader::OpenStatus& status);

// Makes reader the current source, closing the one before; the file joins
// this pass's include chain. Error 23 when it is already in the chain.
void bindSource(std::unique_ptr<SourceReader> reader);

}  // namespace kc
