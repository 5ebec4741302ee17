// The main screen's frame, status rows, thumbs and the view switch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/startup.h"
#include "base/state.h"
#include "text/pane.h"
#include "screen/screen.h"
#include "screen/frame.h"
#include "text/status.h"
#include "support/fixture.h"
#include "text/offsets.h"
#include "text/text_support.h"

namespace dv {
namespace {

class StatusTest : public test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::string text;
    for (int i = 0; text.size() < 100; ++i) text += "line " + std::to_string(i) + "\n";
    text.resize(100);
    top = text;
    bottom = "BOTTOM text\nsecond line\n";
    test::OpenInSlot(0, dir.Write("top.txt", top), static_cast<int64_t>(top.size()));
    test::OpenInSlot(1, dir.Write("bottom.txt", bottom), static_cast<int64_t>(bottom.size()));
    // The names are padded to 14 columns, the width the tests read from column 2. They are set
    // before DrawFrame because the frame already shows them.
    g.text.slot[0].DisplayName = "top.txt       ";
    g.text.slot[1].DisplayName = "bottom.txt    ";
    g.core.ActiveFile = 0;
    DrawFrame();
  }
  test::TempDir dir;
  std::string top, bottom;
};

TEST_F(StatusTest, FrameColumnEightyInBothViews) {
  std::string split, full;
  for (int row = 1; row <= 25; ++row) split += static_cast<char>(con.ReadCell(row, 80).ch);
  // One character per row: arrows in rows 1 and 12 around a track of ten, a blank beside the
  // status row 13, then the same bar again in rows 14 to 25. No thumb is in it yet, since
  // StatusRefresh has not run.
  EXPECT_EQ(split, "\x18" + std::string(10, '\xB2') + "\x19 \x18" + std::string(10, '\xB2') + "\x19");
  EXPECT_EQ(con.Text(13, 2, 14), "top.txt       ");
  EXPECT_EQ(con.Text(14, 40, 10), "\xB3SCROLL UP");
  // The flag is set first, since SwitchView takes the view to lay out from it.
  g.screen.FullView = true;
  SwitchView();
  for (int row = 1; row <= 25; ++row) full += static_cast<char>(con.ReadCell(row, 80).ch);
  EXPECT_EQ(full, "\x18" + std::string(23, '\xB2') + "\x19");
  EXPECT_EQ(con.ReadCell(3, 1).attr, g.screen.PaneTextAttr); // the frame writes nothing into the pane
}

TEST_F(StatusTest, FieldsOfTheFirstAndTheLastByte) {
  StatusRefresh();
  EXPECT_EQ(con.Text(13, 2, 14), "top.txt       ");
  EXPECT_EQ(con.Text(13, 17, 9), "1        ");
  EXPECT_EQ(con.Text(13, 28, 11), "ASCII 108  "); // "l"
  EXPECT_EQ(con.ReadCell(2, 80).ch, ' ');         // the thumb
  EXPECT_EQ(con.AttrAt(13, 2), g.screen.HintAttr);
  EXPECT_EQ(con.AttrAt(14, 2), g.screen.FrameAttr);
  EXPECT_EQ(g.core.ActiveFile, 0);

  // The last byte puts the thumb on row 11, the lowest row of the track. Row 2 must get its track
  // character back, and the arrow in row 12 must stay.
  GoToOffset(g.core.ActiveFile, 100);
  StatusRefresh();
  EXPECT_EQ(con.Text(13, 17, 9), "100      ");
  EXPECT_EQ(g.text.pane[0].ThumbRow, 11);
  EXPECT_EQ(con.ReadCell(11, 80).ch, ' ');
  EXPECT_EQ(con.ReadCell(2, 80).ch, 0xB2);
  EXPECT_EQ(con.ReadCell(12, 80).ch, 0x19);
}

// The text always fills 23 columns. Up to ten digits, the word ASCII starts at the 12th; a longer
// offset pushes it right. With 14 digits and code 255 the full text would need 14 + 1 + 9 = 24
// columns, so the word is dropped, while code 7 needs 22 and keeps it.
TEST(StatusFieldsTest, OffsetsOfEveryWidthKeepTheirDigitsAndTheCode) {
  struct Case {
    int64_t offset;
    int code;
    std::string text; // columns 17 to 39
  } cases[] = {
      {1, 108, "1          ASCII 108   "},
      {123456789, 10, "123456789  ASCII 10    "},
      {1234567890, 65, "1234567890 ASCII 65    "},
      {12345678901, 255, "12345678901 ASCII 255  "},
      {1234567890123, 255, "1234567890123 ASCII 255"},
      {12345678901234, 255, "12345678901234 255     "},
      {12345678901234, 7, "12345678901234 ASCII 7 "},
      {INT64_MAX, 255, "9223372036854775807 255"},
  };
  for (const Case& c : cases) EXPECT_EQ(StatusFields(c.offset, c.code), c.text) << c.offset;
}

