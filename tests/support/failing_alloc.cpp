#include "support/failing_alloc.h"

#include <cstdlib>
#include <new>

namespace qvtest {

namespace {

long successes_left = -1;  // < 0: no failures
long refusals = 0;

void* nothrow_alloc(std::size_t n) noexcept {
  if (successes_left == 0) {
    ++refusals;
    return nullptr;
  }
  if (successes_left > 0) --successes_left;
  return std::malloc(n == 0 ? 1 : n);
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
