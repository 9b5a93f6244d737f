#pragma once
// TDateTime: local date and time as days since 1899-12-30 plus the fraction
// of the day, stored as an 8-byte double in the record file.
#include <cstdint>
#include <string>

using TDateTime = double;

struct TDateTimeParts {
    int year, month, day, hour, minute, second, millisecond;
};

TDateTime EncodeDateTime(const TDateTimeParts& p);
// A date within years 1 .. 9999, as the program shows dates; anything else
// (not finite, or far outside) comes from a damaged file.
bool IsCalendarDate(TDateTime t);
// The local calendar day of a date (whole days since 1899-12-30); 0 for a
// damaged date.
int64_t LocalDay(TDateTime t);
// Rounds to the nearest millisecond.
TDateTimeParts DecodeDateTime(TDateTime t);
// Now, in local time, to the millisecond.
TDateTime NowLocal();
// "2013-02-03T21:05:17.250" (local time, no zone).
std::string DateTimeToIso(TDateTime t);
// "2013/02/03 21:05:17", the time left out at exactly midnight.
std::string DateTimeToText(TDateTime t);
