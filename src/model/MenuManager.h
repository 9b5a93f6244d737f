#pragma once
// The list of training menus, with its file "menus.dat" (one zlib stream:
// a 32-bit count, then the menus in their stream form).
#include <memory>
#include <string>
#include <vector>

#include "Notify.h"
#include "TrainingMenu.h"

class TMenuManager {
public:
    TMenuManager() = default;

    int32_t Count() const { return static_cast<int32_t>(FMenus.size()); }
    // Borrowed; the store keeps it.
    const TTrainingMenu& Menus(int32_t i) const { return *FMenus[i]; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

    void Add(std::unique_ptr<TTrainingMenu> m);  // notifies
    void Delete(int32_t i);                       // notifies
    void Clear();                                 // notifies

    // Atomic: the old file stays whole when anything fails. Does not notify.
    void SaveToFile(const std::string& fname) const;
    // Clears (notifying), reads the file, notifies again on success. On failure
    // throws EDataFileError and keeps the menus read in full. A negative count
    // gives an empty store without error.
    void LoadFromFile(const std::string& fname);

private:
    void DoChange();
    std::vector<std::unique_ptr<TTrainingMenu>> FMenus;
    TNotifyEvent FOnChange;
};
