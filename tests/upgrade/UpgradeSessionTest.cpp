// The window's rules without the window: the report of a start and the dialog's folder.
#include "upgrade/UpgradeSession.h"

#include "UpgradeFiles.h"
#include "store/DataModule.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace tessaro::upgrade {
namespace {

using namespace test;

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        copyFile(demoBank(), m_dir.path() / "bank.sqlite");
        m_module = std::make_unique<store::DataModule>(m_dir.path() / "bank.sqlite");
        ASSERT_TRUE(m_module->Connected());
    }

    TempDir m_dir;
    std::unique_ptr<store::DataModule> m_module;
};

TEST_F(Session, StartReportsTheOutcome) {
    UpgradeSession session(*m_module);
    const fs::path file = m_dir.path() / "升级" / "update.sqlite";
    copyFile(exampleUpdate(), file);
    EXPECT_EQ(session.start(" ").text, "请点击文件夹按钮选择升级文件！");
    EXPECT_EQ(session.start(file.string()).text, "升级成功！");
    EXPECT_EQ(session.lastOutcome(), UpgradeOutcome::Upgraded);
    EXPECT_EQ(session.start(file.string()).text, "您已升级过了！");
}

TEST_F(Session, TheDialogStartsInThePickedFolderWhileItExists) {
    const fs::path picked = m_dir.path() / "下载 的 文件";
    const fs::path typed = m_dir.path() / "typed";
    fs::create_directories(picked);
    fs::create_directories(typed);
    {
        UpgradeSession session(*m_module);
        EXPECT_EQ(session.dialogFolder(""), "");
        EXPECT_EQ(session.dialogFolder((typed / "u.sqlite").string()), typed.string());
        session.filePicked((picked / "u.sqlite").string());
    }
    UpgradeSession later(*m_module);
    EXPECT_EQ(later.dialogFolder((typed / "u.sqlite").string()), picked.string());
    fs::remove_all(picked);
    EXPECT_EQ(later.dialogFolder((typed / "u.sqlite").string()), typed.string());
    EXPECT_EQ(later.dialogFolder((m_dir.path() / "gone" / "u.sqlite").string()), "");
}

} // namespace
} // namespace tessaro::upgrade
