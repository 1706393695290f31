// catch_exception.h - the Exception a call throws, for tests to look at.

#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "foundation/Exception.h"

// The Exception that f throws; fails the test when it throws none.
inline Exception CatchException(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no Exception thrown";
    return Exception(-1, "", "", "");
}
