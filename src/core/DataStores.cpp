#include "DataStores.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <thread>
#include <utility>

#include "ConflictCopies.h"
#include "DataFileError.h"
#include "DataFolder.h"
#include "DataMerge.h"
#include "Errors.h"
#include "FileStream.h"
#include "SaveRescue.h"
#include "Texts.h"

namespace fs = std::filesystem;

void TSyncNews::Add(const TSyncNews& more) {
    Runs += more.Runs;
    Menus += more.Menus;
    Learners.insert(Learners.end(), more.Learners.begin(), more.Learners.end());
    Copies.insert(Copies.end(), more.Copies.begin(), more.Copies.end());
}

// A pending load of records.dat: until the join only its thread touches
// Store and Error.
struct TDataStores::TLoad {
    std::unique_ptr<TRecordManager> Store = std::make_unique<TRecordManager>();
    TRecordsImage Image;  // of what was read, made on the loading thread too
    std::exception_ptr Error;
    TFileIdentity Identity;  // the file as it was before it was read
    std::jthread Thread;     // last member: joined before the rest goes
};

// records.dat as this program last read or wrote it, shared by the owner's
// thread and the writer's guards and hooks (which may outlive the stores).
struct TDataStores::TDisk {
    std::mutex Lock;
    // The file is ours while it is either: a save takes Known over, as
    // Before, just ahead of its rename, so that both the file before the
    // rename and the one after it are known.
    TFileIdentity Known, Before;
    uint64_t Epoch = 0;    // saves handed over before the last merge of records.dat stand back
    bool Changed = false;  // a save found the file changed and stood back: a merge must follow
    struct TMoved {
        std::string Copy;
        TFileIdentity Identity;
        bool Landed = false;  // its save landed (else it stays, and is read again)
        std::string Error;    // it could not be moved
    };
    std::vector<TMoved> Moved;     // copies dealt with after a save, for the owner to hear of
    std::function<void()> Notify;  // posts ReportBackgroundFailures; cleared when the stores go

    bool Ours(const TFileIdentity& now) const { return now == Known || now == Before; }
    void Tell() {
        std::function<void()> notify;
        {
            std::lock_guard g(Lock);
            notify = Notify;
        }
        if (notify) notify();
    }
};

// What CheckSync found to read, and what its thread read: until the join
// only the thread touches Records and Menus.
struct TDataStores::TSyncJob {
    uint64_t Generation = 0;  // of the store whose image was read against
    TRecordsImage Base;
    std::vector<TSyncSource> RecordSources, MenuSources;
    std::optional<TRecordsMerge> Records;
    std::vector<TMenusRead> Menus;
    std::exception_ptr Error;  // the reading itself failed (out of memory)
    std::jthread Thread;       // last member: joined before the rest goes
};

TDataStores::TDataStores(TDataStoresOptions options) : FOptions(std::move(options)), FDisk(std::make_shared<TDisk>()) {
    if (!FOptions.SetAside) FOptions.SetAside = [](const std::string& path) { return ::SetAside(path); };
    FMenus->SetOnChange([this](void* sender) {
        if (FOnMenusChange) FOnMenusChange(sender);
        if (FSaving) SaveMenus();
    });
    FWriter = std::make_unique<TBackgroundWriter>([this](const std::string& path, std::exception_ptr error) {
        const std::string cause = WhatOf(error, Tx("DataStores", "不明なエラー"));
        {
            std::lock_guard g(FFailuresLock);
            FFailures.emplace_back(path, cause);
        }
        if (OnBackgroundFailure) OnBackgroundFailure();
    });
}

TDataStores::~TDataStores() {
    std::lock_guard g(FDisk->Lock);
    FDisk->Notify = nullptr;
}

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
    FMenusKnown = FileIdentityOf(menus);
    if (fs::exists(menus, ec)) {
        try {
            FMenus->LoadFromFile(menus);
        } catch (const std::exception&) {
            LoadFailed(TDataProblem::TFile::Menus, menus, std::current_exception(), FMenusBlocked);
            if (!FMenusBlocked) FMenusKnown = {};
            if (FOnMenusChange) FOnMenusChange(FMenus.get());
        }
    }

    FHeldRead = std::move(onRecordsRead);
    if (!holdRecords) StartRecordsLoad();
}

