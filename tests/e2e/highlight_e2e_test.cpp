// What the screen shows of what the user acts on, read cell by cell: the
// region after set-mark, the match a search found, and on a terminal without
// colours the same in reverse video with no colour sequence sent.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "e2e/harness.h"

namespace {

struct Fixture {
  e2e::TempDir d;
  e2e::Options options(const std::string& term) const {
    e2e::Options o = e2e::home_in(d.path);
    o.term = term;
    return o;
  }
};

// Whether any of cols [from, to) of row r is shown reversed.
bool any_reverse(const e2e::Session& s, int r, int from, int to) {
  for (int c = from; c < to; ++c)
    if (s.reverse_at(r, c)) return true;
  return false;
}

// The reverse columns of row r as a string of 'R' and ' ', trailing blanks cut.
std::string reversed(const e2e::Session& s, int r) {
  std::string t = s.reverse_row(r);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Whether out holds a select-graphic-rendition sequence that sets a colour
// (a parameter 30..49 or 90..107).
bool sends_colour(const std::string& out) {
  for (size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    size_t j = i + 2;
    while (j < out.size() && (std::isdigit(static_cast<unsigned char>(out[j])) || out[j] == ';')) ++j;
    if (j >= out.size() || out[j] != 'm') continue;
    const std::string params = out.substr(i + 2, j - i - 2);
    size_t at = 0;
    while (at <= params.size()) {
      size_t end = params.find(';', at);
      if (end == std::string::npos) end = params.size();
      const int v = end > at ? std::atoi(params.substr(at, end - at).c_str()) : 0;
      if ((v >= 30 && v <= 49) || (v >= 90 && v <= 107)) return true;
      at = end + 1;
    }
  }
  return false;
}

const char* const TERMS[] = {"xterm-256color", "vt100"};

TEST(HighlightE2E, TheRegionShowsFromSetMarkUntilAbortAndStillKills) {
  for (const char* term : TERMS) {
    SCOPED_TRACE(term);
    Fixture f;
    e2e::write_file(f.d.at("t.txt"), "one two\nthree four\nfive\n");
    e2e::Session s(f.options(term));
    s.start({"t.txt"});
    ASSERT_TRUE(s.wait_row(0, "one two")) << s.dump();
    s.press("M-f");  // to "two"
    s.press("M-SPC");
    ASSERT_TRUE(s.wait_text("(Mark set)"));
    s.press("^N");  // dot at column 4 of "three four"
    // "two" and the start of row 1 up to dot show reversed; nothing else.
    ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "    RRR" && reversed(s, 1) == "RRRR"; }))
        << s.dump() << "\n[" << reversed(s, 0) << "]\n[" << reversed(s, 1) << "]";
    EXPECT_FALSE(any_reverse(s, 2, 0, 80));
    // The other way round: dot before the mark.
    s.press("^P ^A");
    ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "RRRR" && reversed(s, 1).empty(); }))
        << "[" << reversed(s, 0) << "]";
    s.press("^G");
    ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0).empty(); })) << "[" << reversed(s, 0) << "]";
    // The mark is still there: ^W kills "one ".
    s.press("^W");
    ASSERT_TRUE(s.wait_row(0, "two")) << s.dump();
    EXPECT_FALSE(any_reverse(s, 0, 0, 80));
    // The mode line keeps its reverse video.
    EXPECT_TRUE(any_reverse(s, 22, 0, 80) || std::string(term) == "vt100");
    s.press("^X^C");
    ASSERT_TRUE(s.wait_text("Modified buffers exist"));
    s.press("y");
    EXPECT_EQ(s.wait_exit(), 0);
  }
}

