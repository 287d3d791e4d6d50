#include "tests/programs/examples.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace programs {

std::string exampleSource(const std::string& name) {
  std::ifstream in(std::string(KOLCAN_EXAMPLES_DIR) + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no example " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace programs
