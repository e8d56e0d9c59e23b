// The minimal update with faces: a cell differs when its character or its
// face does, and a face is sent once for each run of cells that share it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

using namespace qvtest;

namespace {

const qv::face A = qv::make_face(qv::palette_colour(1), 0);
const qv::face B = qv::FACE_REVERSE;

void trace_faces() {
  qv::term.set_face = [](qv::face f) { trace += f == 0 ? "<f0>" : f == A ? "<fA>" : f == B ? "<fB>" : "<f?>"; };
}

// Row 3 of both images: text and one face letter per column ('.', 'A', 'B').
void put_row(qv::video* vp, const std::string& text, const std::string& faces) {
  std::memcpy(vp->text, padded(text).data(), 80);
  for (int c = 0; c < 80; ++c) {
    const char k = c < static_cast<int>(faces.size()) ? faces[c] : '.';
    vp->faces[c] = k == 'A' ? A : k == 'B' ? B : 0;
  }
}

struct FaceLineCase {
  const char* name;
  std::string before_text, before_faces;  // what the terminal shows
  std::string after_text, after_faces;    // what the row should show
  std::string output;                     // the exact trace (<r0>: normal video, which the driver sends only once)
};

const FaceLineCase CASES[] = {
    {"runs of one face are sent once each", "", "", "ab cd", "AA.BB", "<m3,0><r0><fA>ab <fB>cd<f0><r0>"},
    {"a space between two runs keeps the face", "", "", "ab cd e", "AA.AA.B", "<m3,0><r0><fA>ab cd <fB>e<f0><r0>"},
    {"only the cell whose face changed", "ab cd", "AA.BB", "ab cd", "AA.AB", "<m3,3><r0><fA>c<f0><r0>"},
    {"a face taken off is sent as the default", "ab cd", "AA...", "ab cd", ".....", "<m3,0><r0>ab<r0>"},
    {"same text and faces: nothing", "ab cd", "AA.BB", "ab cd", "AA.BB", ""},
    {"blanks in a face are not erased", "", "", "x    ", ".BBBB", "<m3,0><r0>x<fB>    <f0><r0>"},
};

class FaceLine : public ::testing::TestWithParam<FaceLineCase> {};

TEST_P(FaceLine, SendsExactly) {
  const FaceLineCase& c = GetParam();
  open_screen(24, 80);
  trace_faces();
  put_row(qv::pscreen[3], c.before_text, c.before_faces);
  put_row(qv::vscreen[3], c.after_text, c.after_faces);
  mem.grid[3] = padded(c.before_text);
  qv::vscreen[3]->flags = qv::ROW_CHANGED;
  qv::ttrow = qv::ttcol = 999;
  qv::updateline(3, qv::vscreen[3], qv::pscreen[3]);
  EXPECT_EQ(trace, c.output);
  EXPECT_TRUE(qv::cells_equal(qv::vscreen[3], qv::pscreen[3], 0, 80));
  qv::term.set_face = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceLine, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<FaceLineCase>& i) { return std::to_string(i.index); });

// A row drawn clipped stops at the edge with its "$" in the default face,
// whichever face run reaches the edge, and the cells before it keep theirs.
TEST(FacedText, AClippedRowEndsWithAPlainDollarAtTheEdge) {
  open_screen(24, 10);
  struct Case {
    std::string text;
    std::vector<qv::face> faces;
  };
  const Case cases[] = {
      {"abcdefghijklmnop", std::vector<qv::face>(16, A)},                                // one run past the edge
      {"abcdefghijklmnop", {A, A, A, A, A, B, B, B, B, B, A, A, A, A, A, A}},            // a run ends at the edge
      {"abcdefghi	z", {B, B, B, B, B, B, B, B, B, A, A}},                               // a tab crosses it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    qv::vtmove(3, 0);
    qv::vtputfaced(c.text.data(), c.faces.data(), static_cast<int>(c.text.size()), true);
    qv::vteeol();
    EXPECT_EQ(vrow(3).substr(9, 1), "$");
    EXPECT_EQ(qv::vscreen[3]->faces[9], 0u);
    for (int col = 0; col < 9; ++col) EXPECT_EQ(qv::vscreen[3]->faces[col], c.faces[col]) << col;
    EXPECT_EQ(qv::vtface, 0u);
  }
}

// A line drawn with per-byte faces keeps them through tabs and expansions.
TEST(FacedText, EachCharacterTakesTheFaceOfItsFirstByte) {
  open_screen(24, 80);
  const std::string text = "a\tb\x01";
  const std::vector<qv::face> faces = {A, B, 0, A};
  qv::vtmove(2, 0);
  qv::vtputfaced(text.data(), faces.data(), static_cast<int>(text.size()), false);
  qv::vteeol();
  EXPECT_EQ(vrow(2).substr(0, 12), "a       b^A ");
  EXPECT_EQ(qv::vscreen[2]->faces[0], A);
  for (int c = 1; c < 8; ++c) EXPECT_EQ(qv::vscreen[2]->faces[c], B) << c;
  EXPECT_EQ(qv::vscreen[2]->faces[8], 0u);
  EXPECT_EQ(qv::vscreen[2]->faces[9], A);
  EXPECT_EQ(qv::vscreen[2]->faces[10], A);
  EXPECT_EQ(qv::vscreen[2]->faces[11], 0u);
  EXPECT_EQ(qv::vtface, 0u);
}

}  // namespace