void TDataStores::StartLoadThread(const std::string& records, std::function<void()> onRecordsRead) {
    // The thread gets the path and its own store, nothing else; its store has
    // no listener, so no listener runs on it.
    FLoad->Thread = std::jthread([store = FLoad->Store.get(), image = &FLoad->Image, error = &FLoad->Error,
                                  identity = &FLoad->Identity, records, before = FOptions.BeforeRecordsLoad,
                                  done = std::move(onRecordsRead)] {
        // Below the window's thread: the first paint must not queue behind
        // the load for a CPU (Linux sets this per thread).
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        try {
            if (before) before();
            // Looked at before it is read: a file replaced meanwhile is then
            // seen as changed, and merged.
            *identity = FileIdentityOf(records);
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
    ++FRecordsGeneration;
    {
        std::lock_guard g(FDisk->Lock);
        FDisk->Known = FDisk->Before = load->Identity;
    }
    if (load->Error) {
        LoadFailed(TDataProblem::TFile::Records, RecordLoc(), load->Error, FRecordsBlocked);
        if (!FRecordsBlocked) {
            std::lock_guard g(FDisk->Lock);
            FDisk->Known = FDisk->Before = {};
        }
    }
    if (FOnRecordsChange) FOnRecordsChange(FRecords.get());
    if (std::exchange(FSyncAfterLoad, false)) CheckSync();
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
    SaveImageInBackground();
}

void TDataStores::SaveImageInBackground(TBackgroundWriter::TDone done) {
    if (FRecordsBlocked) return;
    if (FExiting) {
        if (done) FExitSaves.push_back(std::move(done));
        return;
    }
    {
        std::lock_guard g(FDisk->Lock);
        FDisk->Notify = OnBackgroundFailure;
    }
    FWriter->Save(
        RecordLoc(), [snapshot = FImage](TStream& file) { snapshot.WriteFile(file); }, RecordsGuard(), std::move(done));
}

TBackgroundWriter::TGuard TDataStores::RecordsGuard() {
    uint64_t epoch;
    {
        std::lock_guard g(FDisk->Lock);
        epoch = FDisk->Epoch;
    }
    return [disk = FDisk, epoch, path = RecordLoc()](const TFileIdentity& written) {
        bool ours, tell = false;
        {
            std::lock_guard g(disk->Lock);
            // An image made before the last merge of records.dat lacks what it brought.
            if (epoch != disk->Epoch) return false;
            ours = disk->Ours(FileIdentityOf(path));
            if (ours) {
                disk->Before = disk->Known;
                disk->Known = written;
            } else {
                tell = !std::exchange(disk->Changed, true);
            }
        }
        if (tell) disk->Tell();
        return ours;
    };
}

void TDataStores::ReportBackgroundFailures() {
    std::vector<std::pair<std::string, std::string>> failures;
    {
        std::lock_guard g(FFailuresLock);
        failures.swap(FFailures);
    }
    for (const auto& [path, cause] : failures)
        Report({TDataProblem::TFile::Records, TDataProblem::TAction::Save, path, cause, {}, {}, false, {}});
    std::vector<TDisk::TMoved> moved;
    bool changed;
    {
        std::lock_guard g(FDisk->Lock);
        moved.swap(FDisk->Moved);
        changed = std::exchange(FDisk->Changed, false);
    }
    // A copy whose save did not land is read again: its runs are held, so
    // then it is only moved aside.
    bool again = changed;
    for (const TDisk::TMoved& m : moved) {
        FCopiesInHand.erase(m.Copy);
        if (!m.Error.empty()) {
            FCopiesLeft[m.Copy] = m.Identity;
            Report({TDataProblem::TFile::Records, TDataProblem::TAction::Save, m.Copy, m.Error, {}, {}, false, {}});
        }
        again = again || !m.Landed;
    }
    if (again) CheckSync();
}

bool TDataStores::WaitForSaves(std::chrono::milliseconds timeout) { return FWriter->Wait(timeout); }

bool TDataStores::SaveMenus() {
    if (FMenusBlocked) return false;
    // Another computer's menus.dat is merged first; the save follows the merge.
    if (FileIdentityOf(MenuLoc()) != FMenusKnown) {
        CheckSync();
        return false;
    }
    try {
        SaveMerged(TDataProblem::TFile::Menus, [this](TStream& s) { FMenus->SaveToZlibStream(s); });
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
        SaveMerged(TDataProblem::TFile::Records, [this](TStream& s) { FImage.WriteFile(s); });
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

bool TDataStores::SaveOrRescue(TDataProblem::TFile file, const std::string& path,
                               const std::function<void(TStream&)>& write) {
    try {
        SaveMerged(file, write);
        return true;
    } catch (const std::exception& e) {
        TDataProblem p{file, TDataProblem::TAction::ExitSave, path, e.what(), {}, {}, false, {}};
        try {
            p.RescuedTo = RescueSave(path, write);
        } catch (const std::exception& again) {
            p.Cause += std::string("\n") + again.what();
        }
        Report(p);
        return false;
    }
}

void TDataStores::SaveAllForExit() {
    // A save still on the writer thread holds an older image: the one below replaces it.
    if (!FWriter->Wait(FOptions.ExitWait)) FWriter->Abandon();
    // From here on records.dat is only written below; what waits for its
    // save (copies to move aside) follows that save.
    FExiting = true;
    ReportBackgroundFailures();
    // What another computer wrote joins before the last save.
    SyncNow();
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
    }
    const bool saved = !FRecordsBlocked && SaveOrRescue(TDataProblem::TFile::Records, RecordLoc(), records);
    for (const TBackgroundWriter::TDone& done : std::exchange(FExitSaves, {})) done(saved);
    FExiting = false;
}

void TDataStores::SaveMerged(TDataProblem::TFile file, const std::function<void(TStream&)>& write) {
    const bool records = file == TDataProblem::TFile::Records;
    const std::string path = records ? RecordLoc() : MenuLoc();
    for (int attempt = 0; attempt < 3; ++attempt) {
        TFileIdentity written;
        const TBackgroundWriter::TGuard guard = records ? RecordsGuard() : [this, path](const TFileIdentity&) {
            return FileIdentityOf(path) == FMenusKnown;
        };
        try {
            SaveFileAtomically(
                path, write, [&] { return guard(written); }, &written);
            if (!records) FMenusKnown = written;
            return;
        } catch (const ESaveWithdrawn&) {
            // Another computer's file came first: it joins, then the save is tried again.
            SyncNow();
        }
    }
    throw EWriteError(Fill(
        Tx("DataStores", "ファイル \"%1\" はほかのプログラムに書き換えられ続けているため、保存できません"), {path}));
}

void TDataStores::SetOnSyncNews(std::function<void(const TSyncNews&)> e) {
    FOnSyncNews = std::move(e);
    if (FOnSyncNews && !FUntold.Empty()) FOnSyncNews(std::exchange(FUntold, {}));
}

void TDataStores::Tell(const TSyncNews& news) {
    if (news.Empty()) return;
    if (FOnSyncNews)
        FOnSyncNews(news);
    else
        FUntold.Add(news);
}

void TDataStores::SyncNow() {
    Records();
    CheckSync();
    // Each merge may find more (a file that changed again meanwhile); a few rounds at most.
    for (int round = 0; round < 4 && FSyncJob; ++round) FinishSync();
}

void TDataStores::CheckSync() {
    if (RecordsLoading()) {
        FSyncAfterLoad = true;
        return;
    }
    if (FSyncJob) {
        FSyncAgain = true;
        return;
    }
    TSyncNews news;
    auto job = std::make_unique<TSyncJob>();
    if (!FRecordsBlocked) {
        const TFileIdentity now = FileIdentityOf(RecordLoc());
        std::lock_guard g(FDisk->Lock);
        if (!FDisk->Ours(now)) job->RecordSources.push_back({RecordLoc(), false, now});
    }
    if (!FMenusBlocked) {
        const TFileIdentity now = FileIdentityOf(MenuLoc());
        if (now != FMenusKnown) job->MenuSources.push_back({MenuLoc(), false, now});
    }
    for (const TConflictCopy& copy : FindConflictCopies(FOptions.Folder)) {
        const TSyncSource source{copy.Path, true, FileIdentityOf(copy.Path)};
        // One merge at a time takes a copy: another reading could move it
        // aside before the save that holds its runs has landed.
        if (FCopiesInHand.count(copy.Path)) continue;
        if (const auto left = FCopiesLeft.find(copy.Path); left != FCopiesLeft.end() && left->second == source.Identity)
            continue;
        if (copy.Original == kRecordsFile && !FRecordsBlocked)
            job->RecordSources.push_back(source);
        else if (copy.Original == kMenusFile && !FMenusBlocked)
            job->MenuSources.push_back(source);
        else if (copy.Original == kConfigFile)
            MoveAside(source, TDataProblem::TFile::Settings, news);  // the current one is kept
    }
    Tell(news);
    if (job->RecordSources.empty() && job->MenuSources.empty()) return;

    for (const auto* sources : {&job->RecordSources, &job->MenuSources})
        for (const TSyncSource& s : *sources)
            if (s.Copy) FCopiesInHand.insert(s.Path);
    // The runs as they are now; those added while the thread reads follow them.
    SyncImage();
    job->Base = FImage;
    job->Generation = FRecordsGeneration;
    TSyncJob* j = job.get();
    FSyncJob = std::move(job);
    j->Thread = std::jthread([j, post = Post, this] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        try {
            if (!j->RecordSources.empty()) j->Records = ReadRecordsToMerge(j->Base, j->RecordSources);
            j->Menus = ReadMenusToMerge(j->MenuSources);
        } catch (...) {
            j->Error = std::current_exception();
        }
        // The owner merges it when it gets there; a job that is no longer
        // this store's (FinishSync took it, or it was replaced) is left.
        if (post)
            post([this, j] {
                if (FSyncJob.get() == j) FinishSync();
            });
    });
}

void TDataStores::FinishSync() {
    if (!FSyncJob) return;
    // Taken off first: a problem report may run the window's event loop.
    const std::unique_ptr<TSyncJob> job = std::move(FSyncJob);
    job->Thread.join();
    TSyncNews news;
    if (job->Error) {
        LetGo(job->RecordSources);
        LetGo(job->MenuSources);
        Report({TDataProblem::TFile::Records, TDataProblem::TAction::Load, FOptions.Folder, WhatOf(job->Error), {}, {},
                false, {}});
    } else {
        if (job->Records) ApplyRecordsMerge(*job, news);
        ApplyMenusMerge(*job, news);
    }
    Tell(news);
    if (std::exchange(FSyncAgain, false)) CheckSync();
}

void TDataStores::LetGo(const std::vector<TSyncSource>& sources) {
    for (const TSyncSource& s : sources) FCopiesInHand.erase(s.Path);
}

void TDataStores::CopyFailed(const TSyncOutcome& outcome, TDataProblem::TFile file, TSyncNews& news) {
    // What it held in full has joined; the copy goes aside all the same, and is said.
    FCopiesInHand.erase(outcome.Source.Path);
    TDataProblem p{file, TDataProblem::TAction::Load, outcome.Source.Path, WhatOf(outcome.Error), {}, {}, false, {}};
    if (outcome.Read > 0) p.Kept = outcome.Read;
    try {
        p.SetAsideAs = MoveToMerged(outcome.Source.Path);
        news.Copies.push_back(outcome.Source.Path);
    } catch (const std::exception& e) {
        std::error_code ec;
        if (!fs::exists(outcome.Source.Path, ec)) return;  // taken away meanwhile (the other computer moved it)
        FCopiesLeft[outcome.Source.Path] = outcome.Source.Identity;
        p.Cause += std::string("\n") + e.what();
    }
    Report(p);
}

void TDataStores::MoveAside(const TSyncSource& copy, TDataProblem::TFile file, TSyncNews& news) {
    FCopiesInHand.erase(copy.Path);
    try {
        MoveToMerged(copy.Path);
        news.Copies.push_back(copy.Path);
    } catch (const std::exception& e) {
        std::error_code ec;
        if (!fs::exists(copy.Path, ec)) return;  // taken away meanwhile (the other computer moved it)
        FCopiesLeft[copy.Path] = copy.Identity;
        Report({file, TDataProblem::TAction::Save, copy.Path, e.what(), {}, {}, false, {}});
    }
}

TBackgroundWriter::TDone TDataStores::MoveAfterSave(std::vector<TSyncSource> copies) {
    return [disk = FDisk, copies = std::move(copies)](bool saved) {
        std::vector<TDisk::TMoved> moved;
        for (const TSyncSource& c : copies) {
            TDisk::TMoved m{c.Path, c.Identity, saved, {}};
            if (saved) {
                try {
                    MoveToMerged(c.Path);
                } catch (const std::exception& e) {
                    std::error_code ec;
                    // Gone meanwhile (the other computer moved it): nothing to say.
                    if (fs::exists(c.Path, ec)) m.Error = e.what();
                }
            }
            moved.push_back(std::move(m));
        }
        {
            std::lock_guard g(disk->Lock);
            disk->Moved.insert(disk->Moved.end(), moved.begin(), moved.end());
        }
        disk->Tell();
    };
}

void TDataStores::ApplyRecordsMerge(TSyncJob& job, TSyncNews& news) {
    TRecordsMerge& merge = *job.Records;
    // Worked out against runs that have since been put in another order:
    // read again.
    if (job.Generation != FRecordsGeneration || merge.Base > FRecords->Count()) {
        LetGo(job.RecordSources);
        FSyncAgain = true;
        return;
    }
    // The runs first, the reports after: a report may run the event loop.
    const int32_t added = merge.AddedRuns();
    const bool finishedMeanwhile = FRecords->Count() > merge.Base;
    if (added > 0) {
        FImage = std::move(merge.Image);
        FRecords->Rearrange(merge.Base, merge.Order, std::move(merge.Added));
        ++FRecordsGeneration;
        // The runs finished while the thread read follow, as in the store.
        for (int32_t i = merge.Base + added; i < FRecords->Count(); ++i) FImage.AppendFrom(*FRecords, i);
    }
    std::optional<TFileIdentity> file;  // records.dat as read
    std::vector<TSyncSource> copies;
    for (const TSyncOutcome& o : merge.Outcomes) {
        news.Runs += o.Added;
        if (!o.Source.Copy) {
            file = o.Source.Identity;
            if (o.Error) {
                // As at the start: what was read in full is kept, and the file
                // goes aside before anything can be saved over it (until
                // then the writer's guard finds it changed).
                LoadFailed(TDataProblem::TFile::Records, RecordLoc(), o.Error, FRecordsBlocked);
                if (!FRecordsBlocked) file = TFileIdentity{};
            }
        } else if (o.Error) {
            CopyFailed(o, TDataProblem::TFile::Records, news);
        } else {
            copies.push_back(o.Source);
        }
    }
    bool save;
    {
        std::lock_guard g(FDisk->Lock);
        if (file) {
            // The file read is now the one known; saves handed over before
            // lack what it brought and stand back for the one below.
            FDisk->Known = FDisk->Before = *file;
            ++FDisk->Epoch;
            save = merge.FileLacksRuns || finishedMeanwhile || FWriter->Pending() > 0;
        } else {
            save = added > 0 || (!copies.empty() && FWriter->Pending() > 0);
        }
    }
    if (save && !FRecordsBlocked) {
        for (const TSyncSource& c : copies) news.Copies.push_back(c.Path);
        SaveImageInBackground(copies.empty() ? TBackgroundWriter::TDone{} : MoveAfterSave(copies));
    } else {
        for (const TSyncSource& c : copies) MoveAside(c, TDataProblem::TFile::Records, news);
    }
}

void TDataStores::ApplyMenusMerge(TSyncJob& job, TSyncNews& news) {
    bool save = false;
    std::vector<TSyncSource> copies;
    // One change told and one save for the whole merge.
    const TNotifyEvent listener = FMenus->OnChange();
    FMenus->SetOnChange({});
    int32_t added = 0;
    for (TMenusRead& r : job.Menus) {
        if (!r.Outcome.Source.Copy && !r.Outcome.Error) {
            // Ours that the file does not hold are saved with the rest.
            for (int32_t i = 0; i < FMenus->Count() && !save; ++i) {
                bool held = false;
                for (int32_t k = 0; k < r.Menus->Count() && !held; ++k)
                    held = SameMenuApartFromMark(r.Menus->Menus(k), FMenus->Menus(i));
                save = !held;
            }
        }
        try {
            added += static_cast<int32_t>(MergeMenusInto(*FMenus, *r.Menus).fromB);
        } catch (...) {
            FMenus->SetOnChange(listener);
            throw;
        }
    }
    FMenus->SetOnChange(listener);
    news.Menus += added;
    if (added > 0 && FOnMenusChange) FOnMenusChange(FMenus.get());
    for (const TMenusRead& r : job.Menus) {
        const TSyncOutcome& o = r.Outcome;
        if (!o.Source.Copy) {
            FMenusKnown = o.Source.Identity;
            if (o.Error) {
                LoadFailed(TDataProblem::TFile::Menus, MenuLoc(), o.Error, FMenusBlocked);
                if (!FMenusBlocked) FMenusKnown = {};
                save = true;
            }
        } else if (o.Error) {
            CopyFailed(o, TDataProblem::TFile::Menus, news);
        } else {
            copies.push_back(o.Source);
        }
    }
    // The copies go aside once what they brought is on the disk.
    if ((save || added > 0) && !SaveMenus()) {
        LetGo(copies);
        return;
    }
    for (const TSyncSource& c : copies) MoveAside(c, TDataProblem::TFile::Menus, news);
}
