#pragma once

#include "TempBank.h"

#include <gtest/gtest.h>
#include <memory>

namespace tessaro::testing {

/// A fresh copy of the shipped demo bank (TESSARO_DEMO_BANK, set by the test's build) for every
/// test, opened through the data module.
template <typename Base = ::testing::Test> class DemoBankFixture : public Base {
protected:
    void SetUp() override {
        bank = std::make_unique<TempBank>("demo", TESSARO_DEMO_BANK);
        module = &bank->module();
        ASSERT_TRUE(module->Connected()) << module->connectError();
    }
    void TearDown() override {
        module = nullptr;
        bank.reset();
    }

    std::unique_ptr<TempBank> bank;
    store::DataModule* module = nullptr;
};

} // namespace tessaro::testing
