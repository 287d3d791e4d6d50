// Whether the program stops where its code outside every procedure ends:
// the sizing pass follows the last statement outside every procedure that
// writes code (a label too, since a jump may land after it) and warns at its
// end when that statement lets the program run on into its data, or when
// there is no code at all.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kc {

// What a statement does to the program's flow, set by its handler.
// byCode: it runs on when it writes code and counts for nothing otherwise;
// kept: it leaves the last statement as it was (PROCEDURA and KONIEC name
// step over a procedure's body).
enum class StatementFlow : uint8_t { byCode, runsOn, stops, kept };

// The last statement outside every procedure that counts, so far. Small and
// plain, since one is kept for every procedure.
struct LastStatement {
  uint64_t offset = 0;
  // Not 0: offset to batchEnd are lines of remarks, one-byte statements and
  // byte lists that the quick reader took whole, with code: which statement
  // is their last, and whether it stops, is read from the file again when
  // the pass ends.
  uint64_t batchEnd = 0;
  uint32_t includeDepth = 0;  // its file's place in the include chain
  bool seen = false;
  bool stops = false;
};

// What the sizing pass follows: the last statement, what it was when each
// procedure (by number from 0) began, and the host path of each file of the
// include chain that a last statement stood in, by its place in the chain.
struct ProgramFlow {
  LastStatement last;
  std::vector<LastStatement> beforeProcedure;
  std::vector<std::string> chainFiles;
};

// Sizing pass, after each statement: the flow its handler set (reset for
// the next one), with codeBefore, the code counter before it.
void noteStatementFlow(uint16_t codeBefore);
// The lines of the current source from offset to end, taken whole by the
// quick reader, which wrote code for them.
void noteSimpleLines(uint64_t offset, uint64_t end);
// PROCEDURA of the procedure numbered index (from 0), and its KONIEC: what
// comes between them stands inside it.
void enterProcedure(size_t index);
void leaveProcedure(size_t index);
// End of the sizing pass: the warning about a program that runs on past its
// last statement or has no code.
void warnIfProgramRunsOn();

}  // namespace kc
