// The file selection dialog: its file, place and text areas, choosing and
// creating the file (the paths as text in dialogpath, the help pages in
// dialoghelp, the create confirmation in createbox). It never changes the
// process's current directory: the directory it shows is a path it resolves
// itself.
#include "files/filedialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/messages.h"
#include "base/state.h"
#include "files/createbox.h"
#include "files/dialoghelp.h"
#include "files/dialogpath.h"
#include "files/dirlist.h"
#include "files/places.h"
#include "platform/console.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "screen/dialog.h"
#include "screen/editfield.h"
#include "screen/errorbox.h"
#include "screen/mouse.h"
#include "screen/screen.h"
#include "text/pane.h"

namespace dv {

namespace {

struct PurposeInfo {
  std::string_view word;     // in the title "Select " + word + " file."
  int slot;                  // the slot that receives the file
  bool confirm;              // the file is created after "Create the file:" / "Overwrite: Y/N"
  std::string_view boxTitle; // of that confirmation
};

constexpr PurposeInfo Purposes[] = {
    {"the TOP", 0, false, ""},
    {"the BOTTOM", 1, false, ""},
    {"or create the SAVE", ListSlot, true, " SAVE SETUP "},
    {"the RESTORE", ListSlot, false, ""},
    {"or create the PRINT", ListSlot, true, " PRINT TO FILE "},
    {"the APPEND", ListSlot, false, ""},
};

const PurposeInfo& InfoOf(DialogPurpose p) { return Purposes[static_cast<int>(p)]; }

enum class Area { Files, Places, Text };

// The title row.
constexpr int TitleRow = 1;
constexpr int TitleCentre = 33;        // the title starts half the word's length before it
constexpr int SwitchedTitleColumn = 34; // after Ctrl-F
// The file area: its box, the list's pane and the scroll bar beside it.
constexpr Rect FileBox = {2, 1, 14, 41};
constexpr int DirTitleCentre = 21;
constexpr int ListTop = 3, ListBottom = 13, ListLeft = 2, ListRight = 40;
constexpr int ListBarColumn = 41;
constexpr Rect FileClickArea = {3, 2, 13, 41};
constexpr int ThumbLastRow = 12;       // the thumb never reaches the bar's last row
constexpr int ThumbSteps = 10;
constexpr int ClickColumn = 15;        // where a click leaves the list cursor
// The place area.
constexpr Rect PlaceBox = {2, 42, 9, 80};
constexpr int PlaceTitleColumn = 58;
constexpr Rect PlaceClickArea = {3, 43, 8, 79};
constexpr int PlaceFirstRow = 4, PlaceFirstColumn = 44, PlaceColumnStep = 7, PlacesPerRow = 5;
constexpr int PlaceCellWidth = 5;
constexpr int PlaceCells = 25;
// The hint box.
constexpr Rect HintBox = {10, 42, 14, 80};
constexpr int HintFirstRow = 11, HintColumn = 43, HintFirstMessage = 74;
constexpr int FileHintRow = 11, FileHintColumn = 63, FileHintWidth = 15; // "<Ctrl-F> - File"
constexpr int HintLines = 3;
constexpr Rect HintClickArea = {11, 42, 14, 82};
// The bracketed hints repainted: rows 11-12 from column 59, rows 12-13 from column 44, to column 73.
constexpr Rect HintBracketsUpper = {11, 59, 12, 73};
constexpr Rect HintBracketsLower = {12, 44, 13, 73};
// The text entry area.
constexpr Rect TextBox = {15, 1, 17, 80};
constexpr int TextRow = field::FileTextRow, TextColumn = field::FileTextColumn;
constexpr int TextWidth = field::FileTextMaximum; // columns the line shows
constexpr Rect TextClickArea = {16, 2, 16, 79};
constexpr int PathTextMaximum = 4095;             // the line shows the part around the cursor
constexpr int TextCursorFirst = 6, TextCursorLast = 7;
constexpr int LetterMask = 0xDF; // folds y onto Y

// Keys of the dialog.
constexpr int CtrlF = key::Ctrl('F');
constexpr int HelpKey = '?';
constexpr int TextClick = RedrawField; // a click on the text line

struct HintRegion {
  Rect area;
  int key;
};
constexpr HintRegion HintRegions[] = {
    {{12, 45, 12, 51}, key::Tab},
    {{12, 63, 12, 70}, key::Enter},
    {{11, 63, 11, 70}, CtrlF},
    {{13, 45, 13, 51}, key::F1},
    {{13, 63, 13, 70}, key::Esc},
};

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// HighlightCells over a rectangle of 1-based columns.
void Hilite(const Rect& r, int mode) { HighlightCells(r.top, r.left - 1, r.bottom, r.right - 1, mode); }

// Where place cell i is written.
int PlaceCellRow(int i) { return PlaceFirstRow + i / PlacesPerRow; }
int PlaceCellColumn(int i) { return PlaceFirstColumn + PlaceColumnStep * (i % PlacesPerRow); }

// True when a button is down with the pointer in r.
bool Inside(const MouseCell& m, const Rect& r) {
  return m.buttons != 0 && m.row >= r.top && m.row <= r.bottom && m.col >= r.left && m.col <= r.right;
}

class Dialog {
 public:
  explicit Dialog(DialogPurpose purpose);
  void Run();

