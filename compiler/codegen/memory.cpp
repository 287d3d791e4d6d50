// LADUJ and USTAW: the string load and store of one element through SI and DI.
#include <array>
#include <string_view>

#include "compiler/compile_state.h"
#include "compiler/current_source.h"
#include "compiler/emit.h"
#include "compiler/errors.h"
#include "compiler/handlers.h"

namespace kc {

namespace {

struct ElementSize {
  std::string_view word;  // the whole rest of the line, upper-cased
  uint8_t load;           // lodsb | lodsw
  uint8_t store;          // stosb | stosw
};

// clang-format off
constexpr std::array<ElementSize, 3> elementSizes = {{
    {"",      0xAC, 0xAA},
    {"BAJT",  0xAC, 0xAA},
    {"SLOWO", 0xAD, 0xAB},
}};
// clang-format on

// The size word replaces the statement word, so error 1 quotes the bad size.
const ElementSize& readElementSize() {
  state().currentWord = readRestOfLineUpperCase();
  for (const ElementSize& size : elementSizes)
    if (size.word == state().currentWord) return size;
  raiseError(errUnknownCommand);
}

}  // namespace

// LADUJ [BAJT | SLOWO]  ->  AC | AD
void compileLaduj() { emit({readElementSize().load}); }

// USTAW [BAJT | SLOWO]  ->  AA | AB
void compileUstaw() { emit({readElementSize().store}); }

}  // namespace kc
