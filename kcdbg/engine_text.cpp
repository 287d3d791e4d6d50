/*
 * Fills the "%s" places of the debugger's texts and rewords the engine's reasons by a table of
 * known beginnings and one known ending; text that matches nothing comes back unchanged.
 */
#include "kcdbg/engine_text.h"

#include "kcdbg/texts.h"

namespace kcdbg {

std::string withValue(std::string_view text, std::string_view value) {
  const size_t at = text.find("%s");
  if (at == std::string_view::npos) return std::string(text);
  return std::string(text.substr(0, at)).append(value).append(text.substr(at + 2));
}

std::string withValues(std::string_view text, std::string_view first, std::string_view second) {
  const std::string once = withValue(text, first);
  const size_t at = text.find("%s");
  if (at == std::string_view::npos) return once;
  // The search starts behind the inserted first value, so a "%s" inside that value is not taken
  // for the second place.
  const size_t secondAt = once.find("%s", at + first.size());
  if (secondAt == std::string::npos) return once;
  return once.substr(0, secondAt).append(second).append(once.substr(secondAt + 2));
}

std::string shownEngineText(const std::string& reason) {
  // The first entry that begins the reason wins, and the rest of the reason is kept.
  for (const texts::EngineText& t : texts::engineTexts)
    if (reason.starts_with(t.engine)) return std::string(t.shown) + reason.substr(t.engine.size());
  if (reason.ends_with(texts::notByteOrWord))
    return reason.substr(0, reason.size() - texts::notByteOrWord.size()) + std::string(texts::notByteOrWordShown);
  return reason;
}

}  // namespace kcdbg
