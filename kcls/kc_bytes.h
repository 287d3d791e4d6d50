// The client's UTF-8 text as the bytes kc reads, the way kcedit stores a
// source: Mazowia letters and the rest of its screen set as their codes,
// every line end as CR LF. A document whose file is not UTF-8 (an editor
// reading a Mazowia file as latin1) has its bytes as code points up to FFh.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kcls {

enum class ByteMeaning { mazowia, latin1 };

// A character the code page lacks, written as "?": where it stands in the
// document (its line, and characters before it on the line).
struct LackingCharacter {
  size_t line, characters;
  char32_t codePoint;
};

struct KcBytes {
  std::string bytes;
  std::vector<LackingCharacter> lacking;
};

KcBytes toKcBytes(std::string_view utf8, ByteMeaning meaning);

bool isUtf8(std::string_view bytes);
// Bytes read as latin1, in UTF-8.
std::string latin1ToUtf8(std::string_view bytes);
// One Mazowia byte as UTF-8 (a name's letters in a hover, say).
std::string mazowiaToUtf8(std::string_view bytes);

}  // namespace kcls
