#pragma once
// The row rule of the independent channel view's plot area: five rows of two plots.

namespace tl {

/// Row height and plot widths for a plot area of the given size: h = height / 5 and w = width / 2,
/// rounded to the nearest integer with ties to even; odd plots take w truncated.
struct RowGeometry {
    int rowHeight;
    int oddWidth;  ///< Plot_1, 3, 5, 7, 9: left-aligned
    int evenWidth; ///< Plot_2, 4, 6, 8, 10: right-aligned
};

RowGeometry rowGeometry(int areaWidth, int areaHeight);

/// Top of row r (0 = the top row, Panel_B; 4 = the bottom row, Panel_A): the rows are stacked from the
/// bottom of the area, so a remainder of the height is left free at the top.
int rowTop(int row, int areaHeight, int rowHeight);

} // namespace tl
