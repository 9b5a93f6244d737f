// The learners of one data folder, on real temporary folders: their files stay
// apart through the data stores, renaming and removing move them whole, and
// the list outlives the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DataFolder.h"
#include "DataStores.h"
#include "Errors.h"
#include "Profiles.h"
#include "answered_run.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder that vanishes with all its contents at the end. It has to be
// declared before any TProfiles or Session that works in it, so that it is destroyed last and a
// closing Session still finds the folder to save into.
struct TempFolder {
    fs::path Path;
    TempFolder() {
        // A writable array, not a pointer to a literal: mkdtemp overwrites the six X in place,
        // creates the folder and returns this same buffer.
        char tmpl[] = "/tmp/sorvenna-profiles-XXXXXX";
        Path = ::mkdtemp(tmpl);
    }
    ~TempFolder() { fs::remove_all(Path); }
    std::string Data() const { return Path.string(); }
};

// A missing file reads as an empty string rather than failing, so callers compare with text that
// is not empty, or check for emptiness first. Binary mode keeps CR, LF and a BOM as they are on
// disk.
std::string ReadAll(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    // The empty braces are the end iterator of the stream, so the string takes every byte, zero
    // bytes included.
    return {std::istreambuf_iterator<char>(f), {}};
}

// The stream is closed on return, so the next statement of a test can already read the whole file.
// The parent folder must exist.
void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// The three files of a learner, with content that tells them apart.
void WriteLearnerFiles(const fs::path& folder, const std::string& tag) {
    // The content is tag and file name, as in "taro:menus.dat", so both a file of the wrong
    // learner and two files swapped within a folder would show. It is only marker text: no test
    // opens a folder filled this way with a Session.
    for (const char* name : {"menus.dat", "records.dat", "config.ini"}) WriteAll(folder / name, tag + ":" + name);
}

// Uses EXPECT so that all three files are checked even when the first one differs. A missing file
// fails too, because the expected text is never empty.
void ExpectLearnerFiles(const fs::path& folder, const std::string& tag) {
    for (const char* name : {"menus.dat", "records.dat", "config.ini"})
        EXPECT_EQ(ReadAll(folder / name), tag + ":" + name) << folder / name;
}

// Sorted because a directory iterator promises no order. Names starting with a dot are listed as
// well, so a folder moved aside cannot go unnoticed. The order is by bytes: "taro" comes before
// "ｈａｎａ", whose UTF-8 starts with 0xEF.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Opens a learner's stores as the window does on switching: load, then save
// everything before letting go.
struct Session {
    TDataStores Stores;
    explicit Session(const std::string& folder) : Stores(TDataStoresOptions{folder, {}, {}}) {
        // Set before Load, so that a problem met while loading already fails the test.
        Stores.OnProblem = [](const TDataProblem& p) { ADD_FAILURE() << p.Path << ": " << p.Cause; };
        Stores.Load();
        Stores.StartSaving();
    }
    // The files are complete only once the Session is gone. That is why the tests put each Session
    // in a block of its own and read the files after the closing brace.
    ~Session() { Stores.SaveAll(); }
};

TEST(Profiles, WithoutAListThereIsOneLearnerOwningTheDataFolder) {
    TempFolder tmp;
    WriteLearnerFiles(tmp.Path, "first");
    // No learners.txt exists here. The object is const, so the test can reach only the methods
    // that leave the list alone.
    const TProfiles p(tmp.Data());
    EXPECT_EQ(p.Names(), std::vector<std::string>{kFirstLearnerName});
    EXPECT_EQ(p.FolderOf(kFirstLearnerName), tmp.Data());
    // Reading writes nothing.
    EXPECT_EQ(Entries(tmp.Path), (std::vector<std::string>{"config.ini", "menus.dat", "records.dat"}));
}

// Follows one added learner from the returned folder to a first load and save there, with the
// first learner's files next to it as a control.
TEST(Profiles, ANewLearnerStartsWithAnEmptyFolderOfTheirOwn) {
    TempFolder tmp;
    WriteLearnerFiles(tmp.Path, "first");
    TProfiles p(tmp.Data());
    const std::string folder = p.Add("たろう");
    EXPECT_EQ(folder, (tmp.Path / "learners" / "たろう").string());
    EXPECT_EQ(p.FolderOf("たろう"), folder);
    EXPECT_EQ(p.Names(), (std::vector<std::string>{kFirstLearnerName, "たろう"}));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    {
        // Loading from an empty folder must not count as a problem, or OnProblem would fail the
        // test here.
        Session s(folder);
        EXPECT_EQ(s.Stores.Menus().Count(), 0);  // the window then installs the default menu
        EXPECT_EQ(s.Stores.Records().Count(), 0);
    }
    // The Session has saved by now, and what it saved must not have landed in the data folder
    // itself.
    ExpectLearnerFiles(tmp.Path, "first");
}

