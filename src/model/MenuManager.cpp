/*
 * Keeps the menus in a list that owns them, and moves that list to and from a compressed stream.
 * Saving writes the count and then each menu; loading builds one menu at a time and hands it to a
 * sink, which for the store's own loads appends it to the list. The listener is called after the
 * list has changed.
 */
#include "MenuManager.h"

#include "Errors.h"
#include "FileStream.h"
#include "Limits.h"
#include "Texts.h"

namespace {
// Named in the load errors, translated there.
const char* const kWhat = TxMark("DataFile", "メニュー");
}  // namespace

void TMenuManager::Add(std::unique_ptr<TTrainingMenu> m) {
    FMenus.push_back(std::move(m));
    DoChange();
}

void TMenuManager::Delete(int32_t i) {
    if (i < 0 || i >= Count())
        throw EListError(Fill(Tx("MenuManager", "リストのインデックスが範囲外です (%1)"), {std::to_string(i)}));
    FMenus.erase(FMenus.begin() + i);
    DoChange();
}

void TMenuManager::Clear() {
    FMenus.clear();
    DoChange();
}

void TMenuManager::WriteContent(TStream& s) const {
    s.WriteInt32(Count());
    for (const auto& m : FMenus) m->SaveToStream(s);
}

void TMenuManager::SaveToFile(const std::string& fname) const {
    SaveZlibFileAtomically(fname, [this](TStream& s) { WriteContent(s); });
}

void TMenuManager::SaveToZlibStream(TStream& dest) const {
    WriteZlibStream(dest, [this](TStream& s) { WriteContent(s); });
}

namespace {
// Holds each by reference, so the sink must outlive the returned reader.
std::function<void(TStream&, int32_t)> MenuReader(const TMenuManager::TMenuSink& each) {
    return [&each](TStream& s, int32_t) {
        auto m = std::make_unique<TTrainingMenu>();
        m->LoadFromStream(s);
        each(std::move(m));
    };
}
}  // namespace

int32_t TMenuManager::ReadMenus(TStream& compressed, const std::string& name, const TMenuSink& each,
                                TDataFileTail* tail) {
    return ReadDataStream(compressed, name, kWhat, false, MenuReader(each), tail, kMaxMenus);
}

// A menu joins the list only when it has been read in full.
TMenuManager::TMenuSink TMenuManager::Keeper() {
    return [this](std::unique_ptr<TTrainingMenu> m) { FMenus.push_back(std::move(m)); };
}

void TMenuManager::LoadFromFile(const std::string& fname) {
    // Listeners are told of the empty list before reading starts; a throw from the read skips the
    // second call.
    Clear();
    // A named local, because the reader keeps only a reference to it while the file is read.
    const TMenuSink keep = Keeper();
    ReadDataFile(fname, kWhat, false, MenuReader(keep), nullptr, kMaxMenus);
    DoChange();
}

void TMenuManager::LoadFromZlibStream(TStream& source, const std::string& name, TDataFileTail* tail) {
    Clear();
    ReadMenus(source, name, Keeper(), tail);
    DoChange();
}

void TMenuManager::DoChange() {
    if (FOnChange) FOnChange(this);
}
