// The one program state.
#include "base/state.h"

namespace dv {

State g;

namespace layout {

int Rows() { return g.screen.PlaneOn ? plat::ScreenRows : g.screen.Rows; }
int Cols() { return g.screen.PlaneOn ? plat::ScreenCols : g.screen.Cols; }

} // namespace layout

} // namespace dv