// Gives two learners different histories, takes the bytes of their files as the reference, and
// then switches back and forth to see that neither loading nor saving carries anything across.
TEST(Profiles, TwoLearnersHistoriesStayApartAcrossSwitches) {
    TempFolder tmp;
    TProfiles p(tmp.Data());
    p.Add("はなこ");
    const std::string first = p.FolderOf(kFirstLearnerName), hanako = p.FolderOf("はなこ");
    {
        Session s(first);
        s.Stores.Menus().Add(CreateDefaultMenu());
        // Others differs from run to run (0 and 1 here, 2 and 3 for はなこ), so a history that ended
        // up with the wrong learner could be told by its answers.
        s.Stores.AddRun(AnsweredRun(*CreateDefaultMenu(), {}, {.Others = 0}));
        s.Stores.AddRun(AnsweredRun(*CreateDefaultMenu(), {}, {.Others = 1}));
    }
    {
        Session s(hanako);
        s.Stores.Menus().Add(CreateDefaultMenu());
        s.Stores.AddRun(AnsweredRun(*CreateDefaultMenu(), {}, {.Others = 2}));
    }
    const std::string firstRecords = ReadAll(fs::path(first) / "records.dat");
    const std::string hanakoRecords = ReadAll(fs::path(hanako) / "records.dat");
    const std::string hanakoMenus = ReadAll(fs::path(hanako) / "menus.dat");
    // Guards the comparisons below: ReadAll gives an empty string for a missing file, and two
    // missing files would compare as equal.
    ASSERT_FALSE(firstRecords.empty());
    ASSERT_NE(firstRecords, hanakoRecords);

    // Each round loads and saves both learners without changing anything. Three rounds would also
    // bring out a file that grows or shifts a little with every save.
    for (int round = 0; round < 3; ++round) {
        {
            Session s(first);
            EXPECT_EQ(s.Stores.Records().Count(), 2);
        }
        {
            Session s(hanako);
            // ASSERT, because the next line reads record 0 and needs it to exist.
            ASSERT_EQ(s.Stores.Records().Count(), 1);
            EXPECT_EQ(s.Stores.Records().Records(0).GetAnswers(0), 2);
        }
    }
    EXPECT_EQ(ReadAll(fs::path(first) / "records.dat"), firstRecords);
    EXPECT_EQ(ReadAll(fs::path(hanako) / "records.dat"), hanakoRecords);
    EXPECT_EQ(ReadAll(fs::path(hanako) / "menus.dat"), hanakoMenus);

    // A run of one learner leaves the other's history as it was.
    {
        Session s(hanako);
        s.Stores.AddRun(AnsweredRun(*CreateDefaultMenu(), {}, {.Others = 3}));
    }
    EXPECT_EQ(ReadAll(fs::path(first) / "records.dat"), firstRecords);
    // This Session lasts to the end of the test. It is declared after tmp, so it saves before the
    // folder is removed.
    Session s(hanako);
    EXPECT_EQ(s.Stores.Records().Count(), 2);
}

