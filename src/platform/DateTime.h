// A local calendar date and time (proleptic Gregorian, no time zone), with whole-tick arithmetic.
#pragma once
#include <cstdint>
#include <compare>
#include <optional>
#include <string>

namespace corvane::platform {

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;

    static constexpr int64_t kTicksPerMillisecond = 10000;
    static constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86400;

    // 100-nanosecond ticks since 0001-01-01 00:00:00.
    int64_t Ticks() const;
    static DateTime FromTicks(int64_t ticks);
    static DateTime MinValue() { return {}; }

    DateTime AddSeconds(double s) const;
    DateTime AddDays(int days) const;
    DateTime Date() const { return {year, month, day, 0, 0, 0, 0}; }
    int DayOfWeek() const;  // 0 = Sunday
    static bool IsLeapYear(int y);
    static int DaysInMonth(int y, int m);
    bool IsValid() const;

    // "MM/dd/yyyy HH:mm:ss", the culture-independent form used in saves and logs.
    std::string ToInvariantString() const;
    // Accepts "M/d/yyyy H:mm:ss" with one or two digit fields, the seconds or the whole time optional,
    // and an optional " AM"/" PM" suffix.
    static std::optional<DateTime> ParseInvariant(const std::string& text);

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.Ticks() == b.Ticks(); }
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) { return a.Ticks() <=> b.Ticks(); }
};

}  // namespace corvane::platform
