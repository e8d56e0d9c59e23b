/*
 * Checks the key-name notation in both directions, and the binding table through lookups, binding,
 * unbinding and a full table. Tests that use the table begin with start_editor, so that one test's
 * rebinding does not carry over into the next. For the interactive commands, press queues the
 * answers first and the command is called afterwards, reading function name and key from that
 * queue. Results are judged by the returned status, the message line and the contents of keytab.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "core/core.h"
#include "input/input.h"
#include "macro/macro.h"
#include "support/editor.h"
#include "support/memterm.h"

namespace qv {
namespace {

using qvtest::message;
using qvtest::start_editor;
using qvtest::press;

// Counts up to the first null command_fn and has no other bound, so the table must keep a null
// entry after its last binding.
int bindings() {
  int n = 0;
  while (keytab[n].command_fn != nullptr) ++n;
  return n;
}

// That every default key reads back from its printed form is checked at
// compile time beside the table (bindtable.cpp).

TEST(KeyNameTest, PrintedForms) {
  struct Case { int code; const char* printed; };
  // Prefixes are bits above the character: 0x100 control, 0x200 M-, 0x400 ^X, 0x800 FN. So 0xF41
  // has all four over 'A' and prints in the fixed order M-, ^X, FN, ^.
  const Case cases[] = {
      {0x543, "^X^C"}, {0x241, "M-A"}, {0xA57, "M-FNW"}, {0x831, "FN1"},
      {0x220, "M- "}, {0x7F, "\x7F"}, {0xF41, "M-^XFN^A"}, {0x45E, "^X^"},
  };
  for (const Case& c : cases) {
    char seq[16];
    cmdstr(c.code, seq);
    EXPECT_STREQ(seq, c.printed) << c.code;
  }
}

TEST(KeyNameTest, ReadForms) {
  struct Case { const char* name; int code; };
  // Reading stops once one character is taken: "^x^f" yields control X (0x158) and drops the rest.
  // A raw control character gains 0x40 and the control bit, so \x01 becomes 0x141.
  const Case cases[] = {
      {"^X^F", 0x546}, {"^X^f", 0x546}, {"^X\x06", 0x546},
      {"^x^f", 0x158},           // the prefix needs an upper-case X
      {"m-a", 0x4D},             // so does the M of meta
      {"FNc", 0x863},            // function keys keep lower case
      {"", 0x140}, {"^", 0x5E}, {"M- ", 0x220},
      {"^XFNA", 0x446},          // ^X then the plain F: FN after ^X is not read
      {"FN^XA", 0x958},          // FN then a control X
      {"^X", 0x540}, {"a", 0x41}, {"M-f", 0x246}, {"M-^V", 0x356}, {"\x01", 0x141},
      {"^X(ignored", 0x428},
  };
  for (const Case& c : cases) EXPECT_EQ(stock(c.name), c.code) << c.name;
}

TEST(LookupTest, ByKeyByFunctionAndByName) {
  start_editor();
  EXPECT_EQ(getbind(0x543), quit);
  EXPECT_EQ(getbind(0x551), nullptr);
  EXPECT_STREQ(getfname(execproc), "execute-procedure");  // never "run"
  EXPECT_STREQ(getfname(quit), "exit-ovrex");
  EXPECT_EQ(fncmatch("yank"), yank);
  EXPECT_EQ(fncmatch("Yank"), nullptr);
  EXPECT_EQ(fncmatch("yan"), nullptr);
  // Two names lead to execproc, while the reverse lookup above yields just one of them.
  EXPECT_EQ(fncmatch("run"), execproc);
  EXPECT_STREQ(transbind("^X^C"), "exit-ovrex");
  EXPECT_STREQ(transbind("^X^Q"), "ERROR");
  EXPECT_STREQ(transbind("M-FNW"), "wrap-word");
}

TEST(LookupTest, Strinc) {
  struct Case { const char* text; const char* pattern; int found; };
  // An empty pattern is found in any non-empty text, but not in an empty one.
  const Case cases[] = {
      {"copy-region", "region", TRUE}, {"copy-region", "Region", FALSE},
      {"copy-region", "copy", TRUE}, {"copy-region", "", TRUE}, {"", "", FALSE},
      {"", "x", FALSE}, {"ab", "abc", FALSE}, {"aab", "ab", TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(strinc(c.text, c.pattern), c.found) << c.text << "/" << c.pattern;
}

TEST(KeytabTest, StartsWithTheDefaultBindings) {
  start_editor();
  EXPECT_EQ(bindings(), DEFAULT_BINDINGS);
  for (int i = 0; i < DEFAULT_BINDINGS; ++i) {
    EXPECT_EQ(keytab[i].key_code, default_keytab[i].key_code);
    EXPECT_EQ(keytab[i].command_fn, default_keytab[i].command_fn);
  }
  EXPECT_EQ(keytab[DEFAULT_BINDINGS].key_code, 0);
}

TEST(UnbindTest, TheLastBindingMovesIntoTheFreedSlot) {
  start_editor();
  const key_binding* slot = find_binding(0x543);
  ASSERT_NE(slot, nullptr);
  // Copied by value, because unbinding clears this entry; slot stays a pointer into the table and
  // so shows what moved in.
  const key_binding last = keytab[DEFAULT_BINDINGS - 1];
  press("^X^C");
  EXPECT_EQ(unbindkey(FALSE, 1), TRUE);
  EXPECT_EQ(slot->key_code, last.key_code);
  EXPECT_EQ(slot->command_fn, last.command_fn);
  EXPECT_EQ(bindings(), DEFAULT_BINDINGS - 1);
  EXPECT_EQ(keytab[DEFAULT_BINDINGS - 1].command_fn, nullptr);
  EXPECT_EQ(getbind(0x543), nullptr);
  press("^X^C");
  EXPECT_EQ(unbindkey(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(Key not bound)");
  EXPECT_EQ(bindings(), DEFAULT_BINDINGS - 1);
}

TEST(BindTest, InteractiveBindingReadsAWholeKeySequence) {
  start_editor();
  press("yank RET ^X^Q");
  EXPECT_EQ(bindtokey(FALSE, 1), TRUE);
  EXPECT_EQ(getbind(0x551), yank);
  EXPECT_EQ(bindings(), DEFAULT_BINDINGS + 1);
  press("forward-character RET ^X^Q");  // rebinding replaces in place
  EXPECT_EQ(bindtokey(FALSE, 1), TRUE);
  EXPECT_EQ(getbind(0x551), forwchar);
  EXPECT_EQ(bindings(), DEFAULT_BINDINGS + 1);
  press("no-such-thing RET");
  EXPECT_EQ(bindtokey(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "(No such function)");
}

TEST(BindTest, APrefixCommandTakesTheVeryNextKeystroke) {
  start_editor();
  press("universal-argument RET ^Xc");
  EXPECT_EQ(bindtokey(FALSE, 1), TRUE);
  // The key is control X itself, 0x100 + 0x58, not the 0x400 prefix, and reptc must follow the new
  // binding.
  EXPECT_EQ(reptc, 0x158);
  EXPECT_EQ(getbind(0x158), unarg);
  EXPECT_EQ(getbind(0x155), nullptr);  // ^U's binding went
  ASSERT_EQ(qvtest::mem.keys.size(), 1u);  // "c" was not part of the key
}

TEST(BindTest, MetaPrefixToControlAFromACommandLine) {
  start_editor();
  EXPECT_EQ(docmd("bind-to-key meta-prefix ^A"), TRUE);
  EXPECT_EQ(metac, 0x141);
  EXPECT_EQ(getbind(0x141), meta);
  EXPECT_EQ(getbind(0x15D), nullptr);
  EXPECT_EQ(getbind(0x863), nullptr);
  // The two old meta keys, 0x15D and 0x863, are dropped and no entry is added, hence two fewer.
  EXPECT_EQ(bindings(), DEFAULT_BINDINGS - 2);  // ^A replaced beginning-of-line in place
  press("^A f ESC b");
  EXPECT_EQ(getcmd(), KC_META | 'F');
  EXPECT_EQ(getcmd(), KC_META | 'B');  // ESC still works on its own
}

TEST(BindTest, TheTableHoldsAtMost255Bindings) {
  start_editor();
  for (int k = 0; bindings() < NBINDS - 1; ++k) {
    // The terminator goes in first: once the entry below is filled, bindings() counts past it and
    // needs a null to stop at.
    keytab[bindings() + 1] = key_binding{0, nullptr};
    keytab[bindings()] = key_binding{static_cast<int16_t>(0x830 + k), nullproc};
  }
  ASSERT_EQ(bindings(), 255);
  press("yank RET ^X^C");  // a bound key can still be rebound
  EXPECT_EQ(bindtokey(FALSE, 1), TRUE);
  EXPECT_EQ(getbind(0x543), yank);
  press("yank RET ^X^Q");
  EXPECT_EQ(bindtokey(FALSE, 1), FALSE);
  EXPECT_EQ(message(), "Binding table FULL!");
  EXPECT_EQ(bindings(), 255);
  // The last of the NBINDS slots stays null even when the table is full, as the terminator.
  EXPECT_EQ(keytab[255].command_fn, nullptr);
  EXPECT_EQ(getbind(0x551), nullptr);
}

}  // namespace
}  // namespace qv
