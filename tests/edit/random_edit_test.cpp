// Long random runs of the motion, region and editing commands on a buffer
// shown in two windows: the lists and every position stay sound, and the
// region commands agree with a model of the text as one string.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "edit/edit.h"
#include "support/editor.h"

namespace qv {
namespace {

using namespace qvtest;

// Index of (lp, off) in buffer_text(), where every line ends in '\n'.
long text_index(const line* lp, int off) {
  long n = 0;
  for (const line* p = lforw(curbp->header); p != lp && p != curbp->header; p = lforw(p))
    n += llength(p) + 1;
  return n + off;
}

std::string ascii_case(std::string s, bool upper) {
  for (char& c : s) {
    if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return s;
}

int regions = 0;  // region commands checked
// Checks a region command against the string model.
void region_command(std::mt19937& rng) {
  if (curwp->mark_line == nullptr) return;
  ++regions;
  std::string before = buffer_text();
  long a = text_index(curwp->dot_line, curwp->dot_offset);
  long b = text_index(curwp->mark_line, curwp->mark_offset);
  long start = std::min(a, b);
  long size = std::max(a, b) - start;
  std::string region = before.substr(start, size);
  lastflag = 0;
  switch (rng() % 4) {
    case 0: {
      ASSERT_EQ(killregion(FALSE, 1), TRUE);
      std::string want = before.substr(0, start) + before.substr(start + size);
      if (!want.empty() && want.back() != '\n') want += '\n';  // the last line keeps its end
      ASSERT_EQ(buffer_text(), want);
      ASSERT_EQ(kill_text(), region);
      ASSERT_EQ(text_index(curwp->dot_line, curwp->dot_offset), start);
      break;
    }
    case 1:
      ASSERT_EQ(copyregion(FALSE, 1), TRUE);
      ASSERT_EQ(kill_text(), region);
      ASSERT_EQ(buffer_text(), before);
      break;
    case 2:
    case 3: {
      bool upper = rng() % 4 == 2;
      ASSERT_EQ((upper ? upperregion : lowerregion)(FALSE, 1), TRUE);
      ASSERT_EQ(buffer_text(), before.substr(0, start) + ascii_case(region, upper) +
                                   before.substr(start + size));
      break;
    }
  }
}

void random_command(std::mt19937& rng) {
  auto arg = [&] { return static_cast<int>(rng() % 7) - 3; };
  lastflag = rng() % 3 == 0 ? thisflag : 0;
  thisflag = 0;
  int n = arg();
  int f = rng() % 2;
  switch (rng() % 24) {
    case 0: forwchar(f, n * 3); break;
    case 1: backchar(f, n * 3); break;
    case 2: forwline(f, n); break;
    case 3: backline(f, n); break;
    case 4: gotoeop(f, n); break;
    case 5: gotobop(f, n); break;
    case 6: (n > 0 ? forwpage : backpage)(TRUE, 1); break;
    case 7: setmark(FALSE, 1); break;
    case 8: swapmark(FALSE, 1); break;
    case 9: region_command(rng); break;
    case 10: twiddle(FALSE, 1); break;
    case 11: forwdel(f, n); break;
    case 12: backdel(f, n); break;
    case 13: killtext(f, n < 0 ? 0 : n); break;
    case 14: openline(TRUE, n < 0 ? 1 : n); break;
    case 15: newline(TRUE, n == 0 ? 1 : n < 0 ? 2 : 1); break;
    case 16: indent(TRUE, 1); break;
    case 17: deblank(FALSE, 1); break;
    case 18: detab(TRUE, n); break;
    case 19: entab(TRUE, n); break;
    case 20: trim(TRUE, n); break;
    case 21: insbrace(1, "})]"[rng() % 3]); break;
    case 22: inspound(); break;
    case 23: {
      static const char* const words[] = {"  ", "\t", "x{", "}", "word ", "(a)", "    y"};
      linstr(words[rng() % 7]);
      break;
    }
  }
}

TEST(RandomEditTest, PositionsStaySoundAndRegionsMatchTheText) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    start_editor();
    set_text("int f() {\n\tif (x)  {\n        y;   \n\n\n  }\n}\n# x\n\tend\n");
    splitwind(FALSE, 1);  // a second window onto the same buffer
    if (seed % 2 == 0) curbp->modes |= MODE_CMODE;
    std::mt19937 rng(seed);
    for (int step = 0; step < 5000; ++step) {
      random_command(rng);
      if (HasFatalFailure()) return;
      ASSERT_TRUE(lists_intact()) << "seed " << seed << " step " << step;
      if (rng() % 50 == 0) nextwind(FALSE, 1);
    }
  }
  EXPECT_GT(regions, 500) << "the runs reached the region commands";
}

}  // namespace
}  // namespace qv
