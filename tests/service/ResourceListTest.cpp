// The resource list format: markers, separator rows, the two readings of a line, and lists that try to hurt.
#include "ResourceList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using tl::ResourceRow;

namespace {

// Takes the fields in the order description, version, update time, size, browse address, download
// address, and marks the row as a resource.
ResourceRow resource(std::string d, std::string v, std::string t, std::string s, std::string b, std::string l) {
    return ResourceRow{false, std::move(d), std::move(v), std::move(t), std::move(s), std::move(b), std::move(l)};
}
// Built by a lambda that is called on the spot, so the constant can be const although a member is
// set after construction. Its text fields stay empty, which the comparison of rows relies on.
const ResourceRow kSeparator = [] {
    ResourceRow row;
    row.separator = true;
    return row;
}();

// A resource line as a list carries it: the "@" fields ride in the last ";" field.
const std::string kDemo = "*示波器 固件;1.2;2026-11-02;3.5;@http://a.example/fw@http://a.example/fw.zip";
// What kDemo must become: the leading star is dropped, the ";" fields give the first four values,
// and the pieces after the first and second "@" give the two addresses.
const ResourceRow kDemoRow =
    resource("示波器 固件", "1.2", "2026-11-02", "3.5", "http://a.example/fw", "http://a.example/fw.zip");

} // namespace

namespace tl {
// Has to stand in the namespace of ResourceRow, because GoogleTest finds it by argument-dependent
// lookup. Otherwise a failed comparison would not print the fields.
void PrintTo(const ResourceRow& r, std::ostream* os) {
    if (r.separator)
        *os << "separator";
    else
        *os << "[" << r.description << "|" << r.version << "|" << r.updated << "|" << r.sizeMb << "|" << r.browseAddress
            << "|" << r.downloadAddress << "]";
}
} // namespace tl

TEST(ResourceListTest, RowsBetweenTheMarkers) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::vector<ResourceRow> rows;
    };
    const std::string big(3000, 'x');
    const Case cases[] = {
        {"one resource", {"header", "$$$", kDemo, "###", "footer"}, {kDemoRow}},
        {"separator between two", {"$$$", kDemo, " ", kDemo, "###"}, {kDemoRow, kSeparator, kDemoRow}},
        {"no rows", {"$$$", "###"}, {}},
        {"no ### line", {"$$$", kDemo}, {}},
        {"no $$$ line", {kDemo, "###"}, {}},
        {"### before $$$", {"###", kDemo, "$$$", kDemo}, {}},
        {"### before and after $$$", {"###", "$$$", kDemo, "###"}, {kDemoRow}},
        {"first markers only", {"$$$", kDemo, "###", "$$$", kDemo, kDemo, "###"}, {kDemoRow}},
        {"markers must be exact", {" $$$", "$$$ ", "$$$", kDemo, "### ", kDemo, "###"}, {kDemoRow, kDemoRow}},
        {"three ; fields", {"$$$", "*a;1.0;2026@b@c", "###"}, {}},
        {"two @ fields", {"$$$", "*a;1.0;2026;2.0;@b", "###"}, {}},
        {"empty and two-blank lines", {"$$$", "", "  ", kDemo, "###"}, {kDemoRow}},
        {"blanks are not separators",
         {"$$$", "*a b;1 0;x y;2 5;@u v@w x", "###"},
         {resource("a b", "1 0", "x y", "2 5", "u v", "w x")}},
        {"@ inside field 1",
         {"$$$", "*a@http://b@http://c;1.0;2026;2.0", "###"},
         {resource("a@http://b@http://c", "1.0", "2026", "2.0", "http://b", "http://c;1.0;2026;2.0")}},
        {"empty fields", {"$$$", "*;;;;@@", "###"}, {resource("", "", "", "", "", "")}},
        {"markup stays text",
         {"$$$", "*<b>x</b>;<i>1</i>;&lt;<img src=x>;@javascript:alert(1)@<a>", "###"},
         {resource("<b>x</b>", "<i>1</i>", "&lt", "<img src=x>", "javascript:alert(1)", "<a>")}},
        {"long line", {"$$$", "*" + big + ";1;2;3;@4@5", "###"}, {resource(big, "1", "2", "3", "4", "5")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tl::parseResourceRows(c.lines), c.rows) << c.name;
}

TEST(ResourceListTest, MarkersInOrder) {
    EXPECT_TRUE(tl::hasResourceMarkers({"$$$", "###"}));
    // A "###" ahead of the first "$$$" does no harm as long as another one follows.
    EXPECT_TRUE(tl::hasResourceMarkers({"###", "$$$", "x", "###"}));
    EXPECT_FALSE(tl::hasResourceMarkers({"###", "$$$"}));
    EXPECT_FALSE(tl::hasResourceMarkers({"$$$"}));
    EXPECT_FALSE(tl::hasResourceMarkers({}));
}

TEST(ResourceListTest, SplittingLines) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(tl::splitResourceLines("a\r\nb\nc"), (Lines{"a", "b", "c"}));
    // The final line end adds no empty line, whereas an empty line in the middle and the leading
    // blank of the last line are kept.
    EXPECT_EQ(tl::splitResourceLines("a\n\n b\r\n"), (Lines{"a", "", " b"}));
    EXPECT_EQ(tl::splitResourceLines(""), Lines{});
    // The length is passed explicitly because the text holds a zero byte, at which a plain literal
    // would end. The splitter must keep that byte as content.
    EXPECT_EQ(tl::splitResourceLines(std::string("a\0b\n", 4)), (Lines{std::string("a\0b", 3)}));
}

