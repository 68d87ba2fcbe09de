#pragma once

#include "platform/SceneSwitcher.h"

// Which screen the go-back request returns to from each of the app's screens.
SceneSwitcher::GoBackRoutes app_go_back_routes();