// Covers the three kinds of rename: to a new name, which moves the folder, to the same name in
// another letter case, and of the first learner, who has no folder under "learners". The refused
// ones come last and must leave the files in place.
TEST(Profiles, RenameMovesTheLearnersFolder) {
    TempFolder tmp;
    WriteLearnerFiles(tmp.Path, "first");
    TProfiles p(tmp.Data());
    WriteLearnerFiles(p.Add("たろう"), "taro");
    WriteLearnerFiles(p.Add("Hana"), "hana");

    p.Rename("たろう", "じろう");
    EXPECT_FALSE(fs::exists(tmp.Path / "learners" / "たろう"));
    EXPECT_EQ(p.FolderOf("じろう"), (tmp.Path / "learners" / "じろう").string());
    ExpectLearnerFiles(p.FolderOf("じろう"), "taro");
    // The old name is gone at once and does not linger as a second way to the same folder.
    EXPECT_THROW(p.FolderOf("たろう"), EProfileError);

    // Letter case alone may change; the name found in any case is the learner.
    p.Rename("hana", "HANA");
    // Index 2 is where Hana was added, after the first learner and たろう. Renaming keeps the place
    // in the list.
    EXPECT_EQ(p.Names()[2], "HANA");
    ExpectLearnerFiles(tmp.Path / "learners" / "HANA", "hana");

    // The first learner's files are the data folder's: only the name changes.
    p.Rename(kFirstLearnerName, "おとうと");
    EXPECT_EQ(p.Names(), (std::vector<std::string>{"おとうと", "じろう", "HANA"}));
    EXPECT_EQ(p.FolderOf("おとうと"), tmp.Data());
    ExpectLearnerFiles(tmp.Path, "first");

    // The first refusal is for a name held by another learner, the second for a learner who does
    // not exist.
    EXPECT_THROW(p.Rename("じろう", "HANA"), EProfileError);
    EXPECT_THROW(p.Rename("だれ", "なにか"), EProfileError);
    ExpectLearnerFiles(p.FolderOf("じろう"), "taro");
}

// Removing deletes no files: the folder gets a new name beside the others, and that name must
// never hide or replace an earlier removal.
TEST(Profiles, RemoveMovesTheFolderAsideWhole) {
    TempFolder tmp;
    WriteLearnerFiles(tmp.Path, "first");
    TProfiles p(tmp.Data());
    WriteLearnerFiles(p.Add("たろう"), "taro");
    p.Add("はなこ");
    // A fixed moment lets the test work out the folder's name beforehand and remove twice within
    // the same second.
    const std::time_t when = 1765790000;

    const std::string aside = p.Remove("たろう", when);
    // The name starts with a dot, and Add refuses such names, so a learner can never be given a
    // folder that clashes with a removed one.
    EXPECT_EQ(aside, (tmp.Path / "learners" / (".removed-たろう-" + LocalStamp(when))).string());
    ExpectLearnerFiles(aside, "taro");
    EXPECT_FALSE(fs::exists(tmp.Path / "learners" / "たろう"));
    EXPECT_EQ(p.Names(), (std::vector<std::string>{kFirstLearnerName, "はなこ"}));
    EXPECT_THROW(p.FolderOf("たろう"), EProfileError);

    // The name is free again, and a second removal in the same second keeps the first one's folder.
    WriteLearnerFiles(p.Add("たろう"), "taro2");
    // The plain name is taken by the first removal, so the second gets "-2". Both folders are
    // checked below, since replacing the first would lose a learner's history.
    EXPECT_EQ(p.Remove("たろう", when), aside + "-2");
    ExpectLearnerFiles(aside, "taro");
    ExpectLearnerFiles(aside + "-2", "taro2");

    // The first learner cannot be removed at all, and an unknown name is refused in the same way.
    EXPECT_THROW(p.Remove(kFirstLearnerName, when), EProfileError);
    EXPECT_THROW(p.Remove("だれ", when), EProfileError);
    ExpectLearnerFiles(tmp.Path, "first");
    // A second object reads the list from disk, so this compares what was saved with what p holds
    // in memory.
    EXPECT_EQ(TProfiles(tmp.Data()).Names(), p.Names());
}