TEST(ResourceListTest, AtMostOneMebibyteIsRead) {
    // A huge first line pushes the markers past the limit: nothing is taken from behind it.
    const std::string huge = std::string(tl::kResourceListMaxBytes + 10, 'x') + "\n$$$\n" + kDemo + "\n###\n";
    const auto lines = tl::splitResourceLines(huge);
    // The cut falls inside the first line, before its line feed, so exactly one line of the
    // maximum length remains and both markers are gone.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), tl::kResourceListMaxBytes);
    EXPECT_TRUE(tl::parseResourceRows(lines).empty());
}

TEST(ResourceListTest, AtMostAThousandRows) {
    std::vector<std::string> lines{"$$$"};
    // Even positions hold a resource and odd ones a separator, so 5000 rows are offered.
    for (int i = 0; i < 5000; ++i)
        lines.push_back(i % 2 ? " " : kDemo);
    lines.push_back("###");
    const auto rows = tl::parseResourceRows(lines);
    EXPECT_EQ(rows.size(), tl::kResourceListMaxRows);
    EXPECT_EQ(rows.front(), kDemoRow);
    // Separators count towards the limit too. With 1000 rows the last one kept has index 999,
    // which is odd and therefore a separator.
    EXPECT_EQ(rows.back(), kSeparator);
}

TEST(ResourceListTest, SummaryCountsResourcesAndTakesTheLatestVersion) {
    struct Case {
        std::vector<std::string> versions; // "-" stands for a separator row
        int count;
        float latest;
    };
    // Each resource row counts, even when its version is no number. The latest version is the
    // largest and not the last: 3.5 wins although 2.0 follows it. In the final case "nan", "inf"
    // and "1e40", which is beyond the range of a float, must not win over 1.5.
    const Case cases[] = {
        {{}, 0, 0.0f},
        {{"1.2", "-", "3.5", "2.0"}, 3, 3.5f},
        {{"v2", "abc", ""}, 3, 0.0f},
        {{" 1.5", "1.5beta", "nan", "inf", "1e40"}, 5, 1.5f},
    };
    for (const Case& c : cases) {
        std::vector<ResourceRow> rows;
        for (const std::string& v : c.versions)
            rows.push_back(v == "-" ? kSeparator : resource("d", v, "t", "s", "b", "l"));
        const tl::ResourceSummary s = tl::summarizeResources(rows);
        EXPECT_EQ(s.count, c.count);
        EXPECT_FLOAT_EQ(s.latestVersion, c.latest);
    }
}
