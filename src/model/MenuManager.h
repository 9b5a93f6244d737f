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
    // (also more than kMaxMenus, or a wrong Adler-32 after the last menu)
    // throws EDataFileError and keeps the menus read in full (its Kept). A
    // negative count gives an empty store without error.
    void LoadFromFile(const std::string& fname);

    // The file's form over any stream (a memory stream in the fuzz targets and
    // benchmarks). LoadFromZlibStream behaves as LoadFromFile, with name used
    // in messages; tail, when given, also inspects what follows the last menu.
    void SaveToZlibStream(TStream& dest) const;
    void LoadFromZlibStream(TStream& source, const std::string& name = {}, TDataFileTail* tail = nullptr);

    // The load's own reading, handing each menu over as soon as it has been
    // read in full instead of keeping it. Throws as the load does.
    using TMenuSink = std::function<void(std::unique_ptr<TTrainingMenu>)>;
    static int32_t ReadMenus(TStream& compressed, const std::string& name, const TMenuSink& each,
                             TDataFileTail* tail = nullptr);

private:
    void DoChange();
    void WriteContent(TStream& s) const;
    TMenuSink Keeper();
    std::vector<std::unique_ptr<TTrainingMenu>> FMenus;
    TNotifyEvent FOnChange;
};
