#include "DataStores.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "DataFileError.h"
#include "DataFolder.h"

namespace fs = std::filesystem;

// A pending load of records.dat: until the join only its thread touches
// Store and Error.
struct TDataStores::TLoad {
    std::unique_ptr<TRecordManager> Store = std::make_unique<TRecordManager>();
    std::exception_ptr Error;
    std::jthread Thread;  // last member: joined before the rest goes
};

TDataStores::TDataStores(TDataStoresOptions options) : FOptions(std::move(options)) {
    if (!FOptions.SetAside) FOptions.SetAside = [](const std::string& path) { return ::SetAside(path); };
    FMenus->SetOnChange([this](void* sender) {
        if (FOnMenusChange) FOnMenusChange(sender);
        if (FSaving) SaveMenus();
    });
}

TDataStores::~TDataStores() = default;

std::string TDataStores::MenuLoc() const { return (fs::path(FOptions.Folder) / "menus.dat").string(); }
std::string TDataStores::RecordLoc() const { return (fs::path(FOptions.Folder) / "records.dat").string(); }
std::string TDataStores::ConfigLoc() const { return (fs::path(FOptions.Folder) / "config.ini").string(); }

void TDataStores::SetOnRecordsChange(TNotifyEvent e) {
    FOnRecordsChange = std::move(e);
    FRecords->SetOnChange(FOnRecordsChange);
}

void TDataStores::Report(const TDataProblem& p) {
    if (OnProblem) OnProblem(p);
}

void TDataStores::Load(std::function<void()> onRecordsRead) {
    const std::string menus = MenuLoc();
    std::error_code ec;
    if (fs::exists(menus, ec)) {
        try {
            FMenus->LoadFromFile(menus);
        } catch (const std::exception&) {
            LoadFailed(TDataProblem::TFile::Menus, menus, std::current_exception(), FMenusBlocked);
            if (FOnMenusChange) FOnMenusChange(FMenus.get());
        }
    }

    const std::string records = RecordLoc();
    if (!fs::exists(records, ec)) return;
    FLoad = std::make_unique<TLoad>();
    // The thread gets the path and its own store, nothing else; its store has
    // no listener, so no listener runs on it.
    FLoad->Thread = std::jthread([store = FLoad->Store.get(), error = &FLoad->Error, records,
                                  before = FOptions.BeforeRecordsLoad, done = std::move(onRecordsRead)] {
        // Below the window's thread: the first paint must not queue behind
        // the load for a CPU (Linux sets this per thread).
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        try {
            if (before) before();
            store->LoadFromFile(records);
        } catch (...) {
            *error = std::current_exception();
        }
        if (done) done();
    });
}

TRecordManager& TDataStores::Records() {
    if (!FLoad) return *FRecords;
    // Taken off first: a problem report may run the window's event loop, and
    // a handover queued by the thread must then find nothing left to do.
    const std::unique_ptr<TLoad> load = std::move(FLoad);
    load->Thread.join();
    load->Store->SetOnChange(FOnRecordsChange);
    FRecords = std::move(load->Store);
    if (load->Error) LoadFailed(TDataProblem::TFile::Records, RecordLoc(), load->Error, FRecordsBlocked);
    if (FOnRecordsChange) FOnRecordsChange(FRecords.get());
    return *FRecords;
}

void TDataStores::LoadFailed(TDataProblem::TFile file, const std::string& path, const std::exception_ptr& error,
                             bool& blocked) {
    TDataProblem p;
    p.File = file;
    p.Action = TDataProblem::TAction::Load;
    p.Path = path;
    try {
        std::rethrow_exception(error);
    } catch (const EDataFileError& e) {
        p.Cause = e.what();
        p.Kept = e.Kept;
    } catch (const std::exception& e) {
        p.Cause = e.what();
    }
    // Whatever was read in full stays in the store; the file itself must
    // never be written over, so it goes aside before anything can save.
    p.SetAsideAs = FOptions.SetAside(path);
    if (p.SetAsideAs.empty()) blocked = true;
    p.Blocked = blocked;
    Report(p);
}

void TDataStores::AddRun(const TTestRecord& run) {
    // Records() first: a run must join the history, never replace it.
    Records().AddRecord(run);
    SaveRecords();
}

bool TDataStores::SaveMenus() {
    if (FMenusBlocked) return false;
    try {
        FMenus->SaveToFile(MenuLoc());
        return true;
    } catch (const std::exception& e) {
        Report({TDataProblem::TFile::Menus, TDataProblem::TAction::Save, MenuLoc(), e.what(), {}, {}, false});
        return false;
    }
}

bool TDataStores::SaveRecords() {
    // Saving before the load is in would write an empty history over the file.
    TRecordManager& records = Records();
    if (FRecordsBlocked) return false;
    try {
        records.SaveToFile(RecordLoc());
        return true;
    } catch (const std::exception& e) {
        Report({TDataProblem::TFile::Records, TDataProblem::TAction::Save, RecordLoc(), e.what(), {}, {}, false});
        return false;
    }
}

void TDataStores::SaveAll() {
    SaveMenus();
    SaveRecords();
}
