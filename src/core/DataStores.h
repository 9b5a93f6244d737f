#pragma once
// The two data stores with their files: loading (records.dat on a thread of
// its own while the window shows), setting a damaged file aside, never
// writing over a file that could not be set aside, and saving after each
// change. Problems come back as values; the window words them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "BackgroundWriter.h"
#include "FileIdentity.h"
#include "MenuManager.h"
#include "RecordsImage.h"
#include "Notify.h"
#include "RecordManager.h"
#include "SyncRead.h"
#include "TestRecord.h"

struct TDataProblem {
    enum class TFile { Menus, Records, Settings };
    // LeaveSave: the last save of a learner's files before another learner
    // is opened; as ExitSave otherwise.
    enum class TAction { Load, Save, ExitSave, LeaveSave };
    TFile File = TFile::Menus;
    TAction Action = TAction::Load;
    std::string Path;             // the data file
    std::string Cause;            // the model's message (UTF-8)
    std::optional<int32_t> Kept;  // a damaged data file: entries read in full, kept in the store
    std::string SetAsideAs;       // where the damaged file went; empty when it could not be moved
    bool Blocked = false;         // the file is not written again while the program runs
    std::string RescuedTo;        // ExitSave, LeaveSave: where the data went instead; empty when nowhere
};

// What another computer's files brought in one merge (conflict copies, a
// records.dat or menus.dat replaced by the sync engine), told once.
struct TSyncNews {
    int32_t Runs = 0;                   // runs joined to the history
    int32_t Menus = 0;                  // menus added (a title in use marked)
    std::vector<std::string> Learners;  // learners added to the list
    std::vector<std::string> Copies;    // the conflict copies dealt with (merged, or moved aside)
    bool Empty() const { return Runs == 0 && Menus == 0 && Learners.empty() && Copies.empty(); }
    void Add(const TSyncNews& more);
};

struct TDataStoresOptions {
    std::string Folder;
    // Runs first on the loading thread (tests: a slow disk).
    std::function<void()> BeforeRecordsLoad;
    // Moves a damaged file aside; returns its new name, empty on failure.
    // Default: SetAside() of DataFolder.h.
    std::function<std::string(const std::string& path)> SetAside;
    // How long the exit waits for a background save before it leaves it
    // behind (tests: a disk that hangs).
    std::chrono::milliseconds ExitWait{1500};
};

class TDataStores {
public:
    explicit TDataStores(TDataStoresOptions options);
    // Waits for a pending load; saves nothing.
    ~TDataStores();
    TDataStores(const TDataStores&) = delete;
    TDataStores& operator=(const TDataStores&) = delete;

    const std::string& Folder() const { return FOptions.Folder; }
    std::string MenuLoc() const;
    std::string RecordLoc() const;
    std::string ConfigLoc() const;

    // Every problem, on the thread that met it (the caller's: the loading
    // thread only hands its outcome over).
    std::function<void(const TDataProblem&)> OnProblem;
    // The stores' change listeners; they move with the records store when a
    // background load is handed over.
    void SetOnMenusChange(TNotifyEvent e) { FOnMenusChange = std::move(e); }
    void SetOnRecordsChange(TNotifyEvent e);

    // Reads menus.dat now, and starts reading records.dat on its own thread;
    // onRecordsRead runs on that thread when it is done (the window queues
    // the handover with it). Missing files are no problem.
    // holdRecords: records.dat's thread waits for StartRecordsLoad (or the
    // first Records()), so that it takes nothing from the window's first paint.
    void Load(std::function<void()> onRecordsRead = {}, bool holdRecords = false);
    void StartRecordsLoad();
    // From now on every change of the menu store is saved at once.
    void StartSaving() { FSaving = true; }

    TMenuManager& Menus() { return *FMenus; }
    // The records; waits for the background load first and takes it over.
    TRecordManager& Records();
    // True while records.dat is still being read.
    bool RecordsLoading() const { return FLoad != nullptr || FHeldRead.has_value(); }

    // Stores a copy of the finished run, dated now, and hands records.dat to
    // the writer thread: the caller never waits for the compression and the
    // disk. A failure of that save is reported by ReportBackgroundFailures.
    void AddRun(const TTestRecord& run);
    // The same, dated `date` (the window's clock).
    void AddRun(const TTestRecord& run, TDateTime date);
    // Called on the writer thread when a background save failed; the window
    // posts ReportBackgroundFailures to its own thread with it.
    std::function<void()> OnBackgroundFailure;
    // Reports (OnProblem) the background saves that failed since the last call.
    void ReportBackgroundFailures();
    // Waits for the background saves, at most timeout; true when none is left.
    bool WaitForSaves(std::chrono::milliseconds timeout);
    // Each returns false when it failed (reported) or its file is blocked.
    bool SaveMenus();
    bool SaveRecords();
    // Both, each on its own: a menu file that cannot be written must not cost
    // the day's runs.
    void SaveAll();
    // The last save, at exit: waits for the writer at most ExitWait (1.5 s),
    // saves both files, and what cannot be saved goes to a rescue file
    // (reported as ExitSave with RescuedTo), so nothing is lost because the
    // program ends.
    void SaveAllForExit();

