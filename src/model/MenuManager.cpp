#include "MenuManager.h"

#include "DataFile.h"
#include "FileStream.h"

void TMenuManager::Add(std::unique_ptr<TTrainingMenu> m) {
    FMenus.push_back(std::move(m));
    DoChange();
}

void TMenuManager::Delete(int32_t i) {
    FMenus.erase(FMenus.begin() + i);
    DoChange();
}

void TMenuManager::Clear() {
    FMenus.clear();
    DoChange();
}

void TMenuManager::SaveToFile(const std::string& fname) const {
    SaveZlibFileAtomically(fname, [this](TStream& s) {
        s.WriteInt32(Count());
        for (const auto& m : FMenus) m->SaveToStream(s);
    });
}

void TMenuManager::LoadFromFile(const std::string& fname) {
    Clear();
    ReadDataFile(fname, "メニュー", false, [this](TStream& s, int32_t) {
        auto m = std::make_unique<TTrainingMenu>();
        m->LoadFromStream(s);
        FMenus.push_back(std::move(m));
    });
    DoChange();
}

void TMenuManager::DoChange() {
    if (FOnChange) FOnChange(this);
}
