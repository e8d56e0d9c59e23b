// Random small patterns over random short texts: the scanners must agree with
// a reference matcher written here over the buffer's text as one string.
#include <random>

#include "search_fixture.h"

namespace qv {
namespace {

// The reference sees the buffer as its lines, each followed by '\n'. A match
// may use every character of that string (the last line's end included) but
// nothing beyond it: there is no way round from the end to the start.
struct RefElem {
  enum Kind { lit, any, cls, line_start, line_end } kind;
  bool repeat = false;
  int c = 0;                    // lit
  std::string set;              // cls: the characters listed
  bool negated = false;

  static RefElem of(Kind k) { return RefElem{k, false, 0, "", false}; }
  static RefElem literal(int ch) { return RefElem{lit, false, ch, "", false}; }
  static RefElem klass(const char* chars, bool neg) { return RefElem{cls, false, 0, chars, neg}; }
};

int upper(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

bool char_ok(const RefElem& e, int c, bool exact) {
  auto listed = [&](int x) { return e.set.find(static_cast<char>(x)) != std::string::npos; };
  switch (e.kind) {
    case RefElem::lit: return exact ? c == e.c : upper(c) == upper(e.c);
    case RefElem::any: return c != '\n';
    case RefElem::cls: {
      bool in = listed(c);
      bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
      if (!exact && letter) in = in || listed(c ^ 0x20);
      return e.negated ? !in : in;
    }
    default: return false;
  }
}

// End of the first match found at i, trying every split of each closure from
// the longest down; -1 when none. flip swaps the meaning of the anchors, for
// running a backward scan as a forward one over the reversed text.
int ref_match(const std::string& s, const std::vector<RefElem>& el, size_t k, int i, bool exact, bool flip) {
  const int len = static_cast<int>(s.size());
  if (k == el.size()) return i;
  const RefElem& e = el[k];
  auto at_start = [&](int p) { return p == 0 || s[p - 1] == '\n'; };
  auto at_end = [&](int p) { return p == len || s[p] == '\n'; };
  if (e.kind == RefElem::line_start || e.kind == RefElem::line_end) {
    bool want_start = (e.kind == RefElem::line_start) != flip;
    bool ok = want_start ? at_start(i) : at_end(i);
    return ok ? ref_match(s, el, k + 1, i, exact, flip) : -1;
  }
  if (e.repeat) {
    int most = 0;
    while (i + most < len && s[i + most] != '\n' && char_ok(e, s[i + most], exact)) ++most;
    for (int take = most; take >= 0; --take) {
      int r = ref_match(s, el, k + 1, i + take, exact, flip);
      if (r >= 0) return r;
    }
    return -1;
  }
  if (i >= len || !char_ok(e, s[i], exact)) return -1;
  return ref_match(s, el, k + 1, i + 1, exact, flip);
}

struct Generated {
  std::string pattern;
  std::vector<RefElem> elems;
};

Generated random_pattern(std::mt19937& rng, bool magic) {
  Generated g;
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  if (!magic) {
    const char alphabet[] = {'a', 'b', 'A', '\n'};
    int n = 1 + pick(3);
    for (int i = 0; i < n; ++i) {
      char c = alphabet[pick(4)];
      g.pattern += c;
      g.elems.push_back(RefElem::literal(c));
    }
    return g;
  }
  if (pick(4) == 0) {
    g.pattern += '^';
    g.elems.push_back(RefElem::of(RefElem::line_start));
  }
  int atoms = pick(4);
  for (int i = 0; i < atoms; ++i) {
    RefElem e = RefElem::of(RefElem::any);
    switch (pick(7)) {
      case 0: e = RefElem::literal('a'); g.pattern += 'a'; break;
      case 1: e = RefElem::literal('b'); g.pattern += 'b'; break;
      case 2: e = RefElem::literal('A'); g.pattern += 'A'; break;
      case 3: e = RefElem::of(RefElem::any); g.pattern += '.'; break;
      case 4: e = RefElem::klass("ab", false); g.pattern += "[ab]"; break;
      case 5: e = RefElem::klass("a", true); g.pattern += "[^a]"; break;
      default: e = RefElem::klass("AB", false); g.pattern += "[A-B]"; break;
    }
    if (pick(3) == 0) {
      e.repeat = true;
      g.pattern += '*';
    }
    g.elems.push_back(e);
  }
  if (pick(4) == 0) {
    g.pattern += '$';
    g.elems.push_back(RefElem::of(RefElem::line_end));
  }
  return g;
}

std::vector<std::string> random_lines(std::mt19937& rng) {
  const char alphabet[] = {'a', 'b', 'A', 'x'};
  std::vector<std::string> lines(1 + rng() % 3);
  for (std::string& l : lines) {
    int n = static_cast<int>(rng() % 6);
    for (int i = 0; i < n; ++i) l += alphabet[rng() % 4];
  }
  return lines;
}

// Character index of a position in the joined text, and back.
int index_of(line* lp, int off) {
  int idx = 0;
  for (line* l = lforw(curbp->header); l != lp; l = lforw(l)) idx += llength(l) + 1;
  return idx + off;
}

void put_index(int idx) {
  line* lp = lforw(curbp->header);
  while (lp != curbp->header && idx > llength(lp)) {
    idx -= llength(lp) + 1;
    lp = lforw(lp);
  }
  curwp->dot_line = lp;
  curwp->dot_offset = lp == curbp->header ? 0 : idx;
}

struct Expected {
  bool found = false;
  int start = 0;                // first character of the match, in text order
  int len = 0;
};

// Forward: attempts at every position from dot up to the end of the last line.
Expected ref_forward(const std::string& s, const std::vector<RefElem>& el, int from, bool exact) {
  for (int p = from; p < static_cast<int>(s.size()) - 1; ++p) {
    int end = ref_match(s, el, 0, p, exact, false);
    if (end >= 0) return {true, p, end - p};
  }
  return {};
}

// Backward: the same over the reversed text with the elements reversed.
Expected ref_reverse(const std::string& s, const std::vector<RefElem>& el, int from, bool exact) {
  std::string r(s.rbegin(), s.rend());
  std::vector<RefElem> rel(el.rbegin(), el.rend());
  const int len = static_cast<int>(s.size());
  for (int q = len - from; q < len; ++q) {
    int end = ref_match(r, rel, 0, q, exact, true);
    if (end >= 0) return {true, len - end, end - q};
  }
  return {};
}

void run_differential(bool magic, unsigned seed, int rounds) {
  std::mt19937 rng(seed);
  int found = 0;
  for (int round = 0; round < rounds; ++round) {
    std::vector<std::string> lines = random_lines(rng);
    Generated g = random_pattern(rng, magic);
    bool exact = rng() % 4 == 0;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    const int len = static_cast<int>(text.size());
    for (int direct : {SEARCH_FORWARD, SEARCH_REVERSE}) {
      int first = direct == SEARCH_FORWARD ? 0 : 1;
      int last = direct == SEARCH_FORWARD ? len - 1 : len;
      for (int from = first; from <= last; ++from) {
        qvtest::search_buffer(lines, (magic ? MODE_MAGIC : 0) | (exact ? MODE_EXACT : 0));
        qvtest::set_pattern(g.pattern);
        if (magic) {
          ASSERT_TRUE(compile_search_pattern());
        }
        put_index(from);
        int got;
        if (direct == SEARCH_FORWARD) {
          got = magic ? mcscanner(mcpat, SEARCH_FORWARD, DOT_AT_END) : scanner(pat, SEARCH_FORWARD, DOT_AT_END);
        } else {
          got = magic ? mcscanner(tapcm, SEARCH_REVERSE, DOT_AT_START) : scanner(tap, SEARCH_REVERSE, DOT_AT_START);
        }
        Expected want = direct == SEARCH_FORWARD ? ref_forward(text, g.elems, from, exact)
                                                 : ref_reverse(text, g.elems, from, exact);
        std::string where = "pattern '" + g.pattern + "' text '" + text + "' from " + std::to_string(from) +
                            (direct == SEARCH_FORWARD ? " forward" : " reverse") + (exact ? " exact" : "");
        ASSERT_EQ(got == TRUE, want.found) << where;
        int dot_idx = index_of(curwp->dot_line, curwp->dot_offset);
        if (!want.found) {
          EXPECT_EQ(dot_idx, from) << where;
          continue;
        }
        ++found;
        EXPECT_EQ(matchlen, want.len) << where;
        if (direct == SEARCH_FORWARD) {
          EXPECT_EQ(index_of(matchline, matchoff), want.start) << where;
          EXPECT_EQ(dot_idx, want.start + want.len) << where;
        } else {
          EXPECT_EQ(index_of(matchline, matchoff), want.start + want.len) << where;
          EXPECT_EQ(dot_idx, want.start) << where;
        }
        if (magic) mcclear();
      }
    }
  }
  // The random cases must exercise matches, not only failures.
  EXPECT_GT(found, rounds);
}

TEST(Differential, MagicScannerAgreesWithReference) {
  run_differential(true, 20261222u, 1500);
}

TEST(Differential, PlainScannerAgreesWithReference) {
  run_differential(false, 7u, 600);
}

}  // namespace
}  // namespace qv
