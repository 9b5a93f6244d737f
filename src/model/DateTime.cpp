#include "DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
constexpr int64_t kMsPerDay = 86'400'000;

int64_t DaysFromEpoch(int y, int m, int d) {
    namespace c = std::chrono;
    c::sys_days date = c::year{y} / c::month{static_cast<unsigned>(m)} / c::day{static_cast<unsigned>(d)};
    c::sys_days epoch = c::year{1899} / c::December / 30;
    return (date - epoch).count();
}
}  // namespace

// As the Windows program's TDateTime: before 1899-12-30 the whole part is the
// (negative) day and the fraction still counts forward from midnight, so the
// time is subtracted there.
TDateTime EncodeDateTime(const TDateTimeParts& p) {
    const int64_t ms = ((p.hour * 60 + p.minute) * 60 + p.second) * 1000 + p.millisecond;
    const double days = static_cast<double>(DaysFromEpoch(p.year, p.month, p.day));
    const double time = static_cast<double>(ms) / kMsPerDay;
    return days >= 0 ? days + time : days - time;
}

bool IsCalendarDate(TDateTime t) { return std::isfinite(t) && t > -693594.0 && t < 2958466.0; }

int64_t LocalDay(TDateTime t) {
    // A damaged date must not make the conversion undefined: it lands on day
    // 0, far from any real day.
    if (!IsCalendarDate(t)) return 0;
    // Toward zero, as the stored dates count days (the fraction is the time).
    return static_cast<int64_t>(std::trunc(t));
}

TDateTimeParts DecodeDateTime(TDateTime t) {
    using namespace std::chrono;
    // Dates come from files that may be damaged: keep them within years 1 .. 9999.
    if (!std::isfinite(t)) t = 0;
    constexpr double kLastMs = 86'399'999.0 / kMsPerDay;
    t = std::clamp(t, -693593.0 - kLastMs, 2958465.0 + kLastMs);
    const int64_t total = std::llround(t * kMsPerDay);
    const int64_t days = total / kMsPerDay;  // toward zero, see EncodeDateTime
    const int64_t ms = (total < 0 ? -total : total) % kMsPerDay;
    year_month_day ymd{sys_days(year{1899} / December / 30) + std::chrono::days{days}};
    TDateTimeParts p{};
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    p.hour = static_cast<int>(ms / 3'600'000);
    p.minute = static_cast<int>(ms / 60'000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return p;
}

TDateTime NowLocal() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    if (ms < 0) ms += 1000;
    std::tm local{};
    localtime_r(&secs, &local);
    return EncodeDateTime(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms});
}

std::string DateTimeToIso(TDateTime t) {
    TDateTimeParts p = DecodeDateTime(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second, p.millisecond);
    return buf;
}

std::string DateTimeToText(TDateTime t) {
    TDateTimeParts p = DecodeDateTime(t);
    char buf[40];
    if (p.hour == 0 && p.minute == 0 && p.second == 0 && p.millisecond == 0)
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", p.year, p.month, p.day);
    else
        std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                      p.second);
    return buf;
}
