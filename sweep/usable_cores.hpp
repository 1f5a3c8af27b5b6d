// How many threads a sweep may keep busy.
#pragma once

namespace varlock {

// The number of cores this process may run on (its CPU affinity), at least 1.
int UsableCores();

}  // namespace varlock
