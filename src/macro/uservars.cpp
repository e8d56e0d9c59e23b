// The user variables ("%name").
#include "macro/macro.h"

#include <cstdlib>
#include <cstring>

namespace qv {

user_var uv[USER_VAR_COUNT + 1];

void varinit() {
  for (user_var& v : uv) {
    std::free(v.value);
    v.value = nullptr;
    v.name[0] = '\0';
  }
}

namespace {

// Names are their first VAR_NAME_LEN characters, both when stored and when looked up.
bool same_name(const char* stored, const char* vname) {
  return std::strncmp(stored, vname, VAR_NAME_LEN) == 0;
}

}  // namespace

int uvfind(const char* vname) {
  for (int i = 0; i < USER_VAR_COUNT && uv[i].name[0] != '\0'; ++i)
    if (same_name(uv[i].name, vname)) return i;
  return -1;
}

int uvcreate(const char* vname) {
  const int found = uvfind(vname);
  if (found >= 0) return found;
  for (int i = 0; i < USER_VAR_COUNT; ++i) {
    if (uv[i].name[0] == '\0') {
      qv::strncpy(uv[i].name, vname, VAR_NAME_LEN);
      uv[i].value = nullptr;
      return i;
    }
  }
  return -1;
}

const char* gtusr(const char* vname) {
  const int i = uvfind(vname);
  // A name whose value was never stored reads like a variable never set.
  if (i < 0 || uv[i].value == nullptr) return errorm;
  return uv[i].value;
}

int uvset(int index, const char* value) {
  std::free(uv[index].value);
  const std::size_t len = std::strlen(value);
  uv[index].value = static_cast<char*>(std::malloc(len + 1));
  if (uv[index].value == nullptr) return FALSE;
  std::memcpy(uv[index].value, value, len + 1);
  return TRUE;
}

}  // namespace qv
