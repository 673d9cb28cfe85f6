#include "RowLayout.h"

#include <cmath>

namespace tl {

RowGeometry rowGeometry(int areaWidth, int areaHeight) {
    // nearbyint rounds to nearest with ties to even in the default rounding mode
    const double w = areaWidth / 2.0;
    return {int(std::nearbyint(areaHeight / 5.0)), int(std::trunc(w)), int(std::nearbyint(w))};
}

int rowTop(int row, int areaHeight, int rowHeight) {
    return areaHeight - (5 - row) * rowHeight;
}

} // namespace tl
