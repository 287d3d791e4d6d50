#include "compiler/compile_program.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "common/split_text.h"
#include "compiler/driver.h"
#include "compiler/errors.h"

namespace kc {

namespace {

// A stream into memory, read back once closed.
class MemoryStream {
public:
  MemoryStream() : stream_(open_memstream(&bytes_, &size_)) {
    if (!stream_) failForMemory();
  }
  ~MemoryStream() {
    if (stream_) std::fclose(stream_);
    std::free(bytes_);
  }
  MemoryStream(const MemoryStream&) = delete;
  MemoryStream& operator=(const MemoryStream&) = delete;

  std::FILE* get() const { return stream_; }
  // Everything written, closing the stream.
  std::string take() {
    std::fclose(stream_);
    stream_ = nullptr;
    return {bytes_, size_};
  }

private:
  char* bytes_ = nullptr;
  size_t size_ = 0;
  std::FILE* stream_;
};

// The text's lines, without their LF: the empty piece after a final LF is none.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines = common::splitAt(text, '\n');
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

CompiledProgram compileInMemory(const std::string& sourcePath, const CompileRequest& request) {
  CompiledProgram result;
  MemoryStream out, err;
  ProgramMapBuilder builder;
  DriverIo io;
  io.out = out.get();
  io.diagnostics = err.get();
  // The map observes every statement, which only the general reader
  // compiles one by one; without it the quick readers give the same.
  io.reader = request.wantMap ? Reader::general : Reader::quick;
  io.comInMemory = &result.com;
  io.documents = &request.documents;
  io.diagnosticRecords = &result.records;
  if (request.wantMap) {
    io.onStatement = [&builder](const StatementRecord& record) { builder.noteStatement(record); };
    io.nameUses = &builder.uses();
  }
  io.onEnd = [&](const CompileState& s, int exitCode) {
    result.sourcesRead = s.sourcePaths;
    if (request.wantMap && exitCode == 0 && result.com) result.map = builder.finish(s, result.com->size());
    result.exitCode = exitCode;
    result.printed = out.take();
    result.diagnostics = splitLines(err.take());
    if (request.onFinished) request.onFinished(result);
  };
  // The answer to the prompt is never read: an empty name is kc's "stop".
  runCompiler({sourcePath}, io);
  return result;
}

}  // namespace kc
