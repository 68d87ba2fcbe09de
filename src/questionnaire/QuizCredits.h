#pragma once

class DataStore;

// A finished quiz leaves one credit in the settings record's count of done quizzes; the play-time
// lock reads and spends the same count through the store.
void add_quiz_credit(DataStore& store);
double quiz_credits(const DataStore& store);
