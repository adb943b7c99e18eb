// sensitivity.h: the mouse's sensitivity in the one unit the game speaks: degrees the view turns for
// 100 pixels of motion, written (settings, recorded runs) with at most three decimals, as thousandths.
#pragma once

#include <cstdint>

namespace drennik {

struct Sensitivity {
  // 20 degrees for 100 pixels: 5 pixels a degree.
  static constexpr double default_degrees = 20;
  // Thousandths of a degree: three decimals.
  static constexpr int places = 3;
  static constexpr double units_per_degree = 1000;
  static constexpr std::uint32_t default_units = 20000;
  // Over 0 and at most 1000 degrees.
  static constexpr std::uint64_t largest_units = 1000000;

  static std::uint64_t units(double degrees) {
    return static_cast<std::uint64_t>(degrees * units_per_degree + 0.5);
  }
  static double degrees(std::uint64_t units) { return static_cast<double>(units) / units_per_degree; }
  // A number of thousandths the settings and a recorded run take.
  static bool in_range(std::uint64_t units) { return units > 0 && units <= largest_units; }
};

static_assert(Sensitivity::default_units == Sensitivity::default_degrees * Sensitivity::units_per_degree,
              "the default in thousandths is the default in degrees");

}  // namespace drennik
