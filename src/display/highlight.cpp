// The highlighters of what the user acts on (the region, the match just found,
// the matches of an incremental search) and the merge of every highlighter's
// faces for one line.
#include "display/display.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/chars.h"

namespace qv {

namespace {

// A stretch of text between two positions, a before b.
struct text_span {
  const window* wp = nullptr;  // null: none
  text_pos a{nullptr, 0};
  text_pos b{nullptr, 0};
  bool operator==(const text_span& o) const {
    return wp == o.wp && a.lp == o.a.lp && a.offset == o.a.offset && b.lp == o.b.lp && b.offset == o.b.offset;
  }
};

text_span match_span;         // set by show_match
std::string isearch_pattern;  // set by show_isearch

// What the highlights were at the last update, to see what changed.
struct highlight_state {
  text_span region;
  text_span match;
  std::string isearch;
  const line* dot_line = nullptr;
  int dot_offset = 0;
  bool operator==(const highlight_state& o) const {
    return region == o.region && match == o.match && isearch == o.isearch && dot_line == o.dot_line &&
           dot_offset == o.dot_offset;
  }
};
highlight_state last_state;

// Bytes [from, to) of line lp in face f.
struct covered {
  const line* lp;
  int from;
  int to;
  face f;
};
const window* cover_wp = nullptr;      // the window the list is for
const line* cover_top = nullptr;       // its top line when the list was made
std::vector<covered> cover;           // made by highlight_window
std::vector<face> faces_out;           // what line_faces returns

// Whether p comes before q in their buffer (hdr its header): walks out from
// p both ways until q's line is met.
bool before(text_pos p, text_pos q, const line* hdr) {
  if (p.lp == q.lp) return p.offset <= q.offset;
  const line* fwd = p.lp;
  const line* back = p.lp;
  for (;;) {
    const bool fwd_done = fwd == hdr;
    const bool back_done = back == hdr;
    if (fwd_done && back_done) return true;
    if (!fwd_done) {
      fwd = lforw(fwd);
      if (fwd == q.lp) return true;
    }
    if (!back_done) {
      back = lback(back);
      if (back == q.lp) return false;
    }
  }
}

text_span region_span() {
  text_span s;
  if (region_shown == nullptr || region_shown != curwp || curwp->mark_line == nullptr) return s;
  text_pos dot{curwp->dot_line, curwp->dot_offset};
  text_pos mark{curwp->mark_line, curwp->mark_offset};
  s.wp = curwp;
  if (before(mark, dot, curwp->buf->header)) {
    s.a = mark;
    s.b = dot;
  } else {
    s.a = dot;
    s.b = mark;
  }
  return s;
}

highlight_state current_state() {
  highlight_state st;
  st.region = region_span();
  st.match = match_span;
  st.isearch = isearch_pattern;
  if (!st.isearch.empty() && curwp != nullptr) {
    st.dot_line = curwp->dot_line;
    st.dot_offset = curwp->dot_offset;
  }
  return st;
}

// Adds what span s covers of the rows of wp to the list, in face f. One end
// of s is on the rows (dot is), so an end not on them lies beyond that end.
void cover_span(const window* wp, const text_span& s, face f) {
  if (s.wp != wp) return;
  const line* hdr = wp->buf->header;
  bool a_shown = false, b_shown = false;
  const line* lp = wp->top_line;
  for (int r = 0; r < wp->rows && lp != hdr; ++r, lp = lforw(lp)) {
    if (lp == s.a.lp) a_shown = true;
    if (lp == s.b.lp) b_shown = true;
  }
  if (!a_shown && !b_shown) return;
  bool inside = !a_shown;
  lp = wp->top_line;
  for (int r = 0; r < wp->rows && lp != hdr; ++r, lp = lforw(lp)) {
    int from = inside ? 0 : -1;
    int to = INT_MAX;
    if (lp == s.a.lp) {
      from = s.a.offset;
      inside = true;
    }
    if (inside && lp == s.b.lp) {
      to = s.b.offset;
      inside = false;
    }
    if (from >= 0 && to > from) cover.push_back({lp, from, to, f});
    if (!inside && lp == s.b.lp) break;
  }
}

unsigned char fold(unsigned char c, bool exact) {
  return !exact && c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The matches of the incremental search's pattern on line lp of curwp.
void paint_isearch(const window* wp, const line* lp, face* out) {
  const int n = static_cast<int>(isearch_pattern.size());
  if (n == 0 || wp != curwp || isearch_pattern.find('\n') != std::string::npos) return;
  const bool exact = (wp->buf->modes & MODE_EXACT) != 0;
  const char* t = ltext(lp);
  const int len = llength(lp);
  for (int i = 0; i + n <= len; ++i) {
    int k = 0;
    while (k < n && fold(static_cast<unsigned char>(t[i + k]), exact) ==
                        fold(static_cast<unsigned char>(isearch_pattern[k]), exact))
      ++k;
    if (k < n) continue;
    const bool current = lp == wp->dot_line && (wp->dot_offset == i + n || wp->dot_offset == i);
    for (k = 0; k < n; ++k) out[i + k] = current ? FACE_MATCH : FACE_OTHER_MATCH;
    i += n - 1;
  }
}

}  // namespace

void show_match(const window* wp, text_pos from, text_pos to) {
  match_span.wp = wp;
  match_span.a = from;
  match_span.b = to;
}

void hide_match() { match_span = text_span{}; }

void show_isearch(const char* pattern, int n) { isearch_pattern.assign(pattern, static_cast<size_t>(n)); }

void highlight_update() {
  highlight_state now = current_state();
  if (now == last_state) return;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) {
    if (wp == now.region.wp || wp == now.match.wp || wp == last_state.region.wp ||
        wp == last_state.match.wp || ((!now.isearch.empty() || !last_state.isearch.empty()) && wp == curwp))
      wp->flags |= REDRAW_HARD;
  }
  last_state = now;
  cover_wp = nullptr;
}

void highlight_window(window* wp) {
  syntax_window(wp);
  if (wp != last_state.region.wp && wp != last_state.match.wp) {
    if (cover_wp == wp) cover_wp = nullptr;
    return;
  }
  cover.clear();
  cover_wp = wp;
  cover_top = wp->top_line;
  cover_span(wp, last_state.region, FACE_REGION);
  cover_span(wp, last_state.match, FACE_MATCH);
}

const face* line_faces(const window* wp, const line* lp) {
  const int len = llength(lp);
  if (len == 0) return nullptr;
  // Faces cost the line's length: a line nothing paints (the usual case
  // without colours, or a huge line) costs nothing here.
  const bool isearching = !isearch_pattern.empty() && wp == curwp;
  bool covered_line = false;
  if (cover_wp == wp && cover_top == wp->top_line) {
    for (const covered& c : cover) covered_line = covered_line || c.lp == lp;
  }
  if (!isearching && !covered_line && !syntax_active(wp)) return nullptr;
  bool any = false;
  faces_out.assign(static_cast<size_t>(len), 0);
  face* out = faces_out.data();
  if (syntax_faces(wp, lp, out)) any = true;
  if (!isearch_pattern.empty() && wp == curwp) {
    paint_isearch(wp, lp, out);
    any = true;
  }
  if (cover_wp == wp && cover_top == wp->top_line) {
    for (const covered& c : cover) {
      if (c.lp != lp) continue;
      const int to = c.to < len ? c.to : len;
      for (int i = c.from; i < to; ++i) out[i] = c.f;
      any = true;
    }
  }
  return any ? out : nullptr;
}

void highlight_reset() {
  match_span = text_span{};
  isearch_pattern.clear();
  last_state = highlight_state{};
  cover_wp = nullptr;
  cover_top = nullptr;
  cover.clear();
  faces_out.clear();
}

}  // namespace qv
