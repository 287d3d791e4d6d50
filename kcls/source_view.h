// One source as kc numbers it and as the client does: an open document (its
// text, one kc byte a character) or a file read from disk as kc reads it
// (UTF-8 text, one kc byte a byte; any other text, one a latin1 character).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "kcls/documents.h"
#include "kcls/text_lines.h"

namespace kcls {

class SourceView {
public:
  // None when the path is neither open nor readable.
  static std::unique_ptr<SourceView> of(const std::string& path, DocumentStore& documents);
  SourceView(std::string ownedClient, std::string ownedKc, std::string_view clientText, std::string_view kcText,
             bool bytePerCharacter);
  SourceView(const SourceView&) = delete;
  SourceView& operator=(const SourceView&) = delete;

  // kc's line and byte column, from 1 (0: the file's start).
  Position position(uint64_t line, uint64_t column, PositionEncoding encoding) const;
  // The bytes kc reads on a line (from 0), without its end.
  std::string_view kcLine(size_t line) const { return kcLines_.line(line); }
  size_t lineCount() const { return kcLines_.lineCount(); }
  // The kc byte (from 0) on the position's line that the position stands at.
  size_t kcColumnOf(Position position, PositionEncoding encoding) const;

private:
  std::string ownedClient_, ownedKc_;  // a file's text, when no document holds it
  std::string_view clientText_, kcText_;
  TextLines clientLines_, kcLines_;
  bool bytePerCharacter_;
};

}  // namespace kcls
