#pragma once

#include "TempBank.h"
#include "store/SharedValues.h"

#include <gtest/gtest.h>
#include <memory>

namespace tessaro::testing {

/// A fresh copy of the shipped demo bank (TESSARO_DEMO_BANK, set by the test's build) for every
/// test, opened through the data module, with the shared values reset around each test.
template <typename Base = ::testing::Test> class DemoBankFixture : public Base {
protected:
    void SetUp() override {
        bank = std::make_unique<TempBank>("demo", TESSARO_DEMO_BANK);
        module = &bank->module();
        ASSERT_TRUE(module->Connected()) << module->connectError();
        store::shared() = store::SharedValues{};
    }
    void TearDown() override {
        module = nullptr;
        bank.reset();
        store::shared() = store::SharedValues{};
    }

    std::unique_ptr<TempBank> bank;
    store::DataModule* module = nullptr;
};

} // namespace tessaro::testing
