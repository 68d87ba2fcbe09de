#pragma once

class DataStore;

// The one place that spells the settings member in which finished quizzes leave their credit.
void add_quiz_credit(DataStore& store);
double quiz_credits(const DataStore& store);
