// The dialog kit: how every box and window of the program holds the screen,
// writes its lines and waits for its answer.
#pragma once

#include <span>
#include <string_view>

#include "screen/plane.h"

namespace dv {

// A pop-up's hold on the screen rows it covers: saved when it is made and put
// back when it goes, whichever way the pop-up ends. With HidePointer the
// mouse pointer is hidden for the same time. A third nested pop-up gets no
// save area; it then restores nothing rather than another pop-up's rows.
// A pop-up is drawn on the 80 x 25 plane (screen/plane.h) centred on the
// screen, unless it is OnScreen (a menu under its title, the status rows,
// the whole screen given to a shell); foldRow is the row a pop-up of all
// 25 rows leaves out on a screen of 24.
class DialogScope {
 public:
  enum Pointer { KeepPointer, HidePointer };
  enum Surface { OnPlane, OnScreen };
  DialogScope(int firstRow, int lastRow, Pointer pointer = KeepPointer, Surface surface = OnPlane, int foldRow = 0);
  ~DialogScope();
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;

  // Puts the rows back now (and shows a hidden pointer); later calls and the
  // destructor do nothing more.
  void Restore();
  bool Saved() const { return saved_; }

 private:
  int first_, last_;
  PlaneState plane_;
  bool saved_;
  bool pointerHidden_;
  int savedFold_;             // the plane's fold when the rows were saved
  bool restoresPlane_ = true; // the surface in force before is still to be put back
};

struct Rect {
  int top, left, bottom, right; // 1-based, bounds included
};

// One line of a box: text at (row, col) in the box's attribute, or in attr
// when attr is not -1. col CentreOn40 centres the text on column 40 (of the plane).
struct BoxLine {
  int row;
  int col;
  std::string_view text;
  int attr = -1;
};
constexpr int CentreOn40 = 0;

// A box: its frame (interior cleared) and its lines, written with the text
// cursor hidden.
void DrawBox(Rect frame, std::span<const BoxLine> lines, int attr);

// A place on the screen that stands for a key while a button is down on it.
struct ClickRegion {
  Rect area;
  int key;
};

// The loop of a box that waits for its answer: reads a key without waiting
// (ANDed with keyMask), takes a button down in a region as that region's key,
// and returns the first key that answers says is an answer (after a click,
// once its button is up).
int WaitForAnswer(std::span<const ClickRegion> regions, bool (*answers)(int key), int keyMask = -1);
// The answers of a box that any key or click closes.
inline bool AnyKey(int key) { return key != 0; }

// A box of catalogue messages that waits for any key or click.
void MessageBox(Rect frame, int firstRow, int lastRow, int col, int firstMessage);

} // namespace dv
