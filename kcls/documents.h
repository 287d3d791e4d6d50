// The documents the client has open: their text as it holds it, their
// version, and the bytes kc reads for them, made again only when asked for
// after a change.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kcls/kc_bytes.h"
#include "kcls/text_lines.h"

namespace kcls {

struct TextChange {
  std::optional<std::pair<Position, Position>> range;  // none: the whole text
  std::string text;
};

class Document {
public:
  Document(std::string uri, std::string path, int64_t version, std::string text, ByteMeaning meaning);

  const std::string& uri() const { return uri_; }
  const std::string& path() const { return path_; }
  int64_t version() const { return version_; }
  const std::string& text() const { return text_; }
  ByteMeaning meaning() const { return meaning_; }
  const KcBytes& kcBytes();

  void apply(const TextChange& change, PositionEncoding encoding);
  void setVersion(int64_t version) { version_ = version; }

private:
  std::string uri_, path_;
  int64_t version_;
  std::string text_;
  ByteMeaning meaning_;
  std::optional<KcBytes> kcBytes_;
};

class DocumentStore {
public:
  // A file on disk that is not UTF-8 makes a latin1 document.
  Document& open(const std::string& uri, const std::string& path, int64_t version, std::string text);
  void close(const std::string& uri) { documents_.erase(uri); }
  Document* find(const std::string& uri);
  Document* findByPath(const std::string& path);
  std::map<std::string, Document>& all() { return documents_; }

private:
  std::map<std::string, Document> documents_;  // by URI
};

}  // namespace kcls
