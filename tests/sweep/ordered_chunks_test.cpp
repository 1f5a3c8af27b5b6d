#include "sweep/ordered_chunks.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/unprivileged.hpp"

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

TEST(ProduceInOrder, OneWorkerStartsNoThread) {
  const std::thread::id caller = std::this_thread::get_id();
  bool elsewhere = false;
  std::string out;
  ProduceInOrder(
      1000, 10, 1,
      [&](std::size_t begin, std::size_t end, std::string& text) {
        elsewhere = elsewhere || std::this_thread::get_id() != caller;
        WriteRows(begin, end, text);
      },
      [&](const std::string& text) {
        out += text;
        return true;
      });
  EXPECT_FALSE(elsewhere);
  EXPECT_EQ(out, Sequential(1000));
}

// Where no thread can be started (a user at the limit of their processes),
// the rows still come, all of them, in order.
TEST(ProduceInOrder, WithoutThreadsToBeHadWorksOnTheCallingThread) {
  const auto outcome = testing::RunUnprivileged([](std::string& report) {
    const rlimit none{1, 1};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0) return 3;
    std::string out;
    const bool completed = ProduceInOrder(1000, 10, 4, WriteRows, [&](const std::string& text) {
      out += text;
      return true;
    });
    report = out == Sequential(1000) ? "" : out.substr(0, 100);
    return completed ? 0 : 1;
  });
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.report, "");
}

}  // namespace
}  // namespace varlock