TEST(HighlightE2E, ARegionCommandOrAWindowChangeEndsTheHighlight) {
  Fixture f;
  e2e::write_file(f.d.at("t.txt"), "alpha beta\ngamma\n");
  e2e::Session s(f.options("xterm-256color"));
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "alpha beta"));
  s.press("M-SPC ^E");
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "RRRRRRRRRR"; })) << "[" << reversed(s, 0) << "]";
  s.press("M-w");  // copy-region
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0).empty(); })) << "[" << reversed(s, 0) << "]";
  s.press("M-SPC ^A");
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "RRRRRRRRRR"; }));
  s.press("^X2 ^XO");  // split, then to the other window: the window changes
  ASSERT_TRUE(s.wait_for([&] { return s.cursor().first > 1; })) << s.dump();
  const int lower = s.cursor().first;
  s.press("^XP");  // and back: the region does not come back
  ASSERT_TRUE(s.wait_for([&] { return s.cursor().first == 0; })) << s.dump();
  s.settle();
  EXPECT_EQ(reversed(s, 0), "");
  EXPECT_EQ(reversed(s, lower), "");
}

TEST(HighlightE2E, AFoundMatchShowsUntilTheNextCommand) {
  for (const char* term : TERMS) {
    SCOPED_TRACE(term);
    Fixture f;
    e2e::write_file(f.d.at("t.txt"), "cat dog\nbird dog fish\n");
    e2e::Session s(f.options(term));
    s.start({"t.txt"});
    ASSERT_TRUE(s.wait_row(0, "cat dog"));
    s.press("^S dog ESC");
    ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "    RRR"; })) << "[" << reversed(s, 0) << "]";
    s.press("^S ESC");  // the same pattern again
    ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0).empty() && reversed(s, 1) == "     RRR"; }))
        << "[" << reversed(s, 1) << "]";
    s.press("^F");
    ASSERT_TRUE(s.wait_for([&] { return reversed(s, 1).empty(); })) << "[" << reversed(s, 1) << "]";
    // A reverse search shows its match too.
    s.press("^R cat ESC");
    ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "RRR"; })) << "[" << reversed(s, 0) << "]";
  }
}

TEST(HighlightE2E, QueryReplaceShowsTheMatchItAsksAbout) {
  Fixture f;
  e2e::write_file(f.d.at("t.txt"), "a x b x\n");
  e2e::Session s(f.options("xterm-256color"));
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "a x b x"));
  s.press("M-^R x ESC y ESC");
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "  R"; })) << s.dump() << "[" << reversed(s, 0) << "]";
  s.press("n");
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "      R"; })) << "[" << reversed(s, 0) << "]";
  s.press("y");
  ASSERT_TRUE(s.wait_row(0, "a x b y"));
}

TEST(HighlightE2E, AnIncrementalSearchShowsEveryMatchOnScreenUntilItEnds) {
  Fixture f;
  e2e::write_file(f.d.at("t.txt"), "ab ab\nxab\n");
  e2e::Session s(f.options("xterm-256color"));
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "ab ab"));
  s.press("^XS a b");
  // The match beside dot in reverse, the others underlined.
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "RR"; })) << "[" << reversed(s, 0) << "]";
  EXPECT_TRUE(s.face_at(0, 3).underline);
  EXPECT_TRUE(s.face_at(1, 1).underline);
  EXPECT_FALSE(s.face_at(1, 0).underline);
  s.press("ESC");  // ends it: the found match stays, the others go
  ASSERT_TRUE(s.wait_for([&] { return !s.face_at(0, 3).underline; }));
  EXPECT_EQ(reversed(s, 0), "RR");
  s.press("^F");
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0).empty(); }));
}

TEST(HighlightE2E, Vt100GetsStandoutAndNoColourSequence) {
  Fixture f;
  e2e::write_file(f.d.at("t.txt"), "one two\n");
  e2e::Session s(f.options("vt100"));
  s.start({"t.txt"});
  ASSERT_TRUE(s.wait_row(0, "one two"));
  const size_t m = s.mark();
  s.press("M-SPC ^E");
  ASSERT_TRUE(s.wait_for([&] { return reversed(s, 0) == "RRRRRRR"; }));
  const std::string out = s.since(m);
  EXPECT_FALSE(sends_colour(out)) << out;
  EXPECT_NE(out.find("\x1b[7m"), std::string::npos);
}

}  // namespace
