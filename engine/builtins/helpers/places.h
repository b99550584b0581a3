#pragma once
// Places as the location trigger stores them ("52.52, 13.405" with a radius in metres):
// reading them, distances on the Earth, the key each watched place is known by, and the
// arriving and leaving of one place.
#include <optional>
#include <string>
#include <string_view>

namespace brindlet::Geo {

// Degrees, north and east positive.
struct Coordinate {
  double latitude = 0;
  double longitude = 0;
  friend bool operator==(const Coordinate&, const Coordinate&) = default;
};

// "latitude, longitude": two numbers between commas (empty pieces ignored), the latitude
// within ±90 and the longitude within ±180.
std::optional<Coordinate> parse(std::string_view text);

// "52.37000, 4.89000": both coordinates with five decimals, as a place setting is written.
std::string text(const Coordinate& coordinate);

// The great-circle distance in metres (haversine, Earth's diameter 12742 km).
double distance(const Coordinate& a, const Coordinate& b);

// "52.52000,13.40500,200": both coordinates with five decimals and the radius (at least 50)
// with none, so settings that differ only in spacing or tiny digits share a key. Nothing when
// the place can't be read.
std::optional<std::string> placeKey(std::string_view place, double radius);

}  // namespace brindlet::Geo

namespace brindlet {

// Whether the computer is inside one place, with some slack on the way out: once inside, it has
// left only beyond 1.3 times the radius, so readings near the edge report nothing.
struct PlaceState {
  std::optional<bool> inside;

  // Records the new distance to the place; "arrived" or "left" when that changes the state.
  // The first reading only records.
  std::optional<std::string> update(double distance, double radius);

  friend bool operator==(const PlaceState&, const PlaceState&) = default;
};

}  // namespace brindlet
