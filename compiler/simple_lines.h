// Sizing pass: whole lines of remarks, NIC, flag words and byte lists read
// one after another without each statement's own steps.
#pragma once
#include <cstddef>

namespace kc {

// From a line start: the lines of those forms, their code written, up to
// the first line of another form or not wholly buffered, which is left
// unread; gives the count of statements read (0: no line). Each line is
// read as the statement reader and their handlers read it, to the same code
// in both passes.
size_t compileSimpleLines();

}  // namespace kc
