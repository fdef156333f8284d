/*
 * Renders a bar chart as one SVG string. Render first settles the top of the value axis, then
 * writes title, legend, grid lines, axis and bars in that order, because later SVG elements are
 * painted over earlier ones. Values reach the page through one mapping from value to vertical
 * pixel, so bars, stacked pieces, whiskers and grid lines agree. Names and labels pass through
 * Escape before they enter the markup.
 */
#include "app/bot/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace corvane::bot {

namespace {

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Whole numbers and anything from 100 up are printed without decimals, since two significant
// digits would turn 150 into 1.5e+02. Smaller fractions keep two digits, such as 0.25.
std::string Tick(double v) {
    char buf[32];
    if (std::fabs(v) >= 100 || v == std::floor(v)) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}

// A round step that splits [0, max] into about five parts.
double NiceStep(double max) {
    // Written as a negation so that NaN is caught as well as zero and negatives; the logarithm
    // below needs a positive number.
    if (!(max > 0)) return 1;
    const double raw = max / 5;
    // The power of ten at or below the raw step. For max = 12 the raw step is 2.4 and mag is 1, so
    // the first factor that is large enough is 2.5; for max = 37 the raw step is 7.4 and the
    // result is 10.
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= f * mag) return f * mag;
    return 10 * mag;
}

constexpr const char* kBarColour = "#4a7fc1";
constexpr const char* kSeriesColours[] = {"#3b6fd8", "#22a889", "#8a52e0", "#e0502f", "#c8449c", "#888888"};

// The full height of a bar, used to size the axis: stacked pieces count by their sum, and value
// matters only when there are none.
double Height(const SvgChart::Bar& b) {
    if (b.parts.empty()) return b.value;
    double sum = 0;
    for (double p : b.parts) sum += p;
    return sum;
}

}  // namespace

std::string SvgChart::Escape(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersands of entities already written are not escaped a
    // second time.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string SvgChart::Render(int width, int height) const {
    const double left = 60, right = 20, top = 36, bottom = 40;
    const double plotW = width - left - right, plotH = height - top - bottom;
    double max = max_;
    // Without a positive maximum set by the caller, the axis is sized to the tallest bar or
    // whisker, then rounded up to a whole step. A tallest value of 12 gives step 2.5 and an axis
    // to 12.5. With no positive data the axis starts from 1, which keeps the division in y valid.
    if (!(max > 0)) {
        for (const auto& b : bars_) max = std::max({max, Height(b), b.hasInterval ? b.high : 0.0});
        if (!(max > 0)) max = 1;
        max = std::ceil(max / NiceStep(max)) * NiceStep(max);
    }
    const double step = NiceStep(max);
    // SVG's vertical axis points down, so larger values get smaller coordinates. At the default
    // height of 300, 0 maps to 260 and max to 36. Values outside the axis are clamped to its ends.
    auto y = [&](double v) { return top + plotH - std::clamp(v / max, 0.0, 1.0) * plotH; };

    std::ostringstream o;
    o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    o << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    o << "<text x=\"" << left << "\" y=\"20\" font-size=\"14\" font-weight=\"bold\">" << Escape(title_);
    if (!unit_.empty()) o << " (" << Escape(unit_) << ")";
    o << "</text>\n";
    for (size_t k = 0; k < series_.size(); ++k) {
        const double lx = left + 260 + 90 * double(k);
        o << "<rect x=\"" << Num(lx) << "\" y=\"11\" width=\"10\" height=\"10\" fill=\""
          << kSeriesColours[k % std::size(kSeriesColours)] << "\"/><text x=\"" << Num(lx + 14) << "\" y=\"20\">"
          << Escape(series_[k]) << "</text>\n";
    }
    // The small tolerance keeps the top grid line when repeated addition of the step lands just
    // above max.
    for (double v = 0; v <= max + step * 1e-6; v += step) {
        o << "<line x1=\"" << left << "\" x2=\"" << left + plotW << "\" y1=\"" << Num(y(v)) << "\" y2=\"" << Num(y(v))
          << "\" stroke=\"#dddddd\"/>\n";
        o << "<text x=\"" << left - 6 << "\" y=\"" << Num(y(v) + 4) << "\" text-anchor=\"end\">" << Tick(v) << "</text>\n";
    }
    o << "<line x1=\"" << left << "\" x2=\"" << left << "\" y1=\"" << top << "\" y2=\"" << top + plotH
      << "\" stroke=\"#333333\"/>\n";
    const double slot = bars_.empty() ? plotW : plotW / double(bars_.size());
    for (size_t i = 0; i < bars_.size(); ++i) {
        const Bar& b = bars_[i];
        // Each bar fills 70 % of its slot, with 15 % left free on either side.
        const double x = left + slot * double(i) + slot * 0.15, w = slot * 0.7;
        if (b.parts.empty()) {
            o << "<rect class=\"bar\" x=\"" << Num(x) << "\" y=\"" << Num(y(b.value)) << "\" width=\"" << Num(w)
              << "\" height=\"" << Num(top + plotH - y(b.value)) << "\" fill=\"" << kBarColour << "\"><title>"
              << Escape(b.label) << ": " << Tick(b.value) << "</title></rect>\n";
        }
        double base = 0;
        for (size_t k = 0; k < b.parts.size(); ++k) {
            // Each piece starts where the previous one ended. Both edges are clamped, so a piece
            // wholly above the axis gets height zero and does not leave the plot.
            const double y0 = y(base), y1 = y(base + b.parts[k]);
            // Pieces without a series name are labelled by their position, counted from 1.
            const std::string name = k < series_.size() ? series_[k] : std::to_string(k + 1);
            o << "<rect class=\"bar\" x=\"" << Num(x) << "\" y=\"" << Num(y1) << "\" width=\"" << Num(w)
              << "\" height=\"" << Num(y0 - y1) << "\" fill=\"" << kSeriesColours[k % std::size(kSeriesColours)]
              << "\"><title>" << Escape(b.label) << " " << Escape(name) << ": " << Tick(b.parts[k]) << "</title></rect>\n";
            base += b.parts[k];
        }
        if (b.hasInterval) {
            const double cx = x + w / 2;
            o << "<line x1=\"" << Num(cx) << "\" x2=\"" << Num(cx) << "\" y1=\"" << Num(y(b.low)) << "\" y2=\""
              << Num(y(b.high)) << "\" stroke=\"#c1414a\" stroke-width=\"2\"/>\n";
            // The two short caps, each half as wide as the bar, at the ends of the whisker.
            for (double v : {b.low, b.high})
                o << "<line x1=\"" << Num(cx - w / 4) << "\" x2=\"" << Num(cx + w / 4) << "\" y1=\"" << Num(y(v))
                  << "\" y2=\"" << Num(y(v)) << "\" stroke=\"#c1414a\" stroke-width=\"2\"/>\n";
        }
        o << "<text x=\"" << Num(x + w / 2) << "\" y=\"" << Num(top + plotH + 16) << "\" text-anchor=\"middle\">"
          << Escape(b.label) << "</text>\n";
    }
    o << "</svg>\n";
    return o.str();
}

}  // namespace corvane::bot
