#include "sweep/ordered_chunks.hpp"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>

namespace varlock {
namespace {

void WriteRows(std::size_t begin, std::size_t end, std::string& text) {
  for (std::size_t row = begin; row < end; ++row) text += std::to_string(row) + "\n";
}

std::string Sequential(std::size_t rows) {
  std::string text;
  WriteRows(0, rows, text);
  return text;
}

struct Shape {
  std::size_t rows;
  std::size_t chunk_rows;
  int workers;
};

class ChunksInOrder : public ::testing::TestWithParam<Shape> {};

TEST_P(ChunksInOrder, ComeOutAsOneThreadWritesThemWithFewInFlight) {
  const Shape shape = GetParam();
  std::atomic<int> in_flight = 0;
  std::atomic<int> most_in_flight = 0;
  std::string out;
  const bool completed = ProduceInOrder(
      shape.rows, shape.chunk_rows, shape.workers,
      [&](std::size_t begin, std::size_t end, std::string& text) {
        const int now = ++in_flight;
        int most = most_in_flight;
        while (now > most && !most_in_flight.compare_exchange_weak(most, now)) {
        }
        WriteRows(begin, end, text);
      },
      [&](const std::string& text) {
        out += text;
        --in_flight;
        return true;
      });
  EXPECT_TRUE(completed);
  EXPECT_EQ(out, Sequential(shape.rows));
  EXPECT_LE(most_in_flight, std::max(1, 2 * shape.workers));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChunksInOrder,
                         ::testing::Values(Shape{0, 10, 4}, Shape{1, 10, 4}, Shape{10, 10, 4},
                                           Shape{1000, 7, 1}, Shape{1000, 7, 5}, Shape{1000, 1, 16},
                                           Shape{100000, 256, 3}));

TEST(ProduceInOrder, StopsWhenTheOutputFails) {
  for (int workers : {1, 4}) {
    std::size_t consumed = 0;
    const bool completed = ProduceInOrder(1000, 10, workers, WriteRows,
                                          [&](const std::string&) { return ++consumed < 3; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(consumed, 3u) << workers << " workers";
  }
}

TEST(ProduceInOrder, PassesOnAFailureOfAWorker) {
  for (int workers : {1, 4}) {
    std::string out;
    EXPECT_THROW(ProduceInOrder(
                     1000, 10, workers,
                     [](std::size_t begin, std::size_t end, std::string& text) {
                       if (begin == 500) throw std::runtime_error("no memory");
                       WriteRows(begin, end, text);
                     },
                     [&](const std::string& text) {
                       out += text;
                       return true;
                     }),
                 std::runtime_error);
    EXPECT_EQ(out, Sequential(1000).substr(0, out.size()));
    EXPECT_LE(out.size(), Sequential(500).size());
  }
}

TEST(UsableCores, AreTheCoresThatTheThreadMayRunOn) {
  cpu_set_t all;
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(UsableCores(), CPU_COUNT(&all));
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(UsableCores(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

}  // namespace
}  // namespace varlock
