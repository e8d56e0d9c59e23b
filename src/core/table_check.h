// Compile-time checks of the editor's constant tables (command names, default
// keys, variables, functions). Each check returns the index of the first row
// that breaks it, or NO_BAD_ROW, so that a failing static_assert shows the row:
//   static_assert(first_duplicate(...) == NO_BAD_ROW, "...");
#pragma once

namespace qv::table_check {

constexpr int NO_BAD_ROW = -1;

constexpr bool same_text(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// Length of the beginning that a and b share.
constexpr int common_prefix(const char* a, const char* b) {
  int n = 0;
  while (a[n] != '\0' && a[n] == b[n]) ++n;
  return n;
}

constexpr int length(const char* s) {
  int n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

constexpr bool is_lower_word_char(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A name of lower-case words (letters and digits) joined by single "-".
constexpr bool is_lower_name(const char* s) {
  if (!is_lower_word_char(*s)) return false;
  for (; *s != '\0'; ++s) {
    if (*s == '-' && !is_lower_word_char(s[1])) return false;
    if (*s != '-' && !is_lower_word_char(*s)) return false;
  }
  return true;
}

// The first of rows[0..count) whose key(row) equals that of an earlier row.
template <typename Row, typename Key>
constexpr int first_duplicate(const Row* rows, int count, Key key) {
  for (int i = 1; i < count; ++i) {
    for (int j = 0; j < i; ++j) {
      if (key(rows[i]) == key(rows[j])) return i;
    }
  }
  return NO_BAD_ROW;
}

// The same for rows keyed by their name text.
template <typename Row, typename Name>
constexpr int first_duplicate_name(const Row* rows, int count, Name name) {
  for (int i = 1; i < count; ++i) {
    for (int j = 0; j < i; ++j) {
      if (same_text(name(rows[i]), name(rows[j]))) return i;
    }
  }
  return NO_BAD_ROW;
}

// The first of rows[0..count) for which ok(row) is false.
template <typename Row, typename Pred>
constexpr int first_failing(const Row* rows, int count, Pred ok) {
  for (int i = 0; i < count; ++i) {
    if (!ok(rows[i])) return i;
  }
  return NO_BAD_ROW;
}

}  // namespace qv::table_check
