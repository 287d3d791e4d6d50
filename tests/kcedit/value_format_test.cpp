/*
 * Checks the formatter that turns a template and a list of numbers into text, first through the
 * chart's report line and then through single directives and their limits.
 */
#include "kcedit/value_format.h"

#include <gtest/gtest.h>

#include "kcedit/texts.h"

namespace {

std::string report(uint32_t code) {
    const uint32_t values[] = {code};
    return kcedit::formatValues(kcedit::texts::chartReport, values);
}

TEST(ChartReport, ShowsOneCodeThreeWays) {
    struct Case {
        uint32_t code;
        std::string text;
    };
    const Case cases[] = {
        {'A', "  Znak: A Dzies.:  65 Heks.: 41  "},
        {255, "  Znak: \xFF Dzies.: 255 Heks.: FF  "},
        {13, "  Znak: \r Dzies.:  13 Heks.: 0D  "},
        {0xAB, "  Znak: \xAB Dzies.: 171 Heks.: AB  "},
    };
    for (const Case& c : cases) EXPECT_EQ(report(c.code), c.text) << c.code;
}

TEST(ChartReport, CodeZeroIsOneCountedCharacter) {
    std::string text = report(0);
    // 8 characters before the code, the zero itself, and 24 after it; a zero-terminated string
    // would end at 8.
    ASSERT_EQ(text.size(), 33u);
    EXPECT_EQ(text[8], '\0');
    EXPECT_EQ(text.substr(9), " Dzies.:   0 Heks.: 00  ");
}

TEST(ValueFormat, DirectivesAndTheirLimits) {
    const uint32_t two[] = {7, 300};
    // "%0#" and "%1#" choose which value comes next, so 7 is used again and 300 comes out as hex
    // 12C.
    EXPECT_EQ(kcedit::formatValues("%d-%d-%0#%d-%1#%x", two), "7-300-7-12C");
    EXPECT_EQ(kcedit::formatValues("[%-4d][%04x][%%][%q]", two), "[7   ][012C][%][%q]");
    EXPECT_EQ(kcedit::formatValues("%d %d %d", two), "7 300 0");  // no value: 0
    EXPECT_EQ(kcedit::formatValues("end %", two), "end %");
    // The width overflows 64 bits, yet the result stops at 255 characters.
    EXPECT_EQ(kcedit::formatValues("%99999999999999999999d", two).size(), 255u);
}

}  // namespace
