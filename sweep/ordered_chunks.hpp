// Work on a long run of rows spread over several threads, in chunks, while
// the chunks are still taken in order: a few chunks ahead at most, so that
// memory stays the same however many rows there are.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace varlock {

// Rows [0, rows) in chunks of `chunk_rows`. `produce(begin, end, text)` fills
// `text` (cleared before) for the rows of one chunk, on one of `workers`
// threads; `consume(text)` takes the chunks in row order on the calling
// thread and returns false to stop. With one worker everything runs on the
// calling thread, which starts no thread; so it does where the system has
// no thread to give. Returns false when consume stopped. An exception thrown
// by produce or consume, on any thread, stops the work and is thrown on to
// the caller.
bool ProduceInOrder(std::size_t rows, std::size_t chunk_rows, int workers,
                    const std::function<void(std::size_t, std::size_t, std::string&)>& produce,
                    const std::function<bool(const std::string&)>& consume);

}  // namespace varlock
