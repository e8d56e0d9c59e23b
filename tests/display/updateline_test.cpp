// updateline: the exact output for one changed row.
#include <gtest/gtest.h>

#include "screen_fixture.h"

using namespace qvtest;

namespace {

// Each case sets up one row as the terminal shows it and as it should look, runs updateline on it
// and compares what was sent with an exact trace. The in-memory terminal applies that output too,
// so the test also checks that the trace leaves the wanted text and video, and that the physical
// image agrees.
struct LineCase {
  const char* name;
  std::string before;   // what the terminal shows
  std::string after;    // what the row should show
  int32_t flags;        // row flags besides ROW_CHANGED
  bool eol;             // eolexist
  std::string output;   // the exact trace
};

// Googletest finds this by argument type and prints the case name in failures instead of the
// struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class UpdateLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(UpdateLine, SendsExactly) {
  const LineCase& c = GetParam();
  open_screen(24, 80);
  int saved_eol = qv::eolexist;
  qv::eolexist = c.eol ? qv::TRUE : qv::FALSE;
  std::memcpy(qv::pscreen[3]->text, padded(c.before).data(), 80);
  std::memcpy(qv::vscreen[3]->text, padded(c.after).data(), 80);
  // The terminal has to start equal to the physical image, because updateline sends only
  // differences from that image.
  mem.grid[3] = padded(c.before);
  bool was_rev = (c.flags & qv::ROW_REVERSE) != 0;
  mem.attr[3] = std::string(80, was_rev ? 'R' : ' ');
  qv::vscreen[3]->flags = qv::ROW_CHANGED | c.flags;
  // 999 lies outside the 24 by 80 screen, so no target matches the cursor and the move shows up in
  // the trace.
  qv::ttrow = qv::ttcol = 999;
  qv::updateline(3, qv::vscreen[3], qv::pscreen[3]);
  qv::eolexist = saved_eol;
  EXPECT_EQ(trace, c.output);
  EXPECT_EQ(qv::vscreen[3]->flags & qv::ROW_CHANGED, 0);
  EXPECT_EQ(prow(3), padded(c.after));
  EXPECT_EQ(mem.grid[3], padded(c.after));
  bool want_rev = (c.flags & qv::ROW_REVERSE_WANTED) != 0;
  EXPECT_EQ((qv::vscreen[3]->flags & qv::ROW_REVERSE) != 0, want_rev);
  EXPECT_EQ(mem.attr[3], std::string(80, want_rev ? 'R' : ' '));
}

const std::string full_mode = padded("-- Quarvel", 80);

// In "hello abc" to "hello", column 5 is blank in both, so output starts at column 6; three blanks
// go out as they are, while four become one erase.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateLine,
    ::testing::Values(
        LineCase{"same_row_sends_nothing", "abc", "abc", 0, true, ""},
        LineCase{"middle_character", "abcdefgh", "abcXefgh", 0, true, "<m3,3><r0>X<r0>"},
        LineCase{"insert_in_middle", "abcdef", "abXcdef", 0, true, "<m3,2><r0>Xcdef<r0>"},
        LineCase{"common_suffix_kept", "abc     xyz", "ab      xyz", 0, true, "<m3,2><r0> <r0>"},
        LineCase{"erase_long_tail", "hello world", "hello", 0, true, "<m3,6><r0><e><r0>"},
        LineCase{"erase_four_blanks", "hello abcd", "hello", 0, true, "<m3,6><r0><e><r0>"},
        LineCase{"three_blanks_are_sent", "hello abc", "hello", 0, true, "<m3,6><r0>   <r0>"},
        LineCase{"text_then_erase", "abcdefghij", "abX", 0, true, "<m3,2><r0>X<e><r0>"},
        LineCase{"no_ce_sends_blanks", "hello world", "hello", 0, false,
                 "<m3,6><r0>     <r0>"},
        LineCase{"reverse_row_never_erases", "hello world", "hello",
                 qv::ROW_REVERSE | qv::ROW_REVERSE_WANTED, true, "<m3,6><r1>     <r0>"},
        LineCase{"into_reverse_rewrites_whole_row", "abc", "-- Quarvel", qv::ROW_REVERSE_WANTED,
                 true, "<m3,0><r1>" + full_mode + "<r0>"},
        LineCase{"out_of_reverse_rewrites_whole_row", "-- Quarvel", "abc", qv::ROW_REVERSE, true,
                 "<m3,0><r0>" + padded("abc") + "<r0>"}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

}  // namespace

TEST(UpdateLineCursor, TracksTheColumnSent) {
  open_screen();
  std::memcpy(qv::vscreen[2]->text, padded("abcd").data(), 80);
  qv::vscreen[2]->flags = qv::ROW_CHANGED;
  qv::updateline(2, qv::vscreen[2], qv::pscreen[2]);
  // The blanks after "abcd" already match the image and are not sent, so the cursor stays at
  // column 4.
  EXPECT_EQ(qv::ttrow, 2);
  EXPECT_EQ(qv::ttcol, 4);
  EXPECT_EQ(mem.col, 4);
}
