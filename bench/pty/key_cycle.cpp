#include "key_cycle.hpp"

#include <chrono>
#include <stdexcept>
#include <utility>

namespace varlock::bench {

namespace {

using namespace std::chrono_literals;

constexpr Clock::duration kSilence = 300ms;
constexpr Clock::duration kTimeout = 10s;

}  // namespace

std::string Picture(const VtScreen& screen) {
  std::string picture;
  for (int row = 0; row < screen.Rows(); ++row) picture += "|" + screen.RowText(row) + "|\n";
  picture += "cursor at row " + std::to_string(screen.CursorRow() + 1) + ", column " +
             std::to_string(screen.CursorColumn() + 1) + "\n";
  return picture;
}

namespace {

std::string Describe(const VtCell& cell) {
  const CellLook& look = cell.look;
  std::string text = "'" + std::string(1, cell.ch < 0x80 ? static_cast<char>(cell.ch) : '?') +
                     "' colours " + std::to_string(look.foreground) + " on " +
                     std::to_string(look.background);
  if (look.bold) text += " bold";
  if (look.underline) text += " underline";
  if (look.italic) text += " italic";
  if (look.blink) text += " blink";
  if (look.reverse) text += " reverse";
  return text;
}

}  // namespace

std::string Differences(const VtScreen& screen, const Snapshot& shot) {
  if (shot.columns != screen.Columns() || shot.rows != screen.Rows()) return "another size\n";
  std::string differences;
  int shown = 0;
  for (int row = 0; row < shot.rows && shown < 10; ++row) {
    for (int column = 0; column < shot.columns && shown < 10; ++column) {
      const VtCell& want = shot.cells[static_cast<std::size_t>(row * shot.columns + column)];
      const VtCell& have = screen.At(row, column);
      if (want == have) continue;
      differences += "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1) +
                     ": " + Describe(have) + " instead of " + Describe(want) + "\n";
      ++shown;
    }
  }
  if (shot.cursor_row != screen.CursorRow() || shot.cursor_column != screen.CursorColumn()) {
    differences += "the cursor at row " + std::to_string(screen.CursorRow() + 1) + ", column " +
                   std::to_string(screen.CursorColumn() + 1) + " instead of row " +
                   std::to_string(shot.cursor_row + 1) + ", column " +
                   std::to_string(shot.cursor_column + 1) + "\n";
  }
  if (shot.cursor_visible != screen.Shot().cursor_visible) differences += "cursor visibility\n";
  return differences;
}

KeyCycle::KeyCycle(PtySession& session, std::string name, std::vector<KeyStep> steps,
                   std::function<bool(const VtScreen&)> complete)
    : session_(session),
      name_(std::move(name)),
      steps_(std::move(steps)),
      complete_(std::move(complete)),
      expected_(steps_.size()) {}

bool KeyCycle::Learned() const {
  for (const auto& shot : expected_) {
    if (!shot) return false;
  }
  return true;
}

const Snapshot& KeyCycle::Current() const {
  return *expected_[last_];
}

void KeyCycle::NextTimed() {
  for (;;) {
    const bool timed = steps_[next_].timed;
    Next();
    if (timed) return;
  }
}

void KeyCycle::Forget() {
  CountPending();
  microseconds_.clear();
  bytes_.clear();
}

void KeyCycle::Close() {
  CountPending();
}

void KeyCycle::CountPending() {
  session_.Drain();
  if (pending_) bytes_.push_back(session_.BytesReceived() - pending_from_);
  pending_ = false;
}

void KeyCycle::Next() {
  CountPending();
  const KeyStep& step = steps_[next_];
  std::optional<Snapshot>& expected = expected_[next_];
  const std::size_t bytes_before = session_.BytesReceived();
  const Clock::time_point sent = Clock::now();
  session_.Send(step.keys);
  if (!expected) {
    const bool settled = session_.Settle(kSilence, kTimeout);
    if (!settled || session_.OutputEnded()) {
      throw std::runtime_error(name_ + ": no settled screen after the keys of step " +
                               std::to_string(next_ + 1) + ":\n" + Picture(session_.Screen()));
    }
    if (step.timed && !complete_(session_.Screen())) {
      throw std::runtime_error(name_ + ": step " + std::to_string(next_ + 1) +
                               " does not end at the screen wanted:\n" +
                               Picture(session_.Screen()));
    }
    expected = session_.Screen().Shot();
  } else {
    const Snapshot& want = *expected;
    if (!session_.WaitFor([&want](const VtScreen& screen) { return screen.Shows(want); },
                          kTimeout)) {
      throw std::runtime_error(name_ + ": step " + std::to_string(next_ + 1) +
                               " did not reach the screen it reached before:\n" +
                               Picture(session_.Screen()) + Differences(session_.Screen(), want));
    }
    if (step.timed) {
      const auto elapsed = session_.LastArrival() - sent;
      microseconds_.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
      pending_ = true;
      pending_from_ = bytes_before;
    }
  }
  last_ = next_;
  next_ = (next_ + 1) % steps_.size();
}

}  // namespace varlock::bench
