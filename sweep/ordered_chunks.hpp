// Work on a long run of rows spread over several threads, in chunks, while
// the chunks are still taken in order: a few chunks ahead at most, so that
// memory stays the same however many rows there are.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace varlock {

// The number of cores this process may run on (its CPU affinity), at least 1.
int UsableCores();

// Rows [0, rows) in chunks of `chunk_rows`. `produce(begin, end, text)` fills
// `text` (cleared before) for the rows of one chunk, on one of `workers`
// threads; `consume(text)` takes the chunks in row order on the calling
// thread and returns false to stop. With one worker everything runs on the
// calling thread. Returns false when consume stopped. An exception thrown by
// produce or consume stops the work and is thrown on.
bool ProduceInOrder(std::size_t rows, std::size_t chunk_rows, int workers,
                    const std::function<void(std::size_t, std::size_t, std::string&)>& produce,
                    const std::function<bool(const std::string&)>& consume);

}  // namespace varlock
