#include "logic/ColumnWidths.h"

#include <algorithm>
#include <numeric>

namespace columnwidths {

namespace {

// The widths when no column is wider than `widest` (nor narrower than its caption).
std::vector<int> capped(const std::vector<int> &needed, const std::vector<int> &least, int widest)
{
    std::vector<int> widths(needed.size());
    for (size_t c = 0; c < needed.size(); ++c)
        widths[c] = std::max(least[c], std::min(needed[c], widest));
    return widths;
}

int total(const std::vector<int> &widths)
{
    return std::accumulate(widths.begin(), widths.end(), 0);
}

}   // namespace

std::vector<int> fit(const std::vector<int> &needed, const std::vector<int> &least, int room)
{
    if (needed.empty())
        return {};
    // The widest width that fits, found by halving: the total grows with it.
    int low = 0, high = *std::max_element(needed.begin(), needed.end());
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (total(capped(needed, least, middle)) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    std::vector<int> widths = capped(needed, least, low);
    widths.back() += std::max(0, room - total(widths));
    return widths;
}

}   // namespace columnwidths
