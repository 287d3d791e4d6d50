// Cutting the source into statement words and dispatching them.
#include <gtest/gtest.h>

#include "tests/compiler/support/compile_run.h"
#include "tests/compiler/support/golden.h"

namespace {

using kctest::compileSource;
using kctest::hexBytes;
using kctest::source;

using kctest::BytesCase;

// Each row is a program that must compile without error to exactly the listed bytes.
class DispatchBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(DispatchBytes, CompilesTo) { kctest::expectCompilesTo(GetParam()); }

// The blank counts stand around 64 characters: after 63 blanks the star is the 64th, after 62 the
// "x" behind it is. A star with nothing after it on its line takes the next line as its remark, so
// XYZ is not reported there. Literals such as "sta\x92" "a" are split because a hex escape would
// otherwise take the following "a" as one more digit.
INSTANTIATE_TEST_SUITE_P(
    Reader, DispatchBytes,
    testing::Values(
        // clang-format off
        BytesCase{"flag words", source({"I-", "I+", "D-", "D+", "C-", "C+"}), "FA FB FC FD F8 F9"},
        BytesCase{"flag words share a line", source({"I- D-"}), "FA FC"},
        BytesCase{"flag words of either case between tabs and blanks", source({"NIC", "I- i+\tD- d+  C- c+ nic \t", "NIC\tC+"}),
                  "90 FA FB FC FD F8 F9 90 90 F9"},
        BytesCase{"a lone star after 63 blanks swallows the next line", source({"NIC", std::string(63, ' ') + "*", "XYZ", "NIC"}), "90 90"},
        BytesCase{"a remark after 62 blanks", source({"NIC", std::string(62, ' ') + "*x", "NIC"}), "90 90"},
        BytesCase{"a statement after 70 blanks", source({"NIC", std::string(70, ' ') + "NIC C+"}), "90 90 F9"},
        BytesCase{"empty and blank lines", source({"", " \t ", "NIC", "\t"}), "90"},
        BytesCase{"lower case keywords", source({"nic", "koniec"}), "90 B4 4C CD 21"},
        BytesCase{"two statements on a line", source({"NIC NIC"}), "90 90"},
        BytesCase{"label then statement", source({":START NIC"}), "90"},
        BytesCase{"remark after a statement", source({"NIC * remark, with SKOK"}), "90"},
        BytesCase{"a lone star swallows the next line", source({"*", "XYZ", "NIC"}), "90"},
        BytesCase{"a lone CR eats the next character", "NIC\rXNIC\r\n", "90 90"},
        BytesCase{"last line without CR LF", "NIC\r\nNIC", "90 90"},
        BytesCase{"nothing after 1Ah is read", "NIC\r\n\x1AXYZ\r\n", "90"},
        BytesCase{"1Ah in the middle of a line", "NIC\x1AXYZ", "90"},
        BytesCase{"STALA with the Mazowia lower l-stroke", source({"sta\x92" "a %A=1"}), "01 00"},
        BytesCase{"STALA with the Mazowia upper L-stroke", source({"STA\x9C" "A &A=2"}), "02"}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// The character read last carries over from the sizing pass into the
// emitting pass: after a lone CR and "=" at the end of the source, that
// pass starts at "=" with an empty word, though the sizing pass did not.
TEST(Reader, TheLastCharacterCarriesIntoTheEmittingPass) {
  // The lone CR swallows the "=", so the sizing pass sees just NIC and ends without an error. The
  // "=" is still the current character when the emitting pass begins.
  auto result = compileSource("NIC\r=");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.lastLine(), "Blad: Nieznana komenda \"\"");
}

class DispatchErrors : public testing::TestWithParam<golden::NamedErrorCase> {};

TEST_P(DispatchErrors, StopWithError1) { golden::expectErrorAlone(GetParam().error); }

using Error = golden::NamedErrorCase;

INSTANTIATE_TEST_SUITE_P(
    Reader, DispatchErrors,
    testing::Values(
        // clang-format off
        Error{"unknown word", {source({"XYZ"}), 1, "Nieznana komenda \"XYZ\""}},
        Error{"a keyword with a star after it", {source({"NIC", "NIC C+ NIC*"}), 1, "Nieznana komenda \"NIC*\""}},
        Error{"a keyword with a NUL byte after it", {std::string("NIC\r\nNIC\0\r\n", 10), 1,
                                                     std::string("Nieznana komenda \"NIC\0\"", 23)}},
        Error{"a keyword repeated in one word", {source({"NIC", "C- NICNICN"}), 1, "Nieznana komenda \"NICNICN\""}},
        Error{"code page 852 L-stroke is no letter here", {source({"STA\x9D" "A %A=1"}), 1,
                                                           "Nieznana komenda \"STA\x9D" "A\""}},
        Error{"mixed plain and Polish letters", {source({"CZY\x98" "C"}), 1, "Nieznana komenda \"CZY\x98" "C\""}},
        Error{"blank before the equals sign", {source({"X = 5"}), 1, "Nieznana komenda \"X\""}},
        Error{"word runs into a hash", {source({"AB#CD"}), 1, "Nieznana komenda \"AB#\""}},
        Error{"a lone LF is part of the word", {"NIC\nNIC\r\n", 1, "Nieznana komenda \"NIC\nNIC\""}},
        Error{"word cut to 255 characters", {source({std::string(300, 'Q')}), 1,
                                             "Nieznana komenda \"" + std::string(255, 'Q') + "\""}},
        // No word can be read before "=" here: stopping beats looping forever.
        Error{"statement word before equals", {source({"NIC=1"}), 1, "Nieznana komenda \"\""}},
        Error{"label before equals", {source({":A=1"}), 1, "Nieznana komenda \"\""}},
        Error{"line starting with equals", {source({"=5"}), 1, "Nieznana komenda \"\""}}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// Each Polish form compiles exactly like its plain form, whatever the
// statement does with the operand.
TEST(Reader, PolishFormsMatchPlainForms) {
  // A Polish form has all its Polish letters at once: CZY\x98\x95 is a keyword, while CZY\x98
  // followed by a plain C is an unknown word in the table above.
  const std::pair<const char*, const char*> forms[] = {
      // clang-format off
      {"STALA", "STA\x9C" "A"},       {"CZYSC", "CZY\x98\x95"},         {"ZWIEKSZ", "ZWI\x90KSZ"},
      {"POROWNAJ", "POR\xA3WNAJ"},     {"LADUJ", "\x9C" "ADUJ"},         {"POKAZMYSZ", "POKA\xA1MYSZ"},
      {"STANPRZYCISKOW", "STANPRZYCISK\xA3W"}, {"TWORZKATALOG", "TW\xA3RZKATALOG"},
      {"USUNKATALOG", "USU\xA5KATALOG"}, {"ZMIENKATALOG", "ZMIE\xA5KATALOG"}, {"USUNPLIK", "USU\xA5PLIK"},
      {"ZMIENNAZWE", "ZMIE\xA5NAZW\x90"}, {"TWORZPLIK", "TW\xA3RZPLIK"}, {"OTWORZ", "OTW\xA3RZ"},
      // clang-format on
  };
  for (const auto& [plain, polish] : forms) {
    SCOPED_TRACE(plain);
    // The words stand without operands, so a statement may well fail; what matters is that both
    // forms end with the same code and the same output.
    auto a = compileSource(source({plain}));
    auto b = compileSource(source({polish}));
    EXPECT_EQ(a.exitCode, b.exitCode);
    EXPECT_EQ(a.com, b.com);
    // Two unknown words would also give equal codes and equal output, so this check is what proves
    // that the Polish form was recognised.
    EXPECT_NE(b.lastLine(), "Blad: Nieznana komenda \"" + std::string(polish) + "\"");
  }
}

// Lower-case Mazowia letters are upper-cased before the comparison.
TEST(Reader, LowerCasePolishLettersAreUpperCased) {
  // These two letters become \x98 and \x95, which gives the Polish form of CZYSC.
  auto a = compileSource(source({"czy\x9e\x8d"}));
  auto b = compileSource(source({"CZYSC"}));
  EXPECT_EQ(a.exitCode, b.exitCode);
  EXPECT_EQ(a.com, b.com);
}

}  // namespace

namespace {

// The reader's buffer holds 64 KB: words, line ends and remarks that run
// across its edge read as anywhere else.
TEST(Reader, StatementsAcrossTheBufferEdge) {
  for (size_t before = 65530; before <= 65538; ++before) {
    SCOPED_TRACE(before);
    // The remark with its star and CR LF is exactly before bytes long, so NIC starts at that
    // offset. Over the loop the edge at 65536 moves from just before the CR after C+ back through
    // the words to just before the CR that ends the remark.
    std::string text = "*" + std::string(before - 3, 'x') + "\r\n" + "NIC C+\r\n:A SKOK :A\r\n";
    auto result = kctest::compileSource(text);
    ASSERT_EQ(result.exitCode, 0) << result.lastLine();
    // 90 is NIC and F9 is C+. The jump goes to a label at its own address: E9 takes three bytes
    // and counts from the byte after it, so the distance is -3, stored as FD FF.
    EXPECT_EQ(result.com, kctest::hexBytes("90 F9 E9 FD FF"));
  }
}

}  // namespace
