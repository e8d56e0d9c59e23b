#include "support/failing_alloc.h"

#include <cstdlib>
#include <new>

#include "core/core.h"

// The line store is reached through the linker's --wrap (tests/CMakeLists.txt),
// so that line records fail with the same countdown.
extern "C" qv::line* __real__ZN2qv16line_store_allocEi(int size);
// The undo history's areas, the same way (qv::undo_realloc).
extern "C" void* __real__ZN2qv12undo_reallocEPvm(void* p, std::size_t n);

namespace qvtest {

namespace {

long successes_left = -1;  // < 0: no failures
long refusals = 0;

// One more allocation: false when it is to fail.
bool may_allocate() {
  if (successes_left == 0) {
    ++refusals;
    return false;
  }
  if (successes_left > 0) --successes_left;
  return true;
}

void* nothrow_alloc(std::size_t n) noexcept {
  return may_allocate() ? std::malloc(n == 0 ? 1 : n) : nullptr;
}

void* throwing_alloc(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

void fail_nothrow_after(long n) {
  successes_left = n;
  refusals = 0;
}

long nothrow_refusals() { return refusals; }

}  // namespace qvtest

extern "C" qv::line* __wrap__ZN2qv16line_store_allocEi(int size) {
  return qvtest::may_allocate() ? __real__ZN2qv16line_store_allocEi(size) : nullptr;
}

extern "C" void* __wrap__ZN2qv12undo_reallocEPvm(void* p, std::size_t n) {
  return qvtest::may_allocate() ? __real__ZN2qv12undo_reallocEPvm(p, n) : nullptr;
}

// Every ordinary form is replaced, so that allocation and release always pair
// up (malloc and free), also under AddressSanitizer.
void* operator new(std::size_t n) { return qvtest::throwing_alloc(n); }
void* operator new[](std::size_t n) { return qvtest::throwing_alloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return qvtest::nothrow_alloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return qvtest::nothrow_alloc(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
