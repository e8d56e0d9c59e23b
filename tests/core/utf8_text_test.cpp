// UTF-8 text: what a character is, how wide it shows, and how motion,
// columns, deletion, words and case treat it, on a table of hard cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chars.h"
#include "core/core.h"
#include "edit/edit.h"
#include "search/search.h"
#include "support/editor.h"
#include "support/utf8.h"

namespace qv {
namespace {

using qvtest::buffer_text;
using qvtest::put_dot;
using qvtest::text_buffer;

struct HardText {
  const char* what;
  std::string text;
  std::vector<int> starts;   // byte offsets where characters start
  std::vector<int> columns;  // display column at each start, then at the end
};

// Widths as the C library's C.UTF-8 gives them: CJK and the emoji two columns,
// marks none, "<hh>" four a byte.
const std::vector<HardText>& hard_texts() {
  static const std::vector<HardText> cases = {
      {"ASCII", "ab", {0, 1}, {0, 1, 2}},
      {"wide CJK", "\xe6\x97\xa5\xe6\x9c\xac", {0, 3}, {0, 2, 4}},
      {"Latin two-byte", "G\xc3\xbc\xc3\x9f" "e", {0, 1, 3, 5}, {0, 1, 2, 3, 4}},
      {"mark after a letter", "e\xcc\x81x", {0, 3}, {0, 1, 2}},
      {"two marks after a letter", "a\xcc\x81\xcc\xa7" "b", {0, 5}, {0, 1, 2}},
      {"mark at the line start", "\xcc\x81x", {0, 2}, {0, 1, 2}},
      {"mark after a tab", "\t\xcc\x81", {0, 1}, {0, 8, 9}},
      {"mark after an invalid byte", "\xff\xcc\x81", {0, 1}, {0, 4, 5}},
      {"four-byte emoji", "\xf0\x9f\x98\x80!", {0, 4}, {0, 2, 3}},
      {"four-byte letter", "\xf0\x9d\x90\x80", {0}, {0, 1}},
      {"invalid bytes", "a\xff\x80" "b", {0, 1, 2, 3}, {0, 1, 5, 9, 10}},
      {"overlong slash", "\xc0\xaf", {0, 1}, {0, 4, 8}},
      {"overlong three bytes", "\xe0\x80\xaf", {0, 1, 2}, {0, 4, 8, 12}},
      {"encoded surrogate", "\xed\xa0\x80", {0, 1, 2}, {0, 4, 8, 12}},
      {"past U+10FFFF", "\xf4\x90\x80\x80", {0, 1, 2, 3}, {0, 4, 8, 12, 16}},
      {"only invalid bytes", "\xff\xfe\x80\xbf", {0, 1, 2, 3}, {0, 4, 8, 12, 16}},
      {"C1 control encoded", "\xc2\x9b" "x", {0, 2}, {0, 8, 9}},
      {"cut sequence", "\xe6\x97" "a", {0, 1, 2}, {0, 4, 8, 9}},
      {"letter after a sequence", "\xc3\xa9\xa9", {0, 2}, {0, 1, 5}},
  };
  return cases;
}

class Utf8Text : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(qvtest::utf8_on()); }
};

TEST_F(Utf8Text, BoundariesAndColumnsForwardAndBack) {
  for (const HardText& h : hard_texts()) {
    const char* t = h.text.data();
    const int used = static_cast<int>(h.text.size());
    std::vector<int> starts;
    std::vector<int> cols{0};
    for (int i = 0; i < used; i = char_next(t, used, i)) {
      starts.push_back(i);
      cols.push_back(char_column(cols.back(), t + i, used - i));
    }
    EXPECT_EQ(starts, h.starts) << h.what;
    EXPECT_EQ(cols, h.columns) << h.what;
    std::vector<int> back;
    for (int i = used; i > 0;) back.insert(back.begin(), i = char_prev(t, i));
    EXPECT_EQ(back, h.starts) << h.what << " (backwards)";
    EXPECT_EQ(char_count(t, used), static_cast<int>(h.starts.size())) << h.what;
  }
}

TEST_F(Utf8Text, MotionAndGetccolAgreeWithTheCharacters) {
  for (const HardText& h : hard_texts()) {
    text_buffer({h.text});
    const size_t n = h.starts.size();
    for (size_t k = 0; k <= n; ++k) {
      const int off = k < n ? h.starts[k] : static_cast<int>(h.text.size());
      EXPECT_EQ(curwp->dot_offset, off) << h.what << " forward step " << k;
      EXPECT_EQ(getccol(FALSE), h.columns[k]) << h.what << " column " << k;
      if (k < n) {
        EXPECT_EQ(forwchar(FALSE, 1), TRUE);
      }
    }
    for (size_t k = n; k > 0; --k) {
      EXPECT_EQ(backchar(FALSE, 1), TRUE);
      EXPECT_EQ(curwp->dot_offset, h.starts[k - 1]) << h.what << " back step " << k;
    }
  }
}

