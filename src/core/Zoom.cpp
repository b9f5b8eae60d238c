#include "Zoom.h"

#include <algorithm>
#include <array>
#include <cstddef>

int ZoomedPoints(int points, int steps)
{
    // The sizes text editors offer, between the limits.
    static constexpr std::array<int, 18> kSizes = {6,  7,  8,  9,  10, 11, 12, 14, 16,
                                                   18, 20, 22, 24, 28, 32, 40, 48, 72};
    points = std::clamp(points, MinZoomPoints, MaxZoomPoints);
    // Start from the nearest size at or above the pane's own, then step.
    const auto start = std::lower_bound(kSizes.begin(), kSizes.end(), points);
    if (steps == 0)
        return points;
    std::ptrdiff_t index = start - kSizes.begin();
    if (steps > 0 && *start > points)
        --steps; // between two sizes, the first step up reaches the one above
    index = std::clamp<std::ptrdiff_t>(index + steps, 0, std::ptrdiff_t(kSizes.size()) - 1);
    return kSizes[static_cast<size_t>(index)];
}
