/*
 * Loads a learner's two stores in turn, records before menus, and stops at the first failure,
 * leaving its reason in why.
 */
#include "LearnerFiles.h"

#include <filesystem>

#include "ToolTexts.h"

namespace {

template <class Store>
bool LoadIfThere(Store& store, const std::string& path, std::string& why) {
    std::error_code ec;
    // When exists itself fails, the load is still tried, so trouble reaching the file is not taken
    // for no file.
    if (!std::filesystem::exists(path, ec) && !ec) return true;
    try {
        store.LoadFromFile(path);
        return true;
    } catch (const std::exception& e) {
        why = Tr("{1}: cannot be read: {2}", {path, e.what()});
        return false;
    }
}

}  // namespace

bool LoadLearnerFiles(const std::string& folder, TRecordManager& records, TMenuManager& menus, std::string& why) {
    const std::filesystem::path f(folder);
    return LoadIfThere(records, (f / "records.dat").string(), why) &&
           LoadIfThere(menus, (f / "menus.dat").string(), why);
}