TEST_F(Utf8Text, SetccolAndTheGoalColumnLandOnCharacterStarts) {
  for (const HardText& h : hard_texts()) {
    text_buffer({h.text});
    for (size_t k = 0; k < h.starts.size(); ++k) {
      setccol(h.columns[k]);
      EXPECT_EQ(curwp->dot_offset, h.starts[k]) << h.what << " column " << h.columns[k];
      curgoal = h.columns[k + 1] - 1;  // a column inside the character
      EXPECT_EQ(getgoal(curwp->dot_line), h.starts[k]) << h.what << " goal " << curgoal;
    }
  }
}

TEST_F(Utf8Text, DeletionTakesOneWholeCharacter) {
  for (const HardText& h : hard_texts()) {
    for (size_t k = 0; k < h.starts.size(); ++k) {
      const int from = h.starts[k];
      const int to = k + 1 < h.starts.size() ? h.starts[k + 1] : static_cast<int>(h.text.size());
      const std::string want = h.text.substr(0, from) + h.text.substr(to) + "\n";
      text_buffer({h.text});
      put_dot(1, from);
      EXPECT_EQ(forwdel(FALSE, 1), TRUE);
      EXPECT_EQ(buffer_text(), want) << h.what << " delete-next at " << from;
      text_buffer({h.text});
      put_dot(1, to);
      EXPECT_EQ(backdel(FALSE, 1), TRUE);
      EXPECT_EQ(buffer_text(), want) << h.what << " delete-previous at " << to;
      EXPECT_EQ(curwp->dot_offset, from);
    }
  }
}

TEST_F(Utf8Text, DeletionWithCountsAndKillingKeepsWholeCharacters) {
  text_buffer({"\xe6\x97\xa5\xe6\x9c\xac", "e\xcc\x81"});
  put_dot(1, 3);
  EXPECT_EQ(forwdel(TRUE, 3), TRUE);  // the CJK character, the line end, the accented e
  EXPECT_EQ(buffer_text(), "\xe6\x97\xa5\n");
  EXPECT_EQ(qvtest::kill_text(), "\xe6\x9c\xac\ne\xcc\x81");
  text_buffer({"x\xc3\xa9"});
  put_dot(1, 0);
  EXPECT_EQ(forwdel(FALSE, 5), FALSE);  // the end of the buffer comes first
  EXPECT_EQ(buffer_text(), "");
}

TEST_F(Utf8Text, SearchFindsEveryCharacterWholeWhereItStands) {
  for (const HardText& h : hard_texts()) {
    const size_t n = h.starts.size();
    for (size_t k = 0; k < n; ++k) {
      const int from = h.starts[k];
      const int to = k + 1 < n ? h.starts[k + 1] : static_cast<int>(h.text.size());
      const std::string ch = h.text.substr(from, to - from);
      if (ch.find('\t') != std::string::npos) continue;
      // The first character of the line with the same bytes is where it is found.
      size_t first = 0;
      while (h.text.substr(h.starts[first], ch.size()) != ch ||
             (first + 1 < n ? h.starts[first + 1] - h.starts[first] : h.text.size() - h.starts[first]) != ch.size())
        ++first;
      text_buffer({h.text});
      curbp->modes = MODE_EXACT;
      put_dot(1, 0);
      qv::strncpy(pat, ch.c_str(), PAT_LEN - 1);
      ASSERT_EQ(scanner(pat, SEARCH_FORWARD, DOT_AT_START), TRUE) << h.what << " character " << k;
      EXPECT_EQ(curwp->dot_offset, h.starts[first]) << h.what << " character " << k;
      EXPECT_EQ(matchlen, static_cast<int>(ch.size())) << h.what << " character " << k;
    }
  }
}

TEST_F(Utf8Text, CaseChangesLeaveInvalidBytesAndMarksAlone) {
  for (const HardText& h : hard_texts()) {
    text_buffer({h.text});
    put_dot(1, 0);
    qvtest::put_mark(1, static_cast<int>(h.text.size()));
    EXPECT_EQ(upperregion(FALSE, 1), TRUE);
    std::string want;
    for (char c : h.text) want += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    // Only these two hold a letter with a capital beyond ASCII; the invalid
    // byte after the é stays as it is.
    if (h.text == "G\xc3\xbc\xc3\x9f" "e") want = "G\xc3\x9c\xc3\x9f" "E";
    if (h.text == "\xc3\xa9\xa9") want = "\xc3\x89\xa9";
    EXPECT_EQ(buffer_text(), want + "\n") << h.what;
  }
}

