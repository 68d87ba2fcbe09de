#pragma once

#include <functional>

class DataStore;
class PlatformEvents;
class Navigation;

// Wires the platform's three requests the same way on every screen: each saves both state
// files first (the screen being left may hold changes), then quit ends the app and go-back is
// the navigation's (which saves, then follows the routes). Go-back and focus-out save off the
// frame loop; quit waits for its save. `quit` ends the app with the exit status: 1 when the
// final save failed.
void connect_platform_requests(PlatformEvents& platform, DataStore& store, Navigation& navigation,
                               std::function<void(int exit_code)> quit);
