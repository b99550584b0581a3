#pragma once
// The session bus every test process runs on: one that starts none of the machine's services
// (tests/support/session-bus.conf lists no service folder of the machine's), so that no test
// meets the desktop's own portal, notification server or keyring, whoever runs the tests and
// whatever desktop the machine has.

namespace brindlet::testing {

// Whether the session bus this process would connect to (DBUS_SESSION_BUS_ADDRESS; none when
// it's unset) answers and can start no service but the bus itself.
bool onABusThatStartsNoService();

// Returns when the process runs on such a bus. Otherwise runs this test program again, with the
// same arguments, under dbus-run-session on a bus from the tests' configuration, and exits with
// its status; or, when that can't be done, says why on standard error and exits with 70.
// Called first thing in main, before anything has connected to a bus.
void ensureTheTestsSessionBus(char** argv);

}  // namespace brindlet::testing
