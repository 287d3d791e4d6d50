/*
 * Turns one compile's result into lists of protocol diagnostics, keyed by file URI. Every file the
 * compile read first gets an empty list, so that publishing it wipes what the client showed
 * before; warnings about characters of open documents go in next, then kc's own records in their
 * order. kc counts lines and columns from 1 in its own bytes, so each place is converted through a
 * view of its file, and the records of one call share these views.
 */
#include "kcls/published_diagnostics.h"

#include <cstdio>

#include "kcls/file_uri.h"
#include "kcls/source_view.h"

namespace kcls {

namespace {

enum Severity { error = 1, warning = 2 };

// The range of kc's place: the word that starts there, at least a character.
Json rangeOf(const kc::DiagnosticPlace& place, const SourceView* view, PositionEncoding encoding) {
  if (!view || place.line == 0) return rangeJson({}, {});
  const std::string_view line = view->kcLine(place.line - 1);
  size_t end = place.column > 0 ? place.column - 1 : 0;
  while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
  // The end is exclusive and columns count from 1: for PISZ at column 5 the scan stops at 8, which
  // gives 9. On a blank it stops at once and gives 5, so column + 1 widens the range to 6.
  const uint64_t endColumn = std::max<uint64_t>(end + 1, place.column + 1);
  return rangeJson(view->position(place.line, place.column, encoding), view->position(place.line, endColumn, encoding));
}

// Each file's view, read once.
class Views {
public:
  explicit Views(Workspace& workspace) : workspace_(workspace) {}
  const SourceView* of(const std::string& path) {
    // A file that can't be read is remembered as null too, so it isn't tried again for each
    // record.
    auto [known, added] = views_.try_emplace(normalPath(path));
    if (added) known->second = SourceView::of(known->first, workspace_.documents());
    return known->second.get();
  }

private:
  Workspace& workspace_;
  std::map<std::string, std::unique_ptr<SourceView>> views_;
};

Json diagnosticOf(const kc::DiagnosticRecord& record, Views& views, PositionEncoding encoding) {
  Json diagnostic = {{"range", rangeOf(record.place, views.of(record.place.file), encoding)},
                     {"severity", record.errorCode ? error : warning},
                     {"source", "kc"},
                     {"message", record.message}};
  if (record.errorCode) diagnostic["code"] = record.errorCode;
  Json related = Json::array();
  for (const kc::DiagnosticPlace& site : record.includedFrom) {
    Json range = rangeOf(site, views.of(site.file), encoding);
    related.push_back(
        {{"location", {{"uri", uriOfPath(site.file)}, {"range", range}}}, {"message", "w pliku wstawionym stad"}});
  }
  if (!related.empty()) diagnostic["relatedInformation"] = related;
  return diagnostic;
}

std::string hexOf(char32_t point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(point));
  return text;
}

void addLackingCharacters(Document& document, PositionEncoding encoding, Json& list) {
  if (document.kcBytes().lacking.empty()) return;
  const TextLines lines(document.text());
  for (const LackingCharacter& lacking : document.kcBytes().lacking) {
    const Position start = lines.positionOfCharacter(lacking.line, lacking.characters, encoding);
    const Position end = lines.positionOfCharacter(lacking.line, lacking.characters + 1, encoding);
    list.push_back({{"range", rangeJson(start, end)},
                    {"severity", warning},
                    {"source", "kcls"},
                    {"message", "znaku " + hexOf(lacking.codePoint) + " nie ma w kodzie Mazowia: kc czyta \"?\""}});
  }
}

}  // namespace

std::map<std::string, Json> diagnosticsOf(const Analysis& analysis, Workspace& workspace) {
  std::map<std::string, Json> byUri;
  Views views(workspace);
  for (const std::string& file : analysis.files) {
    Json& list = byUri[uriOfPath(file)] = Json::array();
    if (Document* document = workspace.documents().findByPath(file))
      addLackingCharacters(*document, workspace.encoding(), list);
  }
  // A record may name a file outside the list above: the null that [] then creates turns into an
  // array at push_back.
  for (const kc::DiagnosticRecord& record : analysis.compiled.records)
    byUri[uriOfPath(normalPath(record.place.file))].push_back(diagnosticOf(record, views, workspace.encoding()));
  return byUri;
}

}  // namespace kcls
