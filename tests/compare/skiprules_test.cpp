// Skip rules: reading rule texts, the plain rules and the keyword rules at a
// difference, and a comparison run that passes the differences they excuse.
#include "compare/skiprules.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compare/compare_files.h"

namespace dv::test {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>; // entries 1, 2, ...: TOP and BOTTOM texts

// Fills the list from entry 1 on and touches only as many entries as it is given. A longer list
// set earlier would keep its tail, which is why the looping tests call Reset() before each case.
void SetSkipList(const Entries& entries) {
  for (size_t i = 0; i < entries.size(); ++i) g.compare.SkipList[i + 1].text = {entries[i].first, entries[i].second};
}

TEST(SkipRuleTexts, FirstDifferenceAndCandidates) {
  // Texts and bytes go in pairs, TOP first. The sides are not interchangeable: for "Rev 1.0" and
  // "Rev 1.1" the bytes '0' and '1' make a candidate, '1' and '0' do not.
  struct Case {
    std::string top, bottom;
    // Counts from 1, and may lie one past the shorter text: "ab" against "abc" gives 3. Equal
    // texts give their length plus one, except that two empty texts give 2.
    int p;
    int x, y;       // the differing bytes
    // One matching side is enough: with '0' in TOP, "Rev 1.0" stays a candidate even when BOTTOM
    // holds '9'. So true only means that the rule is worth comparing in full, not that it excuses
    // the difference.
    bool candidate;
  } cases[] = {
      {"abc", "abd", 3, 'c', 'q', true},
      {"abc", "abd", 3, 'q', 'd', true},
      {"abc", "abd", 3, 'q', 'r', false},
      {"ab", "abc", 3, 'q', 'c', true},
      {"ab", "abc", 3, 'q', 'q', false},
      {"", "a", 1, 'q', 'a', true},
      {"", "", 2, 'q', 'r', false},
      {"Rev 1.0", "Rev 1.1", 7, '0', '1', true},
      {"Rev 1.0", "Rev 1.1", 7, '0', '9', true},
      {"Rev 1.0", "Rev 1.1", 7, '1', '0', false},
      // Equal texts end together: nothing stands at p in either.
      {"abc", "abc", 4, 'a', 'c', false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top + " / " + c.bottom);
    EXPECT_EQ(FirstDifference(c.top, c.bottom), c.p);
    EXPECT_EQ(PlainCandidate(c.top, c.bottom, c.x, c.y), c.candidate);
  }
}

TEST(SkipRuleTexts, KeywordRules) {
  // Keywords are found in large or small letters. <JUMP> is looked for ahead of <TO>, so in
  // "a<TO>b<JUMP>3" the <TO> is plain text and stays part of str1.
  struct Case {
    std::string text;
    KeywordKind kind;
    std::string str1, str2;
    // Blanks before the number are skipped and then at most four characters are read: "00125" is
    // read as "0012" and gives 12, "10001" gives 1000. A missing number or 0 gives 80. Digits are
    // not checked, so 'x' counts as 'x' ^ 0x30, which is 72.
    int count;
  } cases[] = {
      {"Date:<JUMP>12", KeywordKind::Jump, "Date:", "", 12},
      {"Date:<jump>  12  ", KeywordKind::Jump, "Date:", "", 12},
      {"Date:<JUMP>00125", KeywordKind::Jump, "Date:", "", 12},
      {"Date:<JUMP>10001", KeywordKind::Jump, "Date:", "", 1000},
      {"Date:<JUMP>0", KeywordKind::Jump, "Date:", "", 80},
      {"Date:<JUMP>", KeywordKind::Jump, "Date:", "", 80},
      {"Date:<JUMP>x", KeywordKind::Jump, "Date:", "", 'x' ^ 0x30},
      {"<gen><TO></gen>", KeywordKind::Range, "<gen>", "</gen>", 80},
      {"<gen><to></gen><check>5", KeywordKind::Range, "<gen>", "</gen>", 5},
      {"<gen><To></gen><CHECK> 9999", KeywordKind::Range, "<gen>", "</gen>", 9999},
      {"a<TO>b<JUMP>3", KeywordKind::Jump, "a<TO>b", "", 3},
      {"Rev 1.0", KeywordKind::None, "", "", 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const KeywordRule rule = ParseKeywordRule(c.text);
    EXPECT_EQ(rule.kind, c.kind);
    EXPECT_EQ(rule.str1, c.str1);
    EXPECT_EQ(rule.str2, c.str2);
    EXPECT_EQ(rule.count, c.count);
  }
}

class SkipRulesTest : public TwoFilesTest {};

// The plain rules through the comparison: where C stops first.
TEST_F(SkipRulesTest, PlainRules) {
  struct Case {
    const char* what;
    std::string top, bottom;
    // With two entries the order matters. In "entry 1 wins" the first rule passes only "1.0", so
    // the run stops at byte 9 on y against z; the second rule would have passed those too.
    Entries entries;
    bool skipOn;
    // Offsets count from 1, TOP then BOTTOM. The two part when a rule has one empty text: "[draft]
    // " moves BOTTOM from 7 to 15 while TOP stays at 7, so A and B are met at 12 and 20.
    std::pair<int64_t, int64_t> stop; // the difference recorded
  } cases[] = {
      {"a version string", "xx Rev 1.0 yy A\n", "xx Rev 1.1 yy B\n", {{"Rev 1.0", "Rev 1.1"}}, true, {15, 15}},
      {"Skip off tries nothing", "xx Rev 1.0 yy A\n", "xx Rev 1.1 yy B\n", {{"Rev 1.0", "Rev 1.1"}}, false, {10, 10}},
      {"texts not in the files", "xx Ver 1.0 yy A\n", "xx Ver 1.1 yy B\n", {{"Rev 1.0", "Rev 1.1"}}, true, {10, 10}},
      {"equal texts", "xabcX\n", "xabcY\n", {{"abc", "abc"}, {"abcX", "abcZ"}}, true, {5, 5}},
      {"an empty TOP text", "title text A\n", "title [draft] text B\n", {{"", "[draft] "}}, true, {12, 20}},
      {"an empty BOTTOM text", "title [draft] text A\n", "title text B\n", {{"[draft] ", ""}}, true, {20, 12}},
      {"entry 1 wins", "Rev 1.0 yy\n", "Rev 1.1 zz\n", {{"1.0", "1.1"}, {"1.0 yy", "1.1 zz"}}, true, {9, 9}},
      {"entry 2 when 1 does not match", "Rev 1.0 yy A\n", "Rev 1.1 zz B\n", {{"2.0", "2.1"}, {"1.0 yy", "1.1 zz"}}, true,
       {12, 12}},
      {"a rule at the first byte", "xA\n", "yB\n", {{"x", "y"}}, true, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Has to come before the rules are set, since SetSkipList clears nothing itself: the two
    // entries of "equal texts" are followed by a case with one.
    Reset();
    Files(c.top, c.bottom);
    SetSkipList(c.entries);
    g.opt.SkipOn = c.skipOn;
    g.core.ActiveFile = 0;
    // The cursors on the first bytes, which a run compares too.
    int top = 0, bottom = 0;
    RunComparison(top, bottom, true);
    EXPECT_EQ(Cursors(), c.stop);
    // The recorded difference is checked besides the cursors, as a passed difference must leave no
    // trace in either.
    EXPECT_EQ(g.compare.History.LastDifference, (std::array<int64_t, 2>{c.stop.first, c.stop.second}));
  }
}

// The keyword rules at a difference under the two cursors.
TEST_F(SkipRulesTest, KeywordRules) {
  // "Date:" begins at byte 4, nine bytes before the difference: a jump of 12 reaches back to it,
  // one of 8 does not. The landing place is the start of STR1 plus N plus 1, here 4 + 12 + 1 = 17.
  const std::string dateTop = "at Date: 2026-12-23 ok\n", dateBottom = "at Date: 2025-11-02 ok\n"; // differ at 13
  // A range lands right after STR2: 19 in TOP, 21 in BOTTOM. In TOP the block runs from byte 4 to
  // 18, 15 bytes with both tags, so <CHECK>12 is too small for it and <CHECK>16 is enough.
  const std::string genTop = "ab <gen>aaaa</gen> cd\n", genBottom = "ab <gen>bbbbbb</gen> cd\n";  // differ at 9
  struct Case {
    const char* what;
    std::string top, bottom;
    int64_t at;
    // Each side is moved only by its own text, so an empty text leaves that cursor at the
    // difference. A count belongs to its entry alone: after an entry with <CHECK>5, one without
    // <CHECK> is back at 80.
    Entries entries;
    bool fired;
    // Where no rule fires, this equals the starting place: a failed try must not leave a cursor
    // half moved.
    std::pair<int64_t, int64_t> cursors;
  } cases[] = {
      {"a jump in TOP only", dateTop, dateBottom, 13, {{"Date:<JUMP>12", ""}}, true, {17, 13}},
      {"a jump in both", dateTop, dateBottom, 13, {{"Date:<JUMP>12", "Date:<JUMP>12"}}, true, {17, 17}},
      {"STR1 not within N", dateTop, dateBottom, 13, {{"Date:<JUMP>8", ""}}, false, {13, 13}},
      {"STR1 in another case", dateTop, dateBottom, 13, {{"date:<JUMP>12", ""}}, false, {13, 13}},
      {"small-letter keyword", dateTop, dateBottom, 13, {{"Date:<jump>12", ""}}, true, {17, 13}},
      {"N of five digits", dateTop, dateBottom, 13, {{"Date:<JUMP>00125", ""}}, true, {17, 13}},
      {"STR1 only at the first byte", "Date: 1x\n", "Date: 2x\n", 7, {{"Date:<JUMP>12", ""}}, false, {7, 7}},
      {"a jump cannot pass the file's end", "xDate: 1", "xDate: 2", 8, {{"Date:<JUMP>12", ""}}, false, {8, 8}},
      {"a range in both", genTop, genBottom, 9, {{"<gen><TO></gen>", "<gen><TO></gen>"}}, true, {19, 21}},
      {"a range in BOTTOM only", genTop, genBottom, 9, {{"", "<gen><to></gen>"}}, true, {9, 21}},
      {"STR2 not following", genTop, "ab <gen>bbbbbb cd\n", 9, {{"", "<gen><TO></gen>"}}, false, {9, 9}},
      {"STR2 beyond the window", genTop, genBottom, 9, {{"<gen><TO></gen><CHECK>12", ""}}, false, {9, 9}},
      {"STR2 within the window", genTop, genBottom, 9, {{"<gen><TO></gen><CHECK>16", ""}}, true, {19, 9}},
      {"no <CHECK> after <CHECK>5", genTop, genBottom, 9, {{"<gen><TO></gen><CHECK>5", ""}, {"<gen><TO></gen>", ""}},
       true, {19, 9}},
      {"the first entry that fires wins", dateTop, dateBottom, 13, {{"Date:<JUMP>3", ""}, {"", "Date:<JUMP>12"},
       {"Date:<JUMP>12", ""}}, true, {13, 17}},
      {"plain texts are no keyword rules", dateTop, dateBottom, 13, {{"Date: 2026", "Date: 2025"}}, false, {13, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Files(c.top, c.bottom);
    SetSkipList(c.entries);
    Place(c.at, c.at);
    // Called directly rather than through a run, so the cursors show the effect of one rule before
    // any further comparing.
    EXPECT_EQ(TryKeywordRules(), c.fired);
    EXPECT_EQ(Cursors(), c.cursors);
  }
}

// A date stamp, a generated block and a version string passed; the real
// difference after them found.
TEST_F(SkipRulesTest, ARunPassesTheExcusedDifferences) {
  const std::string top =
      "header line\n"
      "Date: 2026-12-23 built\n"
      "version Rev 1.0 here\n"
      "<gen>aaaa</gen> ok\n"
      "real X line\n"
      "trailer\n";
  const std::string bottom =
      "header line\n"
      "Date: 2025-01-02 built\n"
      "version Rev 1.1 here\n"
      "<gen>bbbbbbbb</gen> ok\n"
      "real Y line\n"
      "trailer\n";
  // find() counts from 0 and cursors from 1, hence the + 1. The two offsets differ by 4, 81
  // against 85, because BOTTOM's generated block is four bytes longer.
  const int64_t realTop = static_cast<int64_t>(top.find('X')) + 1, realBottom = static_cast<int64_t>(bottom.find('Y')) + 1;
  // The years differ in their fourth digit, at find() + 3, or + 4 counted from 1. The files are
  // equal up to there, so one offset serves both.
  const int64_t dateAt = static_cast<int64_t>(top.find("2026")) + 4;
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "Skip on" : "Skip off");
    Reset();
    Files(top, bottom);
    SetSkipList({{"Rev 1.0", "Rev 1.1"}, {"Date:<JUMP>16", "Date:<JUMP>16"}, {"<gen><TO></gen>", "<gen><TO></gen>"}});
    g.opt.SkipOn = on;
    PressC();
    // With Skip off the same rules are in the list but the run has to stop at the date, which
    // proves that the rules, and not the files, make the difference below.
    if (!on) {
      EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{dateAt, dateAt}));
      continue;
    }
    EXPECT_EQ(Cursors(), (std::pair<int64_t, int64_t>{realTop, realBottom}));
    EXPECT_EQ(g.compare.History.HistoryIndex, 1) << "only the real difference was recorded";
    EXPECT_EQ(g.outcome.ExitCode, 1);
    // The second press starts from the real difference; only equal bytes follow it, so the run
    // must reach the end and say so.
    PressC();
    EXPECT_EQ(answer->messages, std::vector<std::string>{"There are no more differences!"});
  }
}

// A rule that can only land before the difference near the file's end does
// not excuse it, so the run does not go round for ever.
TEST_F(SkipRulesTest, ARunEndsAtADifferenceNoRuleCanPass) {
  Files("xDate: 1", "xDate: 2");
  // "Date:" begins at byte 2, so the jump would land on 2 + 12 + 1 = 15, past the eight bytes of
  // either file.
  SetSkipList({{"Date:<JUMP>12", "Date:<JUMP>12"}});
  // Without this the run would stop at byte 8 anyway, and the test would show nothing about the
  // rules.
  g.opt.SkipOn = true;
  PressC();
  EXPECT_EQ(g.compare.History.LastDifference, (std::array<int64_t, 2>{8, 8}));
}

} // namespace
} // namespace dv::test