TEST(Profiles, RefusedNamesSayWhyAndChangeNothing) {
    TempFolder tmp;
    TProfiles p(tmp.Data());
    p.Add("taro");
    // Written in full-width letters, so that the full-width capitals in the table can show that
    // letter case is ignored there too.
    p.Add("ｈａｎａ");
    std::string tooLong, longest;
    // The limit counts characters, not bytes: 40 of these take 120 bytes in UTF-8 and are accepted
    // below, while 41 are refused.
    for (int i = 0; i < 41; ++i) tooLong += "あ";
    for (int i = 0; i < 40; ++i) longest += "い";
    struct Case {
        std::string name;
        const char* says;
    };
    // Each name comes with a piece of the message it must produce, so a name refused for the wrong
    // reason fails as well. The ideographic space U+3000 counts as a blank at either end. 𠮷 is
    // valid UTF-8 but has no CP932 code, and so gets a different message from the broken bytes
    // after it.
    const std::vector<Case> cases = {
        {"", "空"},
        {"/", "「/」"},
        {"a/b", "「/」"},
        {"a\\b", "「\\」"},
        {".", "「.」"},
        {"..", "「.」"},
        {".hidden", "「.」"},
        {"a\tb", "制御文字"},
        {std::string("a\x01", 2), "制御文字"},
        {"a\x7f", "制御文字"},
        {" たろう", "空白"},
        {"たろう ", "空白"},
        {"\u3000たろう", "空白"},
        {"𠮷", "CP932"},
        {"\xff\xfe", "UTF-8"},
        {tooLong, "40 文字"},
        {"TARO", "もういます"},
        {"ＨＡＮＡ", "もういます"},
        {kFirstLearnerName, "もういます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            p.Add(c.name);
            // Reached only when Add did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const EProfileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // Renaming a learner to their own name in another case is allowed.
        if (std::string(c.says) != "もういます") {
            EXPECT_THROW(p.Rename("taro", c.name), EProfileError);
        }
    }
    // Neither the list nor the folder may show a trace of the refused names, such as a folder
    // created before the check.
    EXPECT_EQ(p.Names(), (std::vector<std::string>{kFirstLearnerName, "taro", "ｈａｎａ"}));
    EXPECT_EQ(Entries(tmp.Path / "learners"), (std::vector<std::string>{"taro", "ｈａｎａ"}));

    // The edges that are allowed.
    p.Add(longest);
    // A blank is refused only at the ends, so one inside the name passes.
    p.Add("た ろう");
    p.Add("〜ゆき〜");
}

// A folder that is on disk but not on the list may hold someone's files, so neither Add nor Rename
// may adopt it or write into it.
TEST(Profiles, AFolderAlreadyThereIsNotTakenOver) {
    TempFolder tmp;
    TProfiles p(tmp.Data());
    // Made directly, not through Add, so the list knows nothing of it.
    fs::create_directories(tmp.Path / "learners" / "はなこ");
    WriteLearnerFiles(tmp.Path / "learners" / "はなこ", "old");
    EXPECT_THROW(p.Add("はなこ"), EProfileError);
    EXPECT_EQ(p.Count(), 1u);

    // Also not by renaming, whether or not the learner has a folder yet.
    WriteLearnerFiles(p.Add("たろう"), "taro");
    EXPECT_THROW(p.Rename("たろう", "はなこ"), EProfileError);
    // たろう stays on the list without a folder. Rename then has nothing to move, and the check of
    // the target has to refuse on its own instead of relying on a failed move.
    fs::remove_all(p.FolderOf("たろう"));
    EXPECT_THROW(p.Rename("たろう", "はなこ"), EProfileError);
    EXPECT_EQ(p.Names(), (std::vector<std::string>{kFirstLearnerName, "たろう"}));
    ExpectLearnerFiles(tmp.Path / "learners" / "はなこ", "old");
}

TEST(Profiles, AListThatCannotBeSavedUndoesTheChange) {
    TempFolder tmp;
    TProfiles p(tmp.Data());
    WriteLearnerFiles(p.Add("たろう"), "taro");
    p.RememberLearner("たろう");
    // A folder in the list's place: the list cannot be replaced, even by root.
    fs::remove(tmp.Path / "learners.txt");
    // The child "x" keeps the folder from being empty, so no file can be renamed over it.
    fs::create_directories(tmp.Path / "learners.txt" / "x");

    EXPECT_THROW(p.Add("はなこ"), EWriteError);
    // The new learner's folder must not stay behind when the list could not be written, or the
    // next try would be refused as a folder already there.
    EXPECT_FALSE(fs::exists(tmp.Path / "learners" / "はなこ"));
    EXPECT_THROW(p.Rename("たろう", "じろう"), EWriteError);
    EXPECT_THROW(p.Remove("たろう"), EWriteError);
    EXPECT_EQ(p.Names(), (std::vector<std::string>{kFirstLearnerName, "たろう"}));
    // A failed Remove would show here as a folder starting with ".removed-", a failed Rename as
    // じろう.
    EXPECT_EQ(Entries(tmp.Path / "learners"), std::vector<std::string>{"たろう"});
    ExpectLearnerFiles(p.FolderOf("たろう"), "taro");
    // The remembered name, written before the list failed, is the old one again.
    EXPECT_EQ(ReadAll(tmp.Path / "last-learner.txt"), "たろう\n");
    EXPECT_EQ(p.StartLearner(), "たろう");
}

// Makes every kind of change with one object, drops it, and reads the result with another, so only
// what reached the disk counts.
TEST(Profiles, TheListSurvivesARestart) {
    TempFolder tmp;
    {
        TProfiles p(tmp.Data());
        p.Add("たろう");
        p.Add("はなこ");
        p.Add("じろう");
        p.Rename(kFirstLearnerName, "かあさん");
        p.Remove("はなこ");
        p.Rename("じろう", "Jiro");
    }
    const TProfiles again(tmp.Data());
    EXPECT_EQ(again.Names(), (std::vector<std::string>{"かあさん", "たろう", "Jiro"}));
    // Any letter case finds the learner, but the path has the spelling of the list, which is the
    // one the folder has on disk.
    EXPECT_EQ(again.FolderOf("jiro"), (tmp.Path / "learners" / "Jiro").string());
    // One name to a line in list order. The first line is the learner who owns the data folder
    // itself.
    EXPECT_EQ(ReadAll(tmp.Path / "learners.txt"), "かあさん\nたろう\nJiro\n");
    EXPECT_EQ(LearnerTitle(again, "jiro"), "Sorvenna — Jiro");
    // The temporary folder lives until the end of this statement, so it still exists while the
    // list is read. With no list there, the title is the bare program name.
    EXPECT_EQ(LearnerTitle(TProfiles(TempFolder().Data()), kFirstLearnerName), "Sorvenna");
}

TEST(Profiles, AListEditedByHandIsReadOrRefusedByLine) {
    TempFolder tmp;
    // A BOM, CRLF line ends and a blank line are all passed over, leaving two names.
    WriteAll(tmp.Path / "learners.txt", "\xEF\xBB\xBFかあさん\r\n\r\nたろう\r\n");
    EXPECT_EQ(TProfiles(tmp.Data()).Names(), (std::vector<std::string>{"かあさん", "たろう"}));

    WriteAll(tmp.Path / "learners.txt", "かあさん\nたろう\nタロウ\nTaro\ntaro\n");
    try {
        TProfiles p(tmp.Data());
        ADD_FAILURE() << "a name used twice was read";
    } catch (const EReadError& e) {
        EXPECT_NE(std::string(e.what()).find("5 行目"), std::string::npos) << e.what();
    }
}

TEST(Profiles, ResolveProfileFolderFindsTheLearnerOrSaysWhoIsMissing) {
    TempFolder tmp;
    EXPECT_EQ(ResolveProfileFolder(tmp.Data(), kFirstLearnerName), tmp.Data());
    // This object is gone by the end of the line, so the calls below depend on the list it wrote.
    TProfiles(tmp.Data()).Add("Taro");
    EXPECT_EQ(ResolveProfileFolder(tmp.Data(), "taro"), (tmp.Path / "learners" / "Taro").string());
    try {
        ResolveProfileFolder(tmp.Data(), "じろう");
        ADD_FAILURE() << "an unknown learner was found";
    } catch (const EProfileError& e) {
        EXPECT_NE(std::string(e.what()).find("「じろう」はいません"), std::string::npos) << e.what();
    }
    // A name that Add could never accept is reported with the same type as an unknown learner, so
    // callers need only one handler.
    EXPECT_THROW(ResolveProfileFolder(tmp.Data(), "𠮷"), EProfileError);
}

}  // namespace

