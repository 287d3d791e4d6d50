#include "compiler/handlers.h"

namespace kc {
void compileTworzKatalog() {}
void compileUsunKatalog() {}
void compileZmienKatalog() {}
void compileUsunPlik() {}
void compileZmienNazwe() {}
void compileTworzPlik() {}
void compileOtworz() {}
void compileZamknij() {}
}  // namespace kc
