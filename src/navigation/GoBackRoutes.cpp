/*
 * Builds the table that leads Play and AppSettings back to Monitor, and SensorSettings back to
 * AppSettings, each with the message for a failed change.
 */
#include "navigation/GoBackRoutes.h"

SceneSwitcher::GoBackRoutes app_go_back_routes() {
    const std::string to_monitor = "Could not change back to the monitor scene";
    return {
        {QStringLiteral("Play"), {QStringLiteral("Monitor"), to_monitor}},
        {QStringLiteral("AppSettings"), {QStringLiteral("Monitor"), to_monitor}},
        {QStringLiteral("SensorSettings"),
         {QStringLiteral("AppSettings"), "Could not change back to the AppSettings scene"}},
    };
}
