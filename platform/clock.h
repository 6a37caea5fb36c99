#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A span of time in ticks of 100 ns.
struct TimeSpan {
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  static constexpr std::int64_t kTicksPerHour = 3600 * kTicksPerSecond;
  static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

  std::int64_t ticks = 0;

  // Saturates at the range of the ticks (a span of 2^63 ticks is 29,000 years).
  static constexpr TimeSpan seconds(double s) {
    const double ticks = s * static_cast<double>(kTicksPerSecond);
    constexpr double kLimit = 9.2e18;  // just inside the 64-bit range
    if (!(ticks == ticks)) return {};
    if (ticks >= kLimit) return {static_cast<std::int64_t>(kLimit)};
    if (ticks <= -kLimit) return {-static_cast<std::int64_t>(kLimit)};
    return {static_cast<std::int64_t>(ticks)};
  }
  static constexpr TimeSpan hours(double h) { return seconds(h * 3600.0); }
  static constexpr TimeSpan days(double d) { return hours(d * 24.0); }

  constexpr double totalSeconds() const {
    return static_cast<double>(ticks) / static_cast<double>(kTicksPerSecond);
  }
  constexpr double totalHours() const { return totalSeconds() / 3600.0; }
  // The components of the span, each cut toward zero like the span itself.
  constexpr std::int64_t wholeHours() const { return ticks / kTicksPerHour; }
  constexpr int hoursPart() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  constexpr int minutesPart() const {
    return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60);
  }
  constexpr int secondsPart() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }

  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

// A local wall-clock instant: ticks of 100 ns from 0001-01-01T00:00:00 of
// local time, and the local offset from UTC. The default value is the
// smallest date-time; the largest the clock reads is kMaxTicks, the last
// instant of 9999, the last year the round-trip text holds. Sums past it
// stay past it (without overflow) and do not read back.
struct DateTime {
  static constexpr std::int64_t kMaxTicks = 3'652'059 * TimeSpan::kTicksPerDay - 1;
  static constexpr const char* kRangeText = "0001-01-01T00:00:00 to 9999-12-31T23:59:59";

  std::int64_t ticks = 0;
  int offsetMinutes = 0;

  // From a local calendar date and time; the caller keeps the fields in range.
  static DateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                        int offsetMinutes = 0);

  // The instant on the UTC scale, which differences use: a change of the
  // local offset between two readings moves no time.
  constexpr std::int64_t utcTicks() const {
    return ticks - static_cast<std::int64_t>(offsetMinutes) * 60 * TimeSpan::kTicksPerSecond;
  }
  constexpr TimeSpan operator-(DateTime o) const { return {utcTicks() - o.utcTicks()}; }
  constexpr DateTime operator+(TimeSpan s) const { return {sum(ticks, s.ticks), offsetMinutes}; }
  constexpr DateTime operator-(TimeSpan s) const {
    return {sum(ticks, s.ticks == INT64_MIN ? INT64_MAX : -s.ticks), offsetMinutes};
  }
  // Within 0 to kMaxTicks, as the device's clock reads.
  constexpr DateTime clamped() const {
    return {ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks, offsetMinutes};
  }
  constexpr bool operator==(const DateTime&) const = default;

 private:
  // A sum out of range stays out of range (it reads back as no date), but
  // within half the range beyond either end, so that differences and the
  // UTC offset never overflow.
  static constexpr std::int64_t sum(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t kLow = -kMaxTicks / 2, kHigh = kMaxTicks + kMaxTicks / 2;
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? kHigh : kLow;
    return out < kLow ? kLow : out > kHigh ? kHigh : out;
  }
};

// The round-trip text: 2027-01-01T07:03:21.0000000+00:00 (seven fraction
// digits, the local offset).
std::string formatRoundTrip(DateTime t);
// Exactly the round-trip form, or nothing.
std::optional<DateTime> parseRoundTrip(std::string_view text);
// An ISO 8601 date and time as people write it: 2027-01-01T07:03:21, with
// optional fraction, and "Z" or an offset (none means UTC); or nothing.
std::optional<DateTime> parseIso8601(std::string_view text);

// The device's local wall clock. It moves with the app's real time; it
// starts, at first use, from the system clock. It stops at the ends of
// DateTime's range. Per run of the app.
class Clock {
 public:
  static DateTime now();
};

}  // namespace platform