// A ten-digit offset and then a nine-digit one: no digit is left behind.
TEST_F(StatusTest, ALongerOffsetLeavesNoDigitBehind) {
  const std::string path = dir.Path("big");
  constexpr int64_t Length = 10'000'000'100;
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // ftruncate sets the length without writing data, and the bytes read as zeros, hence the code
    // 0 below.
    ASSERT_EQ(::ftruncate(::fileno(f), Length), 0);
    std::fclose(f);
  }
  test::OpenInSlot(0, path, Length);
  g.text.slot[0].DisplayName = "big           ";
  GoToOffset(g.core.ActiveFile, Length);
  StatusRefresh();
  EXPECT_EQ(con.Text(13, 17, 23), "10000000100 ASCII 0    ");
  // The offset shrinks from eleven digits to nine, so the word ASCII moves one column left and the
  // old digits must be overwritten with blanks.
  GoToOffset(g.core.ActiveFile, 999'999'999);
  StatusRefresh();
  EXPECT_EQ(con.Text(13, 17, 23), "999999999  ASCII 0     ");
  EXPECT_EQ(con.Text(13, 40, 10), "\xB3  BOTH   ");
}

// An emptied slot: only its frame on the status row, the thumb on top, and
// the other file ACTIVE with its cursor shown.
TEST_F(StatusTest, AClearedSlotShowsOnlyItsFrameAndGivesUpTheKeys) {
  g.core.ActiveFile = 1;
  GoToOffset(g.core.ActiveFile, 20);
  StatusRefresh();
  // The thumb has to stand away from the top of its track first, or its return to row 15 would
  // prove nothing.
  ASSERT_EQ(g.text.pane[1].ThumbRow, 23);
  ClearSlot(g.core.ActiveFile);
  StatusRefresh();
  EXPECT_EQ(con.Text(14, 1, 39), std::string(39, ' '));
  EXPECT_EQ(con.ReadCell(23, 80).ch, 0xB2);
  EXPECT_EQ(con.ReadCell(15, 80).ch, ' ');
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_TRUE(con.CursorVisible());
  EXPECT_EQ(con.CursorRow(), g.text.pane[0].CursorRow);
  EXPECT_EQ(con.Text(13, 17, 1), "1");
}

TEST_F(StatusTest, TheActiveFilesNameIsHighlighted) {
  ShowBothMarkers(); // BOTTOM becomes ACTIVE
  ASSERT_EQ(g.core.ActiveFile, 1);
  StatusRefresh();
  EXPECT_EQ(g.core.ActiveFile, 1);
  EXPECT_EQ(con.AttrAt(14, 2), g.screen.HintAttr);
  EXPECT_EQ(con.AttrAt(13, 2), g.screen.FrameAttr);
  // 66 is the "B" that opens the bottom file, so the fields follow the newly active file.
  EXPECT_EQ(con.Text(14, 28, 10), "ASCII 66  ");
}

TEST_F(StatusTest, FullViewThumbAndNoStatusRows) {
  g.screen.FullView = true;
  SwitchView();
  EXPECT_EQ(g.screen.KeepLines, 23);
  GoToOffset(g.core.ActiveFile, 100);
  StatusRefresh();
  EXPECT_EQ(g.text.pane[0].ThumbRow, 24);
  EXPECT_EQ(con.ReadCell(24, 80).ch, ' ');
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 100);
  // Row 13 belongs to the pane in this view. The lines of the top file are at most 7 characters
  // long, so an offset written there by mistake would show up in these columns.
  EXPECT_NE(con.Text(13, 17, 3), "100");
}

TEST_F(StatusTest, BackFromTheFullViewTheLabelsShowTheOptions) {
  // The options change after SetUp has drawn the frame, so the ON labels below can only come from
  // a later drawing. The label between them stays OFF.
  g.opt.Whitespace = true;
  g.opt.IgnoreCase = true;
  GoToOffset(g.core.ActiveFile, 42);
  g.screen.FullView = true;
  SwitchView();
  g.screen.FullView = false;
  SwitchView();
  EXPECT_EQ(con.Text(1, 35, 3), "ON ");
  EXPECT_EQ(con.Text(1, 47, 3), "OFF");
  EXPECT_EQ(con.Text(1, 56, 3), "ON ");
  EXPECT_EQ(g.screen.KeepLines, 10);
  EXPECT_EQ(g.text.pane[1].PaneTop, 15);
  EXPECT_EQ(g.core.ActiveFile, 0);
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 42);
  EXPECT_TRUE(test::ViewMatches(0, con));
  EXPECT_TRUE(test::ViewMatches(1, con));
}

TEST_F(StatusTest, SwitchingTheSchemeTwiceKeepsBothCursors) {
  GoToOffset(g.core.ActiveFile, 57);
  ShowBothMarkers();
  GoToOffset(g.core.ActiveFile, 20);
  ASSERT_EQ(g.core.ActiveFile, 1);
  ToggleColourScheme();
  EXPECT_EQ(g.core.ActiveFile, 0);
  // The mask 0x70 keeps the background bits of the attribute, so the text colour does not count.
  EXPECT_EQ(con.AttrAt(3, 1) & 0x70, g.screen.PaneTextAttr & 0x70); // redrawn in the new colours
  ToggleColourScheme();
  EXPECT_EQ(g.screen.FrameAttr, 0x5B);
  // The scheme switch made the top file active, so its offset 57 is read first. ShowBothMarkers
  // then passes to the bottom file, which must still be at 20.
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 57);
  ShowBothMarkers();
  EXPECT_EQ(CursorOffset(g.core.ActiveFile), 20);
  EXPECT_TRUE(test::ViewMatches(0, con));
  EXPECT_TRUE(test::ViewMatches(1, con));
}

} // namespace
} // namespace dv
