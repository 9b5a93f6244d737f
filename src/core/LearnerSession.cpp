/*
 * Keeps one learner current and ties their stores, settings and run together. The constructor
 * picks the learner and creates stores without loading them; Open then connects the stores'
 * callbacks to the session's events and loads the data. A change of learner goes through
 * CloseLearner, a new FLearner and OpenLearner, in that order, because the folder and the config
 * to save to are worked out from FLearner. Callbacks from other threads go through Post and are
 * dropped when FStores has been replaced meanwhile.
 */
#include "LearnerSession.h"

#include <utility>

#include "ConflictCopies.h"
#include "Errors.h"
#include "MenuManager.h"
#include "Texts.h"
#include "WeightedDraw.h"

namespace {

// Compares positions in the list, so two spellings that Find takes for the same learner match. A
// name that is not in the list matches nothing, not even itself.
bool SameLearner(const TProfiles& p, const std::string& a, const std::string& b) {
    const auto i = p.Find(a);
    return i && i == p.Find(b);
}

}  // namespace

TLearnerSession::TLearnerSession(TLearnerSessionOptions options)
    : FOptions(std::move(options)), FHoldRecords(FOptions.HoldFirstRecordsLoad) {
    try {
        FProfiles = std::make_unique<TProfiles>(FOptions.DataFolder);
        FLearner = FProfiles->StartLearner();
    } catch (const std::exception& e) {
        // A damaged list of learners must not keep the first learner from
        // training: the data folder's own files are theirs.
        FStartNotes.push_back({TStartNote::TKind::LearnersUnreadable, e.what()});
        FLearner = kFirstLearnerName;
    }
    // A requested profile replaces the learner used last. The name is taken from the list, so
    // FLearner has the list's spelling and not the one typed.
    if (!FOptions.Profile.empty() && FProfiles) {
        if (const auto i = FProfiles->Find(FOptions.Profile))
            FLearner = FProfiles->Names()[*i];
        else
            FStartNotes.push_back({TStartNote::TKind::UnknownProfile, FOptions.Profile});
    }
    // The program's settings are loaded here already; the learner's follow in OpenLearner.
    FProgramConfig = OpenConfigAt(FOptions.DataFolder);
    FSettings.Load(*FProgramConfig, TSettingScope::Program);
    // Dated by the session's clock, so that today's count and the calendar agree with it.
    FRun.SetOwner([this](const TTestRecord& run) {
        // The run goes into the stores before the listeners hear of it, so a listener that counts
        // or draws from the records finds it there. FStores is looked up at each run, which makes
        // it the current learner's.
        FStores->AddRun(run, FOptions.LocalNow ? FOptions.LocalNow() : NowLocal());
        OnRunFinished.Notify(run);
    });
    // Only created here. OpenLearner finds them over the right folder and loads them, so no file
    // is read for them before Open.
    FStores = std::make_unique<TDataStores>(
        TDataStoresOptions{FolderOfLearner(), FOptions.BeforeRecordsLoad, FOptions.SetAside});
}

TLearnerSession::~TLearnerSession() = default;

std::unique_ptr<TConfigStore> TLearnerSession::OpenConfigAt(const std::string& folder) const {
    const std::string path = folder + "/config.ini";
    // Without an opener, each call returns a new, empty store in memory; two calls for one path
    // share nothing.
    if (FOptions.OpenConfig) return FOptions.OpenConfig(path);
    return std::make_unique<TMemoryConfigStore>();
}

// Without a list of learners, the data folder itself serves as the learner's folder.
std::string TLearnerSession::FolderOfLearner() const {
    return FProfiles ? FProfiles->FolderOf(FLearner) : FOptions.DataFolder;
}

