// The message line: directives, switching messages off, erasing.
#include <gtest/gtest.h>

#include <cstdarg>
#include <climits>

#include "screen_fixture.h"

using namespace qvtest;

namespace {

// Passes its own arguments on through "%*".
void indirect(int count, ...) {
  va_list ap;
  va_start(ap, count);
  qv::mlwrite("%*Line %d/%d (%s)", &ap);
  va_end(ap);
}

}  // namespace

TEST(Message, Directives) {
  open_screen();
  qv::mlwrite("%d", -5);
  EXPECT_EQ(message(), "-5");
  EXPECT_EQ(qv::ttcol, 2);
  qv::mlwrite("%x %o %d", 255, 8, 0);
  EXPECT_EQ(message(), "FF 10 0");
  qv::mlwrite("%d|%x", INT_MIN, -255);
  EXPECT_EQ(message(), "-2147483648|-FF");
  qv::mlwrite("%D lines", 1234567890123L);
  EXPECT_EQ(message(), "1234567890123 lines");
  qv::mlwrite("[%s] %f %f %f", "text", 1234, 5, 100);
  EXPECT_EQ(message(), "[text] 12.34 0.05 1.00");
  qv::mlwrite("100%% %c %");
  EXPECT_EQ(message(), "100% c");
  qv::mlwrite("%%No such label");
  EXPECT_EQ(message(), "%No such label");
  EXPECT_TRUE(qv::mpresf);
}

TEST(Message, IndirectArguments) {
  open_screen();
  indirect(3, 7, 12, "ok");
  EXPECT_EQ(message(), "Line 7/12 (ok)");
}

TEST(Message, OutputAndCursor) {
  open_screen();
  qv::mlwrite("abc");
  EXPECT_EQ(trace, "<m23,0>abc<e>");
  EXPECT_EQ(qv::ttrow, 23);
  EXPECT_EQ(qv::ttcol, 3);
  trace.clear();
  qv::mlwrite("a much longer message that runs on");
  qv::mlwrite("xy");
  EXPECT_EQ(message(), "xy");  // the rest is erased
}

TEST(Message, NeverWritesTheLastColumn) {
  // On the bottom row of a terminal with automatic margins the last column
  // would scroll the screen: a long message shows cols - 1 characters and
  // counts the rest.
  open_screen(24, 20);
  qv::mlwrite("%s", std::string(30, 'm').c_str());
  EXPECT_EQ(qv::ttcol, 30);
  EXPECT_EQ(message(), std::string(19, 'm'));
  EXPECT_EQ(mem.chars_out, 19);
  qv::mlwrite("%s", std::string(19, 'k').c_str());  // exactly what fits
  EXPECT_EQ(message(), std::string(19, 'k'));
  // Where the cursor is not known to be on the message line, all is sent.
  qv::ttrow = qv::ttcol = 999;
  mem.chars_out = 0;
  qv::mlputs("(End)");
  EXPECT_EQ(mem.chars_out, 5);
}

TEST(Message, DiscmdOffShowsNothing) {
  open_screen();
  qv::discmd = qv::FALSE;
  qv::mpresf = qv::FALSE;
  qv::mlwrite("hidden %d", 3);
  EXPECT_EQ(trace, "<m23,0>");
  EXPECT_EQ(message(), "");
  EXPECT_FALSE(qv::mpresf);
  qv::mlerase();
  EXPECT_EQ(trace, "<m23,0>");  // nothing erased either
  qv::mlforce("forced 100%%");
  EXPECT_EQ(message(), "forced 100%");
  EXPECT_FALSE(qv::discmd);  // switched back off
  qv::discmd = qv::TRUE;
}

TEST(Message, EraseWithAndWithoutCe) {
  open_screen(24, 10);
  qv::mlwrite("hello");
  trace.clear();
  qv::mlerase();
  EXPECT_EQ(trace, "<m23,0><e>");
  EXPECT_FALSE(qv::mpresf);
  EXPECT_EQ(message(), "");

  qv::eolexist = qv::FALSE;
  qv::mlwrite("hello");
  EXPECT_EQ(message(), "hello");
  trace.clear();
  qv::mlerase();
  EXPECT_EQ(trace, "<m23,0>         <m23,1><m23,0>");
  EXPECT_EQ(message(), "");
  trace.clear();
  qv::mlwrite("ab");  // without ce a message erases the line first, and not after
  EXPECT_EQ(trace, "         <m23,1><m23,0>ab");
  qv::eolexist = qv::TRUE;
}

TEST(Message, MovecursorOnlyWhenElsewhere) {
  open_screen();
  qv::movecursor(3, 4);
  qv::movecursor(3, 4);
  EXPECT_EQ(trace, "<m3,4>");
  EXPECT_EQ(mem.moves, 1);
}

TEST(Message, NumberHelpers) {
  open_screen();
  qv::movecursor(23, 0);
  qv::mlputi(-10, 2);
  qv::mlputs(" ");
  qv::mlputli(-9876543210L, 10);
  qv::mlputs(" ");
  qv::mlputf(-250);
  EXPECT_EQ(message(), "-1010 -9876543210 -2.50");
  EXPECT_EQ(qv::ttcol, 23);
}
