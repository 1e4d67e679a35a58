// Settings loaded from a test's own store, as the program loads them at start: a helper for
// one-off objects and a fixture that holds the environment and one loaded object.
#pragma once

#include "app/settings/CSettings.h"
#include "test_settings_model_env.h"

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<CSettings> Loaded() {
    auto s = std::make_unique<CSettings>();
    s->Initialize_Allocation();
    EXPECT_TRUE(s->LoadIinitValues());
    return s;
}

class LoadedSettingsTest : public ::testing::Test {
protected:
    SettingsTestEnv env;
    CSettings settings;
    void SetUp() override {
        settings.Initialize_Allocation();
        ASSERT_TRUE(settings.LoadIinitValues());
    }
};
