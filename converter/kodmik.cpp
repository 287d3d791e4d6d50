#include "converter/kodmik.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/console_line.h"
#include "common/dos_name.h"
#include "common/replace_cleanup.h"
#include "converter/copy.h"
#include "converter/page_numbers.h"

namespace kodmik {

namespace {

constexpr std::string_view banner = "Kodmik 1.0";
constexpr std::string_view inputNamePrompt = "Podaj nazwe pliku wejsciowego: ";
constexpr std::string_view outputNamePrompt = "Podaj nazwe pliku wyjsciowego: ";
constexpr std::string_view inputPageQuestion = "Jaki jest standard polskich znakow w pliku ";
constexpr std::string_view outputPageQuestion = "Jaki ma byc standard polskich znakow w pliku ";
// clang-format off
constexpr std::array<std::string_view, 4> inputPageMenu = {
    "1 - Mazowia", "2 - Latin II", "3 - CP 1250", "4 - ISO Latin"};
constexpr std::array<std::string_view, 5> outputPageMenu = {
    "0 - Bez polskich liter", "1 - Mazowia", "2 - Latin II", "3 - CP 1250", "4 - ISO Latin"};

constexpr size_t maxNameLength = 255;
// What an unanswered number question counts as: a page no table has.
constexpr int16_t unansweredPage = -1;

// Every way a run ends; the table below, in the same order, gives its exit code and message.
enum class Stop { done, inputMissing, pageNotNumber, outputNotCreatable, inputPageOutOfRange,
                  outputPageOutOfRange, readFailed, writeFailed, oldCopyLeft };
enum class NamedFile { none, input, output, oldCopy };
// clang-format on

struct StopRow {
  Stop stop;
  int exitCode;
  std::string_view message;  // empty: nothing is printed
  NamedFile named;           // the file name printed after the message
};

// clang-format off
constexpr StopRow stopTable[] = {
    {Stop::done,                 0, "",                                          NamedFile::none},
    {Stop::inputMissing,         1, "Brak pliku lub zle wpisana nazwa!",         NamedFile::none},
    {Stop::pageNotNumber,        2, "Zly standard polskich liter! Wybierz 1-4",  NamedFile::none},
    {Stop::outputNotCreatable,   2, "Nie da sie utworzyc pliku ",                NamedFile::output},
    {Stop::inputPageOutOfRange,  3, "",                                          NamedFile::none},
    {Stop::outputPageOutOfRange, 4, "",                                          NamedFile::none},
    {Stop::readFailed,           5, "Blad odczytu pliku ",                       NamedFile::input},
    {Stop::writeFailed,          5, "Blad zapisu pliku ",                        NamedFile::output},
    // A killed run's copy of the output's old text is still beside it.
    {Stop::oldCopyLeft,          6, "Najpierw przywroc lub usun kopie ",         NamedFile::oldCopy},
};
// clang-format on

constexpr bool stopTableInOrder() {
  for (size_t i = 0; i < std::size(stopTable); ++i)
    if (static_cast<size_t>(stopTable[i].stop) != i) return false;
  return true;
}
static_assert(stopTableInOrder());

void print(std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

void printLine(std::string_view text) {
  print(text);
  print("\r\n");
}

// The input file, closed when the run ends.
struct InputFile {
  int fd = -1;
  std::optional<off_t> size;  // a regular file's, when it was opened
  ~InputFile() {
    if (fd >= 0) close(fd);
  }
};

class Run {
public:
  Run(int argc, char** argv) : args_(argv + (argc > 0 ? 1 : 0), argv + argc) {}

  Stop execute();
  int finish(Stop stop);

private:
  const std::string* argument(size_t index) const { return index < args_.size() ? &args_[index] : nullptr; }
  std::string getName(size_t index, std::string_view prompt) const;
  bool getPage(size_t index, std::string_view question, const std::string& fileName,
               std::span<const std::string_view> menu, int16_t& page) const;
  bool openInput();
  Stop openOutput();
  std::string_view namedFile(NamedFile named) const;

  std::vector<std::string> args_;
  std::string inputFileName_;
  std::string outputFileName_;
  InputFile input_;
  OutputFile output_;
};

// A file name from its argument, or typed at the prompt (end of input: empty).
std::string Run::getName(size_t index, std::string_view prompt) const {
  if (const std::string* arg = argument(index)) return *arg;
  print(prompt);
  std::fflush(stdout);
  std::string line;
  common::readConsoleLine(stdin, line);
  if (line.size() > maxNameLength) line.resize(maxNameLength);
  return line;
}

// A code page number from its argument (false when it is no number), or
// asked for with the question and the menu.
bool Run::getPage(size_t index, std::string_view question, const std::string& fileName,
                  std::span<const std::string_view> menu, int16_t& page) const {
  if (const std::string* arg = argument(index)) {
    auto number = convertPageNumber(*arg);
    page = number.value_or(0);
    return number.has_value();
  }
  print(question);
  print(fileName);
  printLine("?");
  for (std::string_view line : menu) printLine(line);
  std::fflush(stdout);
  page = readConsoleNumber(stdin).value_or(unansweredPage);
  return true;
}

bool Run::openInput() {
  auto path = common::resolveExistingPath(inputFileName_);
  if (!path) return false;
  input_.fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (input_.fd < 0 || fstat(input_.fd, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if (S_ISREG(st.st_mode)) input_.size = st.st_size;
  return true;
}

// Also makes the copy of an output that is rewritten in place, which can fail as a write.
Stop Run::openOutput() {
  switch (output_.open(outputFileName_)) {
  case common::ReplaceStatus::cannotCreate:
    return output_.leftCopy().empty() ? Stop::outputNotCreatable : Stop::oldCopyLeft;
  case common::ReplaceStatus::writeFailed: return Stop::writeFailed;
  case common::ReplaceStatus::done: break;
  }
  return Stop::done;
}

Stop Run::execute() {
  printLine(banner);
  inputFileName_ = getName(0, inputNamePrompt);
  if (inputFileName_.empty()) return Stop::done;
  if (!openInput()) return Stop::inputMissing;
  int16_t inputPage = 0;
  int16_t outputPage = 0;
  // The page numbers are checked only after all four inputs, as the dialogue promises.
  if (!getPage(1, inputPageQuestion, inputFileName_, inputPageMenu, inputPage)) return Stop::pageNotNumber;
  outputFileName_ = getName(2, outputNamePrompt);
  if (Stop stop = openOutput(); stop != Stop::done) return stop;
  if (!getPage(3, outputPageQuestion, outputFileName_, outputPageMenu, outputPage)) return Stop::pageNotNumber;
  const PageLetters* from = inputPageLetters(inputPage);
  if (!from) return Stop::inputPageOutOfRange;
  const PageLetters* to = outputPageLetters(outputPage);
  if (!to) return Stop::outputPageOutOfRange;

  std::fflush(stdout);  // the dialogue comes before the converted bytes on standard output
  // Written into the input itself, the input ends where it ended when opened.
  std::optional<off_t> inputSize = output_.writesDirectlyInto(input_.fd) ? input_.size : std::nullopt;
  switch (copyTranslated(output_.inputReader(input_.fd), inputSize, buildTranslationTable(*from, *to), output_)) {
  case CopyResult::readFailed: return Stop::readFailed;
  case CopyResult::writeFailed: return Stop::writeFailed;
  case CopyResult::done: break;
  }
  return output_.commit() ? Stop::done : Stop::writeFailed;
}

// The file name a stop's message ends with.
std::string_view Run::namedFile(NamedFile named) const {
  switch (named) {
  case NamedFile::none: break;
  case NamedFile::input: return inputFileName_;
  case NamedFile::output: return outputFileName_;
  case NamedFile::oldCopy: return output_.leftCopy();
  }
  return {};
}

int Run::finish(Stop stop) {
  const StopRow& row = stopTable[static_cast<size_t>(stop)];
  if (!row.message.empty()) {
    print(row.message);
    printLine(namedFile(row.named));
  }
  std::fflush(stdout);
  if (stop != Stop::done) output_.cancel();
  if (!output_.keptCopy().empty()) common::tellKeptCopy(output_.keptCopy().c_str());
  return row.exitCode;
}

}  // namespace

int runKodmik(int argc, char** argv) {
  common::installReplaceCleanup();
  // A closed pipe on the output is a write error like any other, not a silent death.
  signal(SIGPIPE, SIG_IGN);
  Run run(argc, argv);
  return run.finish(run.execute());
}

}  // namespace kodmik
