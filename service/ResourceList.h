#pragma once
// The online resource list: text lines, the table rows strictly between the first "$$$" line and the first
// "###" line after it. No Qt: the list comes from the network and is read here before any widget sees it.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

inline constexpr std::size_t kResourceListMaxBytes = 1024 * 1024; //!< more of a list is never read
inline constexpr std::size_t kResourceListMaxRows = 1000;         //!< rows after these are dropped

/// One table row: a separator (line " ") or a resource.
struct ResourceRow {
    bool separator = false;
    std::string description;     //!< field 1 of the ";" reading without its first character
    std::string version;         //!< field 2
    std::string updated;         //!< field 3
    std::string sizeMb;          //!< field 4
    std::string browseAddress;   //!< field 2 of the "@" reading
    std::string downloadAddress; //!< field 3 of the "@" reading

    bool operator==(const ResourceRow&) const = default;
};

/// Splits at most kResourceListMaxBytes of `text` into lines (LF or CR LF); a cut-off last line is kept.
std::vector<std::string> splitResourceLines(std::string_view text);

/// True when a line exactly "$$$" comes before a line exactly "###".
bool hasResourceMarkers(const std::vector<std::string>& lines);

/// The rows between the markers, in order, at most kResourceListMaxRows. A line that is neither " " nor has
/// four ";" fields and three "@" fields is skipped. Without both markers in order there are no rows.
std::vector<ResourceRow> parseResourceRows(const std::vector<std::string>& lines);

/// Resources (not separators) among `rows`, and the largest version among them that reads as a number
/// (0 when none does).
struct ResourceSummary {
    int count = 0;
    float latestVersion = 0.0f;
};
ResourceSummary summarizeResources(const std::vector<ResourceRow>& rows);

/// The words of the header; the defaults are the designed Chinese ones.
struct ResourceHeaderWords {
    std::string fetched = "获取最新资源成功...   共计：";
    std::string items = "条...     ";
    std::string currentVersion = "当前版本: ";
    std::string latestVersion = " , 最新版本: ";
    std::string hide = "--> 单击隐藏 <--";
    std::string show = "--> 单击显示 <--";
};

/// The resource table's panel header: the count, both versions with one decimal, and the hint that ends it
/// (`hide` while the panel is expanded, `show` while collapsed). UTF-8.
std::string resourceHeaderText(int count, float currentVersion, float latestVersion, bool expanded,
                               const ResourceHeaderWords& words = {});

} // namespace tl
