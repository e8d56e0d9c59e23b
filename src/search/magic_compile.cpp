// The MAGIC pattern compiler: pat into mcpat (and reversed into tapcm), with
// class bitmaps owned by their elements.
#include "search/search.h"

#include "core/chars.h"

#include <cstring>
#include <new>

#include "display/display.h"

namespace qv {

// Turns the search text in pat into a list of pattern elements, plus the same list in opposite
// order for backward scans. compile_search_pattern walks pat once, hands each bracketed class to
// build_char_class and sets magical on a meta-character or an escape. Class members go into heap
// blocks, filled by class_add_char and class_add_range and queried by the class_has functions.
// Both lists point at the same blocks, so mcclear has to empty them together.
pattern_element mcpat[PAT_LEN];
pattern_element tapcm[PAT_LEN];
int16_t magical = FALSE;

// One zeroed allocation holds the bitmap with a class_ranges right behind it, so a single delete[]
// frees both. Returns null when memory runs out.
uint8_t* new_class_bitmap() {
  uint8_t* block = new (std::nothrow) uint8_t[CLASS_BLOCK_BYTES]();
  if (block != nullptr) new (block + CLASS_BITMAP_BYTES) class_ranges{};
  return block;
}

namespace {

class_ranges* ranges_of(uint8_t* bitmap) {
  return std::launder(reinterpret_cast<class_ranges*>(bitmap + CLASS_BITMAP_BYTES));
}
const class_ranges* ranges_of(const uint8_t* bitmap) {
  return std::launder(reinterpret_cast<const class_ranges*>(bitmap + CLASS_BITMAP_BYTES));
}

}  // namespace

// Values below 256 become bits and the rest is kept as one range: 0xF0 to 0x105 sets bits 0xF0 to
// 0xFF, then stores 0x100 to 0x105.
void class_add_range(int lo, int hi, uint8_t* bitmap) {
  class_ranges* fr = ranges_of(bitmap);
  // Members from 0x80 up are also listed in upper case for caseless matching. A span too long to
  // list, or a full list, sets wide instead, which makes class_has_folded test both case forms
  // against the class itself.
  if (hi - lo > CLASS_FOLD_SPAN) {
    fr->wide = TRUE;
  } else {
    for (int m = lo < 0x80 ? 0x80 : lo; m <= hi && m < KEY_BYTE; ++m) {
      if (fr->folded_count == PAT_LEN) {
        fr->wide = TRUE;
        break;
      }
      fr->folded[fr->folded_count++] = char_upper(m);
    }
  }
  for (; lo <= hi && lo < 256; ++lo) class_add_char(lo, bitmap);
  if (lo > hi) return;
  class_ranges* r = ranges_of(bitmap);
  if (r->count < PAT_LEN) {
    r->lo[r->count] = lo;
    r->hi[r->count] = hi;
    ++r->count;
  }
}

bool class_has_key(int key, const uint8_t* bitmap) {
  if (key >= 0 && key < 256) return class_has_char(key, bitmap) != 0;
  const class_ranges* r = ranges_of(bitmap);
  for (int i = 0; i < r->count; ++i)
    if (key >= r->lo[i] && key <= r->hi[i]) return true;
  return false;
}

bool class_has_folded(int up, int lower, const uint8_t* bitmap) {
  const class_ranges* r = ranges_of(bitmap);
  for (int i = 0; i < r->folded_count; ++i)
    if (r->folded[i] == up) return true;
  return r->wide && (class_has_key(up, bitmap) || class_has_key(lower, bitmap));
}

void class_add_char(int c, uint8_t* bitmap) {
  c &= 0xFF;
  // One bit per value: 'A' (65) is bit 1 of byte 8.
  bitmap[c >> 3] = static_cast<uint8_t>(bitmap[c >> 3] | (1u << (c & 7)));
}

int class_has_char(int c, const uint8_t* bitmap) {
  c &= 0xFF;
  return (bitmap[c >> 3] >> (c & 7)) & 1;
}

// Frees through mcpat alone, because tapcm holds the same pointers. Both lists end up empty, so a
// repeated call frees nothing twice.
void mcclear() {
  for (pattern_element* mp = mcpat; mp->kind != PE_END; ++mp) {
    // A starred class carries PE_REPEAT in its kind; unmasked, it would match neither test below
    // and its block would leak.
    int kind = mp->kind & PE_KIND_MASK;
    if (kind == PE_CLASS || kind == PE_NOT_CLASS) {
      delete[] mp->value.cclass;
      mp->value.cclass = nullptr;
    }
  }
  mcpat[0].kind = PE_END;
  tapcm[0].kind = PE_END;
}

namespace {

// The key of the character at p (a code point, or KEY_BYTE + an invalid byte;
// marks count as characters of their own in a class) and its length.
int class_unit(const char* p, int* len) {
  wchar_t w = 0;
  const int n = utf8_decode(p, static_cast<int>(std::strlen(p)), &w);
  *len = n > 0 ? n : 1;
  return n > 0 ? static_cast<int>(w) : KEY_BYTE + static_cast<unsigned char>(*p);
}

// The class at patptr ('[') in UTF-8 mode: characters and ranges by code point.
int build_class_utf8(const char*& patptr, pattern_element* mcptr, uint8_t* bitmap) {
  // On success patptr is left on the closing ']', which the compiler's loop then steps over; on
  // failure it does not move.
  const char* p = patptr + 1;
  mcptr->kind = PE_CLASS;
  if (*p == '^') {
    mcptr->kind = PE_NOT_CLASS;
    ++p;
  }
  auto fail = [&](bool no_chars) {
    if (no_chars)
      mlwrite("%%No characters in character class");
    else
      mlwrite("%%Character class not ended");
    delete[] bitmap;
    mcptr->value.cclass = nullptr;
    return FALSE;
  };
  if (*p == ']') return fail(true);
  // A backslash makes the next character an ordinary member, so "[\]]" holds just ']'.
  if (*p == '\\') ++p;
  if (*p == '\0') return fail(false);
  int len = 1;
  int last = class_unit(p, &len);
  class_add_range(last, last, bitmap);
  for (p += len; *p != ']'; p += len) {
    // The branch for a final '-' sets no length of its own and relies on this 1.
    len = 1;
    if (*p == '\0') return fail(false);
    if (*p == '-' && p[1] == ']') {
      class_add_range('-', '-', bitmap);
      last = '-';
    } else if (*p == '-') {
      if (p[1] == '\0') return fail(false);
      ++p;
      const int upto = class_unit(p, &len);
      // The low end is already in the class: "[a-e]" adds 'a' first and then 'b' to 'e' here. A
      // descending range adds nothing at this point.
      if (upto > last) class_add_range(last + 1, upto, bitmap);
      last = upto;
    } else {
      if (*p == '\\') {
        if (p[1] == '\0') return fail(false);
        ++p;
      }
      last = class_unit(p, &len);
      class_add_range(last, last, bitmap);
    }
  }
  patptr = p;
  return TRUE;
}

}  // namespace

int build_char_class(const char*& patptr, pattern_element* mcptr) {
  uint8_t* bitmap = new_class_bitmap();
  if (bitmap == nullptr) {
    mlwrite("%%Out of memory");
    return FALSE;
  }
  // From here the element owns the block; the failure paths free it and null the pointer.
  mcptr->value.cclass = bitmap;
  if (utf8mode) return build_class_utf8(patptr, mcptr, bitmap);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(patptr) + 1;
  mcptr->kind = PE_CLASS;
  if (*p == '^') {
    mcptr->kind = PE_NOT_CLASS;
    ++p;
  }
  auto not_ended = [&]() {
    mlwrite("%%Character class not ended");
    delete[] bitmap;
    mcptr->value.cclass = nullptr;
    return FALSE;
  };
  if (*p == ']') {
    mlwrite("%%No characters in character class");
    delete[] bitmap;
    mcptr->value.cclass = nullptr;
    return FALSE;
  }
  if (*p == '\\') ++p;
  if (*p == '\0') return not_ended();
  int last = *p++;
  class_add_char(last, bitmap);
  for (; *p != ']'; ++p) {
    if (*p == '\0') return not_ended();
    if (*p == '-' && p[1] == ']') {
      class_add_char('-', bitmap);
      last = '-';
    } else if (*p == '-') {
      if (p[1] == '\0') return not_ended();
      int upto = *++p;
      for (int c = last + 1; c <= upto; ++c) class_add_char(c, bitmap);
      last = upto;
    } else {
      if (*p == '\\') {
        if (p[1] == '\0') return not_ended();
        ++p;
      }
      last = *p;
      class_add_char(last, bitmap);
    }
  }
  patptr = reinterpret_cast<const char*>(p);
  return TRUE;
}

int compile_search_pattern() {
  // A class always sets magical, so a pattern compiled without it has no blocks to free.
  if (magical) mcclear();
  magical = FALSE;
  int count = 0;
  bool may_repeat = false;
  pattern_element* mp = mcpat;
  for (const char* cursor = pat; *cursor != '\0'; ++cursor) {
    int c = static_cast<unsigned char>(*cursor);
    bool literal = false;
    switch (c) {
      case '^':
        if (count == 0) {
          mp->kind = PE_LINE_START;
          magical = TRUE;
          may_repeat = false;
        } else {
          literal = true;
        }
        break;
      case '$':
        if (cursor[1] == '\0') {
          mp->kind = PE_LINE_END;
          magical = TRUE;
          may_repeat = false;
        } else {
          literal = true;
        }
        break;
      case '.':
        mp->kind = PE_ANY;
        magical = TRUE;
        may_repeat = true;
        break;
      case '[':
        if (!build_char_class(cursor, mp)) {
          // Ends the list at the failed element, so mcclear frees the classes before it and never
          // reads this one's pointer, which is stale if the allocation failed.
          mp->kind = PE_END;
          mcclear();
          return FALSE;
        }
        magical = TRUE;
        may_repeat = true;
        break;
      case '*':
        // A '*' with nothing repeatable before it is a literal: at the start, after '^' or right
        // after another '*'. "ab*" gives two elements, the second flagged PE_REPEAT; the flag sits
        // on the element itself, so it survives the reversal into tapcm.
        if (may_repeat) {
          (mp - 1)->kind = static_cast<int16_t>((mp - 1)->kind | PE_REPEAT);
          magical = TRUE;
          may_repeat = false;
          continue;  // no new element
        }
        literal = true;
        break;
      case '\\':
        if (cursor[1] != '\0') {
          c = static_cast<unsigned char>(*++cursor);
          magical = TRUE;
        }
        literal = true;
        break;
      default:
        literal = true;
        break;
    }
    if (literal && utf8mode) {
      // The whole character, marks and all, is one literal.
      int len = 1;
      // After a backslash, cursor already stands on the escaped character. It moves to the last
      // byte here, and the loop's own step passes that.
      c = char_key(cursor, static_cast<int>(std::strlen(cursor)), &len);
      cursor += len - 1;
    }
    if (literal) {
      mp->kind = PE_LITERAL;
      mp->value.c = c;
      // A line end cannot be repeated, so a '*' after it is taken literally.
      may_repeat = c != '\n';
    }
    ++mp;
    ++count;
  }
  mp->kind = PE_END;
  // The reverse scan reads the text backwards, so it walks the same elements
  // in the opposite order; the copies share the bitmaps.
  for (int i = 0; i < count; ++i) tapcm[i] = mcpat[count - 1 - i];
  tapcm[count].kind = PE_END;
  return TRUE;
}

}  // namespace qv