std::string TLearnerSession::LanguageSetting() const {
    // Before Open, FSettings lacks the learner's part, so the value is read into a temporary
    // TSettings and the session's own stay untouched.
    if (FOpen) return FSettings.Text(TSettingKey::Language);
    const std::string folder = FolderOfLearner();
    TSettings settings;
    if (folder == FOptions.DataFolder)
        settings.Load(*FProgramConfig, TSettingScope::Learner);
    else
        settings.Load(*OpenConfigAt(folder), TSettingScope::Learner);
    return settings.Text(TSettingKey::Language);
}

std::vector<std::string> TLearnerSession::Learners() const {
    return FProfiles ? FProfiles->Names() : std::vector<std::string>{FLearner};
}

std::string TLearnerSession::Title() const { return FProfiles ? LearnerTitle(*FProfiles, FLearner) : "Sorvenna"; }

void TLearnerSession::Open() {
    // Set before OpenLearner, so that a listener called during the opening gets LanguageSetting
    // from the settings just loaded.
    FOpen = true;
    OpenLearner();
}

void TLearnerSession::OpenLearner() {
    const std::string folder = FolderOfLearner();
    // After a switch the folder differs and new stores replace the old ones, whose destructor
    // waits for a pending load. At the first open, and after a rename, the stores are already new
    // and are used as they are.
    if (FStores->Folder() != folder)
        FStores =
            std::make_unique<TDataStores>(TDataStoresOptions{folder, FOptions.BeforeRecordsLoad, FOptions.SetAside});
    // The first learner shares the data folder's config.ini with the program. Null makes
    // LearnerConfig() fall back to FProgramConfig, so that one file is not held by two stores that
    // overwrite each other's values.
    FLearnerConfig = folder == FOptions.DataFolder ? nullptr : OpenConfigAt(folder);
    FSettings.Load(LearnerConfig(), TSettingScope::Learner);

    RememberLearner();
    TDataStores* stores = FStores.get();
    // Without an owner's thread to report to, the records are taken over at
    // their first use and failures are reported at the next save or exit.
    auto post = [this](std::function<void()> job) {
        if (FOptions.Post) FOptions.Post(std::move(job));
    };
    // The callbacks are set before Load, because Load reads menus.dat at once and may report a
    // problem from within the call.
    stores->OnProblem = [this](const TDataProblem& p) {
        TDataProblem problem = p;
        if (FLeaving && problem.Action == TDataProblem::TAction::ExitSave)
            problem.Action = TDataProblem::TAction::LeaveSave;
        if (FHolding)
            FHeld.push_back(std::move(problem));
        else
            OnProblem.Notify(problem);
    };
    // The writer and loading threads report on the owner's thread, and only
    // to stores that are still the current learner's.
    stores->OnBackgroundFailure = [this, stores, post] {
        // The captured pointer is only compared, not followed: by the time the job runs, a switch
        // may have destroyed those stores.
        post([this, stores] {
            if (stores == FStores.get()) FStores->ReportBackgroundFailures();
        });
    };
    stores->SetOnMenusChange([this](void* sender) { OnMenusChange.Notify(sender); });
    stores->SetOnRecordsChange([this](void* sender) { OnRecordsChange.Notify(sender); });
    stores->SetOnSyncNews([this](const TSyncNews& news) { OnSyncNews.Notify(news); });
    stores->Post = [this, stores, post](std::function<void()> job) {
        post([this, stores, job = std::move(job)] {
            if (stores == FStores.get()) job();
        });
    };
    // The records can be many: the window shows while they load, and the
    // stores take them over when the loading thread is done.
    const bool hold = std::exchange(FHoldRecords, false);
    // The exchange cleared FHoldRecords, so only the session's first open can hold its records
    // back; a later switch starts reading at once.
    stores->Load(
        [this, stores, post] {
            post([this, stores] {
                // Called for its effect: Records() takes over what the loading thread has read.
                if (stores == FStores.get()) FStores->Records();
            });
        },
        hold);
    TMenuManager& menus = stores->Menus();
    // Must come after Load, which fills the menus, and before StartSaving, so that adding the
    // default menu does not by itself cause a save.
    if (menus.Count() == 0) menus.Add(CreateDefaultMenu());
    stores->StartSaving();
    // Copies another computer left are merged as soon as the records are in.
    stores->CheckSync();
    ApplyRunSettings();
    OnLearnerOpened.Notify();
    for (const TSettingDef& d : SettingsTable()) OnSettingChange.Notify(d.Key);
}

