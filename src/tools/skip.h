// SKIP: the window where the skip list's 50 entries are written, one entry
// (its TOP and BOTTOM texts) at a time.
#pragma once

namespace dv {

// F5 and Skip in the Options menu. The texts change in the skip list as they
// are typed; Enter closes with Skip on, Ctrl-O with Skip off, Esc puts back
// every text as it was at opening (Skip stays as Ctrl-E may have left it).
// The Skip label on row 1 shows the outcome; the ACTIVE file is as before.
void SkipListDialog();

} // namespace dv