 private:
  // Directories, resolved without entering them.
  int ChangeTo(const std::string& path);
  std::string Target(const std::string& given) const;
  std::string Resolve(const std::string& given, std::string& full) const;
  bool NameOrError(const std::string& text, std::string& full, std::string& shown);
  int CurrentPlace() const;

  // Drawing.
  void DrawTitle();
  void DrawPlaces();
  void DrawHints();
  void DrawPathLine();
  void DrawHighlightedEntry(int attr);
  void MoveThumb();
  void RebuildPathText();

  // The steps of the dialog.
  void List();
  void Refresh();
  void WaitForEvent();
  void AfterEvent();
  void FileAreaAct();
  void PlaceAreaAct();
  void TextAreaAct();
  void ClickPlaces(MouseCell m);
  void ClickHint(const MouseCell& m);
  void Select();
  void SelectText();
  void Choose(const std::string& text);
  void ChooseToCreate(const std::string& text);
  void ChooseToRead(const std::string& text);
  void ShowHelp();
  void Close(bool abandoned);
  void Finish();

  int Normal() const { return g.screen.FrameAttr; }
  int Highlight() const { return g.screen.CursorLineAttr; }
  int Emphasis() const { return g.screen.HintAttr; }
  int& Key() { return g.core.KeyCode; }