void TLearnerSession::RememberLearner() {
    if (!FProfiles) return;
    try {
        FProfiles->RememberLearner(FLearner);
    } catch (const std::exception&) {
        // Only the next start's choice is at stake: it falls back to the first learner.
    }
}

void TLearnerSession::ApplyRunSettings() {
    FRun.SetFeedback(FSettings.Bool(TSettingKey::Feedback));
    // The function is called when weights are needed and looks up FStores then, so it reads the
    // current records. If they are still loading, Records() waits for them. An empty function
    // turns the weighting off.
    if (FSettings.Bool(TSettingKey::Weighted))
        FRun.SetWeights([this](const TTrainingMenu& m) {
            return ConfusionWeights(m, FStores->Records(), FOptions.LocalNow ? FOptions.LocalNow() : NowLocal());
        });
    else
        FRun.SetWeights({});
}

// Saves, but keeps FStores and FLearner: the caller replaces them afterwards. FLeaving spans just
// the stores' save, where OnProblem turns ExitSave into LeaveSave.
void TLearnerSession::CloseLearner(bool leaving) {
    // A failed save goes to a rescue file, exactly as at exit; the problem
    // reaches the window like any other.
    FLeaving = leaving;
    FStores->SaveAllForExit();
    FLeaving = false;
    // Settings that cannot be written are reported and do not stop the caller, so a switch or the
    // exit still goes through.
    try {
        FSettings.Save(LearnerConfig(), TSettingScope::Learner);
        LearnerConfig().Sync();
    } catch (const std::exception& e) {
        OnProblem.Notify({TDataProblem::TFile::Settings,
                       TDataProblem::TAction::Save,
                       FolderOfLearner() + "/config.ini",
                       e.what(),
                       {},
                       {},
                       false,
                       {}});
    }
}

void TLearnerSession::Close() {
    // Closing before Open, or a second time, does nothing.
    if (!FOpen) return;
    CloseLearner(false);
    FSettings.Save(*FProgramConfig, TSettingScope::Program);
    try {
        FProgramConfig->Sync();
    } catch (const std::exception& e) {
        OnProblem.Notify({TDataProblem::TFile::Settings,
                       TDataProblem::TAction::Save,
                       FOptions.DataFolder + "/config.ini",
                       e.what(),
                       {},
                       {},
                       false,
                       {}});
    }
    FOpen = false;
}

void TLearnerSession::Set(TSettingKey key, const TSettingValue& value) {
    // When FSettings.Set returns false, nobody is told and nothing is written.
    if (!FSettings.Set(key, value)) return;
    if (key == TSettingKey::Feedback || key == TSettingKey::Weighted) ApplyRunSettings();
    // The value is in force and the listeners are told before the file is written. If Sync throws,
    // the caller gets the exception, but run and window already follow the new value.
    OnSettingChange.Notify(key);
    const TSettingDef& d = SettingDef(key);
    // The setting's scope decides the file. For the first learner both choices are the same store.
    TConfigStore& store = d.Scope == TSettingScope::Program ? *FProgramConfig : LearnerConfig();
    store.SetValue(d.Name, FSettings.TextOf(key));
    store.Sync();
}

std::optional<std::string> TLearnerSession::KeyColour(const std::string& answerName) const {
    // Colours are not in FSettings; they are read straight from the learner's config store.
    return LearnerConfig().Value("colours/" + answerName);
}

