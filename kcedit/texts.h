// The editor's own texts, as the user sees them.
#pragma once
#include <string_view>

namespace kcedit::texts {

// Shown when kc ran and failed; startFailed is for a program that could not be started at all.
inline constexpr std::string_view compileFailed = "Blad kompilacji!";
inline constexpr std::string_view startFailed = "Blad!";
inline constexpr std::string_view about = "Edytor jezyka Kolcan\r\nwersja 0.2";

inline constexpr std::string_view openTitle = "Otworz plik";
inline constexpr std::string_view saveAsTitle = "~Z~apisz jako";
inline constexpr std::string_view nameLabel = "~N~azwa";
// The open dialog starts with this mask as its name, while allFiles is passed to it separately.
inline constexpr std::string_view openMask = "*.KCI";
inline constexpr std::string_view allFiles = "*.*";

inline constexpr std::string_view shellMessage = "Napisz EXIT, zeby powrocic do programu...";

inline constexpr std::string_view chartTitle = "Znaki ASCII";
// Each "%0#" returns to the one value given. Code 65 gives A, then " 65" padded to three places,
// then 41.
inline constexpr std::string_view chartReport = "  Znak: %c Dzies.: %0#%3d Heks.: %0#%02x  ";

}  // namespace kcedit::texts
