#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/scripted_keys.hpp"
#include "model/design_row.hpp"
#include "shell/driver.hpp"

namespace varlock {
namespace {

// What the observer saw, a value of T (or nothing) each time.
std::vector<std::optional<double>> TopLengthsSeen(std::u32string keys) {
  ScriptedKeys script(std::move(keys));
  Console console(script);
  std::vector<std::optional<double>> seen;
  RunVarlock(console, {}, {}, [&](const std::optional<TypedDesign>& design) {
    seen.push_back(design ? std::optional<double>((*design)[0]) : std::nullopt);
  });
  return seen;
}

const std::u32string kAfterTop = U"10\r10.4\r2\r25\r30\r30\r2\r50\r3300\r200\r137\r100\r";

TEST(TypedDesignObserverTest, SeesTheValuesAsTypedNotRaisedToTheirLimits) {
  // T below its lower limit of 0.01 m: held raised, typed as it was.
  EXPECT_EQ(TopLengthsSeen(U"E-5\r" + kAfterTop),
            (std::vector<std::optional<double>>{std::nullopt, -5.0}));
}

TEST(TypedDesignObserverTest, SeesEachChangeAndNothingOnceANewDesignBegins) {
  EXPECT_EQ(TopLengthsSeen(U"E31\r" + kAfterTop + U"T40\rRE"),
            (std::vector<std::optional<double>>{std::nullopt, 31.0, 40.0, std::nullopt}));
}

}  // namespace
}  // namespace varlock