void TLearnerSession::SetKeyColour(const std::string& answerName, const std::optional<std::string>& colour) {
    if (colour)
        LearnerConfig().SetValue("colours/" + answerName, *colour);
    else
        LearnerConfig().Remove("colours/" + answerName);
    LearnerConfig().Sync();
}

TSyncNews TLearnerSession::CheckSync() {
    TSyncNews news;
    auto problem = [this](const std::string& path, const std::string& cause) {
        OnProblem.Notify({TDataProblem::TFile::Settings, TDataProblem::TAction::Load, path, cause, {}, {}, false, {}});
    };
    // Returns the copy's new path, or an empty string when the move failed. The file's identity is
    // then noted, so that later checks pass over the same copy until it changes.
    auto aside = [&](const std::string& path) {
        try {
            return MoveToMerged(path);
        } catch (const std::exception& e) {
            FCopiesLeft[path] = FileIdentityOf(path);
            problem(path, e.what());
            return std::string();
        }
    };
    if (FProfiles) {
        try {
            news.Learners = FProfiles->MergeFromDisk();
        } catch (const std::exception& e) {
            problem(FOptions.DataFolder, e.what());
        }
        // When the current stores sit in the data folder, their own CheckSync moves copies of
        // config.ini aside. When another learner is current, nobody else looks there, so the loop
        // below does it.
        const bool ownFolder = FStores->Folder() == FOptions.DataFolder;
        for (const TConflictCopy& copy : FindConflictCopies(FOptions.DataFolder)) {
            if (const auto left = FCopiesLeft.find(copy.Path);
                left != FCopiesLeft.end() && left->second == FileIdentityOf(copy.Path))
                continue;
            if (copy.Original == kLearnersFile) {
                try {
                    // The names join before the copy is moved, so a copy is not put away with its
                    // names unread.
                    const std::vector<std::string> added = FProfiles->MergeNamesFrom(copy.Path);
                    news.Learners.insert(news.Learners.end(), added.begin(), added.end());
                } catch (const EReadError& e) {
                    // Unreadable: nothing joins, and it goes aside all the same.
                    const std::string to = aside(copy.Path);
                    if (!to.empty())
                        problem(copy.Path, Fill(Tx("LearnerSession",
                                                   "「%1」を読み込めませんでした。\n%2\n\n「%3」に移してあります。"),
                                                {copy.Path, e.what(), to}));
                    continue;
                } catch (const std::exception& e) {
                    // Other failures leave the copy in place without noting it in FCopiesLeft, so
                    // the next check tries it again.
                    problem(copy.Path, e.what());
                    continue;
                }
            } else if (copy.Original == kConfigFile && ownFolder) {
                continue;  // the stores' own
            } else if (copy.Original != kLastLearnerFile && copy.Original != kConfigFile) {
                continue;
            }
            // The current config.ini and last-learner.txt are kept.
            if (!aside(copy.Path).empty()) news.Copies.push_back(copy.Path);
        }
    }
    // Told only when there is something to tell. What the stores find arrives later as separate
    // news and is not in the returned value.
    if (!news.Empty()) OnSyncNews.Notify(news);
    FStores->CheckSync();
    return news;
}

// The new learner only joins the list; the current one stays until Switch is called.
TLearnerChange TLearnerSession::Add(const std::string& name) {
    if (!FProfiles) return {TLearnerChange::TOutcome::NoLearners};
    try {
        FProfiles->Add(name);
    } catch (const std::exception& e) {
        return {TLearnerChange::TOutcome::Refused, e.what()};
    }
    return {};
}

TLearnerChange TLearnerSession::Switch(const std::string& name) {
    if (!FProfiles) return {TLearnerChange::TOutcome::NoLearners};
    const auto i = FProfiles->Find(name);
    if (!i || SameLearner(*FProfiles, name, FLearner)) return {TLearnerChange::TOutcome::Unchanged};
    // Checked before anything is saved or closed, so a refusal leaves the session as it was.
    if (FRun.Running()) return {TLearnerChange::TOutcome::RunGoing};
    // Must run while FLearner still names the old learner, whose stores and config it saves.
    CloseLearner(true);
    FLearner = FProfiles->Names()[*i];
    OpenLearner();
    return {};
}

