// PutTextAt: a run of catalogue messages written on consecutive rows.
#pragma once

namespace dv {

// Writes message number, number + 1, ... on rows first to last from column
// in attr, with the text cursor hidden; number comes back one past the last.
void PutTextAt(int first, int last, int column, int attr, int& number);

} // namespace dv
