// The long differential run: COUNT random cases (singles and streams, nine
// to one) from SEED, each mismatch printed with its bytes and the registers
// before and after on both sides, the first ones kept in the mismatch file.
//   runner_cpu_differential COUNT SEED
// Now and then unicorn aborts translating bytes a jump lands in (LOCK before
// some forms, FF /3 or /5 on a register); the cases run in a child process,
// so that such a case is counted and skipped and the run goes on after it.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "tests/runner/cpu/differential.h"
#include "tests/runner/cpu/mismatch_log.h"
#include "tests/runner/cpu/processor_engine.h"
#include "tests/runner/cpu/unicorn_engine.h"

namespace {

constexpr uint64_t printedAtMost = 100;
constexpr const char* mismatchFile = "/tmp/cpu_mismatches.txt";

// What the children share with the parent: where the run stands.
struct Progress {
  uint64_t next = 0, compared = 0, limitFaults = 0, codeOverwritten = 0, mismatches = 0, aborted = 0;
  char current[256] = {};  // the bytes of the case being run
};

// A whole unsigned number, decimal or 0x hex.
bool parse(const char* text, uint64_t& value) {
  char* end = nullptr;
  value = std::strtoull(text, &end, 0);
  return end != text && *end == 0;
}

// Case i of the seed, the same whichever process runs it.
cputest::Case caseNumber(uint64_t seed, uint64_t i) {
  cputest::Random random(seed * 0x9E3779B97F4A7C15u + i);
  return i % 10 == 9 ? cputest::randomStream(random) : cputest::randomSingle(random);
}

// Compares cases from p.next on, keeping p up to date as it goes.
void runCases(Progress& p, uint64_t count, uint64_t seed, bool freshLog) {
  cputest::ProcessorEngine ours;
  cputest::UnicornEngine oracle;
  cputest::Differential differential(ours, oracle, seed);
  cputest::MismatchLog log(mismatchFile, freshLog);
  for (; p.next < count; ++p.next) {
    cputest::Case c = caseNumber(seed, p.next);
    std::snprintf(p.current, sizeof p.current, "%s", cputest::hexBytes(c.code()).c_str());
    cputest::Verdict v = differential.check(c);
    p.limitFaults += v == cputest::Verdict::limitFault;
    p.codeOverwritten += v == cputest::Verdict::codeOverwritten;
    if (v == cputest::Verdict::limitFault || v == cputest::Verdict::codeOverwritten) continue;
    ++p.compared;
    if (v != cputest::Verdict::differs) continue;
    log.add(c, differential);
    if (++p.mismatches <= printedAtMost)
      std::printf("case %llu\n%s\n", static_cast<unsigned long long>(p.next),
                  cputest::describeMismatch(c, differential).c_str());
    std::fflush(stdout);  // before unicorn may abort
  }
}

// Runs the cases in a child process, and again after a case that aborted
// unicorn, from the case past it. False where no child could be started.
bool runInChildren(Progress& p, uint64_t count, uint64_t seed) {
  for (bool first = true; p.next < count; first = false) {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
      runCases(p, count, seed, first);
      _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0) return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) break;
    std::printf("unicorn aborted at case %llu: %s\n", static_cast<unsigned long long>(p.next), p.current);
    ++p.aborted;
    ++p.next;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t count = 0, seed = 0;
  if (argc != 3 || !parse(argv[1], count) || !parse(argv[2], seed)) {
    std::fprintf(stderr, "usage: %s COUNT SEED\n", argv[0]);
    return 2;
  }
  void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (shared == MAP_FAILED) {
    std::perror("mmap");
    return 2;
  }
  Progress& p = *new (shared) Progress;
  if (!runInChildren(p, count, seed)) {
    std::perror("fork");
    return 2;
  }
  auto n = [](uint64_t v) { return static_cast<unsigned long long>(v); };
  std::printf(
      "compared %llu cases (seed %llu); left out %llu at an offset past FFFFh, %llu storing into code that "
      "had run, %llu that aborted unicorn; %llu mismatches\n",
      n(p.compared), n(seed), n(p.limitFaults), n(p.codeOverwritten), n(p.aborted), n(p.mismatches));
  return p.mismatches == 0 ? 0 : 1;
}