namespace {

TEST(LastLearner, RememberedAcrossStarts) {
    TempFolder tmp;
    // Nothing has been remembered yet, so the program starts with the first learner.
    EXPECT_EQ(TProfiles(tmp.Data()).StartLearner(), kFirstLearnerName);
    {
        TProfiles p(tmp.Data());
        p.Add("たろう");
        p.Add("Hana");
        // Adding a learner does not choose them. Only RememberLearner does that.
        EXPECT_EQ(p.StartLearner(), kFirstLearnerName);
        // Given as "hana" but kept as "Hana", the spelling of the list, both in memory and in the
        // file checked below.
        p.RememberLearner("hana");
        EXPECT_EQ(p.StartLearner(), "Hana");
        // A name not on the list is refused, and the earlier choice stays.
        EXPECT_THROW(p.RememberLearner("じろう"), EProfileError);
        EXPECT_EQ(p.StartLearner(), "Hana");
    }
    EXPECT_EQ(TProfiles(tmp.Data()).StartLearner(), "Hana");
    EXPECT_EQ(ReadAll(tmp.Path / "last-learner.txt"), "Hana\n");
    TProfiles(tmp.Data()).RememberLearner("たろう");
    EXPECT_EQ(TProfiles(tmp.Data()).StartLearner(), "たろう");

    // Edited by hand: any letter case, a BOM, CRLF; a learner not on the list is none.
    const struct {
        const char* file;
        const char* start;
    } cases[] = {
        {"\xEF\xBB\xBFhana\r\n", "Hana"},  {"HANA", "Hana"}, {"じろう\n", kFirstLearnerName}, {"", kFirstLearnerName},
        {"\xff\xfe\n", kFirstLearnerName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Only this file is replaced from case to case. The list keeps たろう and Hana, and a new
        // TProfiles reads both each time.
        WriteAll(tmp.Path / "last-learner.txt", c.file);
        EXPECT_EQ(TProfiles(tmp.Data()).StartLearner(), c.start);
    }
}

// The remembered name has to follow every change to its learner, in memory and on disk, or the
// next start would look for someone who is gone.
TEST(LastLearner, FollowsARenameAndIsForgottenOnRemoval) {
    TempFolder tmp;
    {
        TProfiles p(tmp.Data());
        p.Add("たろう");
        p.Add("Hana");
        p.RememberLearner("たろう");
        p.Rename("Hana", "はなこ");  // not the remembered one
        p.Rename("たろう", "じろう");
        EXPECT_EQ(p.StartLearner(), "じろう");
    }
    EXPECT_EQ(TProfiles(tmp.Data()).StartLearner(), "じろう");
    {
        TProfiles p(tmp.Data());
        p.Rename("じろう", "JIRO");
        p.Rename("jiro", "Jiro");  // letter case alone
        // The first learner can be remembered and renamed too, although no folder moves in that
        // case.
        p.RememberLearner(kFirstLearnerName);
        p.Rename(kFirstLearnerName, "かあさん");
        EXPECT_EQ(p.StartLearner(), "かあさん");
    }
    {
        TProfiles p(tmp.Data());
        EXPECT_EQ(p.StartLearner(), "かあさん");
        p.RememberLearner("jiro");
        p.Remove("Jiro");
        // The choice falls back to the first learner under their present name, かあさん, not to the
        // built-in one.
        EXPECT_EQ(p.StartLearner(), "かあさん");
        // A new learner of the same name is someone else.
        p.Add("Jiro");
        EXPECT_EQ(p.StartLearner(), "かあさん");
    }
    // Read anew from disk: the removed learner must be forgotten there too, not just in the object
    // that removed them.
    EXPECT_EQ(TProfiles(tmp.Data()).StartLearner(), "かあさん");
}

TEST(LastLearner, AFailedWriteSaysSoAndChangesNothing) {
    TempFolder tmp;
    TProfiles p(tmp.Data());
    WriteLearnerFiles(p.Add("たろう"), "taro");
    p.Add("Hana");
    p.RememberLearner("たろう");
    // A folder in the file's place: it cannot be replaced, even by root.
    fs::remove(tmp.Path / "last-learner.txt");
    // Not empty because of "x", so writing the remembered name has to fail while the list can
    // still be saved.
    fs::create_directories(tmp.Path / "last-learner.txt" / "x");

    EXPECT_THROW(p.RememberLearner("Hana"), EWriteError);
    // The object answers from memory here, since the file is no longer readable. The failed write
    // must not have changed that memory to Hana.
    EXPECT_EQ(p.StartLearner(), "たろう");
    // The rename of the remembered learner is undone whole.
    EXPECT_THROW(p.Rename("たろう", "じろう"), EWriteError);
    EXPECT_EQ(p.Names(), (std::vector<std::string>{kFirstLearnerName, "たろう", "Hana"}));
    // A fresh read of the list agrees with p, so the undo reached the file as well as the object.
    EXPECT_EQ(TProfiles(tmp.Data()).Names(), p.Names());
    ExpectLearnerFiles(tmp.Path / "learners" / "たろう", "taro");
    EXPECT_EQ(p.StartLearner(), "たろう");
    // Other learners are renamed as ever; the unreadable file is no learner.
    p.Rename("Hana", "はなこ");
    // The rename of Hana went through because she is not the remembered learner, so her rename
    // does not depend on that file.
    EXPECT_EQ(TProfiles(tmp.Data()).StartLearner(), kFirstLearnerName);
}

}  // namespace
