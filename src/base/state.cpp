// The one program state.
#include "base/state.h"

namespace dv {

State g;

} // namespace dv
