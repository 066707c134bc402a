#pragma once

#include "SystemQueries.h"

#include <gtest/gtest.h>

// Starts and ends every test with the program's number format: "." and no
// thousands separator.
class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override { SetPointDecimalSeparator(); }
    void TearDown() override { SetPointDecimalSeparator(); }
};
