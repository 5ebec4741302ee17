// Align: both cursors past the rest of the text they stand in, so that the
// comparison can go on after it.
#pragma once

namespace dv {

// Both cursors to column 1 of their lines, then down through their
// paragraphs (file lines cut into several display lines), one display line
// per file and turn, until the two lines agree or neither moves any more;
// in the second case both cursors go to the ends of their lines. A key
// pressed meanwhile stops the walk after the current turn. Does nothing
// without both files or in the full view.
void AlignFiles();

// A: AlignFiles, then the space bar, so that the comparison continues.
void AlignCommand();

} // namespace dv
