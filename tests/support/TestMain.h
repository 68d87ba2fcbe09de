#pragma once

#include <functional>

// Runs `cleanup` after the last test, while the application object still lives (for what
// must go before it, such as the process's one window).
void at_tests_end(std::function<void()> cleanup);
