/*
 * Splits a byte stream into messages by their stated length and writes messages in the same form.
 * A caller feeds bytes and calls next until it gives none, as one read may bring several messages
 * or part of one.
 */
#include "kcls/transport.h"

#include <charconv>

#include "common/posix_files.h"

namespace kcls {

namespace {

// The value of a Content-Length line among the headers, when it is a number.
std::optional<size_t> contentLength(std::string_view headers) {
  constexpr std::string_view name = "content-length:";
  while (!headers.empty()) {
    const size_t end = headers.find("\r\n");
    std::string_view line = headers.substr(0, end);
    headers.remove_prefix(end == std::string_view::npos ? headers.size() : end + 2);
    if (line.size() < name.size()) continue;
    bool matches = true;
    // The name matches in any case; only A to Z get the 0x20 bit, so other bytes are compared
    // unchanged.
    for (size_t i = 0; i < name.size() && matches; ++i)
      matches = static_cast<char>(line[i] | (line[i] >= 'A' && line[i] <= 'Z' ? 0x20 : 0)) == name[i];
    if (!matches) continue;
    line.remove_prefix(name.size());
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    size_t length = 0;
    const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), length);
    // The number must fill the rest of the line, so "12x", "-1" and an empty value are all
    // refused.
    if (error != std::errc() || rest != line.data() + line.size()) return std::nullopt;
    return length;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MessageReader::Message> MessageReader::next() {
  const size_t headersEnd = buffer_.find("\r\n\r\n", start_);
  if (headersEnd == std::string::npos) return std::nullopt;
  const size_t bodyStart = headersEnd + 4;
  const auto length = contentLength(std::string_view(buffer_).substr(start_, headersEnd - start_ + 2));
  Message message;
  if (!length) {
    message.badHeader = true;
    start_ = bodyStart;
  } else {
    // Subtracting avoids the overflow that bodyStart + length could have with a huge length.
    // start_ has not moved, so the next call reads the same headers again.
    if (buffer_.size() - bodyStart < *length) return std::nullopt;
    message.body = buffer_.substr(bodyStart, *length);
    start_ = bodyStart + *length;
  }
  // Erasing shifts the bytes left behind, so it waits until none are left or more than 65,536 are
  // taken.
  if (start_ >= buffer_.size() || start_ > (1u << 16)) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  return message;
}

bool writeMessage(int fd, std::string_view body) {
  const std::string header = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  return common::writeAll(fd, header) && common::writeAll(fd, body);
}

}  // namespace kcls
