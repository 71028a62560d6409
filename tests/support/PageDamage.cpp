#include "PageDamage.h"

#include "store/Database.h"

#include <fstream>
#include <stdexcept>

namespace tessaro::testing {

void spoilRootPage(const std::filesystem::path& database, const std::string& tableOrIndex) {
    std::int64_t page = 0, pageSize = 0;
    {
        store::Database db(database.string(), store::Database::Mode::ReadOnly);
        store::Statement st = db.prepare("select rootpage from sqlite_master where name = ?");
        st.bind(1, tableOrIndex);
        if (!st.step())
            throw std::invalid_argument("no table or index " + tableOrIndex);
        page = st.integer(0);
        pageSize = db.scalarInt("pragma page_size").value_or(4096);
    }
    std::fstream file(database, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>((page - 1) * pageSize));
    for (int i = 0; i < 96; ++i)
        file.put(static_cast<char>(0xA5 ^ (i * 13)));
}

} // namespace tessaro::testing
