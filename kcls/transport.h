// The protocol's framing on a byte stream: header lines, "Content-Length: N",
// an empty line, then N bytes of JSON.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kcls {

// Cuts messages out of the bytes read so far.
class MessageReader {
public:
  void feed(std::string_view bytes) { buffer_.append(bytes); }
  // The next whole message: its body, or a framing error (headers without a
  // usable Content-Length, which are skipped). None until more bytes come.
  struct Message {
    std::string body;
    bool badHeader = false;
  };
  std::optional<Message> next();

private:
  std::string buffer_;
  size_t start_ = 0;  // what was taken is dropped once it grows large
};

// Writes one message with its header; false when the stream is gone.
bool writeMessage(int fd, std::string_view body);

}  // namespace kcls
