// The session of the macro end-to-end tests: HOME and the working directory are
// one fresh directory, and PATH holds only the system directories, so that no
// startup file but the test's own is found.
#pragma once

#include <string>

#include "e2e/harness.h"

namespace e2e {

struct MacroSession {
  TempDir home{"qvmacro"};
  Session s{options(home.path)};
  static Options options(const std::string& home) {
    Options o = home_in(home);
    o.env.push_back({"PATH", "/usr/bin:/bin"});
    return o;
  }
  std::string path(const std::string& name) const { return home.path + "/" + name; }
};

}  // namespace e2e
