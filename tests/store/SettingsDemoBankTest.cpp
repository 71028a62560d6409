#include "DemoBankFixture.h"
#include "SettingReadBack.h"
#include "store/DataModule.h"

#include <cstdio>

namespace tessaro::testing {
namespace {

using store::SettingDefinition;
using store::SettingType;

class SettingsDemoBankTest : public DemoBankFixture<> {
protected:
    std::optional<std::string> raw(const std::string& name) {
        auto st = module->db().prepare("select value from tab_setting where name = ?1");
        st.bind(1, name);
        return st.step() ? st.optionalText(0) : std::nullopt;
    }
};

TEST_F(SettingsDemoBankTest, TheShippedBankReadsAsItIsStored) {
    ASSERT_TRUE(raw("ProductName"));
    for (int kind = 1; kind <= 5; ++kind)
        ASSERT_TRUE(raw("PaperTitle" + std::to_string(kind))) << kind;
    for (const SettingDefinition& row : store::settingTable()) {
        for (int kind = 1; kind <= (row.perPaperKind ? 5 : 1); ++kind) {
            const auto stored = raw(store::settingName(row.key, kind));
            const bool fits = stored && store::fitsSettingType(row.type, *stored);
            EXPECT_EQ(readBack(module->settings(), row, kind),
                      fits ? *stored : std::string(row.fallback))
                << store::settingName(row.key, kind);
        }
    }
}

} // namespace
} // namespace tessaro::testing
