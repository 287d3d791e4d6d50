// The protocol's small shapes in JSON: positions, ranges, locations.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "kcls/text_lines.h"

namespace kcls {

using Json = nlohmann::json;

inline Json positionJson(Position position) { return {{"line", position.line}, {"character", position.character}}; }
inline Json rangeJson(Position start, Position end) {
  return {{"start", positionJson(start)}, {"end", positionJson(end)}};
}
inline Json locationJson(const std::string& uri, Position start, Position end) {
  return {{"uri", uri}, {"range", rangeJson(start, end)}};
}
// Throws nlohmann's exceptions for a malformed position: the dispatcher
// answers those with "invalid params".
inline Position positionFrom(const Json& json) {
  return {json.at("line").get<uint32_t>(), json.at("character").get<uint32_t>()};
}

}  // namespace kcls
