// A small SVG writer for the simulator's report: one bar chart per figure, with an optional interval
// whisker on each bar, axis ticks and labels; or stacked bars, one piece per named series, with a
// legend. Plain SVG text, no script, so any browser opens it.
#pragma once
#include <string>
#include <vector>

namespace corvane::bot {

class SvgChart {
public:
    struct Bar {
        std::string label;
        double value = 0;
        double low = 0, high = 0;  // the interval; ignored unless hasInterval
        bool hasInterval = false;
        std::vector<double> parts;  // stacked pieces, one per series (then `value` is ignored)
    };

    SvgChart(std::string title, std::string unit) : title_(std::move(title)), unit_(std::move(unit)) {}
    void Add(Bar bar) { bars_.push_back(std::move(bar)); }
    // The value axis runs from 0 to this (0: from the data).
    void SetMax(double max) { max_ = max; }
    // Names of the stacked series, bottom first (each gets its own colour and a legend entry).
    void SetSeries(std::vector<std::string> names) { series_ = std::move(names); }

    std::string Render(int width = 760, int height = 300) const;

    // Text made safe for XML and HTML.
    static std::string Escape(const std::string& text);

private:
    std::string title_, unit_;
    std::vector<Bar> bars_;
    std::vector<std::string> series_;
    double max_ = 0;
};

}  // namespace corvane::bot
