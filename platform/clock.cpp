/*
 * Provides the app's wall clock and the date-time texts it is written to and read from. The clock
 * keeps an anchor date-time with the app's unscaled time at that moment, and each reading adds the
 * time passed since; the headless controls move it by placing a new anchor. Both parsers run a
 * Reader over the text, gather Fields and leave most range checks to build.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/app.h"
#include "platform/headless/clock.h"

namespace platform {

namespace {

// Days from 0001-01-01 to the civil date (proleptic Gregorian calendar).
std::int64_t daysFromYearOne(int y, int m, int d) {
  // Years run from 1 March here, so January and February count to the year before and the leap day
  // falls last.
  y -= m <= 2;
  // Division cuts toward zero; the 399 makes it round down for negative years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // Counts days from 1 March as 0: 1 April gives (153 * 1 + 2) / 5 = 31.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  constexpr std::int64_t kYearOneFromEpochShift = 306;  // 0000-03-01 to 0001-01-01
  // For 0001-01-01 the year becomes 0 and doy is 306, so the result is 0.
  return era * 146097 + doe - kYearOneFromEpochShift;
}

struct Civil {
  int year, month, day;
};

// The inverse of daysFromYearOne, with the same March-based years.
Civil civilFromDays(std::int64_t days) {
  days += 306;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int doe = static_cast<int>(days - era * 146097);
  // Takes out the leap days before dividing. The last term keeps day 146096, the final day of the
  // 400 years, in year 399 instead of 400.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<int>(yoe + era * 400) + (m <= 2), m, d};
}

bool leap(int y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// A reader over the text that fails once and stays failed.
struct Reader {
  std::string_view s;
  size_t at = 0;
  bool ok = true;

  // Reads exactly n digits. On failure it returns 0 and clears ok, so callers can read on and test
  // ok once at the end.
  int digits(size_t n) {
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
      if (at >= s.size() || s[at] < '0' || s[at] > '9') {
        ok = false;
        return 0;
      }
      v = v * 10 + (s[at++] - '0');
    }
    return v;
  }
  bool peek(char c) const { return at < s.size() && s[at] == c; }
  void expect(char c) {
    if (peek(c))
      ++at;
    else
      ok = false;
  }
  bool done() const { return at == s.size(); }
};

struct Fields {
  int year, month, day, hour, minute, second;
  std::int64_t fraction;  // ticks
  int offsetMinutes;
};

std::optional<DateTime> build(const Fields& f) {
  // The month is tested before daysInMonth uses it as a table index. Negative hours, minutes and
  // seconds need no test, since digits cannot yield them.
  if (f.year < 1 || f.month < 1 || f.month > 12 || f.day < 1 ||
      f.day > daysInMonth(f.year, f.month) || f.hour > 23 || f.minute > 59 || f.second > 59 ||
      f.offsetMinutes < -14 * 60 || f.offsetMinutes > 14 * 60)
    return std::nullopt;
  DateTime t = DateTime::local(f.year, f.month, f.day, f.hour, f.minute, f.second, f.offsetMinutes);
  t.ticks += f.fraction;
  return t;
}

int readOffset(Reader& r) {
  if (r.peek('Z')) {
    ++r.at;
    return 0;
  }
  if (!r.peek('+') && !r.peek('-')) {
    r.ok = false;
    return 0;
  }
  const int sign = r.s[r.at++] == '-' ? -1 : 1;
  const int h = r.digits(2);
  r.expect(':');
  const int m = r.digits(2);
  // Checked here because the sum would hide it: +01:75 would pass as 135 minutes, the same as
  // +02:15.
  if (m > 59) r.ok = false;
  // The sign covers both parts: -05:30 gives -330.
  return sign * (h * 60 + m);
}

struct ClockState : AppService {
  bool anchored = false;
  DateTime anchor;
  double anchorReal = 0;

  static DateTime systemNow() {
    using namespace std::chrono;
    const auto since = system_clock::now().time_since_epoch();
    const std::time_t secs = duration_cast<seconds>(since).count();
    std::tm local{};
    localtime_r(&secs, &local);
    const int offset = static_cast<int>(local.tm_gmtoff / 60);
    constexpr std::int64_t kUnixEpochDays = 719162;  // 0001-01-01 to 1970-01-01
    const std::int64_t utcTicks =
        kUnixEpochDays * TimeSpan::kTicksPerDay + duration_cast<nanoseconds>(since).count() / 100;
    // The ticks hold local time, so the offset is added to the UTC count.
    return {utcTicks + offset * 60 * TimeSpan::kTicksPerSecond, offset};
  }

  double real() const { return App::current().time.unscaledTime; }

  // The first reading anchors the clock to the system time. Later ones start again from the
  // anchor, so rounding does not build up, and they keep the anchor's UTC offset.
  DateTime now() {
    if (!anchored) place(systemNow());
    return (anchor + TimeSpan::seconds(real() - anchorReal)).clamped();
  }
  void place(DateTime t) {
    anchored = true;
    anchor = t.clamped();
    anchorReal = real();
  }
};

ClockState& state() {
  return App::current().service<ClockState>();
}

}  // namespace

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second,
                         int offsetMinutes) {
  const std::int64_t secs =
      daysFromYearOne(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return {secs * TimeSpan::kTicksPerSecond, offsetMinutes};
}

std::string formatRoundTrip(DateTime t) {
  // Negative ticks would give negative remainders in the fields below, so they are written as the
  // first instant.
  const std::int64_t ticks = t.ticks < 0 ? 0 : t.ticks;
  const Civil c = civilFromDays(ticks / TimeSpan::kTicksPerDay);
  const std::int64_t inDay = ticks % TimeSpan::kTicksPerDay;
  const int secs = static_cast<int>(inDay / TimeSpan::kTicksPerSecond);
  const int fraction = static_cast<int>(inDay % TimeSpan::kTicksPerSecond);
  // The sign is written apart from the digits; dividing a negative offset would put a minus in
  // both parts.
  const int offset = t.offsetMinutes < 0 ? -t.offsetMinutes : t.offsetMinutes;
  char text[96];  // room for any int the compiler cannot rule out
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07d%c%02d:%02d", c.year, c.month,
                c.day, secs / 3600, secs / 60 % 60, secs % 60, fraction,
                t.offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

// The "YYYY-MM-DDThh:mm" that both written forms begin with.
static Fields readDateAndMinute(Reader& r) {
  Fields f{};
  f.year = r.digits(4);
  r.expect('-');
  f.month = r.digits(2);
  r.expect('-');
  f.day = r.digits(2);
  r.expect('T');
  f.hour = r.digits(2);
  r.expect(':');
  f.minute = r.digits(2);
  return f;
}

std::optional<DateTime> parseRoundTrip(std::string_view text) {
  Reader r{text};
  Fields f = readDateAndMinute(r);
  r.expect(':');
  f.second = r.digits(2);
  r.expect('.');
  f.fraction = r.digits(7);
  if (r.peek('Z')) r.ok = false;  // the round-trip form always carries its offset
  f.offsetMinutes = readOffset(r);
  // done() refuses text left over after a valid date-time.
  if (!r.ok || !r.done()) return std::nullopt;
  return build(f);
}

std::optional<DateTime> parseIso8601(std::string_view text) {
  Reader r{text};
  Fields f = readDateAndMinute(r);
  if (r.peek(':')) {
    ++r.at;
    f.second = r.digits(2);
    if (r.peek('.')) {
      ++r.at;
      std::int64_t scale = TimeSpan::kTicksPerSecond;
      size_t n = 0;
      while (r.at < text.size() && text[r.at] >= '0' && text[r.at] <= '9') {
        // Digits after the seventh are read but dropped, without rounding. For ".25" the sum is 2
        // * 1,000,000 + 5 * 100,000 = 2,500,000 ticks.
        if (n++ < 7) f.fraction += (text[r.at] - '0') * (scale /= 10);
        ++r.at;
      }
      if (n == 0) r.ok = false;
    }
  }
  // When the text ends here, the offset stays at the zero that Fields starts with, which is UTC.
  if (!r.done()) f.offsetMinutes = readOffset(r);
  if (!r.ok || !r.done()) return std::nullopt;
  return build(f);
}

DateTime Clock::now() {
  return state().now();
}

void headless::ClockControl::set(DateTime t) {
  state().place(t);
}

void headless::ClockControl::advance(TimeSpan span) {
  ClockState& s = state();
  // Counts from the clamped reading: after an advance past the end of the range, a step back
  // starts from the last instant.
  s.place(s.now() + span);
}

}  // namespace platform
