// Saves of a large file killed with SIGKILL while they run, by rename and in
// place (a file with two links): afterwards the file is its old text or its
// new one, never a mix, unless a copy of the old text was left in the journal
// directory; the next session recovers the text, its save ends with the new
// text, and no temporary file is left beside the file.
//
// QV_SAVE_KILL_MB sets the file's size in MB (default 2) and QV_SAVE_KILL_RUNS
// the kills of each kind (default 5); QV_SAVE_KILL_SEED the random delays.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace {

long knob(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && std::atol(v) > 0 ? std::atol(v) : fallback;
}

bool any_name(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  for (const std::string& n : e2e::entries(dir)) {
    if (n.compare(0, prefix.size(), prefix) == 0 && n.size() >= prefix.size() + suffix.size() &&
        n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
      return true;
  }
  return false;
}

TEST(SaveKill, AKilledSaveLeavesTheOldTextOrTheNewOrACopy) {
  const long mb = knob("QV_SAVE_KILL_MB", 2);
  const long runs = knob("QV_SAVE_KILL_RUNS", 5);
  const unsigned seed = static_cast<unsigned>(knob("QV_SAVE_KILL_SEED", static_cast<long>(std::random_device{}())));
  std::mt19937 rng(seed);
  SCOPED_TRACE("QV_SAVE_KILL_SEED=" + std::to_string(seed));
  std::string old_text;
  old_text.reserve(static_cast<size_t>(mb) << 20);
  for (long i = 0; old_text.size() < static_cast<size_t>(mb) << 20; ++i)
    old_text += "line " + std::to_string(i) + " of the text a save is killed in the middle of\n";
  const std::string new_text = "N" + old_text;
  int outcomes[3] = {0, 0, 0};  // old, new, cut (with the copy)
  for (const bool in_place : {false, true}) {
    for (long run = 0; run < runs; ++run) {
      SCOPED_TRACE(std::string(in_place ? "in place" : "by rename") + ", run " + std::to_string(run));
      e2e::TempDir dir{"qvsavekill"};
      e2e::TempDir state{"qvsavekillstate"};
      e2e::Options o = e2e::home_in(dir.path);
      o.env.push_back({"XDG_STATE_HOME", state.path});
      const std::string f = dir.path + "/f";
      const std::string jdir = state.path + "/quarvel";
      e2e::write_file(f, old_text);
      if (in_place) {
        ASSERT_EQ(::link(f.c_str(), (dir.path + "/g").c_str()), 0);
      }
      {
        e2e::Session s(o);
        s.start({"f"});
        ASSERT_TRUE(s.wait_text("line 0 of", 30000)) << s.dump();
        s.step("N");
        ASSERT_TRUE(s.wait_text("Nline 0 of")) << s.dump();
        s.keys("^X^S");
        // Once the save has begun (its temporary file or its copy is there),
        // a random moment within it.
        for (int i = 0; i < 20000; ++i) {
          if (in_place ? any_name(jdir, "s-", ".qvs") : any_name(dir.path, ".f.qv", "")) break;
          usleep(20);
        }
        usleep(std::uniform_int_distribution<int>(0, static_cast<int>(3000 * mb + 5000))(rng));
        kill(s.pid(), SIGKILL);
        s.wait_exit();
      }
      const std::string on_disk = e2e::read_file(f);
      const bool copy_left = any_name(jdir, "s-", ".qvs");
      const int outcome = on_disk == old_text ? 0 : on_disk == new_text ? 1 : 2;
      ++outcomes[outcome];
      if (outcome == 2) {
        ASSERT_TRUE(in_place) << "a save by rename left a mix of old and new text";
        ASSERT_TRUE(copy_left) << "a cut write in place left no copy of the old text";
      }
      // The next session: recovered where there is something to recover, then saved.
      e2e::Session s(o);
      s.start({"f"});
      ASSERT_TRUE(s.wait_for([&] {
        return s.dump().find("Recover unsaved changes of ") != std::string::npos ||
               (outcome == 1 && s.row(0).rfind("Nline 0 of", 0) == 0);
      }, 30000)) << s.dump();
      const bool asked = s.dump().find("Recover unsaved changes of ") != std::string::npos;
      if (asked) {
        s.keys("y");
        ASSERT_TRUE(s.wait_text(" changes)", 30000)) << s.dump();
      }
      ASSERT_TRUE(s.wait_for([&] { return s.row(0).rfind("Nline 0 of", 0) == 0; })) << s.dump();
      if (asked || outcome != 1) {
        s.keys("^X^S");
        ASSERT_TRUE(s.wait_text("(Wrote ", 60000)) << s.dump();
      }
      s.keys("^X^C");
      EXPECT_EQ(s.wait_exit(30000), 0);
      EXPECT_TRUE(e2e::read_file(f) == new_text) << "the text after recovery and a save is not the new one";
      if (in_place) {
        EXPECT_TRUE(e2e::read_file(dir.path + "/g") == new_text);
      }
      EXPECT_FALSE(any_name(dir.path, ".f.qv", "")) << "a temporary file is left";
      if (asked || outcome != 1) {
        EXPECT_FALSE(any_name(jdir, "s-", ".qvs")) << "the copy is left after the save";
      }
    }
  }
  std::printf("[ save kills: %d old, %d new, %d cut and recovered (%ld MB, %ld runs of each kind) ]\n", outcomes[0],
              outcomes[1], outcomes[2], mb, runs);
}

}  // namespace
