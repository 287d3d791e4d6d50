// "#" directives: #WSTAW name continues the pass in another file; any other
// name introduces a list of bytes copied into the code.
#include <array>
#include <cstdio>

#include "common/mazowia.h"
#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/diagnostics.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"
#include "compiler/params.h"
#include "compiler/text_limits.h"

namespace kc {

namespace {

// The name after "#": up to a blank or "," (consumed) or the end of the line.
void readDirectiveName() {
  CompileState& s = state();
  s.currentChar = 0;
  s.currentWord.clear();
  while (s.currentChar != ' ' && s.currentChar != ',' && !atEndOfLine()) {
    uint8_t c = readChar();
    if (c != ' ' && c != ',') appendCapped(s.currentWord, common::polishUpCase(c));
  }
}

// The include file as named, else in the include directory; error 14 with
// the name tried last. Nothing is opened for an empty name.
std::unique_ptr<SourceFile> openIncludeFile(std::string& openedName) {
  CompileState& s = state();
  const std::string name = s.paramText;
  SourceFile::OpenStatus status;
  if (!name.empty()) {
    openedName = name;
    if (auto file = SourceFile::openByName(openedName, status)) return file;
    openedName = s.includeDirectory + name;
    if (auto file = SourceFile::openByName(openedName, status)) return file;
  }
  s.currentWord = (s.includeDirectory + name).substr(0, longestText);
  raiseError(errNoFile);
}

// #WSTAW name: the named file replaces the current source, so the lines after
// the directive are never compiled; the dispatcher goes on in the new file
// (a loop rather than a nested run, so a long chain needs no stack).
void includeFile() {
  CompileState& s = state();
  readParam(ParamMode::UpperCase);
  std::string openedName;
  auto file = openIncludeFile(openedName);
  SourcePoint site = statementPoint();
  bindSource(std::move(file));
  s.diagnostics.noteInclude(std::move(site));
  if (s.emitting()) {
    std::fwrite(openedName.data(), 1, openedName.size(), s.console);
    std::fputc('\n', s.console);
  }
}

}  // namespace

// #WSTAW name  |  #[name] b1,b2,...  ->  the bytes as listed
void compileDirective() {
  readDirectiveName();
  if (state().currentWord == "WSTAW") {
    includeFile();
    return;
  }
  // The usual operands a run at a time, any other through the general reader.
  std::array<uint8_t, 64> bytes;
  while (!atEndOfLine()) {
    size_t count = readShortByteList(bytes);
    if (count == 0) {
      if (!readByteParam()) raiseError(errBadParameter);
      bytes[0] = state().byteValue;
      count = 1;
    }
    emit(std::span<const uint8_t>(bytes.data(), count));
    // Its bytes may be the program's own end (CD 20, say).
    state().statementFlow = StatementFlow::stops;
  }
}

}  // namespace kc
