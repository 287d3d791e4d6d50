// Text between the page and the code page: encode, decode, the glyphs.
#include "web/module/exports.h"
#include "web/module/reply.h"
#include "web/module/text.h"

using namespace kolcan::web;

// Parts: the Mazowia bytes; then per unmapped character 12 bytes: line, column, code point.
KOLCAN_EXPORT(kolcan_encode) const uint8_t* kolcanEncode(const uint8_t* utf8, uint32_t size) {
  const Encoded encoded = encode(bytesAt(utf8, size));
  std::string unmapped;
  for (const Unmapped& u : encoded.unmapped)
    for (uint32_t value : {u.line, u.column, static_cast<uint32_t>(u.character)})
      for (int i = 0; i < 4; ++i) unmapped += static_cast<char>(value >> (8 * i) & 0xFF);
  Reply& reply = newReply();
  reply.addPart(encoded.bytes);
  reply.addPart(unmapped);
  return reply.finish();
}

KOLCAN_EXPORT(kolcan_decode) const uint8_t* kolcanDecode(const uint8_t* bytes, uint32_t size) {
  Reply& reply = newReply();
  reply.addPart(decode(bytesAt(bytes, size)));
  return reply.finish();
}

// One part per screen byte, its glyph in UTF-8.
KOLCAN_EXPORT(kolcan_glyphs) const uint8_t* kolcanGlyphs() {
  Reply& reply = newReply();
  for (int code = 0; code < 256; ++code) reply.addPart(glyphText(static_cast<uint8_t>(code)));
  return reply.finish();
}
