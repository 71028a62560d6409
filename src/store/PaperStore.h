#pragma once

#include <string_view>

namespace tessaro::store {

class DataModule;

/// The mock papers: their records in tab_cj and one table per paper ("tab_exam" + number).
/// The only code that names them.
class PaperStore {
public:
    explicit PaperStore(DataModule& module) : m_module(module) {}

    /// Removes a paper table and its tab_cj row in one transaction; anything but a paper
    /// table name is ignored, and a paper that cannot be removed stays as it was.
    void dropPaper(std::string_view tableName);

private:
    DataModule& m_module;
};

} // namespace tessaro::store