  DialogPurpose purpose_;
  const PurposeInfo& info_;
  int slot_;
  int callerActive_;
  bool done_ = false;
  Area area_ = Area::Files;
  std::string dir_;          // the directory listed, with a trailing "/"
  std::string homeReal_;     // the home place as entering it gives it, "" without one
  int current_ = 0;          // the highlighted entry
  std::array<int, PlaceCells> places_{}; // cell i shows place places_[i]
  int placeCount_ = 0;
  int selectedPlace_ = PlaceRoot;
  int placeColour_ = 0;
  int textColour_ = 0;
  std::string path_;         // the path text
  int position_ = 0;         // its insertion point, 0 before the first character
  int viewStart_ = 0;        // its first character on the line
  MouseCell mouse_;          // the pointer after the last event
  bool justListed_ = false;  // the path text was set by the listing and not refreshed since
  int savedCursorLineAttr_ = 0;
  int cursorRow_, cursorCol_; // the text cursor the caller had
  bool cursorVisible_;
};

Dialog::Dialog(DialogPurpose purpose)
    : purpose_(purpose), info_(InfoOf(purpose)), slot_(info_.slot), callerActive_(g.core.ActiveFile) {
  auto& con = plat::Con();
  cursorRow_ = con.CursorRow();
  cursorCol_ = con.CursorCol();
  cursorVisible_ = con.CursorVisible();
}

// ---- directories ----------------------------------------------------------

// The absolute form of what given names from the dialog's directory.
std::string Dialog::Target(const std::string& given) const { return DialogTarget(dir_, given); }

// Makes path the directory shown when it is one that can be entered and read.
int Dialog::ChangeTo(const std::string& path) {
  std::string real;
  int e = plat::RealDirectory(Target(path), real);
  if (e != plat::ErrNone) return e;
  plat::DirectoryReader reader;
  e = reader.Open(real);
  if (e == plat::ErrNone) dir_ = real;
  return e;
}

// The display name of given, with full set to its full path; UnresolvedName when
// its directory part leads to no directory.
std::string Dialog::Resolve(const std::string& given, std::string& full) const {
  const DialogPathParts parts = SplitDialogPath(Target(given));
  std::string real;
  if (parts.directory.empty() || plat::RealDirectory(parts.directory, real) != plat::ErrNone) {
    return std::string(UnresolvedName);
  }
  full = real + parts.name;
  return DisplayName(parts.name);
}

int Dialog::CurrentPlace() const {
  const std::string home = PlaceDirectory(PlaceHome);
  if (home.empty()) return PlaceRoot;
  if (StartsWith(dir_, home) || (!homeReal_.empty() && StartsWith(dir_, homeReal_))) return PlaceHome;
  return PlaceRoot;
}

// ---- drawing --------------------------------------------------------------

void Dialog::DrawTitle() {
  PutRun(TitleRow, 1, ' ', plat::ScreenCols, Normal());
  const std::string title = "Select " + std::string(info_.word) + " file.";
  WriteAt(TitleRow, TitleCentre - static_cast<int>(info_.word.size() / 2), title, Normal());
}

void Dialog::DrawPlaces() {
  for (int i = 0; i < placeCount_; ++i) {
    const int attr = places_[static_cast<size_t>(i)] == selectedPlace_ ? placeColour_ : Normal();
    WriteAt(PlaceCellRow(i), PlaceCellColumn(i), "< " + PlaceText(places_[static_cast<size_t>(i)]) + " >", attr);
  }
}

void Dialog::DrawHints() {
  std::array<BoxLine, HintLines> lines;
  for (int i = 0; i < HintLines; ++i) lines[static_cast<size_t>(i)] = {HintFirstRow + i, HintColumn, GetMessage(HintFirstMessage + i)};
  DrawBox(HintBox, lines, Normal());
  Hilite(HintBracketsUpper, 0);
  Hilite(HintBracketsLower, 0);
  if (slot_ == ListSlot) PutRun(FileHintRow, FileHintColumn, ' ', FileHintWidth, Normal());
}

// Row 16: the part of the path text around the insertion point.
void Dialog::DrawPathLine() {
  const int n = static_cast<int>(path_.size());
  position_ = std::clamp(position_, 0, n);
  if (n <= TextWidth) {
    viewStart_ = 0;
  } else {
    // The cursor stays on the line, and so does a character after it.
    const int lowest = std::max(0, position_ - TextWidth + (position_ < n ? 1 : 0));
    viewStart_ = std::clamp(viewStart_, lowest, std::min(position_, n - TextWidth));
  }
  std::string shown = path_.substr(static_cast<size_t>(viewStart_), TextWidth);
  shown.resize(TextWidth, ' ');
  WriteAt(TextRow, TextColumn, shown, textColour_);
  const bool visible = area_ == Area::Text;
  SetCursor(TextRow, TextColumn + position_ - viewStart_, visible, TextCursorFirst, TextCursorLast);
}

void Dialog::DrawHighlightedEntry(int attr) {
  const PaneState& p = g.text.pane[ListSlot];
  if (p.CursorRow < ListTop) return;
  PutRun(p.CursorRow, ListLeft, ' ', ListRight - ListLeft + 1, Normal());
  WriteAt(p.CursorRow, ListLeft, g.text.LineTable[ListSlot][static_cast<size_t>(p.CursorLine)], attr);
}

void Dialog::MoveThumb() {
  PaneState& p = g.text.pane[ListSlot];
  PutCell(p.ThumbRow, ListBarColumn, layout::TrackChar, Normal());
  const int last = g.text.slot[ListSlot].LastLine;
  if (last != 0) {
    p.ThumbRow = std::min(ListTop + ThumbSteps * current_ / last, ThumbLastRow);
  }
  PutCell(p.ThumbRow, ListBarColumn, ' ', Normal());
}

void Dialog::RebuildPathText() {
  path_ = g.files.DialogDir + std::string(ListedName(current_));
}

// ---- the steps ------------------------------------------------------------

void Dialog::List() {
  Key() = key::Enter;
  InstallCriticalErrorHandler();
  PaneState& p = g.text.pane[ListSlot];
  p.ThumbRow = ListTop;
  SetCursor(CursorRow(), CursorCol(), false);
  g.files.DialogDir = dir_;
  selectedPlace_ = CurrentPlace();
  const std::string title = DialogDirectoryTitle(dir_);
  const BoxLine fileTitle[] = {{FileBox.top, DirTitleCentre - static_cast<int>(title.size() / 2), title}};
  DrawBox(FileBox, fileTitle, Normal());
  DrawBox(TextBox, {}, Normal());
  for (int row = ListTop; row <= ListBottom; ++row) PutCell(row, ListBarColumn, layout::TrackChar, Normal());
  PutCell(ListTop, ListBarColumn, ' ', Normal());

  g.screen.PaneMode = pane::Redraw;
  DirectoryListing(g.files.ListPattern, dir_);
  p.CursorRow = 0;
  current_ = PaneStep(ListSlot, 0, pane::Redraw);
  g.screen.PaneMode = -1;

  MousePresses();
  plat::Con().ReadKey();
  // A new list shows its pattern in the path text, or the first entry's name.
  if (!g.files.ListPattern.empty()) {
    path_ = g.files.DialogDir + g.files.ListPattern;
  } else {
    RebuildPathText();
  }
  if (area_ != Area::Text) position_ = static_cast<int>(path_.size());
  // The view of a new text shows as much of its end as it can with the cursor.
  viewStart_ = static_cast<int>(path_.size());
  justListed_ = true;
}

void Dialog::Refresh() {
  if (area_ != Area::Files) DrawHighlightedEntry(Normal());
  if (area_ != Area::Text) {
    // In the text area the path text is the user's; elsewhere it follows the list.
    if (!justListed_) RebuildPathText();
    position_ = static_cast<int>(path_.size());
  }
  justListed_ = false;
  DrawPathLine();
  Key() = 0;
}

// Until a key or a button down; a press in an area makes it the active one.
void Dialog::WaitForEvent() {
  MouseShowPointer();
  for (;;) {
    MouseCell m;
    Key() = PollKeyOrDoubleClick(m);
    if (Inside(m, PlaceClickArea)) {
      ClickPlaces(m);
    } else if (Inside(m, TextClickArea)) {
      if (area_ == Area::Places) {
        placeColour_ = Emphasis();
        DrawPlaces();
      }
      area_ = Area::Text;
      textColour_ = Highlight();
      Key() = TextClick;
    } else if (Inside(m, FileClickArea)) {
      if (area_ != Area::Files) {
        textColour_ = Normal();
        placeColour_ = Emphasis();
        DrawPlaces();
        area_ = Area::Files;
        DrawHighlightedEntry(Highlight());
        DrawPathLine();
      }
    } else if (Inside(m, HintClickArea)) {
      ClickHint(m);
    }
    mouse_ = m;
    if (Key() != 0 || m.buttons != 0) break;
  }
  MouseHidePointer();
}

// A press in the place area makes it active; while the button stays down
// the place under the pointer is selected.
void Dialog::ClickPlaces(MouseCell m) {
  if (area_ != Area::Places) selectedPlace_ = CurrentPlace();
  area_ = Area::Places;
  placeColour_ = Highlight();
  textColour_ = Normal();
  DrawPlaces();
  DrawPathLine();
  for (;;) {
    for (int i = 0; i < placeCount_; ++i) {
      const int col = PlaceCellColumn(i);
      const int place = places_[static_cast<size_t>(i)];
      if (m.row == PlaceCellRow(i) && m.col >= col && m.col <= col + PlaceCellWidth && place != selectedPlace_) {
        selectedPlace_ = place;
        DrawPlaces();
      }
    }
    if (Key() != 0 || m.buttons == 0) break;
    Key() = PollKeyOrDoubleClick(m);
  }
}

// A click on a hint acts as its key once the button is up.
void Dialog::ClickHint(const MouseCell& m) {
  for (const HintRegion& h : HintRegions) {
    if (!Inside(m, h.area) || (h.key == CtrlF && slot_ == ListSlot)) continue;
    WaitMouseUp();
    Key() = h.key;
    return;
  }
}

void Dialog::AfterEvent() {
  if (Key() == CtrlF && slot_ != ListSlot) {
    slot_ = 1 - slot_;
    PutRun(TitleRow, 1, ' ', plat::ScreenCols, Normal());
    WriteAt(TitleRow, SwitchedTitleColumn, slot_ == 0 ? "Select TOP file." : "Select BOTTOM file.", Normal());
    WaitMouseUp();
  }
  if (Key() == key::F1 || Key() == HelpKey) ShowHelp();
  g.screen.PaneMode = pane::Normal;
  if (mouse_.row == TextRow && Key() == TextClick) {
    position_ = std::min(viewStart_ + mouse_.col - TextColumn, static_cast<int>(path_.size()));
  }
  switch (area_) {
    case Area::Files: FileAreaAct(); break;
    case Area::Places: PlaceAreaAct(); break;
    case Area::Text: TextAreaAct(); break;
  }
}

void Dialog::FileAreaAct() {
  int page = 0;
  const int k = Key();
  if (k == key::Tab) {
    area_ = Area::Places;
    selectedPlace_ = CurrentPlace();
    placeColour_ = Highlight();
    DrawPlaces();
  } else if (k == key::Esc) {
    return Close(true);
  } else if (k == key::Enter) {
    return Select();
  } else if (k == key::DoubleClick) {
    if (mouse_.col < ListRight && mouse_.row >= ListTop && mouse_.row <= ListBottom) return Select();
  } else if (k == key::Up || k == key::Down || k == key::PgUp || k == key::PgDn) {
    current_ = PaneStep(ListSlot, -k);
  } else if (k == key::Home || k == key::End) {
    page = k == key::Home ? pane::PgUp : pane::PgDn;
    for (int before = -1; before != current_;) {
      before = current_;
      current_ = PaneStep(ListSlot, page);
    }
  }
  const MouseCell& m = mouse_;
  if (Inside(m, FileClickArea)) {
    if (m.col == ListBarColumn) {
      const int thumb = g.text.pane[ListSlot].ThumbRow;
      if (m.row > thumb) page = pane::PgDn;
      if (m.row < thumb || (m.row == thumb && thumb == ListTop)) page = pane::PgUp;
      WaitMouseUp();
    } else {
      MoveCursorTo(ListSlot, m.row, ClickColumn);
    }
  }
  if (k != key::Tab) current_ = PaneStep(ListSlot, page);
  MoveThumb();
}

void Dialog::PlaceAreaAct() {
  const int k = Key() < 0 ? -Key() : Key();
  if (k == -key::Left || k == -key::Right) {
    auto at = std::find(places_.begin(), places_.begin() + placeCount_, selectedPlace_) - places_.begin();
    if (at >= placeCount_) at = 0;
    at = (at + (k == -key::Left ? placeCount_ - 1 : 1)) % placeCount_;
    selectedPlace_ = places_[static_cast<size_t>(at)];
    DrawPlaces();
  } else if (k == key::Tab) {
    placeColour_ = Emphasis();
    DrawPlaces();
    area_ = Area::Text;
    textColour_ = Highlight();
    position_ = static_cast<int>(path_.size());
    DrawPathLine();
  } else if (k == key::Enter) {
    Select();
  } else if (k == key::Esc) {
    Close(true);
  } else {
    const int place = PlaceOf(std::string(1, static_cast<char>(k & 0xFF)));
    if (k < 256 && place >= 0 && DriveExists(place) && place != selectedPlace_) {
      selectedPlace_ = place;
      DrawPlaces();
    }
  }
}

void Dialog::TextAreaAct() {
  const int k = Key() < 0 ? -Key() : Key();
  if (k == key::Tab) {
    textColour_ = Normal();
    area_ = Area::Files;
    DrawHighlightedEntry(Highlight());
    DrawPathLine();
    return;
  }
  if (k == key::Enter) {
    if (MouseGetCell().buttons == 0) Select();
    return;
  }
  if (k == key::Esc) return Close(true);
  // Control codes type nothing; a blank is part of a name like any character.
  if (k >= 0 && k < key::Space && k != key::Backspace) return;
  if (!ApplyFieldKey(path_, PathTextMaximum, position_, Key())) Beep(RefuseBeepFrequency, RefuseBeepTicks);
  if (HasWildcard(path_)) {
    const size_t slash = path_.rfind('/');
    g.files.ListPattern = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  } else {
    g.files.ListPattern.clear();
  }
  DrawPathLine();
}

void Dialog::Select() {
  switch (area_) {
    case Area::Places: {
      const std::string dir = PlaceDirectory(selectedPlace_);
      if (!dir.empty()) ChangeTo(dir);
      selectedPlace_ = CurrentPlace();
      DrawPlaces();
      return List();
    }
    case Area::Text: return SelectText();
    case Area::Files: {
      const std::string_view line = g.text.LineTable[ListSlot][static_cast<size_t>(current_)];
      if (!IsDirectoryLine(line)) return Choose(path_);
      const int e = ChangeTo(g.files.DialogDir + std::string(ListedName(current_)));
      if (e == plat::ErrNone) return List();
      // The user is told, and the dialog goes on: nothing was chosen.
      g.error.ErrorNumber = e;
      std::string name = path_;
      ErrorBox(name);
      return Key() == key::Esc ? Close(true) : List();
    }
  }
}

// The path text names a directory to list, or else a file.
void Dialog::SelectText() {
  path_ = ExpandHome(TrimmedPath(path_), PlaceDirectory(PlaceHome));
  if (!path_.empty() && ChangeTo(path_) == plat::ErrNone) return List();
  plat::CloseAllFiles();
  Choose(path_);
}

void Dialog::Choose(const std::string& text) {
  if (info_.confirm) return ChooseToCreate(text);
  ChooseToRead(text);
}

void Dialog::ChooseToCreate(const std::string& text) {
  const std::string target = Target(text);
  FileSlot& slot = g.text.slot[slot_];
  // Printing to the file that is being printed would empty it: the print
  // itself refuses that name, and nothing here may empty it first.
  if (purpose_ == DialogPurpose::PrintToFile && callerActive_ < ListSlot &&
      plat::SameFile(target, g.text.slot[callerActive_].FileName)) {
    std::string full;
    const std::string shown = Resolve(text, full);
    if (shown != UnresolvedName) {
      slot.FileName = full;
      slot.DisplayName = shown;
      Key() = key::Enter;
      return Close(false);
    }
  }
  plat::CloseAllFiles();
  const bool exists = plat::NameExists(target);
  const int answer = AskToCreate(text, exists, info_.boxTitle);
  if (answer == key::Esc) return Close(true);
  if ((answer & LetterMask) == 'N') return List();

  // The setup writer replaces the file whole, so that a failed save leaves
  // the old setup as it was: an existing setup file is not emptied here.
  if (purpose_ != DialogPurpose::SaveSetup || !exists) {
    plat::FileHandle h = -1;
    g.error.ErrorNumber = plat::CreateOrEmpty(target, h);
    plat::CloseFile(h);
  }
  std::string full;
  std::string shown;
  if (!NameOrError(text, full, shown)) return;
  slot.FileName = full;
  slot.DisplayName = shown;
  Key() = answer;
  Close(false);
}

// After the file operation that left its outcome in ErrorNumber: the
// chosen name resolved into full and shown, or the error box, after which
// the dialog lists afresh (Enter) or closes (Esc); false then.
bool Dialog::NameOrError(const std::string& text, std::string& full, std::string& shown) {
  if (!plat::Failed(g.error.ErrorNumber)) {
    shown = Resolve(text, full);
    if (shown == UnresolvedName) g.error.ErrorNumber = plat::ErrPathNotFound;
  }
  if (!plat::Failed(g.error.ErrorNumber)) return true;
  std::string name = text;
  ErrorBox(name);
  if (Key() == key::Esc) {
    Close(true);
  } else {
    List();
  }
  return false;
}

void Dialog::ChooseToRead(const std::string& text) {
  if (HasWildcard(text)) return List();
  const int chosenBy = Key();
  plat::FileHandle h = -1;
  g.error.ErrorNumber = plat::OpenRead(Target(text), h);
  int64_t length = 0;
  std::string full;
  std::string shown;
  if (!plat::Failed(g.error.ErrorNumber)) {
    g.error.ErrorNumber = plat::FileLengthOf(h, length);
    plat::CloseFile(h);
  }
  if (!NameOrError(text, full, shown)) return;
  FileSlot& slot = g.text.slot[slot_];
  slot.FileName = full;
  slot.DisplayName = shown;
  slot.FileLength = length;
  slot.NextReadPos = 1;
  g.outcome.ExitCode = 0;
  Key() = chosenBy == key::DoubleClick ? key::DoubleClick : key::Enter;
  Close(false);
}

void Dialog::ShowHelp() { ShowFileDialogHelp(Highlight()); }

void Dialog::Close(bool abandoned) {
  if (abandoned) Key() = key::Esc;
  done_ = true;
}

// The closing steps, on every way out.
// The process's current directory was never changed, so it is still the
// start-up one.
void Dialog::Finish() {
  g.error.ErrorFlag = false;
  RemoveCriticalErrorHandler();
  LineRow& lines = g.text.LineTable[ListSlot];
  for (int i = 0; i < lines.size() && !lines[i].empty(); ++i) lines[i].clear();
  g.text.ListNames.clear();
  g.text.slot[ListSlot].LastLine = 0;
  g.text.pane[ListSlot].CursorRow = 0;
  if (slot_ < ListSlot) g.core.ActiveFile = slot_; // the file the user opened, or switched to with Ctrl-F
  g.screen.PaneTextAttr = g.screen.CursorLineAttr;
  g.screen.CursorLineAttr = savedCursorLineAttr_;
}

void Dialog::Run() {
  const plat::PasteScope pastes; // pasted text goes into the field
  g.error.ErrorFlag = false;
  PaneState& p = g.text.pane[ListSlot];
  p.PaneTop = ListTop;
  p.PaneBottom = ListBottom;
  p.PaneLeft = ListLeft;
  p.PaneRight = ListRight;
  p.CursorRow = 0;
  savedCursorLineAttr_ = g.screen.CursorLineAttr;
  g.screen.CursorLineAttr = g.screen.PaneTextAttr;
  g.screen.PaneTextAttr = g.screen.FrameAttr;
  {
    // On 24 rows the last row goes: the dialog draws rows 1 to 17.
    DialogScope scope(1, plat::ScreenRows, DialogScope::HidePointer, DialogScope::OnPlane, plat::ScreenRows);
    DrawTitle();
    textColour_ = Normal();
    if (plat::RealDirectory(".", dir_) != plat::ErrNone) dir_ = g.start.StartupDir;
    if (dir_.empty()) dir_ = "/";
    if (plat::RealDirectory(PlaceDirectory(PlaceHome), homeReal_) != plat::ErrNone) homeReal_.clear();
    for (int d = 0; d < PlaceCount && placeCount_ < PlaceCells; ++d) {
      if (DriveExists(d)) places_[static_cast<size_t>(placeCount_++)] = d;
    }
    selectedPlace_ = CurrentPlace();
    const BoxLine placeTitle[] = {{PlaceBox.top, PlaceTitleColumn, " DRIVES "}};
    DrawBox(PlaceBox, placeTitle, Normal());
    placeColour_ = Emphasis();
    DrawPlaces();
    DrawHints();
    if (!g.files.DialogDir.empty()) {
      const std::string& d = g.files.DialogDir;
      path_ = d.size() > 1 ? d.substr(0, d.size() - 1) : d;
      area_ = Area::Text;
      SelectText();
      area_ = Area::Files;
    } else {
      List();
    }
    while (!done_) {
      Refresh();
      WaitForEvent();
      AfterEvent();
    }
    Finish();
  }
  SetCursor(cursorRow_, cursorCol_, cursorVisible_);
  plat::CloseAllFiles();
}

} // namespace

std::string_view PurposeWord(DialogPurpose purpose) { return InfoOf(purpose).word; }

void FileDialog(DialogPurpose purpose) {
  Dialog dialog(purpose);
  dialog.Run();
}

} // namespace dv
