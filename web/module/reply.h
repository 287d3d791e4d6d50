// How the module answers the page: every export that gives data back
// returns the address of one reply, a run of parts, each a 32-bit length
// (little-endian) and its bytes, valid until the next call. JSON is built
// with a small writer of our own.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolcan::web {

class Reply {
public:
  void addPart(std::string_view bytes);
  // The reply as the page reads it: the parts, then a length of FFFFFFFFh.
  const uint8_t* finish();

private:
  std::string bytes_;
};

// Starts a new reply (the last one is gone).
Reply& newReply();

// JSON text, appended to as the values come; the caller puts the commas.
class Json {
public:
  Json& raw(std::string_view text) {
    text_ += text;
    return *this;
  }
  // A string from UTF-8 text, escaped.
  Json& string(std::string_view utf8);
  Json& number(int64_t value);
  // "name": (with the comma before it when first is false)
  Json& key(std::string_view name, bool first = false);
  const std::string& text() const { return text_; }

private:
  std::string text_;
};

}  // namespace kolcan::web
