// Preloaded into the program by an end-to-end case: with
// VARLOCK_CRASH_AT_TRUNCATE set, the first ftruncate kills the process, as
// a crash or a power cut would in the middle of a write in place.
#include <dlfcn.h>
#include <sys/types.h>

#include <csignal>
#include <cstdlib>

namespace {

int Truncate(const char* name, int fd, off64_t length) {
  if (std::getenv("VARLOCK_CRASH_AT_TRUNCATE") != nullptr) std::raise(SIGKILL);
  using Real = int (*)(int, off64_t);
  const auto real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, name));
  return real(fd, length);
}

}  // namespace

// Both names: which one the program calls depends on how it was built.
extern "C" int ftruncate(int fd, off_t length) {
  return Truncate("ftruncate", fd, length);
}

extern "C" int ftruncate64(int fd, off64_t length) {
  return Truncate("ftruncate64", fd, length);
}
