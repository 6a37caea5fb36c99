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

  static constexpr TimeSpan seconds(double s) {
    return {static_cast<std::int64_t>(s * static_cast<double>(kTicksPerSecond))};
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
// smallest date-time.
struct DateTime {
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
  constexpr DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, offsetMinutes}; }
  constexpr DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, offsetMinutes}; }
  constexpr bool operator==(const DateTime&) const = default;
};

// The round-trip text: 2027-01-01T07:03:21.0000000+00:00 (seven fraction
// digits, the local offset).
std::string formatRoundTrip(DateTime t);
// Exactly the round-trip form, or nothing.
std::optional<DateTime> parseRoundTrip(std::string_view text);
// An ISO 8601 date and time as people write it: 2027-01-01T07:03:21, with
// optional fraction, and "Z" or an offset (none means UTC); or nothing.
std::optional<DateTime> parseIso8601(std::string_view text);

// The device's local wall clock. It moves with the app's real time; until
// it is set it starts, at first use, from the system clock. Per run of the app.
class Clock {
 public:
  static DateTime now();
  // Test control (and the runner's --clock): the clock reads `t` now.
  static void set(DateTime t);
  // Test control: the clock jumps by `span` (back, for a negative one).
  static void advance(TimeSpan span);
};

}  // namespace platform
