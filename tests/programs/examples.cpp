/*
 * Loads example programs from the directory set at build time and builds the guessing game's
 * transcript for a given secret digit.
 */
#include "tests/programs/examples.h"

#include <cstdio>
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

std::string expectedZgadnijOutput(int secret, bool digitsEchoed) {
  using namespace std::string_literals;
  const std::string prompt = "Zgadnij cyfr\x91 od 0 do 9: ";
  auto guessed = [&](int digit) { return prompt + (digitsEchoed ? std::to_string(digit) : "") + "\r\n"; };
  std::string text = "Jak masz na imi\x91? Ola\r\r\n";
  // The digits come in rising order, so each miss is too low: secret 4 gives four misses, and
  // tries is "005".
  for (int digit = 0; digit < secret; ++digit) text += guessed(digit) + "Za ma\x92o!\r\n";
  char tries[16];
  std::snprintf(tries, sizeof tries, "%03d", secret + 1);
  // The s suffix keeps the zero byte after "Ola".
  return text + guessed(secret) +
         "Brawo, Ola\0! Liczba pr\xA2"
         "b: "s +
         tries + "\r\n";
}

}  // namespace programs
