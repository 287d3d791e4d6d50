/*
 * Builds replies in one buffer shared by every caller. newReply empties it, addPart appends a
 * length and its bytes, and finish adds the end mark and gives the address, so it comes last: a
 * later append may move the bytes. Json gathers its text in a string of its own.
 */
#include "web/module/reply.h"

#include <charconv>
#include <cstdio>

namespace kolcan::web {

namespace {

Reply current;

void appendLength(std::string& to, uint32_t n) {
  for (int i = 0; i < 4; ++i) to += static_cast<char>(n >> (8 * i) & 0xFF);
}

}  // namespace

Reply& newReply() {
  current = Reply();
  return current;
}

void Reply::addPart(std::string_view bytes) {
  appendLength(bytes_, static_cast<uint32_t>(bytes.size()));
  bytes_ += bytes;
}

const uint8_t* Reply::finish() {
  appendLength(bytes_, 0xFFFFFFFF);
  return reinterpret_cast<const uint8_t*>(bytes_.data());
}

// Runs of plain characters go in whole; only quotes, backslashes and
// control bytes are escaped.
Json& Json::string(std::string_view utf8) {
  text_ += '"';
  size_t plain = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x20 && byte != '"' && byte != '\\') continue;
    // Flushes the plain run before this byte; it is empty when two escaped bytes are neighbours.
    text_.append(utf8.substr(plain, i - plain));
    plain = i + 1;
    if (byte >= 0x20) {
      text_ += '\\';
      text_ += static_cast<char>(byte);
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
    text_ += escaped;
  }
  text_.append(utf8.substr(plain));
  text_ += '"';
  return *this;
}

Json& Json::number(int64_t value) {
  // The longest int64_t has 20 characters with its sign, so to_chars has room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text_.append(digits, end);
  return *this;
}

Json& Json::key(std::string_view name, bool first) {
  if (!first) text_ += ',';
  string(name);
  text_ += ':';
  return *this;
}

}  // namespace kolcan::web
