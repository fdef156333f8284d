// Calendar dates: ticks, leap years, weekdays, arithmetic and the invariant text form of saves.
#include <gtest/gtest.h>

#include <string>

#include "platform/DateTime.h"

using namespace corvane::platform;

namespace {

// Checks a date type from three sides: conversion to a tick count and back, field validity with
// day arithmetic, and text in both directions. Most comparisons go through the invariant text, so
// a change to its format also shows up in the tick and arithmetic tests. That text stops at whole
// seconds, which is why the round trip compares milliseconds separately.
TEST(DateTimeTest, TicksRoundTripOverTheWholeRange) {
    const DateTime cases[] = {{1, 1, 1, 0, 0, 0, 0},        {1600, 2, 29, 12, 0, 0, 0},  {1900, 2, 28, 23, 59, 59, 999},
                              {1900, 3, 1, 0, 0, 0, 0},     {2000, 2, 29, 6, 30, 0, 0},  {2024, 12, 31, 23, 59, 59, 0},
                              {2025, 1, 1, 0, 0, 0, 1},     {9999, 12, 31, 23, 59, 59, 999}};
    for (const DateTime& d : cases) {
        ASSERT_TRUE(d.IsValid());
        const DateTime back = DateTime::FromTicks(d.Ticks());
        EXPECT_EQ(back.ToInvariantString(), d.ToInvariantString());
        EXPECT_EQ(back.millisecond, d.millisecond);
    }
    EXPECT_EQ(DateTime::MinValue().Ticks(), 0);
    // 719162 days separate 1 January of year 1 from this date, and a day has 864000000000 ticks of
    // 100 ns; their product is the expected value. The extra parentheses stop the macro from
    // splitting its arguments at the commas inside the braces.
    EXPECT_EQ((DateTime{1970, 1, 1}.Ticks()), 621355968000000000LL);  // the Unix epoch in ticks
}

TEST(DateTimeTest, LeapYearsWeekdaysAndArithmetic) {
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_EQ(DateTime::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2024, 2), 29);
    EXPECT_FALSE((DateTime{2023, 2, 29}.IsValid()));
    EXPECT_EQ((DateTime{2024, 3, 5}.DayOfWeek()), 2);  // a Tuesday
    EXPECT_EQ((DateTime{2000, 1, 1}.DayOfWeek()), 6);  // a Saturday
    EXPECT_EQ((DateTime{1, 1, 1}.DayOfWeek()), 1);     // a Monday
    // Thirty seconds reach midnight and fifteen remain, so the carry runs through minute, hour,
    // day, month and year.
    EXPECT_EQ((DateTime{2024, 12, 31, 23, 59, 30}.AddSeconds(45).ToInvariantString()), "01/01/2025 00:00:15");
    EXPECT_EQ((DateTime{2024, 3, 1}.AddDays(-1).ToInvariantString()), "02/29/2024 00:00:00");
    EXPECT_EQ((DateTime{2024, 3, 1, 10, 0, 0}.Date().ToInvariantString()), "03/01/2024 00:00:00");
    EXPECT_LT((DateTime{2024, 3, 1}), (DateTime{2024, 3, 1, 0, 0, 1}));
}

TEST(DateTimeTest, InvariantTextWritesAndReads) {
    EXPECT_EQ((DateTime{2026, 7, 4, 18, 5, 9}.ToInvariantString()), "07/04/2026 18:05:09");
    EXPECT_EQ(DateTime::MinValue().ToInvariantString(), "01/01/0001 00:00:00");
    struct Case {
        const char* text;
        const char* read;  // null: refused
    };
    // With a suffix, 12 AM becomes hour 0, 12 PM stays 12 and 6 PM becomes 18. Seconds may be left
    // out, but an hour without minutes is refused.
    const Case cases[] = {
        {"07/04/2026 18:05:09", "07/04/2026 18:05:09"},
        {"7/4/2026 6:05:09 PM", "07/04/2026 18:05:09"},
        {"7/4/2026 12:00:00 AM", "07/04/2026 00:00:00"},
        {"7/4/2026 12:30:00 PM", "07/04/2026 12:30:00"},
        {"7/4/2026", "07/04/2026 00:00:00"},
        {"7/4/2026 18:05", "07/04/2026 18:05:00"},
        {"7/4/2026 6:05 PM", "07/04/2026 18:05:00"},
        {"7/4/2026 6:05 XM", nullptr},
        {"01/01/0001 00:00:00", "01/01/0001 00:00:00"},
        {"7/4/2026 18", nullptr},
        {"13/01/2026 00:00:00", nullptr},
        {"02/30/2024 00:00:00", nullptr},
        {"12/31/2024 24:00:00", nullptr},
        {"12/31/2024 10:00:00 XM", nullptr},
        {"yesterday", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto d = DateTime::ParseInvariant(c.text);
        // Refused rows branch off first, because comparing a std::string with a null char pointer
        // is undefined.
        if (!c.read) {
            EXPECT_FALSE(d.has_value()) << c.text;
        } else {
            ASSERT_TRUE(d.has_value()) << c.text;
            EXPECT_EQ(d->ToInvariantString(), c.read) << c.text;
        }
    }
}

}  // namespace