TEST_F(Utf8Text, TransposeSwapsWholeCharacters) {
  struct Case { std::string text; int dot; std::string want; int dot_after; };
  const Case cases[] = {
      {"a\xe6\x97\xa5" "b", 1, "\xe6\x97\xa5" "ab", 3},    // before and at dot
      {"a\xe6\x97\xa5", 4, "\xe6\x97\xa5" "a", 4},          // at the end: the last two
      {"e\xcc\x81x", 3, "xe\xcc\x81", 1},                  // a mark goes with its letter
      {"\xff\xc3\xa9", 1, "\xc3\xa9\xff", 2},               // an invalid byte stays a byte
  };
  for (const Case& c : cases) {
    text_buffer({c.text});
    put_dot(1, c.dot);
    EXPECT_EQ(twiddle(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), c.want + "\n") << c.text;
    EXPECT_EQ(curwp->dot_offset, c.dot_after) << c.text;
  }
}

TEST_F(Utf8Text, OverwriteReplacesOneCharacter) {
  text_buffer({"\xe6\x97\xa5" "ab"});
  put_dot(1, 0);
  EXPECT_EQ(lover("x\xc3\xa9"), TRUE);  // two characters over two
  EXPECT_EQ(buffer_text(), "x\xc3\xa9" "b\n");
}

TEST_F(Utf8Text, WordsAreLettersAndDigitsOfEveryScript) {
  text_buffer({"Gr\xc3\xbc\xc3\x9f" "e, \xce\xb1\xce\xb2\xce\xb3 \xe6\x97\xa5\xe6\x9c\xac\xe2\x9c\x93 e\xcc\x81t\xc3\xa9"});
  // Each next-word lands on the next word: "αβγ", "日本" ("✓" is no letter), "étè".
  const int ends[] = {9, 16, 26};
  put_dot(1, 0);
  for (int end : ends) {
    EXPECT_EQ(forwword(FALSE, 1), TRUE);
    EXPECT_EQ(curwp->dot_offset, end);  // at the start of the next word
  }
  EXPECT_EQ(forwword(FALSE, 1), FALSE);  // the last word ends the buffer
}

TEST_F(Utf8Text, CaseCommandsKeepTheTextValidWhenLengthsChange) {
  struct Case { command_function cmd; std::string text; std::string want; };
  const Case cases[] = {
      {upperword, "stra\xc3\x9f" "e", "STRA\xc3\x9f" "E"},        // ß has no one-character capital
      {upperword, "\xc3\xa9mile", "\xc3\x89MILE"},
      {capword, "\xce\xb1\xce\xb2\xce\xb3", "\xce\x91\xce\xb2\xce\xb3"},
      {lowerword, "\xd0\x9c\xd0\x98\xd0\xA0", "\xd0\xbc\xd0\xb8\xd1\x80"},  // МИР to мир
      {upperword, "\xc8\xbf" "a", "\xe2\xb1\xbe" "A"},             // ȿ grows to three bytes
      {lowerword, "\xe2\xb1\xbe" "A", "\xc8\xbf" "a"},             // and shrinks back
      {upperword, "e\xcc\x81t", "E\xcc\x81T"},                   // the mark stays
      // The library's conversions, onto ASCII too: dotless i, long s, dz.
      {upperword, "b\xc4\xb1t", "BIT"},
      {upperword, "\xc5\xbfun", "SUN"},
      {upperword, "\xc7\x86", "\xc7\x84"},
      {lowerword, "\xc7\x84", "\xc7\x86"},
      {capword, "\xc5\xbf\xc5\xbf", "S\xc5\xbf"},
  };
  for (const Case& c : cases) {
    text_buffer({c.text + " z"});
    put_dot(1, 0);
    EXPECT_EQ(c.cmd(FALSE, 1), TRUE) << c.text;
    EXPECT_EQ(buffer_text(), c.want + " z\n") << c.text;
    EXPECT_EQ(curwp->dot_offset, static_cast<int>(c.want.size())) << c.text;
  }
}

