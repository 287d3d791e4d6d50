// KONIEC, procedures, calls, NIC and the jumps.
#include <gtest/gtest.h>

#include "tests/compiler/support/compile_run.h"
#include "tests/compiler/support/golden.h"

namespace {

using kctest::source;

using kctest::BytesCase;

// Empty fixture that only names the suite; the rows come from the instantiation below. Each row
// becomes its own test, named through caseName from its text, and gtest refuses two tests of one
// name.
class FlowBytes : public testing::TestWithParam<BytesCase> {};

TEST_P(FlowBytes, CompilesTo) { kctest::expectCompilesTo(GetParam()); }

// Jumps and calls hold a 16-bit distance counted from the next instruction. In the worked example
// code starts at 100h: PROCEDURA jumps 2 bytes over NIC and the return, the body is at 103h, and
// the call at 105h ends at 108h, so its distance is 103h - 108h = -5, FB FF. A call goes to the
// body, past the procedure's own jump: the forward call's distance is 3. In the nested row A skips
// 9 bytes, B's jump included. The conditional jumps take 4 bytes each, so their distances back to
// :A fall from -4 to -24.
INSTANTIATE_TEST_SUITE_P(
    Flow, FlowBytes,
    testing::Values(
        // clang-format off
        BytesCase{"worked example",
                  source({"PROCEDURA P()", "NIC", "KONIEC P()", ":PETLA", "P()", "SKOK :PETLA", "KONIEC"}),
                  "E9 02 00 90 C3 E8 FB FF E9 FA FF B4 4C CD 21"},
        BytesCase{"KONIEC alone", source({"KONIEC"}), "B4 4C CD 21"},
        BytesCase{"KONIEC and one blank", source({"KONIEC "}), "B4 4C CD 21"},
        BytesCase{"NIC", source({"NIC"}), "90"},
        BytesCase{"jump straight back", source({":A", "SKOK :A"}), "E9 FD FF"},
        BytesCase{"forward jump", source({"SKOK :DALEJ", "NIC", ":DALEJ"}), "E9 01 00 90"},
        BytesCase{"conditional jumps",
                  source({":A", "&SKOK :A", "<>SKOK :A", "<SKOK :A", ">SKOK :A", "<&SKOK :A", ">&SKOK :A"}),
                  "0F 84 FC FF 0F 85 F8 FF 0F 82 F4 FF 0F 87 F0 FF 0F 86 EC FF 0F 83 E8 FF"},
        BytesCase{"forward call", source({"P()", "PROCEDURA P()", "KONIEC P()"}), "E8 03 00 E9 01 00 C3"},
        BytesCase{"early return: the last KONIEC sets the length",
                  source({"PROCEDURA P()", "KONIEC P()", "NIC", "KONIEC P()"}), "E9 03 00 C3 90 C3"},
        BytesCase{"nested procedures skip their own bodies",
                  source({"PROCEDURA A()", "PROCEDURA B()", "NIC", "KONIEC B()", "B()", "KONIEC A()"}),
                  "E9 09 00 E9 02 00 90 C3 E8 FB FF C3"},
        BytesCase{"procedure without brackets can be declared and closed",
                  source({"PROCEDURA P", "KONIEC P"}), "E9 01 00 C3"},
        BytesCase{"lower-case names are upper-cased", source({":petla", "skok :PETLA", "procedura p()", "koniec P()"}),
                  "E9 FD FF E9 01 00 C3"}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

// A suite apart from FlowBytes, since its rows hold an expected error instead of a whole program's
// bytes.
class FlowErrors : public testing::TestWithParam<golden::NamedErrorCase> {};

TEST_P(FlowErrors, Stop) { golden::expectErrorAlone(GetParam().error); }

using Error = golden::NamedErrorCase;
constexpr kc::Pass sizing = kc::Pass::Sizing, emitting = kc::Pass::Emitting;

// A missing label or called procedure is reported in the emitting pass, because it may still be
// declared further on; KONIEC P() needs its procedure already open, so the sizing pass refuses it.
// The bytes in the emitting rows are the code of the statements before the failing one, such as 90
// for NIC. The rest of the line belongs to the name, remark included.
INSTANTIATE_TEST_SUITE_P(
    Flow, FlowErrors,
    testing::Values(
        // clang-format off
        Error{"KONIEC and two blanks names a procedure", {source({"KONIEC  "}), 13, "Nie ma procedury  ", sizing}},
        Error{"KONIEC before the procedure", {source({"KONIEC P()", "PROCEDURA P()"}), 13, "Nie ma procedury P()", sizing}},
        Error{"jump without colon", {source({":PETLA", "NIC", "SKOK PETLA"}), 6, "Nie ma etykiety PETLA", emitting, "90"}},
        Error{"remark after the label", {source({":A", "SKOK :A * wstecz"}), 6, "Nie ma etykiety :A * WSTECZ", emitting, ""}},
        Error{"call with text after it", {source({"PROCEDURA P()", "KONIEC P()", "P() X"}), 13, "Nie ma procedury P()X",
                                          emitting, "E9 01 00 C3"}},
        Error{"call of a missing procedure", {source({"NIC", "Q()"}), 13, "Nie ma procedury Q()", emitting, "90"}},
        // A procedure never closed would jump nowhere: refused after the sizing pass.
        Error{"procedure never closed", {source({"PROCEDURA P()", "NIC"}), 20, "Brak KONIEC procedury P()", sizing}}),
    // clang-format on
    [](const auto& info) { return kctest::caseName(info.param.what); });

}  // namespace
