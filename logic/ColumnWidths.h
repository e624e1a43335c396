#pragma once

// The widths of a list's shown columns in the room its view has, so that the
// list shows every column without being scrolled sideways.

#include <vector>

namespace columnwidths {

// Each column is as wide as its texts need (`needed`), and the last one also
// takes the room left. When the columns need more than `room`, the widest are
// narrowed to one width (their long texts are cut) so that the others keep
// theirs, but no column gets narrower than `least` (its caption); only when
// the captions alone need more than the room do the columns pass its edge.
std::vector<int> fit(const std::vector<int> &needed, const std::vector<int> &least, int room);

}   // namespace columnwidths
