// Every conversion of text/ on a stream of doubles drawn from a seeded
// generator, for comparing one build's digits with another's: the native
// program and the page, run under node, must print the same.
//
//   number_texts COUNT          a hash of each block of 10000 doubles' texts
//   number_texts COUNT BLOCK    the texts of that block, a line a double
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "text/fixed_point.hpp"
#include "text/number_grammar.hpp"
#include "text/shortest_number.hpp"

namespace {

constexpr std::uint64_t kBlock = 10000;

// Raw draws only: the standard fixes mt19937_64's output, not the
// distributions', so both builds see the same doubles.
double DoubleOf(std::mt19937_64& random) {
  const std::uint64_t bits = random();
  double value = 0;
  if (bits % 2 == 0) {
    std::memcpy(&value, &bits, sizeof value);  // any bit pattern
  } else {
    // Sizes a design holds: an exponent near zero and a mantissa cut short.
    const std::uint64_t exponent = 1023 - 40 + (bits >> 1) % 80;
    const std::uint64_t kept = 52 - (bits >> 8) % 53;
    const std::uint64_t mantissa = ((bits >> 12) >> (52 - kept)) << (52 - kept);
    const std::uint64_t pattern =
        (bits & 1ULL << 63) | exponent << 52 | (mantissa & ((1ULL << 52) - 1));
    std::memcpy(&value, &pattern, sizeof value);
  }
  return value;
}

std::string DigitRun(std::mt19937_64& random) {
  std::uint64_t bits = random();
  std::string run;
  const int digits = 1 + static_cast<int>(bits % 25);
  bits /= 25;
  for (int i = 0; i < digits; ++i) run += static_cast<char>('0' + random() % 10);
  if (bits % 2 == 0) run.insert(run.size() - (bits / 2) % static_cast<std::uint64_t>(digits), ".");
  if (bits % 3 == 0) run += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
  return run;
}

std::string Texts(std::mt19937_64& random) {
  const double value = DoubleOf(random);
  const std::uint64_t choice = random();
  std::string line = varlock::ShortestText(value);
  line += ' ' + varlock::FormatFixed(value, 0, static_cast<int>(choice % 21));
  line += ' ' + varlock::FormatExponent(value, static_cast<int>((choice >> 8) % 16));
  line += ' ' + varlock::SignificantText(value, 1 + static_cast<int>((choice >> 16) % 17));
  const std::string run = DigitRun(random);
  const varlock::ParsedNumber number = varlock::ParseNumber(run);
  std::uint64_t read = 0;
  std::memcpy(&read, &number.value, sizeof read);
  char hex[32];
  std::snprintf(hex, sizeof hex, " %d:%016llx", static_cast<int>(number.status),
                static_cast<unsigned long long>(read));
  return line + ' ' + run + hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::uint64_t count = std::strtoull(argv[1], nullptr, 10);
  const bool one_block = argc > 2;
  const std::uint64_t wanted = one_block ? std::strtoull(argv[2], nullptr, 10) : 0;
  std::mt19937_64 random(20261225);
  std::uint64_t hash = 14695981039346656037ULL;
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::string line = Texts(random);
    if (one_block && i / kBlock == wanted) std::printf("%s\n", line.c_str());
    for (const char ch : line + '\n')
      hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
    if (!one_block && (i + 1) % kBlock == 0) {
      std::printf("%llu %016llx\n", static_cast<unsigned long long>(i / kBlock),
                  static_cast<unsigned long long>(hash));
    }
  }
  return 0;
}
