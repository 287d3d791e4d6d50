/*
 * Holds a source in two forms, the client's UTF-8 text and the bytes kc reads, and converts places
 * between them. An open document supplies both; otherwise the file is read from disk. Where kc's
 * bytes stand for one character each, columns are converted by counting characters, and where both
 * forms are the same UTF-8, by counting bytes.
 */
#include "kcls/source_view.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kcls/kc_bytes.h"

namespace kcls {

namespace {

// Only a regular file: a FIFO's opening would block.
std::optional<std::string> readFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

std::unique_ptr<SourceView> SourceView::of(const std::string& path, DocumentStore& documents) {
  // This view only borrows the document's strings, so it must be dropped before the document
  // changes or closes.
  if (Document* document = documents.findByPath(path))
    return std::make_unique<SourceView>("", "", document->text(), document->kcBytes().bytes, true);
  auto bytes = readFile(path);
  if (!bytes) return nullptr;
  if (isUtf8(*bytes)) {
    std::string copy = *bytes;
    return std::make_unique<SourceView>(std::move(*bytes), std::move(copy), "", "", false);
  }
  std::string client = latin1ToUtf8(*bytes);
  return std::make_unique<SourceView>(std::move(client), std::move(*bytes), "", "", true);
}

// The views point into this object's own strings, so those members must be declared before them,
// and the object must stay where it was built.
SourceView::SourceView(std::string ownedClient, std::string ownedKc, std::string_view clientText,
                       std::string_view kcText, bool bytePerCharacter)
    : ownedClient_(std::move(ownedClient)),
      ownedKc_(std::move(ownedKc)),
      clientText_(ownedClient_.empty() ? clientText : std::string_view(ownedClient_)),
      kcText_(ownedKc_.empty() ? kcText : std::string_view(ownedKc_)),
      clientLines_(clientText_),
      kcLines_(kcText_),
      bytePerCharacter_(bytePerCharacter) {}

Position SourceView::position(uint64_t line, uint64_t column, PositionEncoding encoding) const {
  if (line == 0) return {};
  // Columns 0 and 1 both mean the line's start.
  const size_t before = column > 0 ? column - 1 : 0;
  return bytePerCharacter_ ? clientLines_.positionOfCharacter(line - 1, before, encoding)
                           : clientLines_.positionOfByte(line - 1, before, encoding);
}

size_t SourceView::kcColumnOf(Position position, PositionEncoding encoding) const {
  if (position.line >= clientLines_.lineCount()) return 0;
  const std::string_view line = clientLines_.line(position.line);
  // offsetOf counts from the start of the whole text, so the line's own start is taken off.
  const size_t offset = clientLines_.offsetOf(position, encoding) - (line.data() - clientText_.data());
  if (!bytePerCharacter_) return offset;
  // With "ż" first in the line, byte offset 3 is 2 characters, hence kc column 2, counted from 0.
  size_t characters = 0;
  for (size_t at = 0; at < offset; ++characters) {
    size_t length;
    codePointAt(line, at, length);
    at += length;
  }
  return characters;
}

}  // namespace kcls
