// The journal against SIGKILL: a session of mixed edits over two files is
// killed right after a screen update at random points; the editor started
// again on the files recovers them, and the text equals what a session that
// stopped at the same point had, byte for byte.
//
// QV_KILL_POINTS sets how many kill points are tried (the everyday suite
// tries a few dozen, spread over the shards; 200 for a full run), and
// QV_KILL_SEED the random choice (the seed used is printed on failure).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

// One step of the session: keys (the inline notation), text typed as it is,
// or text pasted as a terminal in bracketed paste mode sends it.
struct step {
  char kind;          // 'k' keys, 't' text, 'p' paste
  const char* what;
  char buffer;        // the buffer current after the step
  bool changes;       // the step changes the buffer it ends in
};

const std::vector<step> session = {
    {'t', "Grüße, 世界! ", 'a', true},
    {'k', "^K", 'a', true},                              // kill to the end of the line
    {'k', "^N^Y", 'a', true},                            // and yank it a line further
    {'k', "<ESC><LT>M-rfox<ESC>cat<ESC>", 'a', true},          // replace-string over the file
    {'k', "^_", 'a', true},                              // undo it
    {'k', "M-_", 'a', true},                             // and redo
    {'p', "pasted one\rpasted two é\rtail ", 'a', true},
    {'k', "^N^N^N", 'a', false},
    {'t', "words to fill the paragraph with, and then some more words to wrap ", 'a', true},
    {'k', "M-q", 'a', true},                             // fill-paragraph
    {'k', "^X^Ic<RET>", 'a', true},                      // insert-file
    {'k', "^Xbb<RET>", 'b', false},                      // the second buffer
    {'t', "in b: ñandú ", 'b', true},
    {'k', "^K^K^Y^Y", 'b', true},
    {'k', "^_", 'b', true},
    {'k', "^Xba<RET>", 'a', false},
    {'t', "back in a\r\rnew lines", 'a', true},
    {'k', "^P^P^K^K^K", 'a', true},
    {'k', "^_^_", 'a', true},
    {'k', "M-_", 'a', true},
    {'k', "<ESC>>^Y", 'a', true},
    {'k', "<ESC><LT>^D^D^D", 'a', true},
    {'k', "^Xbb<RET>", 'b', false},
    {'k', "<ESC><LT>M-ri<ESC>I<ESC>", 'b', true},
    {'t', "última ", 'b', true},
    {'k', "^Xba<RET>", 'a', false},
    {'k', "<ESC><LT>M-r世界<ESC>world<ESC>", 'a', true},
    {'t', "the end", 'a', true},
};

const char* const text_a =
    "The quick brown fox jumps over the lazy dog.\n"
    "Second line of the first paragraph, a fox again.\n"
    "\n"
    "Another paragraph here with some words\n"
    "and a fox.\n";
const char* const text_b = "bee line one\nbee line two\nbee line three\n";
const char* const text_c = "inserted from c\nits second line\n";

struct files {
  e2e::TempDir dir{"qvkill"};
  e2e::TempDir state{"qvkillstate"};
  files() {
    e2e::write_file(dir.path + "/a", text_a);
    e2e::write_file(dir.path + "/b", text_b);
    e2e::write_file(dir.path + "/c", text_c);
  }
  e2e::Options options() const {
    e2e::Options o = e2e::home_in(dir.path);
    o.utf8 = true;
    o.env.push_back({"XDG_STATE_HOME", state.path});
    return o;
  }
};

void play(e2e::Session& s, const step& st) {
  switch (st.kind) {
    case 't':
      s.type(st.what);
      s.settle(30);
      break;
    case 'p':
      s.send(std::string("\x1b[200~") + st.what + "\x1b[201~");
      s.settle(30);
      break;
    default:
      s.step(st.what);
  }
}

// Plays steps 0..last on a fresh session; true when it came up.
bool play_to(e2e::Session& s, size_t last) {
  s.start({"a", "b"});
  if (!s.wait_text("The quick")) return false;
  const bool show = std::getenv("QV_KILL_SHOW") != nullptr;
  for (size_t i = 0; i <= last; ++i) {
    play(s, session[i]);
    if (show) std::printf("---- after step %zu\n%s\n", i, s.dump().c_str());
  }
  return true;
}

