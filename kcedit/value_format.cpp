/*
 * Formats in one pass from left to right. Ordinary characters are copied; a percent sign starts a
 * directive read as flags, a number and a kind. The number is a width for most kinds but a value's
 * index for '#', which moves the position that take reads from.
 */
#include "kcedit/value_format.h"

#include <algorithm>
#include <cctype>

namespace kcedit {

namespace {

constexpr std::size_t maxWidth = 255;  // texts never grow past this

struct Directive {
    bool leftAlign = false;
    bool zeroFill = false;
    std::size_t width = 0;
};

std::string digitsOf(uint32_t value, uint32_t base) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    // Digits come out lowest first and go in at the front. The loop runs at least once, so 0 gives
    // "0" and not an empty text.
    do {
        text.insert(text.begin(), digits[value % base]);
        value /= base;
    } while (value != 0);
    return text;
}

std::string padded(std::string text, const Directive& d) {
    // A width only widens: a longer text is kept whole.
    if (text.size() >= d.width) return text;
    std::size_t fill = d.width - text.size();
    // Left alignment wins over zero filling, since zeros on the right would change the number.
    if (d.leftAlign) return text + std::string(fill, ' ');
    return std::string(fill, d.zeroFill ? '0' : ' ') + text;
}

}  // namespace

std::string formatValues(std::string_view format, std::span<const uint32_t> values) {
    std::string out;
    std::size_t next = 0;
    auto take = [&] { return next < values.size() ? values[next++] : (next++, 0u); };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        std::size_t start = i++;
        Directive d;
        for (; i < format.size() && (format[i] == '-' || format[i] == '0'); ++i)
            (format[i] == '-' ? d.leftAlign : d.zeroFill) = true;
        std::size_t number = 0;
        for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i) {
            // Limited at each digit, so a long number cannot overflow: "9999" goes 9, 99, 255,
            // 255.
            number = std::min<std::size_t>(number * 10 + static_cast<std::size_t>(format[i] - '0'), maxWidth);
        }
        char kind = i < format.size() ? format[i] : '\0';
        d.width = number;
        switch (kind) {
        // In "%0#" the flag loop has already taken the 0; the number is then left at 0, which
        // still selects the first value.
        case '#': next = number; break;
        case 'c': out += padded(std::string(1, static_cast<char>(take() & 0xFF)), d); break;
        case 'd': out += padded(digitsOf(take(), 10), d); break;
        case 'x': out += padded(digitsOf(take(), 16), d); break;
        case '%': out += '%'; break;
        // Copies the directive from its percent sign on. When the format ends early kind is zero
        // and there is no letter to add, so a final "%5" yields just "%5".
        default: out.append(format.substr(start, i - start + (kind ? 1 : 0))); break;
        }
    }
    return out;
}

}  // namespace kcedit
