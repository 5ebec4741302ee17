// The Whitespace and Ignore Case switches.
#include "compare/options.h"

#include "base/layout.h"
#include "base/state.h"
#include "screen/frame.h"

namespace dv {

void ToggleWhitespace() {
  g.opt.Whitespace = !g.opt.Whitespace;
  ShowOnOff(g.opt.Whitespace, layout::WhitespaceColumn);
}

void ToggleIgnoreCase() {
  g.opt.IgnoreCase = !g.opt.IgnoreCase;
  ShowOnOff(g.opt.IgnoreCase, layout::IgnoreCaseColumn);
}

} // namespace dv
