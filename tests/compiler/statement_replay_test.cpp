// When the emitting pass may replay what the sizing pass noted.
#include "compiler/statement_replay.h"

#include "compiler/current_source.h"

#include <gtest/gtest.h>

namespace {

// The sizing pass starts from 0 and ends, as sources do, after an LF; the
// emitting pass starts from that LF and replays. Only a start from "#", "*"
// or "=", where the word reader reads no word, stops the replay.
TEST(StatementReplay, ReplaysUnlessThePassStartsWhereNoWordIsRead) {
  for (const uint8_t start : {'\n', 'C', ' ', '#', '*', '='}) {
    SCOPED_TRACE(start);
    kc::StatementReplay replay;
    replay.startPass(true, kc::endsWordHere(0));
    replay.note(true, 1, 5, 0, 1, '\n');  // "NIC" CR LF
    replay.keepCode({std::make_unique<uint8_t[]>(1), 1});
    replay.startPass(false, kc::endsWordHere(start));
    EXPECT_EQ(replay.next() == nullptr, start == '#' || start == '*' || start == '=');
  }
}

}  // namespace
