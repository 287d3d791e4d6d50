/*
 * Keeps the open documents by URI, applies the client's edits to their UTF-8 text and makes kc's
 * bytes from it on demand. DocumentStore::open settles what the bytes mean by looking at the file
 * on disk, not at the client's text, and later edits leave that unchanged. Each edit drops the
 * cached bytes, and the next kcBytes call builds them again.
 */
#include "kcls/documents.h"

#include <filesystem>
#include <fstream>

#include "kcls/file_uri.h"

namespace kcls {

namespace {

// The first bytes of the file as saved, enough to tell UTF-8 from Mazowia;
// none of a FIFO or a device, whose opening or reading could block.
std::string fileStart(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string bytes(1 << 16, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A full buffer counts as cut even when the file is exactly 65536 bytes long; that only costs
  // its last character in the test.
  const bool cut = in.gcount() == static_cast<std::streamsize>(bytes.size());
  bytes.resize(static_cast<size_t>(in.gcount()));
  // A sequence cut by the read's end is no fault of the file's.
  while (cut && !bytes.empty() && (static_cast<uint8_t>(bytes.back()) & 0xC0) == 0x80) bytes.pop_back();
  // The loop has dropped the continuation bytes, and this drops their lead byte: an end of E2 82
  // loses 82 above and E2 here.
  if (cut && !bytes.empty() && static_cast<uint8_t>(bytes.back()) >= 0xC0) bytes.pop_back();
  return bytes;
}

}  // namespace

Document::Document(std::string uri, std::string path, int64_t version, std::string text, ByteMeaning meaning)
    : uri_(std::move(uri)), path_(std::move(path)), version_(version), text_(std::move(text)), meaning_(meaning) {}

// The reference holds until the next apply, which destroys the cached bytes.
const KcBytes& Document::kcBytes() {
  if (!kcBytes_) kcBytes_ = toKcBytes(text_, meaning_);
  return *kcBytes_;
}

void Document::apply(const TextChange& change, PositionEncoding encoding) {
  kcBytes_.reset();
  if (!change.range) {
    text_ = change.text;
    return;
  }
  const TextLines lines(text_);
  const size_t from = lines.offsetOf(change.range->first, encoding);
  // A range whose end lies before its start becomes an insertion: from 10 and to 7 give length 0.
  // Unchecked, the unsigned difference would wrap and the replace would delete the rest of the
  // text.
  const size_t to = std::max(from, lines.offsetOf(change.range->second, encoding));
  text_.replace(from, to - from, change.text);
}

Document& DocumentStore::open(const std::string& uri, const std::string& path, int64_t version, std::string text) {
  // A missing or empty file gives no bytes, which pass as UTF-8, so a new document is a Mazowia
  // one.
  const ByteMeaning meaning = isUtf8(fileStart(path)) ? ByteMeaning::mazowia : ByteMeaning::latin1;
  // try_emplace leaves an existing entry alone, so the old one must go first for a reopened URI to
  // get its new text. Pointers to the old Document end here.
  documents_.erase(uri);
  return documents_.try_emplace(uri, uri, normalPath(path), version, std::move(text), meaning).first->second;
}

Document* DocumentStore::find(const std::string& uri) {
  const auto found = documents_.find(uri);
  return found != documents_.end() ? &found->second : nullptr;
}

Document* DocumentStore::findByPath(const std::string& path) {
  const std::string normal = normalPath(path);
  // Both sides have been through normalPath, the stored one in open, so plain equality is enough.
  for (auto& [uri, document] : documents_)
    if (document.path() == normal) return &document;
  return nullptr;
}

}  // namespace kcls
