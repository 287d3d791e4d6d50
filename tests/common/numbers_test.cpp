// The number notation shared by kc and kodmik.
#include <gtest/gtest.h>

#include <cstdint>

#include "common/numbers.h"

namespace {

struct NumberCase {
  const char* text;
  // Empty when the text must be refused.
  std::optional<int32_t> value;
};

// Hexadecimal digits may fill all 32 bits, so $FFFFFFFF is -1, while $100000000 needs a 33rd and
// is refused; leading zeros do not count. Decimals must stay within the signed range. Blanks are
// accepted only in front, not after the sign or the digits.
TEST(NumberConversion, Table) {
  // clang-format off
  const NumberCase cases[] = {
      {"0", 0},           {"12", 12},          {"  12", 12},         {"12 ", std::nullopt},
      {"+7", 7},          {"-1", -1},          {"$1F", 31},          {"$1f", 31},
      {"-$10", -16},      {"$FFFFFFFF", -1},   {"$000000001", 1},    {"$100000000", std::nullopt},
      {"2147483647", 2147483647},              {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},              {"-2147483649", std::nullopt},
      {"", std::nullopt}, {"-", std::nullopt}, {"$", std::nullopt},  {"+$", std::nullopt},
      {"1A", std::nullopt}, {"$G", std::nullopt}, {"- 1", std::nullopt}, {"ABC", std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(common::convertNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
