#include "SearchIndexBuild.h"

#include "search/SearchSession.h"
#include "store/DataModule.h"
#include "ui/ProgressWindow.h"

#include <iostream>

namespace tessaro::search::ui {

bool ensureSearchIndex(store::DataModule& module) {
    SearchSession session(module);
    try {
        if (session.indexReady())
            return true;
        tessaro::ui::ProgressScope progress("正在建立搜索索引，请稍候……");
        int shownPercent = -1;
        session.buildIndex([&](std::int64_t done, std::int64_t total) {
            const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
            if (percent != shownPercent) {
                shownPercent = percent;
                progress.phase(QString("正在建立搜索索引，请稍候……%1%").arg(percent));
            }
        });
        return true;
    } catch (const store::DbError& error) {
        std::cerr << "tessaro: no search index: " << error.what() << "\n";
        return false;
    }
}

} // namespace tessaro::search::ui
