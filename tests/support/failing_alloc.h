// A test allocator hook: the unit tests' program replaces the global
// allocation functions and wraps the line store (qv::line_store_alloc) and the
// undo history's allocator (qv::undo_realloc), and those the editor uses (the
// non-throwing new, the line store and the history's) can be made
// to fail after a number of successes, as when memory runs out. Throwing forms
// (containers of the tests themselves) never fail.
//
//   qvtest::fail_nothrow_after(0);     // the next nothrow new returns null
//   EXPECT_EQ(qv::linsert(40, 'x'), qv::FALSE);
//   qvtest::fail_nothrow_after(-1);    // back to normal
#pragma once

namespace qvtest {

// After n more successful nothrow allocations every further one fails, until
// the next call; n < 0 lets them all succeed (the default).
void fail_nothrow_after(long n);
// Allocations refused since the last fail_nothrow_after.
long nothrow_refusals();

// Fails allocations for the life of the object (after n successes).
struct AllocationFailure {
  explicit AllocationFailure(long n) { fail_nothrow_after(n); }
  ~AllocationFailure() { fail_nothrow_after(-1); }
  AllocationFailure(const AllocationFailure&) = delete;
  AllocationFailure& operator=(const AllocationFailure&) = delete;
};

}  // namespace qvtest
