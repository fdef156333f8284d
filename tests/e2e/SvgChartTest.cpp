// The report's chart writer: one bar per entry scaled to the axis, whiskers for intervals, safe text.
#include <gtest/gtest.h>

#include "app/bot/SvgChart.h"

using corvane::bot::SvgChart;

namespace {

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

TEST(SvgChart, BarsWhiskersAndEscapedText) {
    SvgChart chart("Win <rate> & more", "%");
    chart.SetMax(100);
    chart.Add({"1", 100, 93, 100, true});
    chart.Add({"2", 50, 36, 64, true});
    chart.Add({"3", 0});
    const std::string svg = chart.Render(400, 200);
    EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
    EXPECT_EQ(Count(svg, "<rect class=\"bar\""), 3u);
    EXPECT_EQ(Count(svg, "stroke=\"#c1414a\""), 6u) << "a stem and two caps for each of the two intervals";
    EXPECT_NE(svg.find("Win &lt;rate&gt; &amp; more (%)"), std::string::npos);
    EXPECT_EQ(svg.find("<rate>"), std::string::npos);
    // Plot height 200 - 36 - 40 = 124: the full bar is 124 high, the half bar 62, the empty one 0.
    EXPECT_NE(svg.find("height=\"124.0\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("height=\"62.0\""), std::string::npos);
    EXPECT_NE(svg.find("height=\"0.0\""), std::string::npos);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(SvgChart, StackedBarsPileTheirPiecesWithALegend) {
    SvgChart chart("Shares", "%");
    chart.SetMax(100);
    chart.SetSeries({"sword", "fire<"});
    SvgChart::Bar bar{"1"};
    bar.parts = {75, 25};
    chart.Add(bar);
    const std::string svg = chart.Render(400, 200);
    EXPECT_EQ(Count(svg, "<rect class=\"bar\""), 2u) << "one piece per series, no plain bar";
    // Plot height 124: the pieces are 93 and 31 high, the second starting where the first ends.
    EXPECT_NE(svg.find("y=\"67.0\" width=\"224.0\" height=\"93.0\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("y=\"36.0\" width=\"224.0\" height=\"31.0\""), std::string::npos) << svg;
    EXPECT_NE(svg.find(">sword</text>"), std::string::npos);
    EXPECT_NE(svg.find(">fire&lt;</text>"), std::string::npos);
    EXPECT_NE(svg.find("<title>1 fire&lt;: 25</title>"), std::string::npos);
}

TEST(SvgChart, AnEmptyChartStillRenders) {
    const std::string svg = SvgChart("Nothing", "").Render();
    EXPECT_NE(svg.find("Nothing"), std::string::npos);
    EXPECT_EQ(Count(svg, "<rect class=\"bar\""), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

}  // namespace
