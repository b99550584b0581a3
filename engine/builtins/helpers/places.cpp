/*
 * Reads and writes coordinates, measures the distance between two of them and turns a series of
 * distances into arrivals and departures. A place key is built from the parsed place, never from
 * the text as typed, and PlaceState sees only a distance and a radius, keeping its last answer
 * between calls.
 */
#include "builtins/helpers/places.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <vector>

#include "builtins/helpers/text_pieces.h"
#include "text/text.h"

namespace brindlet {

namespace {

constexpr double earthDiameter = 12742000;
constexpr double smallestKeyRadius = 50;
constexpr double leavingFactor = 1.3;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// A number with a fixed count of decimals, never in the person's locale.
std::string fixed(double x, int decimals) {
  // The largest double has 309 digits before the point, so 400 characters leave room for the sign,
  // the point and the five decimals at most asked for here.
  char buffer[400];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string Geo::text(const Coordinate& coordinate) {
  return fixed(coordinate.latitude, 5) + ", " + fixed(coordinate.longitude, 5);
}

std::optional<Geo::Coordinate> Geo::parse(std::string_view text) {
  std::vector<double> numbers;
  for (std::string_view piece : splitAt(text, ",")) {
    if (piece.empty()) continue;
    const auto number = text::parseNumber(text::trimmedSpacesAndTabs(piece));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  if (numbers.size() != 2) return std::nullopt;
  // The comparisons are negated so that NaN, for which <= is false, is refused too.
  if (!(std::fabs(numbers[0]) <= 90) || !(std::fabs(numbers[1]) <= 180)) return std::nullopt;
  return Coordinate{numbers[0], numbers[1]};
}

double Geo::distance(const Coordinate& a, const Coordinate& b) {
  const double latitudeA = radians(a.latitude);
  const double latitudeB = radians(b.latitude);
  const double sinHalfLatitude = std::sin((latitudeB - latitudeA) / 2);
  const double sinHalfLongitude = std::sin(radians(b.longitude - a.longitude) / 2);
  const double h = sinHalfLatitude * sinHalfLatitude +
                   std::cos(latitudeA) * std::cos(latitudeB) * sinHalfLongitude * sinHalfLongitude;
  // Rounding can lift the root slightly above 1 for opposite points, where asin would give NaN.
  // One degree of latitude alone comes to about 111,195 m.
  return earthDiameter * std::asin(std::min(std::sqrt(h), 1.0));
}

std::optional<std::string> Geo::placeKey(std::string_view place, double radius) {
  const auto coordinate = parse(place);
  if (!coordinate) return std::nullopt;
  // std::max would hand back a NaN radius, so NaN is replaced first; a radius of 30 becomes 50.
  const double keyRadius =
      std::isnan(radius) ? smallestKeyRadius : std::max(radius, smallestKeyRadius);
  return fixed(coordinate->latitude, 5) + "," + fixed(coordinate->longitude, 5) + "," +
         fixed(keyRadius, 0);
}

std::optional<std::string> PlaceState::update(double distance, double radius) {
  if (!inside) {
    inside = distance <= radius;
    return std::nullopt;
  }
  // With a radius of 100, a reading of 120 still counts as inside and 131 reports "left"; after
  // that 120 stays outside, and only 100 or less reports "arrived".
  const bool nowInside = *inside ? distance <= radius * leavingFactor : distance <= radius;
  if (nowInside == *inside) return std::nullopt;
  inside = nowInside;
  return nowInside ? "arrived" : "left";
}

}  // namespace brindlet
