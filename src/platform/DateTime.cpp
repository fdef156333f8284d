/*
 * Converts calendar fields to and from a single tick count, and to and from text. Arithmetic,
 * weekday and comparison all go through Ticks, and FromTicks rebuilds the fields from the result.
 * Ticks does not check its fields, so ParseInvariant calls IsValid before it returns a date.
 */
#include "platform/DateTime.h"

#include <cstdio>
#include <cstring>

namespace corvane::platform {

bool DateTime::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A month outside 1 to 12 gives 0, which also keeps the table index in range.
int DateTime::DaysInMonth(int y, int m) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

// Counts the days in the y - 1 full years before y: for year 5, 4 * 365 + 1 = 1461.
static int64_t DaysBeforeYear(int y) {
    int64_t p = y - 1;
    return p * 365 + p / 4 - p / 100 + p / 400;
}

int64_t DateTime::Ticks() const {
    int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    days += day - 1;
    int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return secs * kTicksPerSecond + int64_t(millisecond) * kTicksPerMillisecond;
}

DateTime DateTime::FromTicks(int64_t ticks) {
    // Times before year 1 clamp to its first instant.
    if (ticks < 0) ticks = 0;
    DateTime d;
    int64_t days = ticks / kTicksPerDay;
    int64_t rem = ticks % kTicksPerDay;
    // Locate the year by estimate and correction.
    int y = int(days / 366) + 1;
    while (DaysBeforeYear(y + 1) <= days) ++y;
    // Dividing by 366 can only guess too early, so stepping forward is enough. Day 365 guesses
    // year 1, moves to year 2 and leaves 0, its January 1.
    days -= DaysBeforeYear(y);
    int m = 1;
    while (days >= DaysInMonth(y, m)) { days -= DaysInMonth(y, m); ++m; }
    d.year = y;
    d.month = m;
    d.day = int(days) + 1;
    // Any part below a millisecond is dropped here, so adding less than that can leave the time
    // unchanged.
    int64_t ms = rem / kTicksPerMillisecond;
    d.millisecond = int(ms % 1000);
    int64_t s = ms / 1000;
    d.second = int(s % 60);
    d.minute = int((s / 60) % 60);
    d.hour = int(s / 3600);
    return d;
}

DateTime DateTime::AddSeconds(double s) const { return FromTicks(Ticks() + int64_t(s * double(kTicksPerSecond))); }
DateTime DateTime::AddDays(int days) const { return FromTicks(Ticks() + int64_t(days) * kTicksPerDay); }

// Day 0, 0001-01-01, is a Monday, hence the + 1 with Sunday as 0.
int DateTime::DayOfWeek() const { return int((Ticks() / kTicksPerDay + 1) % 7); }

// Milliseconds are not written, so a round trip through ParseInvariant loses them.
std::string DateTime::ToInvariantString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
    return buf;
}

std::optional<DateTime> DateTime::ParseInvariant(const std::string& text) {
    DateTime d;
    char tail[8] = {0};
    int n = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %7s", &d.month, &d.day, &d.year, &d.hour, &d.minute,
                        &d.second, tail);
    // A date alone is midnight; a time may leave out its seconds (and still say AM/PM); an hour alone
    // is not a time.
    if (n < 3 || n == 4) return std::nullopt;
    if (n == 3) d.hour = d.minute = 0;
    if (n == 5) {
        d.second = 0;
        int h, m;
        // In "1/2/2024 5:30 PM" the first scan stops at the suffix with 5 fields. This one skips
        // the date and counts only hour, minute and suffix; 3 sends it to the AM/PM step.
        if (std::sscanf(text.c_str(), "%*d/%*d/%*d %d:%d %7s", &h, &m, tail) == 3) n = 7;
    }
    if (n == 7) {
        // 12 PM stays 12 and 12 AM becomes 0; the suffix must be upper case.
        if (std::strcmp(tail, "PM") == 0 && d.hour < 12) d.hour += 12;
        else if (std::strcmp(tail, "AM") == 0 && d.hour == 12) d.hour = 0;
        else if (std::strcmp(tail, "AM") != 0 && std::strcmp(tail, "PM") != 0) return std::nullopt;
    }
    if (!d.IsValid()) return std::nullopt;
    return d;
}

}  // namespace corvane::platform
