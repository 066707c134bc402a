#pragma once

#include "SystemQueries.h"

#include <gtest/gtest.h>

// Every test starts with the program's number format: "." and no grouping.
class OutputTest : public ::testing::Test {
protected:
    void SetUp() override { SetPointDecimalSeparator(); }
};
