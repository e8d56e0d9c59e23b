// The sanitizer build runs every test with the leak checker on: a block that
// nothing points to any more is found. (Should the checker be switched off,
// this test fails instead of every leak passing unseen.)
#include <gtest/gtest.h>

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The block's address, kept where the checker cannot read it as a pointer.
volatile uintptr_t hidden = 0;
constexpr uintptr_t MASK = 0x5a5a5a5a5a5a5a5aULL;

[[gnu::noinline]] void lose_a_block() { hidden = reinterpret_cast<uintptr_t>(new char[64]) ^ MASK; }
[[gnu::noinline]] void find_it_again() { delete[] reinterpret_cast<char*>(hidden ^ MASK); }
#endif

TEST(LeakDetection, AnUnreachableBlockIsReported) {
#if defined(__SANITIZE_ADDRESS__)
  lose_a_block();
  EXPECT_NE(__lsan_do_recoverable_leak_check(), 0) << "leak detection is off (detect_leaks=0?)";
  find_it_again();
#else
  GTEST_SKIP() << "a build without AddressSanitizer has no leak checker";
#endif
}

}  // namespace
