#include <gtest/gtest.h>

#include <string>

#include "tests/codegen/golden.h"

namespace {

// The five-line program that declares $IMIE, asks for a name, reads it and
// prints it back: its whole .COM image, code and data.
TEST(WorkedExample, CompilesToItsExactImage) {
  const std::string source =
      "ZMIENNA $IMIE\r\n"
      "PISZL Jak masz na imie?\r\n"
      "CZYTAJ $IMIE\r\n"
      "PISZ $IMIE\r\n"
      "KONIEC\r\n";
  const std::string code = golden::hexBytes(
      "8C C8 8E D8 BA 35 02 B4 09 CD 21 "
      "8C C8 8E D8 BA 34 01 B4 0A CD 21 B9 00 24 BB 35 01 8A 07 B4 00 43 03 D8 89 0F "
      "8C C8 8E D8 BA 36 01 B4 09 CD 21 "
      "B4 4C CD 21");
  const std::string data = std::string("\xFD\x00", 2) + std::string(254, '\0') + "$" +
                           "Jak masz na imie?\r\n$" + std::string(6, '\0');
  golden::Compiled result = golden::compileWhole(source);
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.image, code + data);
  EXPECT_EQ(result.image.size(), 335u);
  EXPECT_NE(result.output.find("Dlugosc programu: 52 bajtow"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("Dlugosc danych:   277 bajtow"), std::string::npos) << result.output;
}

}  // namespace
