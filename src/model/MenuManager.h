#pragma once
// The list of training menus, with its file "menus.dat" (one zlib stream:
// a 32-bit count, then the menus in their stream form).
#include <memory>
#include <string>
#include <vector>

#include "DataFile.h"
#include "Notify.h"
#include "TrainingMenu.h"

class TMenuManager {
public:
    TMenuManager() = default;
    TMenuManager(const TMenuManager&) = delete;
    TMenuManager& operator=(const TMenuManager&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FMenus.size()); }
    // Borrowed; the store keeps it.
    const TTrainingMenu& Menus(int32_t i) const { return *FMenus[i]; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

    void Add(std::unique_ptr<TTrainingMenu> m);  // takes m over; notifies once
    void Delete(int32_t i);                      // notifies once; EListError outside the list
    void Clear();                                // notifies once

    // Atomic: the old file stays whole when anything fails. Does not notify.
    void SaveToFile(const std::string& fname) const;
    // Clears (notifying), reads the file, notifies again on success. On failure
    // throws EDataFileError and keeps the menus read in full (its Kept). A
    // negative count gives an empty store without error. Reads no further
    // than the announced count.
    void LoadFromFile(const std::string& fname);

    // The file's form over any stream (a memory stream in the fuzz targets and
    // benchmarks). LoadFromZlibStream behaves as LoadFromFile, with name used
    // in messages; tail, when given, also inspects what follows the last menu.
    void SaveToZlibStream(TStream& dest) const;
    void LoadFromZlibStream(TStream& source, const std::string& name = {}, TDataFileTail* tail = nullptr);

private:
    void DoChange();
    void WriteContent(TStream& s) const;
    std::function<void(TStream&, int32_t)> EntryReader();
    std::vector<std::unique_ptr<TTrainingMenu>> FMenus;
    TNotifyEvent FOnChange;
};