    bool MenusBlocked() const { return FMenusBlocked; }
    bool RecordsBlocked() const { return FRecordsBlocked; }

    // Another computer's files (see the Sync section of docs/architecture.md).
    // Runs a job later on the owner's thread (the window's event loop): the
    // merge of what CheckSync read is posted through it. None: the owner
    // calls FinishSync itself.
    std::function<void(std::function<void()>)> Post;
    // What each merge brought, on the owner's thread; news that comes before
    // a listener is kept for it.
    void SetOnSyncNews(std::function<void(const TSyncNews&)> e);
    // Looks for what another computer wrote since this program last read or
    // wrote the files: records.dat or menus.dat changed on disk, conflict
    // copies of either (config.ini's are moved aside at once). Costs a look
    // at two files and a listing of the folder; what there is to read is
    // read on a thread of its own, and the merge follows on the owner's
    // thread (through Post, or FinishSync). Waits for the records' load.
    void CheckSync();
    // Waits for the reading CheckSync started and merges it in: new runs
    // join the history in date order, new menus the list, and what needs it
    // is saved; conflict copies go into merged/ once what they brought is
    // saved. Nothing when no reading is under way.
    void FinishSync();
    bool SyncReading() const { return FSyncJob != nullptr; }

private:
    struct TLoad;
    struct TDisk;
    struct TSyncJob;
    void ApplyRecordsMerge(TSyncJob& job, TSyncNews& news);
    void ApplyMenusMerge(TSyncJob& job, TSyncNews& news);
    // CheckSync, then every merge it leads to, waiting for each.
    void SyncNow();
    // Asked before records.dat is replaced: false when it changed on disk
    // since it was last read or written (a merge comes first).
    TBackgroundWriter::TGuard RecordsGuard();
    void SaveImageInBackground(TBackgroundWriter::TDone done = {});
    // SaveFileAtomically of a data file that never replaces what another
    // computer wrote: when the file changed on disk, it is merged first and
    // the save tried again. Throws as SaveFileAtomically.
    void SaveMerged(TDataProblem::TFile file, const std::function<void(TStream&)>& write);
    // Copies whose runs wait for a save: moved into merged/ once it has landed.
    TBackgroundWriter::TDone MoveAfterSave(std::vector<TSyncSource> copies);
    // Moves a copy into merged/ now, and lets go of it.
    void MoveAside(const TSyncSource& copy, TDataProblem::TFile file, TSyncNews& news);
    void LetGo(const std::vector<TSyncSource>& sources);
    void CopyFailed(const TSyncOutcome& outcome, TDataProblem::TFile file, TSyncNews& news);
    void Tell(const TSyncNews& news);
    void StartLoadThread(const std::string& records, std::function<void()> onRecordsRead);
    void LoadFailed(TDataProblem::TFile file, const std::string& path, const std::exception_ptr& error, bool& blocked);
    void Report(const TDataProblem& p);
    void SyncImage();
    // True when it was saved in place.
    bool SaveOrRescue(TDataProblem::TFile file, const std::string& path, const std::function<void(TStream&)>& write);

    TDataStoresOptions FOptions;
    std::unique_ptr<TMenuManager> FMenus = std::make_unique<TMenuManager>();
    std::unique_ptr<TRecordManager> FRecords = std::make_unique<TRecordManager>();
    TNotifyEvent FOnMenusChange, FOnRecordsChange;
    bool FSaving = false;
    bool FMenusBlocked = false;
    bool FRecordsBlocked = false;
    std::unique_ptr<TLoad> FLoad;                    // null: nothing pending
    std::optional<std::function<void()>> FHeldRead;  // a held load's onRecordsRead
    TRecordsImage FImage;                            // records.dat's content, grown with each run
    std::mutex FFailuresLock;
    std::vector<std::pair<std::string, std::string>> FFailures;  // path, cause: from the writer thread
    std::shared_ptr<TDisk> FDisk;                      // records.dat as last read or written, shared with the writer
    TFileIdentity FMenusKnown;                         // menus.dat as last read or written
    std::unique_ptr<TSyncJob> FSyncJob;                // null: nothing being read
    bool FSyncAgain = false;                           // CheckSync again once the reading is merged
    bool FSyncAfterLoad = false;                       // CheckSync once the records are in
    uint64_t FRecordsGeneration = 0;                   // the store's runs were put in another order or replaced
    std::set<std::string> FCopiesInHand;               // being read or merged, or waiting for a save to be moved
    std::map<std::string, TFileIdentity> FCopiesLeft;  // could not be moved: not read again unchanged
    std::function<void(const TSyncNews&)> FOnSyncNews;
    TSyncNews FUntold;                                 // news before a listener
    bool FExiting = false;                             // SaveAllForExit: records.dat is written by it alone
    std::vector<TBackgroundWriter::TDone> FExitSaves;  // what waits for that save
    std::unique_ptr<TBackgroundWriter> FWriter;        // last: its thread stops before the rest goes
};