TLearnerChange TLearnerSession::Rename(const std::string& name, const std::string& newName) {
    if (!FProfiles) return {TLearnerChange::TOutcome::NoLearners};
    if (!FProfiles->Find(name)) return {TLearnerChange::TOutcome::Unchanged};
    const bool current = SameLearner(*FProfiles, name, FLearner);
    if (current && FRun.Running()) return {TLearnerChange::TOutcome::RunGoing};
    try {
        // Checked up front, so that a name that is not allowed is refused before the current
        // learner's files are closed.
        CheckLearnerName(newName);
    } catch (const std::exception& e) {
        return {TLearnerChange::TOutcome::Refused, e.what()};
    }
    // The current learner's files move: they are saved and let go first, and
    // opened again where they went (or where they were, when the move fails).
    // What was rescued beside them moves too, so it is told where it went.
    const std::string oldFolder = FProfiles->FolderOf(name);
    if (current) {
        FHolding = true;
        CloseLearner(true);
        FHolding = false;
    }
    TLearnerChange change;
    try {
        FProfiles->Rename(name, newName);
        // FLearner follows the rename at once, since FolderOfLearner looks the folder up by this
        // name.
        if (current) FLearner = FProfiles->Names()[*FProfiles->Find(newName)];
    } catch (const std::exception& e) {
        change = {TLearnerChange::TOutcome::Refused, e.what()};
    }
    // After a refusal the learner is still listed under the old name, so that one is looked up.
    const std::string newFolder = FProfiles->FolderOf(
        FProfiles->Names()[*FProfiles->Find(change.Outcome == TLearnerChange::TOutcome::Done ? newName : name)]);
    for (TDataProblem& p : std::exchange(FHeld, {})) {
        // The slash in the prefix keeps a folder that merely begins alike from matching. With
        // "d/a" moved to "d/b", "d/a/menus.dat" becomes "d/b/menus.dat", while "d/ab/menus.dat"
        // and an empty RescuedTo stay unchanged.
        for (std::string* path : {&p.Path, &p.RescuedTo})
            if (path->rfind(oldFolder + "/", 0) == 0) *path = newFolder + path->substr(oldFolder.size());
        OnProblem.Notify(p);
    }
    // Done after a refusal too, as the old stores have had their last save. OpenLearner would keep
    // them if the folder had not changed, so they are replaced here.
    if (current) {
        // A new TDataStores over the folder, wherever it now is.
        FStores = std::make_unique<TDataStores>(
            TDataStoresOptions{FolderOfLearner(), FOptions.BeforeRecordsLoad, FOptions.SetAside});
        OpenLearner();
    }
    return change;
}

TLearnerChange TLearnerSession::Remove(const std::string& name) {
    if (!FProfiles) return {TLearnerChange::TOutcome::NoLearners};
    const auto i = FProfiles->Find(name);
    if (!i) return {TLearnerChange::TOutcome::Unchanged};
    // Position 0 is the first learner, to whom Remove switches when the current learner goes.
    if (*i == 0) return {TLearnerChange::TOutcome::FirstLearner};
    if (SameLearner(*FProfiles, name, FLearner)) {
        const TLearnerChange back = Switch(FProfiles->Names().front());
        // A run in progress makes Switch refuse; its outcome is handed on and nothing is removed.
        if (back.Outcome != TLearnerChange::TOutcome::Done) return back;
    }
    TLearnerChange change;
    try {
        change.SetAsideAs = FProfiles->Remove(name);
    } catch (const std::exception& e) {
        // If the removal fails after the switch, the first learner stays current.
        return {TLearnerChange::TOutcome::Refused, e.what()};
    }
    return change;
}
