#include "entry/number_reader.hpp"

#include <gtest/gtest.h>

#include "console/scripted_keys.hpp"

namespace varlock {
namespace {

TEST(NumberReaderTest, SeveralNumbersOnOneLineFeedTheNextReads) {
  ScriptedKeys keys(U"  12 \t34   56\r");
  Console console(keys);
  NumberReader reader;
  EXPECT_EQ(reader.NextRun(console), "12");
  EXPECT_EQ(reader.NextRun(console), "34");
  EXPECT_EQ(reader.Pending(), "   56");
  EXPECT_EQ(keys.Remaining(), 0u);
  EXPECT_EQ(reader.NextRun(console), "56");
}

TEST(NumberReaderTest, EmptyLinesDoNotEndTheRead) {
  ScriptedKeys keys(U"\r   \r8\r");
  Console console(keys);
  NumberReader reader;
  EXPECT_EQ(reader.NextRun(console), "8");
}

TEST(NumberReaderTest, DiscardingDropsTheRestOfTheLine) {
  ScriptedKeys keys(U"1x 2 3\r4\r");
  Console console(keys);
  NumberReader reader;
  EXPECT_EQ(reader.NextRun(console), "1x");
  reader.DiscardLine();
  EXPECT_EQ(reader.NextRun(console), "4");
}

}  // namespace
}  // namespace varlock
