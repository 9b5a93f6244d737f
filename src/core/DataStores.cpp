#include "DataStores.h"

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "DataFileError.h"
#include "DataFolder.h"
#include "FileStream.h"
#include "SaveRescue.h"
#include "Texts.h"

namespace fs = std::filesystem;

// A pending load of records.dat: until the join only its thread touches
// Store and Error.
struct TDataStores::TLoad {
    std::unique_ptr<TRecordManager> Store = std::make_unique<TRecordManager>();
    TRecordsImage Image;  // of what was read, made on the loading thread too
    std::exception_ptr Error;
    std::jthread Thread;  // last member: joined before the rest goes
};

TDataStores::TDataStores(TDataStoresOptions options) : FOptions(std::move(options)) {
    if (!FOptions.SetAside) FOptions.SetAside = [](const std::string& path) { return ::SetAside(path); };
    FMenus->SetOnChange([this](void* sender) {
        if (FOnMenusChange) FOnMenusChange(sender);
        if (FSaving) SaveMenus();
    });
    FWriter = std::make_unique<TBackgroundWriter>([this](const std::string& path, std::exception_ptr error) {
        std::string cause;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            cause = e.what();
        } catch (...) {
            cause = Tx("DataStores", "不明なエラー");
        }
        {
            std::lock_guard g(FFailuresLock);
            FFailures.emplace_back(path, cause);
        }
        if (OnBackgroundFailure) OnBackgroundFailure();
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

void TDataStores::Load(std::function<void()> onRecordsRead, bool holdRecords) {
    // What killed saves left behind; a save in progress elsewhere is young or alive.
    RemoveStaleTempFiles(FOptions.Folder);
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

    FHeldRead = std::move(onRecordsRead);
    if (!holdRecords) StartRecordsLoad();
}

void TDataStores::StartLoadThread(const std::string& records, std::function<void()> onRecordsRead) {
    // The thread gets the path and its own store, nothing else; its store has
    // no listener, so no listener runs on it.
    FLoad->Thread = std::jthread([store = FLoad->Store.get(), image = &FLoad->Image, error = &FLoad->Error, records,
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
        try {
            *image = TRecordsImage(*store);
        } catch (...) {
            if (!*error) *error = std::current_exception();
        }
        if (done) done();
    });
}

void TDataStores::StartRecordsLoad() {
    if (!FHeldRead) return;
    std::function<void()> onRecordsRead = std::move(*FHeldRead);
    FHeldRead.reset();
    std::error_code ec;
    const std::string records = RecordLoc();
    if (!fs::exists(records, ec)) return;
    FLoad = std::make_unique<TLoad>();
    StartLoadThread(records, std::move(onRecordsRead));
}

TRecordManager& TDataStores::Records() {
    StartRecordsLoad();
    if (!FLoad) return *FRecords;
    // Taken off first: a problem report may run the window's event loop, and
    // a handover queued by the thread must then find nothing left to do.
    const std::unique_ptr<TLoad> load = std::move(FLoad);
    load->Thread.join();
    load->Store->SetOnChange(FOnRecordsChange);
    FRecords = std::move(load->Store);
    FImage = std::move(load->Image);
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

void TDataStores::AddRun(const TTestRecord& run) { AddRun(run, NowLocal()); }

void TDataStores::AddRun(const TTestRecord& run, TDateTime date) {
    // Records() first: a run must join the history, never replace it.
    TRecordManager& records = Records();
    records.AddRecord(run, date);
    if (FImage.Count() == records.Count() - 1)
        FImage.AppendFrom(records, records.Count() - 1);
    else
        SyncImage();
    if (FRecordsBlocked) return;
    FWriter->Save(RecordLoc(), [snapshot = FImage](TStream& file) { snapshot.WriteFile(file); });
}

void TDataStores::ReportBackgroundFailures() {
    std::vector<std::pair<std::string, std::string>> failures;
    {
        std::lock_guard g(FFailuresLock);
        failures.swap(FFailures);
    }
    for (const auto& [path, cause] : failures)
        Report({TDataProblem::TFile::Records, TDataProblem::TAction::Save, path, cause, {}, {}, false, {}});
}

bool TDataStores::WaitForSaves(std::chrono::milliseconds timeout) { return FWriter->Wait(timeout); }

bool TDataStores::SaveMenus() {
    if (FMenusBlocked) return false;
    try {
        FMenus->SaveToFile(MenuLoc());
        return true;
    } catch (const std::exception& e) {
        Report({TDataProblem::TFile::Menus, TDataProblem::TAction::Save, MenuLoc(), e.what(), {}, {}, false, {}});
        return false;
    }
}

bool TDataStores::SaveRecords() {
    // Saving before the load is in would write an empty history over the file.
    Records();
    if (FRecordsBlocked) return false;
    // After what the writer holds, never before it: an older image must not land last.
    FWriter->Wait(std::chrono::seconds(10));
    SyncImage();
    try {
        FImage.SaveToFile(RecordLoc());
        return true;
    } catch (const std::exception& e) {
        Report({TDataProblem::TFile::Records, TDataProblem::TAction::Save, RecordLoc(), e.what(), {}, {}, false, {}});
        return false;
    }
}

void TDataStores::SaveAll() {
    SaveMenus();
    SaveRecords();
}

void TDataStores::SyncImage() {
    // The store only grows by runs handed over here; anything else (a tool,
    // a test) is caught by the count, and the image is made again.
    if (FImage.Count() != FRecords->Count()) FImage = TRecordsImage(*FRecords);
}

void TDataStores::SaveOrRescue(TDataProblem::TFile file, const std::string& path,
                               const std::function<void(TStream&)>& write) {
    try {
        SaveFileAtomically(path, write);
        return;
    } catch (const std::exception& e) {
        TDataProblem p{file, TDataProblem::TAction::ExitSave, path, e.what(), {}, {}, false, {}};
        try {
            p.RescuedTo = RescueSave(path, write);
        } catch (const std::exception& again) {
            p.Cause += std::string("\n") + again.what();
        }
        Report(p);
    }
}

void TDataStores::SaveAllForExit() {
    // A save still on the writer thread holds an older image: the one below replaces it.
    if (!FWriter->Wait(FOptions.ExitWait)) FWriter->Abandon();
    ReportBackgroundFailures();
    // A blocked file is never written; its data goes to a rescue file all the same.
    auto menus = [this](TStream& s) { FMenus->SaveToZlibStream(s); };
    if (FMenusBlocked) {
        TDataProblem p{TDataProblem::TFile::Menus, TDataProblem::TAction::ExitSave, MenuLoc(), "", {}, {}, true, {}};
        try {
            p.RescuedTo = RescueSave(MenuLoc(), menus);
        } catch (const std::exception& e) {
            p.Cause = e.what();
        }
        Report(p);
    } else {
        SaveOrRescue(TDataProblem::TFile::Menus, MenuLoc(), menus);
    }
    Records();
    SyncImage();
    auto records = [this](TStream& s) { FImage.WriteFile(s); };
    if (FRecordsBlocked) {
        TDataProblem p{
            TDataProblem::TFile::Records, TDataProblem::TAction::ExitSave, RecordLoc(), "", {}, {}, true, {}};
        try {
            p.RescuedTo = RescueSave(RecordLoc(), records);
        } catch (const std::exception& e) {
            p.Cause = e.what();
        }
        Report(p);
    } else {
        SaveOrRescue(TDataProblem::TFile::Records, RecordLoc(), records);
    }
}
