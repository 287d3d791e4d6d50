#include "compiler/program_end.h"

#include <fcntl.h>
#include <unistd.h>

#include "compiler/code_sink.h"
#include "compiler/compile_state.h"
#include "compiler/diagnostics.h"
#include "compiler/source_file.h"

namespace kc {

namespace {

// The current source's path for its place in the include chain, kept once:
// an include moves to the next file for good. Apart, as it is seldom needed.
[[gnu::noinline]] void keepChainFile(ProgramFlow& flow, uint32_t depth) {
  flow.chainFiles.resize(depth + 1);
  flow.chainFiles[depth] = state().source->hostPath();
}

// The last statement is in the current source at offset.
LastStatement& noteLast(uint64_t offset) {
  CompileState& s = state();
  ProgramFlow& flow = s.programFlow;
  const auto depth = static_cast<uint32_t>(s.diagnostics.includeDepth());
  if (depth >= flow.chainFiles.size()) [[unlikely]]
    keepChainFile(flow, depth);
  flow.last.offset = offset;
  flow.last.includeDepth = depth;
  flow.last.seen = true;
  return flow.last;
}

// The last statement of a line the quick reader took (its CR at lineEnd):
// its "#", a byte list, which may stop the program, or the last of its words.
const char* lastStatementOf(const char* line, const char* lineEnd, bool& byteList) {
  while (*line == ' ' || *line == '\t') ++line;
  byteList = *line == '#';
  if (byteList) return line;
  const char* at = lineEnd;
  while (at > line && (at[-1] == ' ' || at[-1] == '\t')) --at;
  while (at > line && at[-1] != ' ' && at[-1] != '\t') --at;
  return at;
}

// The lines of a batch, each ending in CR LF, read back from the last: the
// last statement of the last that is no remark.
void findInBatch(LastStatement& last, const std::string& file) {
  const uint64_t size = last.batchEnd - last.offset;
  last.batchEnd = 0;
  std::string text(size, '\0');
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  const ssize_t got = ::pread(fd, text.data(), size, static_cast<off_t>(last.offset));
  ::close(fd);
  if (got != static_cast<ssize_t>(size)) return;
  // Lines end at CR LF, as the quick reader took them: a lone LF inside a
  // remark does not start a line.
  for (size_t end = text.size(); end >= 2;) {
    const size_t lineEnd = end - 2;
    const size_t before = lineEnd >= 2 ? text.rfind("\r\n", lineEnd - 2) : std::string::npos;
    const size_t lineStart = before == std::string::npos ? 0 : before + 2;
    const size_t first = text.find_first_not_of(" \t", lineStart);
    if (first < lineEnd && text[first] != '*') {
      const char* statement = lastStatementOf(text.data() + lineStart, text.data() + lineEnd, last.stops);
      last.offset += static_cast<uint64_t>(statement - text.data());
      return;
    }
    end = lineStart;
  }
}

}  // namespace

void noteStatementFlow(uint16_t codeBefore) {
  CompileState& s = state();
  const StatementFlow flow = s.statementFlow;
  s.statementFlow = StatementFlow::byCode;
  if (flow == StatementFlow::kept || (flow == StatementFlow::byCode && s.codeCounter == codeBefore)) return;
  LastStatement& last = noteLast(s.statementStart);
  last.stops = flow == StatementFlow::stops;
  last.batchEnd = 0;
}

void noteSimpleLines(uint64_t offset, uint64_t end) {
  LastStatement& last = noteLast(offset);
  last.batchEnd = end;
  last.stops = false;  // until the batch is read again
}

// Procedures are numbered in the order they are declared.
void enterProcedure(size_t index) {
  ProgramFlow& flow = state().programFlow;
  if (flow.beforeProcedure.size() <= index) flow.beforeProcedure.resize(index + 1);
  flow.beforeProcedure[index] = flow.last;
  state().statementFlow = StatementFlow::kept;
}

// Each KONIEC of the procedure may be its last: what follows it counts
// again until another one comes.
void leaveProcedure(size_t index) {
  CompileState& s = state();
  if (s.sizing() && index < s.programFlow.beforeProcedure.size())
    s.programFlow.last = s.programFlow.beforeProcedure[index];
  s.statementFlow = StatementFlow::kept;
}

void warnIfProgramRunsOn() {
  CompileState& s = state();
  if (!s.diagnostics.enabled()) return;
  LastStatement& last = s.programFlow.last;
  const std::string& file = last.seen ? s.programFlow.chainFiles[last.includeDepth] : s.mainSourcePath;
  if (last.batchEnd != 0) findInBatch(last, file);
  if (s.output->bytesWritten() == 0)
    warn(Warning::NoCode, SourcePoint{s.mainSourcePath, 0});
  else if (last.seen && !last.stops)
    warn(Warning::ProgramRunsOn, SourcePoint{file, last.offset, last.includeDepth});
}

}  // namespace kc
