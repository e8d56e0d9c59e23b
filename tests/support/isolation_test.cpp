// One process runs every unit test in turn (qv_unit without a filter), so each
// test must leave the next one the start state that a process of its own would
// give it. After every test this listener puts the editor back with
// editor_reset (the function under test here: a setting it misses shows up as
// a later test's failure), forgets the in-memory terminal, and gives the
// process back the working directory and environment the test began with
// (tests move into temporary directories, set PATH, HOME and TERM and switch
// the locale to UTF-8).
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "app/app.h"
#include "support/memterm.h"

extern char** environ;

namespace {

std::map<std::string, std::string> environment() {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e != nullptr; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq != nullptr) vars[std::string(*e, static_cast<size_t>(eq - *e))] = eq + 1;
  }
  return vars;
}

class Isolation : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    char buf[4096];
    cwd_ = getcwd(buf, sizeof buf) != nullptr ? buf : "/";
    env_ = environment();
    locale_ = std::setlocale(LC_CTYPE, nullptr);
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    std::setlocale(LC_CTYPE, locale_.c_str());  // first: editor_reset reads it
    qv::editor_reset();
    qvtest::mem = qvtest::MemTerm{};
    if (chdir(cwd_.c_str()) != 0 && chdir("/") != 0) std::abort();
    for (const auto& [name, value] : environment()) {
      if (env_.count(name) == 0) unsetenv(name.c_str());
    }
    for (const auto& [name, value] : env_) setenv(name.c_str(), value.c_str(), 1);
  }

 private:
  std::string cwd_;
  std::string locale_;
  std::map<std::string, std::string> env_;
};

const bool registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
  return true;
}();

}  // namespace
