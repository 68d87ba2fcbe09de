/*
 * Adding a credit goes through the tolerant read, so counting starts at zero.
 */
#include "questionnaire/QuizCredits.h"

#include "singletons/DataStore.h"

namespace {
constexpr const char* KEY = "done_questionnaires";
}

double quiz_credits(const DataStore& store) {
    const json& settings = store.settings;
    if (!settings.is_object())
        return 0.0;
    const auto it = settings.find(KEY);
    return it != settings.end() && it->is_number() ? it->get<double>() : 0.0;
}

void add_quiz_credit(DataStore& store) {
    // A text value reads as 0, so the entry becomes 1.0 here.
    const double credits = quiz_credits(store);
    if (store.settings.is_object())
        store.settings[KEY] = credits + 1.0;
}
