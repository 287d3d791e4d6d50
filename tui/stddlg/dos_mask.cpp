/*
 * Matches file names against DOS-style masks by comparing name and extension separately, ignoring
 * case. So "*.*" also accepts "makefile", whose empty extension matches the second star, while "*"
 * alone accepts only names with an empty extension.
 */
#include "tui/stddlg/dos_mask.h"

#include "common/mazowia.h"

namespace tui {

namespace {

bool sameLetter(char a, char b) {
    return common::polishUpCase(static_cast<uint8_t>(a)) == common::polishUpCase(static_cast<uint8_t>(b));
}

// "?" matches one character or, at the end of its part, none; "*" any run.
bool matchesPart(const char* name, const char* mask) {
    if (!*mask) return !*name;
    // The star first tries to match nothing, then takes one character and stays in force for the
    // rest.
    if (*mask == '*') return matchesPart(name, mask + 1) || (*name && matchesPart(name + 1, mask));
    if (*mask == '?') return *name ? matchesPart(name + 1, mask + 1) : matchesPart(name, mask + 1);
    return *name && sameLetter(*name, *mask) && matchesPart(name + 1, mask + 1);
}

// Splits at the last dot; a leading dot belongs to the name.
void split(const std::string& s, std::string& name, std::string& ext) {
    // "a.tar.gz" gives "a.tar" and "gz"; ".profile" is all name.
    auto dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        name = s;
        ext.clear();
    } else {
        name = s.substr(0, dot);
        ext = s.substr(dot + 1);
    }
}

}  // namespace

bool hasWildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool matchesMask(const std::string& fileName, const std::string& mask) {
    std::string name, ext, maskName, maskExt;
    split(fileName, name, ext);
    split(mask, maskName, maskExt);
    return matchesPart(name.c_str(), maskName.c_str()) && matchesPart(ext.c_str(), maskExt.c_str());
}

std::string maskExtension(const std::string& mask) {
    std::string name, ext;
    split(mask, name, ext);
    // "*.txt" gives ".txt", but "*.t?t" and "*" give an empty string, as they name no single
    // extension.
    return ext.empty() || hasWildcards(ext) ? "" : "." + ext;
}

}  // namespace tui