bool touched_b(size_t last) {
  for (size_t i = 0; i <= last; ++i) {
    if (session[i].buffer == 'b' && session[i].changes) return true;
  }
  return false;
}

// Writes buffer name to file out (the buffer must be shown once already, or
// be read now); waits for the report.
bool write_out(e2e::Session& s, char name, const std::string& out) {
  s.step(std::string("^Xb") + name + "<RET>");
  s.step("^X^W" + out + "<RET>");
  return s.wait_text("(Wrote");
}

// What the two buffers held after step last, by a session that stopped there.
std::pair<std::string, std::string> reference(size_t last) {
  static std::map<size_t, std::pair<std::string, std::string>> cache;
  auto it = cache.find(last);
  if (it != cache.end()) return it->second;
  files f;
  e2e::Session s(f.options());
  EXPECT_TRUE(play_to(s, last)) << s.dump();
  EXPECT_TRUE(write_out(s, 'a', "ref-a")) << s.dump();
  s.step("^L");
  EXPECT_TRUE(write_out(s, 'b', "ref-b")) << s.dump();
  auto texts = std::make_pair(e2e::read_file(f.dir.path + "/ref-a"), e2e::read_file(f.dir.path + "/ref-b"));
  cache[last] = texts;
  return texts;
}

// Answers the recovery question of the file just read.
bool recover(e2e::Session& s) {
  if (!s.wait_text("Recover unsaved changes of ")) return false;
  s.step("y");
  return s.wait_text("(Recovered ");
}

void kill_at(size_t last, unsigned seed) {
  SCOPED_TRACE("kill after step " + std::to_string(last) + " (seed " + std::to_string(seed) + ")");
  const auto [want_a, want_b] = reference(last);
  files f;
  {
    e2e::Session s(f.options());
    ASSERT_TRUE(play_to(s, last)) << s.dump();
    kill(s.pid(), SIGKILL);
    s.wait_exit();
  }
  EXPECT_EQ(e2e::read_file(f.dir.path + "/a"), text_a);
  EXPECT_EQ(e2e::read_file(f.dir.path + "/b"), text_b);
  e2e::Session s(f.options());
  s.start({"a", "b"});
  ASSERT_TRUE(recover(s)) << s.dump();
  s.step("^L");
  ASSERT_TRUE(write_out(s, 'a', "out-a")) << s.dump();
  s.step("^L");
  s.step("^Xbb<RET>");
  if (touched_b(last)) {
    ASSERT_TRUE(recover(s)) << s.dump();
  }
  s.step("^L");
  s.step("^X^Wout-b<RET>");
  ASSERT_TRUE(s.wait_text("(Wrote")) << s.dump();
  EXPECT_EQ(e2e::read_file(f.dir.path + "/out-a"), want_a);
  EXPECT_EQ(e2e::read_file(f.dir.path + "/out-b"), want_b);
}

constexpr int SHARDS = 4;

void run_shard(int shard) {
  const char* points_env = std::getenv("QV_KILL_POINTS");
  const char* seed_env = std::getenv("QV_KILL_SEED");
  const int points = points_env != nullptr ? std::atoi(points_env) : 40;
  const unsigned seed = seed_env != nullptr ? static_cast<unsigned>(std::atoi(seed_env)) : std::random_device{}();
  std::mt19937 gen(seed + static_cast<unsigned>(shard));
  std::uniform_int_distribution<size_t> pick(0, session.size() - 1);
  for (int i = shard; i < points; i += SHARDS) {
    kill_at(pick(gen), seed);
    if (testing::Test::HasFailure()) return;
  }
}

TEST(JournalKill, RecoversWhatTheScreenShowedShard0) { run_shard(0); }
TEST(JournalKill, RecoversWhatTheScreenShowedShard1) { run_shard(1); }
TEST(JournalKill, RecoversWhatTheScreenShowedShard2) { run_shard(2); }
TEST(JournalKill, RecoversWhatTheScreenShowedShard3) { run_shard(3); }

}  // namespace
