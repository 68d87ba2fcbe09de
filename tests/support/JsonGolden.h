#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

// Golden files live under tests/data/ and hold a record as dump(2) prints it.
//
//   EXPECT_TRUE(matches_golden(store.data_record_json(), "state/default_data.json"));
//
// Numbers compare by value, as everywhere in the records (2 and 2.0 are equal). On a mismatch (or a
// missing golden file) the value is written to <build>/golden/<relative path>.fail, and the failure
// message holds that path and a unified diff. To accept a deliberate change, copy the .fail file
// over the golden one.
::testing::AssertionResult matches_golden(const nlohmann::json& value, const QString& relative);

// A golden file parsed (null when missing or broken, with a test failure).
nlohmann::json golden_json(const QString& relative);
