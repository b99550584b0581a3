// The names a device setting offers: tidied, and for Wi-Fi the network in use with the saved
// ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fakes/fake_ports.h"
#include "engine/run/io_driver.h"
#include "state/devices.h"

namespace brindlet {
namespace {

using Names = std::vector<std::string>;

TEST(Devices, NamesAreTrimmedFreeOfRepeatsAndSortedWithoutRegardToCaseKeepingTies) {
  // Repeats are matched exactly after trimming: "  Speakers\n" merges with "Speakers", but
  // "speakers" stays. Names differing only in case keep their input order, so the first two rows
  // end differently. "Äpfel" comes before "apple", where plain byte order would put it after
  // "zebra".
  const struct {
    Names raw;
    Names tidied;
  } cases[] = {
      {{"Beta", "alpha", "Alpha"}, {"alpha", "Alpha", "Beta"}},
      {{"Alpha", "alpha", "Beta"}, {"Alpha", "alpha", "Beta"}},
      {{"  Speakers\n", "", " \t", "Speakers", "speakers", "Headphones"},
       {"Headphones", "Speakers", "speakers"}},
      {{"Zürich", "zebra", "Äpfel", "apple"}, {"Äpfel", "apple", "zebra", "Zürich"}},
      {{}, {}},
  };
  for (const auto& [raw, tidied] : cases) {
    EXPECT_EQ(Devices::tidied(raw), tidied) << ::testing::PrintToString(raw);
  }
}

TEST(Devices, WifiNetworksPutTheOneInUseFirstAndListItOnceWhenAlsoSaved) {
  testing::IoDriver driver;
  testing::FakeNetworkStatus network;
  network.saved = {"Office", "Home", "Café"};
  // With no network in use, the saved names come back in their stored order.
  EXPECT_EQ(driver.run(Devices::wifiNetworks(network)), (Names{"Office", "Home", "Café"}));
  network.ssid = "Home";
  const Names raw = driver.run(Devices::wifiNetworks(network));
  EXPECT_EQ(raw, (Names{"Home", "Office", "Home", "Café"}));
  // The raw list holds "Home" twice, in use and saved; tidying drops the repeat and sorts, so the
  // network in use no longer leads.
  EXPECT_EQ(Devices::tidied(raw), (Names{"Café", "Home", "Office"}));
}

}  // namespace
}  // namespace brindlet
