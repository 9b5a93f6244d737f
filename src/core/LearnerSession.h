#pragma once
// The learner at the computer: the learners of the data folder, the current
// learner's stores and settings, and the run, which hands every finished run
// to those stores. Switching, renaming and closing follow one rule: save, and
// what cannot be saved goes to a rescue file, exactly as at exit; problems come
// back as values (TDataProblem through OnProblem, outcomes as TLearnerChange)
// for the window to word. No path drops a run.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataStores.h"
#include "Notify.h"
#include "Profiles.h"
#include "RunSession.h"
#include "Settings.h"

struct TLearnerSessionOptions {
    std::string DataFolder;
    // The learner to start as (UTF-8, any letter case); empty: the learner used last.
    std::string Profile;
    // Opens a learner's config.ini; none: settings live in memory only.
    std::function<std::unique_ptr<TConfigStore>(const std::string& path)> OpenConfig;
    // Runs a job on the owner's thread later (the window's event loop). The
    // loading and writer threads report through it. None: at once, on the
    // reporting thread (tests that call ReportBackgroundFailures themselves).
    std::function<void(std::function<void()>)> Post;
    // The local date and time, for the weighted draw; none: NowLocal().
    std::function<TDateTime()> LocalNow;
    std::function<void()> BeforeRecordsLoad;  // see TDataStoresOptions
    // The first learner's records.dat is read only from StartRecordsLoad (or
    // their first use): the window starts it after its first paint.
    bool HoldFirstRecordsLoad = false;
    std::function<std::string(const std::string& path)> SetAside;  // see TDataStoresOptions
};

// What came of a change of learners.
struct TLearnerChange {
    enum class TOutcome {
        Done,
        Unchanged,     // already so, or an unknown learner
        RunGoing,      // refused: the current learner is in a run
        FirstLearner,  // refused: the first learner cannot be removed
        NoLearners,    // refused: the list of learners could not be read
        Refused,       // refused by the learners (Message, Japanese)
    };
    TOutcome Outcome = TOutcome::Done;
    std::string Message;     // Refused: why
    std::string SetAsideAs;  // Remove: where the learner's folder went (empty: they had none)
};

// Said once at start-up.
struct TStartNote {
    enum class TKind { LearnersUnreadable, UnknownProfile };
    TKind Kind;
    std::string Detail;  // LearnersUnreadable: the cause; UnknownProfile: the name asked for
};

class TLearnerSession {
public:
    explicit TLearnerSession(TLearnerSessionOptions options);
    // Saves nothing: Close does.
    ~TLearnerSession();
    TLearnerSession(const TLearnerSession&) = delete;
    TLearnerSession& operator=(const TLearnerSession&) = delete;

    const std::vector<TStartNote>& StartNotes() const { return FStartNotes; }

    // The session's events, each with any number of listeners (Notify.h).
    // Every data problem of every learner's stores, on the owner's thread.
    TEvent<const TDataProblem&> OnProblem;
    // The stores' changes, whoever's stores are current.
    TEvent<void*> OnMenusChange, OnRecordsChange;
    // A learner's stores were opened (at Open, after a switch or a rename).
    TEvent<> OnLearnerOpened;
    // A setting changed (Set, or another learner's settings loaded: told for every key).
    TEvent<TSettingKey> OnSettingChange;
    // A run finished and its record is in the learner's stores.
    TEvent<const TTestRecord&> OnRunFinished;
    // A new local day began (NewDay, from whoever keeps the clock).
    TEvent<> OnDayChange;
    // What another computer's files brought (a merge of the current
    // learner's stores, or names joining the list of learners), told once.
    TEvent<const TSyncNews&> OnSyncNews;

    // Tells the listeners that a new local day began.
    void NewDay() { OnDayChange.Notify(); }

    // Opens the current learner's stores and settings; call once, after the
    // listeners are set.
    void Open();
    // The last save, at exit: the stores as SaveAllForExit, the settings.
    void Close();

    // Null when the list of learners could not be read: then only the first learner trains.
    const TProfiles* Profiles() const { return FProfiles.get(); }
    const std::string& Learner() const { return FLearner; }
    std::vector<std::string> Learners() const;
    // "Sorvenna", or "Sorvenna — たろう" with more than one learner.
    std::string Title() const;

    TDataStores& Stores() { return *FStores; }
    const TDataStores& Stores() const { return *FStores; }
    TRunSession& Run() { return FRun; }
    // Starts a load held by HoldFirstRecordsLoad; nothing when none is held.
    void StartRecordsLoad() { FStores->StartRecordsLoad(); }
    const TRunSession& Run() const { return FRun; }

    const TSettings& Settings() const { return FSettings; }
    // The current learner's a/language ("auto", "ja", "en"), readable before
    // Open, so that the window can be made in it.
    std::string LanguageSetting() const;
    // Sets and keeps a setting at once; throws when config.ini cannot be written
    // (the value stays set for this session).
    void Set(TSettingKey key, const TSettingValue& value);
    // A key's own colour, "#rrggbb", from config.ini's colours section; none when unset.
    std::optional<std::string> KeyColour(const std::string& answerName) const;
    // Sets (or with none, removes) a key's colour and keeps it at once.
    void SetKeyColour(const std::string& answerName, const std::optional<std::string>& colour);

    // What another computer wrote into the data folder through a sync engine
    // (conflict copies, files replaced): the learners' list now (names
    // another computer added join it; copies of learners.txt too, and those
    // of config.ini and last-learner.txt go aside), and the current
    // learner's stores (TDataStores::CheckSync, which every open of a
    // learner runs too). All news comes through OnSyncNews; the list's is
    // also returned.
    TSyncNews CheckSync();

    TLearnerChange Add(const std::string& name);
    TLearnerChange Switch(const std::string& name);
    TLearnerChange Rename(const std::string& name, const std::string& newName);
    // Moves the learner's files aside; the current learner first switches to the first learner.
    TLearnerChange Remove(const std::string& name);

private:
    std::string FolderOfLearner() const;
    void OpenLearner();
    // The stores' last save before they are let go (see the header).
    void CloseLearner(bool leaving);
    void ApplyRunSettings();
    // The learner opened is the one the next start without a choice opens.
    void RememberLearner();
    TConfigStore& LearnerConfig() { return FLearnerConfig ? *FLearnerConfig : *FProgramConfig; }
    const TConfigStore& LearnerConfig() const { return FLearnerConfig ? *FLearnerConfig : *FProgramConfig; }
    std::unique_ptr<TConfigStore> OpenConfigAt(const std::string& folder) const;

    TLearnerSessionOptions FOptions;
    std::unique_ptr<TProfiles> FProfiles;
    std::string FLearner;
    std::vector<TStartNote> FStartNotes;
    TRunSession FRun;
    TSettings FSettings;
    std::unique_ptr<TConfigStore> FProgramConfig;  // the data folder's config.ini
    std::unique_ptr<TConfigStore> FLearnerConfig;  // the learner's; null for the first learner (FProgramConfig)
    std::unique_ptr<TDataStores> FStores;
    bool FOpen = false;
    bool FHoldRecords;      // the first open's records wait for StartRecordsLoad
    bool FLeaving = false;  // CloseLearner before another learner's files are opened
    bool FHolding = false;  // problems wait in FHeld (their files are about to move)
    std::vector<TDataProblem> FHeld;
    std::map<std::string, TFileIdentity> FCopiesLeft;  // could not be moved aside: not again while unchanged
};
