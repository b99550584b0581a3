/*
 * Checks reading coordinates, measuring the distance between them, building a key for a place, and
 * reporting arrivals and departures. placeKey builds on the same coordinate text that parse reads.
 * PlaceState works on distances alone and remembers from one reading to the next whether the
 * person is inside.
 */
#include "builtins/helpers/places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace brindlet {
namespace {

using Geo::Coordinate;

TEST(Geo, ParsesLatitudeCommaLongitude) {
  struct Case {
    const char* text;
    std::optional<Coordinate> expected;
  };
  // The text is cut at commas and empty pieces are dropped, so exactly two numbers must be left.
  // The limits themselves are allowed: 90 and -180 pass, 91 and 180.5 don't.
  const Case cases[] = {
      {"52.52, 13.405", Coordinate{52.52, 13.405}},
      {"52.52,13.405", Coordinate{52.52, 13.405}},
      {"-33.86, 151.21", Coordinate{-33.86, 151.21}},
      {", 52.52, 13.405", Coordinate{52.52, 13.405}},
      {"52.52,,13.405,", Coordinate{52.52, 13.405}},
      {"\t90 ,\t-180", Coordinate{90, -180}},
      {"52.52", std::nullopt},
      {"1,2,3", std::nullopt},
      {"91, 0", std::nullopt},
      {"0, 180.5", std::nullopt},
      {"52.52, east", std::nullopt},
      {"52.52, ", std::nullopt},
      {"nan, 0", std::nullopt},
      {"inf, 0", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Geo::parse(c.text), c.expected) << c.text;
}

TEST(Geo, DistanceOnTheEarth) {
  EXPECT_EQ(Geo::distance({52.52, 13.405}, {52.52, 13.405}), 0);
  // One degree along the equator is 6,371,000 m × π / 180, about 111,195 m.
  EXPECT_NEAR(Geo::distance({0, 0}, {0, 1}), 111195, 1);
  // Opposite points are half the circumference apart. With a diameter of 12,742,000 m that is
  // about 20,015 km.
  EXPECT_NEAR(Geo::distance({0, 0}, {0, 180}), 12742000 * std::numbers::pi / 2, 1e-6);
  EXPECT_NEAR(Geo::distance({52.52, 13.405}, {48.8566, 2.3522}),
              Geo::distance({48.8566, 2.3522}, {52.52, 13.405}), 1e-6);
}

TEST(Geo, PlaceKeyRoundsTheCoordinatesAndFloorsTheRadius) {
  struct Case {
    const char* place;
    double radius;
    std::optional<std::string> expected;
  };
  // Five decimals and a whole radius make differently typed spellings of one place share a key.
  // The radius is at least 50, which also covers a value that isn't a number, and 99.5 becomes
  // 100.
  const Case cases[] = {
      {"52.52, 13.405", 200, "52.52000,13.40500,200"},
      {"52.52,13.405", 20, "52.52000,13.40500,50"},
      {"52.520001 ,  13.4050049", 200, "52.52000,13.40500,200"},
      {"-33.86, 151.21", 99.5, "-33.86000,151.21000,100"},
      {"52.52, 13.405", std::numeric_limits<double>::quiet_NaN(), "52.52000,13.40500,50"},
      {"52.52", 200, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Geo::placeKey(c.place, c.radius), c.expected) << c.place;
}

TEST(PlaceState, ReportsArrivalsAndDeparturesWithSlackOnTheWayOut) {
  struct Reading {
    double distance;
    std::optional<std::string> expected;
  };
  // With a radius of 100, arriving takes 100 or less but leaving takes more than 130. At 110
  // nothing changes in either state, so a reading that wavers near the edge doesn't send a stream
  // of reports.
  const Reading readings[] = {
      {80, std::nullopt},   // first reading: inside, nothing reported
      {120, std::nullopt},  // still within 130
      {131, "left"},       {110, std::nullopt}, {100, "arrived"}, {100, std::nullopt},
  };
  // One state runs through all the readings, so their order matters.
  PlaceState state;
  for (const Reading& r : readings)
    EXPECT_EQ(state.update(r.distance, 100), r.expected) << r.distance;
  EXPECT_EQ(state.inside, true);
}

TEST(PlaceState, AFirstReadingOutsideOnlyRecords) {
  PlaceState state;
  // With nothing to compare against, the first reading can't be a departure. It is still recorded,
  // so the next one can be an arrival.
  EXPECT_EQ(state.update(500, 100), std::nullopt);
  EXPECT_EQ(state.inside, false);
  EXPECT_EQ(state.update(90, 100), "arrived");
}

}  // namespace
}  // namespace brindlet
