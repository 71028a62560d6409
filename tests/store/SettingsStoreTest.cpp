#include "store/SettingsStore.h"

#include "BankFixture.h"
#include "SettingReadBack.h"

#include <set>

namespace tessaro::testing {
namespace {

using store::Setting;
using store::SettingDefinition;
using store::SettingsStore;
using store::SettingType;

class SettingsStoreTest : public BankFixture {
protected:
    std::optional<std::string> storedText(const std::string& name) {
        auto st = db().prepare("select value from tab_setting where name = ?1");
        st.bind(1, name);
        return st.step() ? st.optionalText(0) : std::nullopt;
    }
    void store(const std::string& name, const char* value) {
        auto st = db().prepare("insert or replace into tab_setting (name, value) values (?1, ?2)");
        st.bind(1, name);
        value ? st.bind(2, value) : st.bindNull(2);
        st.run();
    }
};

constexpr int kKind = 3;

TEST_F(SettingsStoreTest, TheTableNamesEveryKeyOnceWithADefaultOfItsType) {
    std::set<std::string> names;
    for (const SettingDefinition& row : store::settingTable()) {
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
        EXPECT_TRUE(store::fitsSettingType(row.type, row.fallback)) << row.name;
        EXPECT_EQ(&store::definitionOf(row.key), &row);
    }
    EXPECT_EQ(store::settingName(Setting::PaperTitle, 2), "PaperTitle2");
    EXPECT_EQ(store::settingName(Setting::PassMark, 5), "LeastMark5");
    EXPECT_EQ(store::settingName(Setting::VolumeLevel, 5), "VolumeLevel");
}

TEST_F(SettingsStoreTest, EveryKeyRoundTripsWithItsType) {
    for (const SettingDefinition& row : store::settingTable()) {
        SCOPED_TRACE(std::string(row.name));
        const std::string name = store::settingName(row.key, kKind);
        std::string written;
        switch (row.type) {
        case SettingType::Text:
            module->settings().setText(row.key, " 卷 , 7 ", kKind);
            written = " 卷 , 7 ";
            break;
        case SettingType::Integer:
            module->settings().setInteger(row.key, -37, kKind);
            written = "-37";
            break;
        case SettingType::Real:
            module->settings().setReal(row.key, 0.8125, kKind);
            written = "0.8125";
            break;
        case SettingType::Flag:
            module->settings().setFlag(row.key, true, kKind);
            written = "1";
            break;
        }
        EXPECT_EQ(storedText(name), written);
        SettingsStore fresh(db());
        EXPECT_EQ(readBack(fresh, row, kKind), written);
        EXPECT_EQ(readBack(module->settings(), row, kKind), written);
        if (row.perPaperKind)
            EXPECT_EQ(readBack(fresh, row, kKind - 1), row.fallback) << "another kind";
    }
}

TEST_F(SettingsStoreTest, AMissingOrMalformedValueGivesTheDefault) {
    struct Malformed {
        SettingType type;
        std::vector<const char*> texts;
    };
    const Malformed cases[] = {
        {SettingType::Text, {nullptr}},
        {SettingType::Integer, {nullptr, "", "x", "12x", " 12", "1.5", "99999999999"}},
        {SettingType::Real, {nullptr, "", "abc", "0.9x", "1,5"}},
        {SettingType::Flag, {nullptr, "", "yes", "2", "true"}},
    };
    for (const SettingDefinition& row : store::settingTable()) {
        SCOPED_TRACE(std::string(row.name));
        SettingsStore settings(db());
        EXPECT_EQ(readBack(settings, row, kKind), row.fallback) << "none stored";
        for (const Malformed& c : cases) {
            if (c.type != row.type)
                continue;
            for (const char* text : c.texts) {
                store(store::settingName(row.key, kKind), text);
                EXPECT_EQ(readBack(settings, row, kKind), row.fallback) << (text ? text : "NULL");
            }
        }
    }
}

TEST_F(SettingsStoreTest, AnOldBanksValuesReadUnchanged) {
    // As earlier versions wrote them.
    store("ProductName", "采购实务（演示）");
    store("PaperTitle2", "采购合同实务卷");
    store("LeastMark4", "72");
    store("VolumeLevel", "9");
    store("LookChoice", "system");
    store("SpeechRate", "-3");
    store("QuestionZoom", "130");
    store("ReciteMode", "1");
    store("UpgradeFolder", "/home/学员/更新");
    store("ReviewRetention", "0.85");
    store("ReviewMaxInterval", "200");
    store("ReviewParameters", "0.2172,1.1771");
    store("ReviewParametersBefore", "0.40255,1.18385");
    store("ReviewFitReviews", "1234");
    SettingsStore& settings = module->settings();
    EXPECT_EQ(settings.text(Setting::ProductName), "采购实务（演示）");
    EXPECT_EQ(settings.text(Setting::PaperTitle, 2), "采购合同实务卷");
    EXPECT_EQ(settings.text(Setting::PaperTitle, 1), "");
    EXPECT_EQ(settings.storedInteger(Setting::PassMark, 4), 72);
    EXPECT_EQ(settings.storedInteger(Setting::PassMark, 1), std::nullopt);
    EXPECT_EQ(settings.integer(Setting::VolumeLevel), 9);
    EXPECT_EQ(settings.text(Setting::LookChoice), "system");
    EXPECT_EQ(settings.integer(Setting::SpeechRate), -3);
    EXPECT_EQ(settings.integer(Setting::QuestionZoom), 130);
    EXPECT_TRUE(settings.flag(Setting::ReciteMode));
    EXPECT_EQ(settings.text(Setting::UpgradeFolder), "/home/学员/更新");
    EXPECT_DOUBLE_EQ(settings.real(Setting::ReviewRetention), 0.85);
    EXPECT_EQ(settings.integer(Setting::ReviewMaxInterval), 200);
    EXPECT_EQ(settings.text(Setting::ReviewParameters), "0.2172,1.1771");
    EXPECT_EQ(settings.storedText(Setting::ReviewParametersBefore), "0.40255,1.18385");
    EXPECT_EQ(settings.integer(Setting::ReviewFitReviews), 1234);
    // Names are matched without regard to case, as the table declares them.
    store("questionzoom", "140");
    EXPECT_EQ(settings.integer(Setting::QuestionZoom), 140);
}

TEST_F(SettingsStoreTest, ReadingAKeyAsAnotherTypeIsAMistakeOfTheCaller) {
    EXPECT_THROW(module->settings().integer(Setting::ProductName), std::logic_error);
    EXPECT_THROW(module->settings().setText(Setting::VolumeLevel, "3"), std::logic_error);
    EXPECT_EQ(storedText("VolumeLevel"), std::nullopt);
}

TEST_F(SettingsStoreTest, WatchersHearEachChangeWhileTheyKeepTheirHandle) {
    std::vector<std::pair<Setting, int>> heard;
    auto watch =
        module->settings().watch([&](Setting key, int kind) { heard.emplace_back(key, kind); });
    module->settings().setFlag(Setting::ReciteMode, true);
    module->settings().setText(Setting::PaperTitle, "卷二", 2);
    EXPECT_EQ(heard, (std::vector<std::pair<Setting, int>>{{Setting::ReciteMode, 0},
                                                           {Setting::PaperTitle, 2}}));
    (void)module->settings().text(Setting::PaperTitle, 2);
    EXPECT_EQ(heard.size(), 2u) << "reading changes nothing";

    db().exec("create trigger refuse before update on tab_setting "
              "begin select raise(abort, 'refused'); end");
    EXPECT_THROW(module->settings().setFlag(Setting::ReciteMode, false), store::DbError);
    EXPECT_EQ(heard.size(), 2u) << "a failed write is no change";
    db().exec("drop trigger refuse");

    // A watcher that stops watching while it is told about a change stops cleanly.
    auto second = module->settings().watch([&](Setting, int) { watch.reset(); });
    module->settings().setInteger(Setting::SpeechRate, 2);
    EXPECT_EQ(heard.size(), 3u);
    module->settings().setInteger(Setting::SpeechRate, 3);
    EXPECT_EQ(heard.size(), 3u) << "the handle was dropped";
    second.reset();
    module->settings().setInteger(Setting::SpeechRate, 4);
    EXPECT_EQ(module->settings().integer(Setting::SpeechRate), 4);
}

} // namespace
} // namespace tessaro::testing
