#include <gtest/gtest.h>

#include "tests/compiler/support/golden.h"

namespace {

using golden::expectCodes;
using golden::expectErrors;

TEST(LoadStore, ElementSizes) {
  expectCodes({
      {"LADUJ", "AC"},
      {"\x9C"
       "ADUJ BAJT",
       "AC"},  // the Mazowia L-stroke form
      {"\x92"
       "aduj",
       "AC"},
      {"LADUJ SLOWO", "AD"},
      {"LADUJ slowo", "AD"},
      {"USTAW", "AA"},
      {"USTAW BAJT", "AA"},
      {"USTAW SLOWO", "AB"},
      {"ustaw bajt", "AA"},
  });
}

// The whole rest of the line must be the size word; the message shows it.
TEST(LoadStore, AnyOtherParameterIsError1) {
  expectErrors({
      {"LADUJ S\x9COWO", 1, "Nieznana komenda \"S\x9COWO\""},
      {"LADUJ WORD", 1, "Nieznana komenda \"WORD\""},
      {"LADUJ  BAJT", 1, "Nieznana komenda \" BAJT\""},
      {"LADUJ BAJT ", 1, "Nieznana komenda \"BAJT \""},
      {"USTAW SLOWO,", 1, "Nieznana komenda \"SLOWO,\""},
  });
}

}  // namespace
