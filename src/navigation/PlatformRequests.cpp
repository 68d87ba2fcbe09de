#include "navigation/PlatformRequests.h"

#include "navigation/Navigation.h"
#include "platform/Log.h"
#include "platform/PlatformEvents.h"
#include "singletons/DataStore.h"

#include <QObject>

#include <memory>

void connect_platform_requests(PlatformEvents& platform, DataStore& store, Navigation& navigation,
                               std::function<void(int)> quit) {
    // Quitting closes the window, which asks to quit once more: one final save is enough.
    auto quitting = std::make_shared<bool>(false);
    QObject::connect(&platform, &PlatformEvents::quit_requested, &store,
                     [&store, quitting, quit = std::move(quit)] {
                         if (*quitting)
                             return;
                         *quitting = true;
                         // The final save: nothing recorded before the quit may be lost, and a
                         // service manager must learn when something was.
                         const auto problem = store.save_state_to_files_and_wait();
                         if (problem)
                             Log::error("The final save failed at " + *problem +
                                        "; quitting with exit status 1");
                         if (quit)
                             quit(problem ? 1 : 0);
                     });
    QObject::connect(&platform, &PlatformEvents::go_back_requested, &navigation,
                     &Navigation::go_back);
    QObject::connect(&platform, &PlatformEvents::focus_lost, &store,
                     [&store] { store.save_state_to_files(); });
}
