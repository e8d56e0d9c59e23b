// Syntax colouring: where the definitions come from, which one a buffer
// uses, the per-window run of line states, and the faces of one line.
#include "display/syntax.h"

#include <glob.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#ifndef QV_SYNTAX_INSTALL_DIR
#define QV_SYNTAX_INSTALL_DIR ""
#endif
#ifndef QV_SYNTAX_SOURCE_DIR
#define QV_SYNTAX_SOURCE_DIR ""
#endif

namespace qv {

namespace {

int syntax_setting = -1;  // -1: by the terminal; else TRUE or FALSE ($syntax)

std::deque<syntax_def> defs;  // every definition read, in reading order
// How far the definitions are read: 0 nothing, 1 the editor's and the
// user's, 2 nano's as well. Nano's many files are read only when a file's
// name matches none of the first: their definitions come later in the order,
// so a name matched by the first is matched the same with them read.
int defs_read = 0;

// Reads every *.nanorc of dir, in name order; the first problem goes to *error.
void read_dir(const std::string& dir, std::string* error) {
  if (dir.empty()) return;
  glob_t g;
  const std::string pattern = dir + (dir.back() == '/' ? "" : "/") + "*.nanorc";
  if (glob(pattern.c_str(), 0, nullptr, &g) == 0) {
    for (size_t i = 0; i < g.gl_pathc; ++i) {
      std::string e = read_syntax_file(g.gl_pathv[i], defs);
      if (error->empty()) *error = e;
    }
  }
  globfree(&g);
}

bool matches(const compiled_regex& re, const char* text) {
  int s = 0, e = 0;
  return re.find(text, 0, &s, &e);
}

// Reads the definitions up to level (see defs_read); reports the first
// problem of the editor's or the user's files.
void read_up_to(int level) {
  if (defs_read < 1 && level >= 1) {
    defs_read = 1;
    std::string error;
    read_dir(QV_SYNTAX_INSTALL_DIR, &error);
    read_dir(QV_SYNTAX_SOURCE_DIR, &error);
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
      read_dir(std::string(home) + "/.config/quarvel/syntax", &error);
    if (!error.empty()) mlwrite("(Syntax %s)", error.c_str());
  }
  if (defs_read < 2 && level >= 2) {
    defs_read = 2;
    // The system's nano files are not the user's to mend: their problems are
    // passed over in silence (the lines in question are left out all the same).
    std::string ignored;
    read_dir("/usr/share/nano", &ignored);
  }
}

// The first definition whose file-name pattern matches name, or null.
const syntax_def* by_file_name(const char* name) {
  if (name[0] == '\0') return nullptr;
  for (const syntax_def& d : defs) {
    if (d.skip || d.name == "none" || d.name == "default") continue;
    for (const compiled_regex& re : d.files)
      if (matches(re, name)) return &d;
  }
  return nullptr;
}


void paint(face* faces, int from, int to, face f) {
  if (faces == nullptr) return;
  for (int i = from; i < to; ++i) faces[i] = f;
}

// Every match of a one-line rule.
void paint_rule(const syntax_rule& r, const char* text, int len, face* faces) {
  int pos = 0;
  int s = 0, e = 0;
  while (pos <= len && r.start.find(text, pos, &s, &e)) {
    if (e <= s) {  // an empty match paints nothing and must not stop the scan
      pos = s + 1;
      continue;
    }
    paint(faces, s, e, r.f);
    pos = e;
  }
}

// One span rule over the line; returns whether the span is open at its end.
bool scan_span(const syntax_rule& r, const char* text, int len, bool inside, face* faces) {
  int pos = 0;
  int from = 0;  // where the open span began on this line
  while (pos <= len) {
    int s = 0, e = 0;
    if (inside) {
      if (!r.end.find(text, pos, &s, &e)) {
        paint(faces, from, len, r.f);
        return true;
      }
      paint(faces, from, e, r.f);
      inside = false;
      pos = e > pos ? e : pos + 1;  // an empty end still moves on
    } else {
      if (!r.start.find(text, pos, &s, &e)) return false;
      inside = true;
      from = s;
      pos = e;
    }
  }
  return inside;
}

// ---- Which definition a buffer uses ----
struct choice {
  std::string file_name;
  std::string first_line;  // only kept while no file-name pattern decides
  bool by_name = false;
  const syntax_def* def = nullptr;
};
std::unordered_map<const buffer*, choice> choices;

const syntax_def* choose(const buffer* bp) {
  const line* first = lforw(bp->header);
  // Header patterns look at the start of the first line: a long first line
  // is not copied whole at every update.
  constexpr int HEAD_MAX = 1024;
  const int head_len = first != bp->header ? (llength(first) < HEAD_MAX ? llength(first) : HEAD_MAX) : 0;
  std::string head(first != bp->header ? ltext(first) : "", static_cast<size_t>(head_len));
  auto it = choices.find(bp);
  if (it != choices.end() && it->second.file_name == bp->file_name &&
      (it->second.by_name || it->second.first_line == head))
    return it->second.def;
  choice c;
  c.file_name = bp->file_name;
  // A file-name pattern of any definition decides before the first lines.
  read_up_to(1);
  c.def = by_file_name(bp->file_name);
  if (c.def == nullptr) {
    read_up_to(2);
    c.def = by_file_name(bp->file_name);
  }
  c.by_name = c.def != nullptr;
  if (c.def == nullptr) {
    c.first_line = head;
    c.def = syntax_for(defs, "", head.c_str());
  }
  if (c.def != nullptr) {
    std::string error = prepare_syntax(const_cast<syntax_def&>(*c.def));
    if (!error.empty()) mlwrite("(Syntax %s)", error.c_str());
  }
  const syntax_def* d = c.def;
  choices[bp] = std::move(c);
  return d;
}

// ---- The states of a window's lines ----
uint64_t text_hash(const line* lp) {
  uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(llength(lp));
  const char* t = ltext(lp);
  for (int i = 0; i < llength(lp); ++i) h = (h ^ static_cast<unsigned char>(t[i])) * 1099511628211ull;
  return h;
}

struct state_run {
  const syntax_def* def = nullptr;
  unsigned long text_serial = 0;
  unsigned long line_serial = 0;
  std::vector<const line*> lines;  // consecutive lines of the buffer
  std::vector<uint64_t> states;    // the state at the start of lines[i]
  std::vector<uint64_t> hashes;    // lines[i]'s text when states[i + 1] was computed
  std::unordered_map<const line*, size_t> index;
};
std::unordered_map<const window*, state_run> runs;

std::string scratch;  // a line's text with its terminator

const char* terminated(const line* lp) {
  scratch.assign(ltext(lp), static_cast<size_t>(llength(lp)));
  return scratch.c_str();
}

uint64_t end_state(const syntax_def& d, const line* lp, uint64_t in) {
  return syntax_scan(d, terminated(lp), llength(lp), in, nullptr);
}

void push(state_run& run, const line* lp, uint64_t state) {
  run.index[lp] = run.lines.size();
  run.lines.push_back(lp);
  run.states.push_back(state);
  run.hashes.push_back(0);
}

// Makes the run hold wp's rows, from up to SYNTAX_LOOKBACK lines above its
// top; what is still right of the old run is kept. Sets REDRAW_HARD when a
// row's state is not what it was.
void sync(window* wp, const syntax_def& d) {
  state_run& run = runs[wp];
  const line* hdr = wp->buf->header;
  if (run.def != &d) run = state_run{};
  const bool changed = run.text_serial != text_serial || run.line_serial != line_serial;
  if (wp->top_line == hdr) {
    run = state_run{};
    run.def = &d;
    return;
  }
  // The real lines: up to SYNTAX_LOOKBACK above the top, or up to the old
  // run's first line, then the rows. (Lines are compared, never read,
  // before they are known to be in the buffer.)
  const line* first = run.lines.empty() ? nullptr : run.lines.front();
  const line* p = wp->top_line;
  for (int back = 0; p != first && lback(p) != hdr && back < SYNTAX_LOOKBACK; ++back) p = lback(p);
  std::vector<const line*> path;
  for (const line* q = p;; q = lforw(q)) {
    path.push_back(q);
    if (q == wp->top_line) break;
  }
  const size_t top_at = path.size() - 1;
  const line* q = lforw(wp->top_line);
  for (int r = 1; r < wp->rows && q != hdr; ++r, q = lforw(q)) path.push_back(q);

  // The states the rows had, to see whether they must be drawn again.
  std::vector<std::pair<const line*, uint64_t>> before;
  for (size_t i = top_at; i < path.size(); ++i) {
    auto it = run.index.find(path[i]);
    if (it != run.index.end()) before.push_back({path[i], run.states[it->second]});
  }

  // An anchor: the first line of the path, at or above the top, that the old
  // run holds; from there the old states stand as long as the lines and their
  // texts are those the old run saw.
  size_t anchor = 0;
  while (anchor <= top_at && run.index.count(path[anchor]) == 0) ++anchor;
  state_run fresh;
  fresh.def = &d;
  size_t k;
  if (anchor <= top_at) {
    size_t r = run.index[path[anchor]];
    push(fresh, path[anchor], run.states[r]);
    for (k = anchor + 1; k < path.size(); ++k, ++r) {
      if (r + 1 >= run.lines.size() || run.lines[r + 1] != path[k]) break;
      if (changed && run.hashes[r] != text_hash(path[k - 1])) break;
      fresh.hashes.back() = run.hashes[r];
      push(fresh, path[k], run.states[r + 1]);
    }
  } else {
    push(fresh, path[0], 0);  // no span is taken to be open SYNTAX_LOOKBACK lines up
    k = 1;
  }
  for (; k < path.size(); ++k) {
    const size_t last = fresh.lines.size() - 1;
    fresh.hashes[last] = text_hash(fresh.lines[last]);
    push(fresh, path[k], end_state(d, fresh.lines[last], fresh.states[last]));
  }
  fresh.hashes.back() = text_hash(fresh.lines.back());
  fresh.text_serial = text_serial;
  fresh.line_serial = line_serial;
  for (const auto& [lp, state] : before)
    if (fresh.states[fresh.index[lp]] != state) wp->flags |= REDRAW_HARD;
  run = std::move(fresh);
}

}  // namespace

uint64_t syntax_scan(const syntax_def& d, const char* text, int len, uint64_t in, face* faces) {
  uint64_t out = 0;
  int span = 0;
  for (const syntax_rule& r : d.rules) {
    if (!r.start.ok() || (r.span && !r.end.ok())) {
      if (r.span) ++span;
      continue;
    }
    if (!r.span) {
      if (faces != nullptr) paint_rule(r, text, len, faces);
      continue;
    }
    const int bit = span++;
    if (bit >= MAX_SPAN_RULES) continue;
    const uint64_t mask = uint64_t{1} << bit;
    if (scan_span(r, text, len, (in & mask) != 0, faces)) out |= mask;
  }
  return out;
}

const syntax_def* syntax_for(const std::deque<syntax_def>& all, const char* file_name, const char* first_line) {
  for (int pass = 0; pass < 2; ++pass) {
    for (const syntax_def& d : all) {
      if (d.skip || d.name == "none" || d.name == "default") continue;
      const std::vector<compiled_regex>& pats = pass == 0 ? d.files : d.headers;
      const char* text = pass == 0 ? file_name : first_line;
      if (text == nullptr || text[0] == '\0') continue;
      for (const compiled_regex& re : pats)
        if (matches(re, text)) return &d;
    }
  }
  return nullptr;
}

const std::deque<syntax_def>& syntax_defs() {
  read_up_to(2);
  return defs;
}

void syntax_reset() {
  runs.clear();
  choices.clear();
  defs.clear();
  defs_read = 0;
  syntax_setting = -1;
  scratch.clear();
}

int syntax_enabled() { return syntax_setting >= 0 ? syntax_setting : term_colours > 0 ? TRUE : FALSE; }

void set_syntax(int on) {
  syntax_setting = on ? TRUE : FALSE;
  for (window* wp = wheadp; wp != nullptr; wp = wp->next) wp->flags |= REDRAW_HARD | REDRAW_MODE;
}

const char* syntax_name(const window* wp) {
  if (!syntax_enabled()) return nullptr;
  const syntax_def* d = choose(wp->buf);
  return d != nullptr ? d->name.c_str() : nullptr;
}

void syntax_window(window* wp) {
  if (!syntax_enabled()) return;
  const syntax_def* d = choose(wp->buf);
  if (d == nullptr) {
    runs.erase(wp);
    return;
  }
  sync(wp, *d);
}

bool syntax_active(const window* wp) {
  if (!syntax_enabled()) return false;
  auto it = runs.find(wp);
  return it != runs.end() && it->second.def != nullptr;
}

bool syntax_faces(const window* wp, const line* lp, face* out) {
  if (!syntax_enabled()) return false;
  auto it = runs.find(wp);
  if (it == runs.end() || it->second.def == nullptr) return false;
  const state_run& run = it->second;
  auto at = run.index.find(lp);
  const uint64_t state = at != run.index.end() ? run.states[at->second] : 0;
  syntax_scan(*run.def, terminated(lp), llength(lp), state, out);
  return true;
}


}  // namespace qv
