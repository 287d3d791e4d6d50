// Operand readers.
#include <gtest/gtest.h>

#include "common/mazowia.h"
#include "compiler/current_source.h"
#include "compiler/params.h"
#include "tests/compiler/support/compile_run.h"

namespace {

using kctest::StatementSession;

// One row for readWordParam: value and numberText are what the session's state must hold
// afterwards, also when the operand is no number.
struct WordCase {
  const char* line;
  bool isNumber;
  uint16_t value;
  const char* numberText;
};

TEST(ReadWordParam, Table) {
  // An operand ends at a comma, so "%x, 3" gives "%X", and its letters come back in upper case.
  // Values wrap at 16 bits: 70000 - 65536 = 4464, and -1 is 0xFFFF. A blank before the digits is
  // accepted, one after them is not. An empty operand counts as the number 0 and leaves the text
  // "0".
  const WordCase cases[] = {
      // clang-format off
      {" 12", true, 12, " 12"},   {"12 ", false, 0, "12 "},    {"$1F", true, 31, "$1F"},
      {"-1", true, 0xFFFF, "-1"}, {"70000", true, 4464, "70000"}, {"", true, 0, "0"},
      {",5", true, 0, "0"},       {"ax", false, 0, "AX"},       {"%x, 3", false, 0, "%X"},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    StatementSession session(std::string(c.line) + "\r\n");
    bool result = false;
    // An operand that is no number is an ordinary result here, not an error, so the exit code must
    // be 0 in every row.
    ASSERT_EQ(session.run([&] { result = kc::readWordParam(); }).first, 0);
    EXPECT_EQ(result, c.isNumber);
    EXPECT_EQ(session.state().wordValue, c.value);
    EXPECT_EQ(session.state().numberText, c.numberText);
  }
}

// Length makes the difference: "ax" in the table above just gives false, while 26 characters stop
// the compiler with error 3.
TEST(ReadWordParam, OperandOf26CharactersIsError3) {
  StatementSession session(std::string(26, 'A') + "\r\n");
  auto [code, line] = session.run([] { kc::readWordParam(); });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(line, "Blad: " + std::string(26, 'A') + " nie jest liczba 0-65535");
}

struct ByteCase {
  const char* line;
  bool isByte;
  uint8_t value;
  const char* numberText;
  const char* left;  // what the next read starts with
};

// The value comes from three characters, but numberText keeps the whole operand: "1000" gives 100,
// " 100" gives 10 and "$100" gives 0x10 = 16. A value over 255 is refused, yet its low byte is
// still stored: 300 - 256 = 44.
TEST(ReadByteParam, ReadsTheFirstThreeCharacters) {
  // clang-format off
  const ByteCase cases[] = {
      {"255",   true,  255, "255",  ""},   {"256",    false, 0,   "256",  ""},
      {"300,1", false, 44,  "300",  "1"},  {"1000",   true,  100, "1000", ""},
      {"$FF",   true,  255, "$FF",  ""},   {"$100",   true,  16,  "$100", ""},
      {"-1",    true,  255, "-1",   ""},   {"AL",     false, 0,   "AL",   ""},
      {"%X",    false, 0,   "%X",   ""},   {" 100",   true,  10,  " 100", ""},
      {"",      true,  0,   "0",    ""},   {"07,8",   true,  7,   "07",   "8"},
      {"12 ,3", false, 0,   "12 ",  "3"},  {"1a,2",   false, 0,   "1A",   "2"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    StatementSession session(std::string(c.line) + "\r\n");
    bool result = false;
    std::string left;
    ASSERT_EQ(session
                  .run([&] {
                    // Both reads belong to one run: the rest of the line shows that the byte
                    // reader took the whole operand and its comma, even where it used only three
                    // characters.
                    result = kc::readByteParam();
                    left = kc::readRestOfLine();
                  })
                  .first,
              0);
    EXPECT_EQ(result, c.isByte);
    EXPECT_EQ(session.state().byteValue, c.value);
    EXPECT_EQ(session.state().numberText, c.numberText);
    EXPECT_EQ(left, c.left);
  }
}

// A byte list read across the end of the source buffer (64 KB for a large
// file) gives the bytes it gives anywhere else.
TEST(ReadByteParam, OperandsAcrossTheBufferEnd) {
  for (size_t shift = 0; shift < 6; ++shift) {
    SCOPED_TRACE(shift);
    // The remark and its CR LF take 65534 - shift bytes. With shift 0 the buffer ends just before
    // the "1" of 123, with shift 5 between the "4" and the "5" of 45.
    const std::string padding = "* " + std::string(65536 - 2 - 2 - 2 - shift, 'x');  // the list starts near 65536
    EXPECT_EQ(kctest::compileToBytes(kctest::source({padding, "# 123,45,6,78"})), kctest::hexBytes("7B 2D 06 4E"));
  }
}

// Operands run to a comma or the end of the line; blanks are kept, and
// reads past the last operand give empty ones.
TEST(ReadParam, CutsOperandsAtCommas) {
  StatementSession session("Ala, ma\xA4 kota\r\nNEXT\r\n");
  auto& st = session.state();
  ASSERT_EQ(session
                .run([&] {
                  kc::readParam(kc::ParamMode::Raw);
                  EXPECT_EQ(st.paramText, "Ala");
                  // The comma stays as the current character after the operand, which is how a
                  // caller can tell that another one follows.
                  EXPECT_EQ(st.currentChar, ',');
                  kc::readParam(kc::ParamMode::UpperCase);
                  EXPECT_EQ(st.paramText, " MA\xA5 KOTA");
                  EXPECT_TRUE(kc::atEndOfLine());
                  // At the end of the line a further read must stay there: it gives an empty text
                  // and does not run on into NEXT.
                  kc::readParam(kc::ParamMode::Raw);
                  EXPECT_EQ(st.paramText, "");
                  EXPECT_TRUE(kc::readWordParam());
                  EXPECT_EQ(st.numberText, "0");
                })
                .first,
            0);
}

// The three runs share one session, so each goes on where the last one stopped. An empty operand
// is error 3 in this mode, though readWordParam takes it as 0.
TEST(ReadParam, NumberModeNeedsANumber) {
  StatementSession session("$ff,,x\r\n");
  auto& st = session.state();
  ASSERT_EQ(session.run([&] { kc::readParam(kc::ParamMode::Number); }).first, 0);
  EXPECT_EQ(st.wordValue, 0xFF);
  EXPECT_EQ(st.currentChar, 0);
  EXPECT_EQ(session.run([] { kc::readParam(kc::ParamMode::Number); }),
            std::make_pair(3, std::string("Blad:  nie jest liczba 0-65535")));
  EXPECT_EQ(session.run([] { kc::readParam(kc::ParamMode::Number); }),
            std::make_pair(3, std::string("Blad: X nie jest liczba 0-65535")));
}

// SL and AI pass although the processor has no such registers, and AXE passes by its AX. EAX fails
// because it is judged by EA.
TEST(IsRegisterName, TestsTheFirstTwoCharactersOnly) {
  for (const char* yes : {"SI", "DX", "BH", "SL", "AI", "AXE", "DI"}) EXPECT_TRUE(kc::isRegisterName(yes)) << yes;
  for (const char* no : {"%X", "A", "", "XA", "EAX"}) EXPECT_FALSE(kc::isRegisterName(no)) << no;
}

}  // namespace