namespace dv::test {
namespace {

// Every skip-rule example of README.md and doc/duoview.1, worked through C
// from the files' starts: what it excuses, and the real difference right
// after the excused text that it must not pass over.
TEST_F(SkipRulesTest, TheDocumentedExamples) {
  // Cannot be mistaken for a stop, since offsets begin at 1.
  constexpr std::pair<int64_t, int64_t> None = {0, 0};
  // STR1 has to begin after the file's first byte: each file has a first line.
  const std::string h = "log\n";
  // With both tags the blocks take 311 and 511 bytes. The default of 80 cannot reach </gen>, so
  // the run stops at byte 10, the first byte inside the block, while <CHECK>2000 covers both.
  const std::string longTop = h + "<gen>" + std::string(300, 'a') + "</gen> ok\n";
  const std::string longBottom = h + "<gen>" + std::string(500, 'b') + "</gen> ok\n";
  struct Case {
    const char* what;
    std::string top, bottom;
    Entries entries;
    // The date and time cases test the exact landing byte. "Date:" begins at 5, so 15 lands on 21,
    // the byte right after the date, and still compares it; 16 lands on 22 and misses it. For the
    // time, 5 + 13 + 1 = 19 is likewise the byte after it.
    std::pair<int64_t, int64_t> stop; // the first difference recorded, None when no stop
  } cases[] = {
      {"README: a version string", h + "version Rev 1.0 here\n", h + "version Rev 1.1 here\n", {{"Rev 1.0", "Rev 1.1"}}, None},
      {"README: a draft mark in BOTTOM only", h + "Title: report\n", h + "Title: [draft] report\n", {{"", "[draft] "}}, None},
      {"README: a date stamp", h + "Date: 2026-12-23 built\n", h + "Date: 2025-01-02 built\n",
       {{"Date:<JUMP>15", "Date:<JUMP>15"}}, None},
      {"README: a difference right after the date", h + "Date: 2026-12-23 built\n", h + "Date: 2025-01-02_built\n",
       {{"Date:<JUMP>15", "Date:<JUMP>15"}}, {21, 21}},
      {"README: one more (16) lands past the blank and passes that difference unseen", h + "Date: 2026-12-23 built\n",
       h + "Date: 2025-01-02_built\n", {{"Date:<JUMP>16", "Date:<JUMP>16"}}, None},
      {"README: a generated block", h + "<gen>aaaa</gen> ok\n", h + "<gen>bbbbbbbb</gen> ok\n",
       {{"<gen><TO></gen>", "<gen><TO></gen>"}}, None},
      {"README: a longer generated block", longTop, longBottom,
       {{"<gen><TO></gen><CHECK>2000", "<gen><TO></gen><CHECK>2000"}}, None},
      {"README: 80 bytes do not reach past a longer block", longTop, longBottom,
       {{"<gen><TO></gen>", "<gen><TO></gen>"}}, {10, 10}},
      {"manual: a time stamp", h + "Time: 12:34:56 start\n", h + "Time: 09:15:02 start\n",
       {{"Time: <JUMP>13", "Time: <JUMP>13"}}, None},
      {"manual: a difference right after the time", h + "Time: 12:34:56 start\n", h + "Time: 09:15:02_start\n",
       {{"Time: <JUMP>13", "Time: <JUMP>13"}}, {19, 19}},
      {"manual: a generated comment", h + "x /* generated 1 end */ y\n", h + "x /* generated 22 end */ y\n",
       {{"/* generated <TO>end */<CHECK>2000", "/* generated <TO>end */<CHECK>2000"}}, None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Files(c.top, c.bottom);
    SetSkipList(c.entries);
    g.opt.SkipOn = true;
    PressC();
    // A run that excuses everything records nothing, so the history index tells the outcome; the
    // cursors are shown only to help when the check fails.
    if (c.stop == None) {
      EXPECT_EQ(g.compare.History.HistoryIndex, 0) << "stopped at " << CursorOffset(0) << "/" << CursorOffset(1);
    } else {
      EXPECT_EQ(g.compare.History.HistoryIndex, 1);
      EXPECT_EQ(Cursors(), c.stop);
    }
  }
}

} // namespace
} // namespace dv::test