TEST_F(Utf8Text, CaseRegionKeepsDotAndMarkAroundTheChangedText) {
  text_buffer({"\xc8\xbf\xc8\xbf x", "\xc3\xa9"});
  put_dot(1, 0);
  qvtest::put_mark(2, 2);
  EXPECT_EQ(upperregion(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "\xe2\xb1\xbe\xe2\xb1\xbe X\n\xc3\x89\n");
  EXPECT_EQ(curwp->dot_offset, 0);
  EXPECT_EQ(curwp->mark_offset, 2);
  EXPECT_TRUE(qvtest::lists_intact());
  put_dot(2, 2);
  qvtest::put_mark(1, 0);
  EXPECT_EQ(lowerregion(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "\xc8\xbf\xc8\xbf x\n\xc3\xa9\n");
  EXPECT_EQ(qvtest::dot_line_no(), 2);
  EXPECT_EQ(curwp->dot_offset, 2);
  // The region commands convert as the word commands do: "bıt ſun" to "BIT SUN".
  text_buffer({"b\xc4\xb1t \xc5\xbfun"});
  put_dot(1, 0);
  qvtest::put_mark(1, 9);
  EXPECT_EQ(upperregion(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "BIT SUN\n");
  EXPECT_TRUE(qvtest::lists_intact());
}

TEST(ByteMode, EveryByteIsACharacterAndC1BytesShowAsHex) {
  qv::utf8mode = FALSE;
  const std::string t = "\xc3\xa9\x9b\t";
  const int used = static_cast<int>(t.size());
  int col = 0;
  std::vector<int> cols;
  for (int i = 0; i < used; i = char_next(t.data(), used, i)) cols.push_back(col = char_column(col, t.data() + i, used - i));
  EXPECT_EQ(cols, (std::vector<int>{1, 2, 6, 8}));  // 0x9B as <9b>, four columns
  text_buffer({t});
  EXPECT_EQ(forwdel(FALSE, 1), TRUE);
  EXPECT_EQ(buffer_text(), "\xa9\x9b\t\n");  // one byte, as always
}

// Long texts of the pieces the column walk must take apart: runs of plain
// ASCII of every length (which it takes eight bytes a step), control bytes,
// tabs, DEL and every hard case above, so that a run ends next to each of them.
std::string mixed_text(unsigned seed, int pieces) {
  std::string t;
  const std::vector<HardText>& hard = hard_texts();
  for (int k = 0; k < pieces; ++k) {
    seed = seed * 1103515245u + 12345u;
    const unsigned r = (seed >> 8) % 8;
    if (r < 3) {
      for (unsigned n = 1 + (seed >> 12) % 19, x = seed; n > 0; --n, x = x * 69069u + 1u)
        t += static_cast<char>(' ' + (x >> 16) % 95);  // printable, a space among them
    } else if (r == 3) {
      t += static_cast<char>(1 + (seed >> 12) % 31);  // a control byte, a tab among them
      if ((seed >> 20) % 2 != 0) t += ' ';  // the next byte up from the controls
    } else if (r == 4) {
      t += '\x7f';
    } else {
      t += hard[(seed >> 12) % hard.size()].text;
    }
  }
  return t;
}

// The column walks agree with the walk one character at a time, at every
// offset and for every goal column, in both modes.
TEST(ColumnWalk, AgreesWithTheCharacterByCharacterWalk) {
  for (const bool utf8 : {true, false}) {
    if (utf8) {
      ASSERT_TRUE(qvtest::utf8_on());
    } else {
      utf8mode = FALSE;
    }
    for (unsigned seed = 1; seed <= 40; ++seed) {
      const std::string text = mixed_text(seed, 60);
      const char* t = text.data();
      const int used = static_cast<int>(text.size());
      std::vector<int> starts, cols{0};
      for (int i = 0; i < used; i = char_next(t, used, i)) {
        starts.push_back(i);
        cols.push_back(char_column(cols.back(), t + i, used - i));
      }
      starts.push_back(used);
      for (size_t k = 0; k < starts.size(); ++k)
        ASSERT_EQ(column_at(t, used, starts[k]), cols[k]) << "seed " << seed << " utf8 " << utf8 << " at " << starts[k];
      for (int goal = 0; goal <= cols.back() + 2; ++goal) {
        // The first character whose end is past the goal.
        size_t k = 0;
        while (k + 1 < starts.size() && cols[k + 1] <= goal) ++k;
        int start = -1;
        const int off = offset_past_column(t, used, goal, &start);
        ASSERT_EQ(off, starts[k]) << "seed " << seed << " utf8 " << utf8 << " goal " << goal;
        ASSERT_EQ(start, cols[k]) << "seed " << seed << " utf8 " << utf8 << " goal " << goal;
      }
    }
  }
  ASSERT_TRUE(qvtest::utf8_on());
}

}  // namespace
}  // namespace qv
