// Every test program's main: GoogleTest's, once the program has what it needs.
// CTest runs each test program in a room of its own in the build folder (its
// temporary and runtime folders, see test_room.sh), the services' tests on a
// private session bus as well. Started by hand without them, a program that
// needs them says so and stops, rather than aborting half-way, taking names
// on the user's own bus or leaving folders in the machine's temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

namespace {

std::string fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// What the program lacks of what it needs ("room", or "bus" for a room and a
// private bus), or nothing.
std::string lacking(std::string_view needs) {
  const bool room = !fromEnvironment("TIDEWATCH_TEST_ROOM").empty();
  const std::string bus = fromEnvironment("TIDEWATCH_TEST_BUS_ADDRESS");
  // The bus the test room started, not one the caller's session gave.
  const bool ownBus = !bus.empty() && bus == fromEnvironment("DBUS_SESSION_BUS_ADDRESS");
  if (needs == "bus" && !(room && ownBus)) return "a private session bus and temporary and runtime folders";
  if (needs == "room" && !room) return "temporary and runtime folders";
  return {};
}

// Listing the tests or the options runs none.
bool runsNone(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--gtest_list_tests" || arg == "--help" || arg == "-h" || arg == "-?") return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool listing = runsNone(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const std::string missing = listing ? std::string() : lacking(TIDEWATCH_TEST_NEEDS);
  if (!missing.empty()) {
    std::string program = argv[0];
    program.erase(0, program.rfind('/') + 1);
    std::cerr << program << " needs " << missing << " of its own in the build folder, which CTest gives it: run it "
              << "with ctest, or one case with bash scripts/run_test.sh " << program << " 'Suite.Case'\n";
    return 2;
  }
  return RUN_ALL_TESTS();
}
