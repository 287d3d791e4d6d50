/*
 * Builds a dialog from a list of fields, runs it modally and copies the answers back. The values
 * travel in a data list with one string per field, in the order the input lines are inserted, so
 * position alone ties an answer to its field.
 */
#include "kcdbg/ask_dialog.h"

#include <algorithm>

#include "tui/app/program.h"
#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/controls/input_line.h"
#include "tui/controls/polish_words.h"
#include "tui/controls/static_text.h"

namespace kcdbg {

namespace {

using tui::Rect;

constexpr int dialogWidth = 46, inputLength = 60;
constexpr int rowsPerField = 3;  // label, line, a free row

tui::Dialog* makeDialog(const std::string& title, const std::vector<AskedField>& fields) {
  // Two fields give 2 + 6 + 3 = 11 rows: the buttons take rows 8 and 9, and the frame row 10.
  const int height = 2 + static_cast<int>(fields.size()) * rowsPerField + 3;
  auto* d = new tui::Dialog(Rect(0, 0, dialogWidth, height), title);
  d->options |= tui::ofCentered;
  int y = 2;
  for (const AskedField& f : fields) {
    // Made before its label, which needs the pointer to it.
    auto* input = new tui::InputLine(Rect(3, y + 1, dialogWidth - 3, y + 2), inputLength);
    d->insert(input);
    d->insert(new tui::Label(Rect(2, y, dialogWidth - 3, y + 1), f.label, input));
    y += rowsPerField;
  }
  // The middle is column 23, so the buttons span 11 to 21 and 25 to 35.
  const int buttons = dialogWidth / 2;
  d->insert(new tui::Button(Rect(buttons - 12, y, buttons - 2, y + 2), std::string(tui::polish::okButton), tui::cmOK,
                            tui::bfDefault));
  d->insert(new tui::Button(Rect(buttons + 2, y, buttons + 12, y + 2), std::string(tui::polish::cancelButton),
                            tui::cmCancel));
  d->selectNext(false);
  return d;
}

}  // namespace

bool askFields(const std::string& title, std::vector<AskedField>& fields) {
  tui::Program* app = tui::Program::application();
  // With no application running, the question counts as cancelled.
  if (!app) return false;
  tui::DialogData data;
  for (const AskedField& f : fields) data.emplace_back(f.value);
  if (app->executeDialog(makeDialog(title, fields), &data) == tui::cmCancel) return false;
  for (size_t i = 0; i < fields.size(); ++i) fields[i].value = std::get<std::string>(data[i]);
  return true;
}

}  // namespace kcdbg
