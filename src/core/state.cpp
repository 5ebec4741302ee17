// The one program state.
#include "core/state.h"

namespace dv {

State g;

} // namespace dv
