// The menu store and the record store with their files: the byte layout the
// files have always had (so older files keep loading), round trips,
// notifications, damaged files, failed saves.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <ctime>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>

#include "DataFileError.h"
#include "Errors.h"
#include "FileStream.h"
#include "store_support.h"
#include "uTrainer.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

using namespace store_support;
using Reason = EDataFileError::TReason;

namespace {

// What differs between the two files; the typed tests below run on both.
struct MenuFile {
    using Store = TMenuManager;
    static constexpr const char* kName = "menus.dat";
    static constexpr int kLoadNotifications = 2;        // its Clear, then the end of the load
    static constexpr int kFailedLoadNotifications = 1;  // its Clear only
    // A menu file with a negative count loads as an empty store, while a record file with one is
    // refused. NegativeCount picks its branch by this flag.
    static constexpr bool kNegativeCountIsError = false;

    // The expected bytes of each menu, in the order in which Fill adds them. Both draw on
    // TrickyMenus, and ExpectEntries compares by index, so the two must keep the same order.
    static std::vector<Bytes> Entries() {
        std::vector<Bytes> entries;
        for (const auto& m : TrickyMenus()) entries.push_back(StreamForm(*m));
        return entries;
    }
    static void Fill(Store& s) {
        for (auto& m : TrickyMenus()) s.Add(std::move(m));
    }
    static Bytes EntryOf(const Store& s, int32_t i) { return StreamForm(s.Menus(i)); }
    // A menu whose chord count is negative.
    static Bytes InvalidEntry() { return Builder().I32(1).I32(0).I32(-1).b; }
    // Some 256 KiB that do not compress.
    static void FillBig(Store& s) {
        auto m = std::make_unique<TTrainingMenu>();
        m->SetText(Incompressible(256 * 1024));
        s.Add(std::move(m));
    }
    // Xorshift from a fixed start gives the same noise-like bytes on each call, which deflate
    // cannot shrink to any real degree. The saved file therefore stays well above the 64 KiB that
    // the file size tests rely on.
    static std::string Incompressible(size_t n) {
        std::string text(n, '\0');
        // The start must not be 0: shifting and xoring 0 gives 0 for ever, and the text would
        // compress to almost nothing.
        uint32_t x = 2463534242u;
        for (char& c : text) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            c = static_cast<char>(x);
        }
        return text;
    }
};

struct RecordFile {
    using Store = TRecordManager;
    static constexpr const char* kName = "records.dat";
    // The record store announces a load once, at its end, and a failed load not at all, unlike the
    // menu store with its extra notification from Clear.
    static constexpr int kLoadNotifications = 1;
    static constexpr int kFailedLoadNotifications = 0;
    static constexpr bool kNegativeCountIsError = true;

    static std::vector<Bytes> Entries() {
        std::vector<Bytes> entries;
        // In the file a run is its date as a double followed by the record, so the date has to be
        // put before the record's own bytes.
        for (const TrickyRun& r : TrickyRuns()) entries.push_back(Builder().F64(r.date).Add(StreamForm(*r.rec)).b);
        return entries;
    }
    static void Fill(Store& s) {
        for (const TrickyRun& r : TrickyRuns()) s.AddRecord(*r.rec, r.date);
    }
    static Bytes EntryOf(const Store& s, int32_t i) {
        return Builder().F64(s.Dates(i)).Add(StreamForm(s.Records(i))).b;
    }
    // A record whose answer lies outside its menu's answers.
    static Bytes InvalidEntry() {
        // Date 1.5 and one question answered with 99, then a menu of one question, no text and one
        // chord: note 60 with the answer "A". With a single answer on the menu, 99 cannot be
        // valid.
        return Builder().F64(1.5).I32(1).I32(0).I32(99).I32(1).I32(0).I32(1).I32(1).I32(60).I32(1).Raw("A", 1).b;
    }
    // A record is saved together with its menu, so a long menu text makes the run itself big. The
    // chord, the length of 1 and the one answer complete the record.
    static void FillBig(Store& s) {
        TTrainingMenu m;
        m.SetText(MenuFile::Incompressible(256 * 1024));
        m.AddChord({60}, "A");
        m.SetLen(1);
        TTestRecord r;
        r.SetMenu(m);
        r.SetAnswers(0, 0);
        s.AddRecord(r, 2.0);
    }
};

// The count is written as given, whatever number of entries follows, so a file can announce more
// than it holds: Content(n, e, 0, 2) says n and carries two. Its size also serves as the offset at
// which the next entry starts, 4 bytes for the count plus the entries before.
Bytes Content(int32_t count, const std::vector<Bytes>& entries, size_t from = 0, size_t to = SIZE_MAX) {
    Builder b;
    b.I32(count);
    for (size_t i = from; i < std::min(to, entries.size()); ++i) b.Add(entries[i]);
    return b.b;
}

// Count, then every entry, each as its own part of a hand-made stream.
std::vector<Bytes> Parts(int32_t count, const std::vector<Bytes>& entries, size_t upTo = SIZE_MAX) {
    // The count is part 0, so part k is entry k counted from 1, and cuts[2] as filled by Deflate
    // marks the compressed position after entry 2.
    std::vector<Bytes> parts{Builder().I32(count).b};
    for (size_t i = 0; i < std::min(upTo, entries.size()); ++i) parts.push_back(entries[i]);
    return parts;
}

// Each typed test gets a folder of its own, a store with a listener attached and the expected
// bytes of every entry. The tests reach these members through this-> because the base class
// depends on the template parameter.
template <class F>
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        entries = F::Entries();
        // The listener is attached before anything is added, so Fill is recorded in seen as well.
        // Tests that count the notifications of a load clear seen just before it.
        store.SetOnChange([this](void* sender) {
            EXPECT_EQ(sender, &store);
            seen.push_back(store.Count());
        });
    }
    std::string Path() const { return dir / F::kName; }
    void ExpectEntries(size_t n) {
        // The ASSERT leaves only this helper, but it does so before the loop could ask the store
        // for entries it does not have.
        ASSERT_EQ(store.Count(), static_cast<int32_t>(n));
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(F::EntryOf(store, static_cast<int32_t>(i)), entries[i]) << i;
    }

    TempDir dir;
    typename F::Store store;
    std::vector<int32_t> seen;  // the Count the listener saw at each notification
    std::vector<Bytes> entries;
};

using Files = ::testing::Types<MenuFile, RecordFile>;
TYPED_TEST_SUITE(DataFileTest, Files);

// Saves, loads and saves again. The raw bytes are compared with a count and entries joined by the
// test itself, so a mistake that saving and loading share in that framing cannot cancel out.
TYPED_TEST(DataFileTest, RoundTripKeepsEveryByte) {
    typename TypeParam::Store source;
    TypeParam::Fill(source);
    source.SaveToFile(this->Path());
    const Bytes file = ReadFile(this->Path());
    ASSERT_GE(file.size(), 2u);
    EXPECT_EQ(file[0], 0x78);  // deflate, 32 KiB window
    EXPECT_EQ(file[1], 0x9C);  // default level, no dictionary
    const Inflated inflated = Inflate(file);
    EXPECT_TRUE(inflated.streamEnd);
    EXPECT_EQ(inflated.bytesAfter, 0u);
    const Bytes raw = Content(static_cast<int32_t>(this->entries.size()), this->entries);
    EXPECT_EQ(inflated.raw, raw);
    EXPECT_EQ(file, Compress2(raw));  // zlib's own level-6 stream, byte for byte

    TypeParam::Fill(this->store);  // a load replaces, it never merges
    this->seen.clear();
    this->store.LoadFromFile(this->Path());
    EXPECT_EQ(this->seen.size(), static_cast<size_t>(TypeParam::kLoadNotifications));
    EXPECT_EQ(this->seen.back(), static_cast<int32_t>(this->entries.size()));
    this->ExpectEntries(this->entries.size());

    this->store.SaveToFile(this->Path());
    EXPECT_EQ(ReadFile(this->Path()), file);
    EXPECT_EQ(this->dir.Names(), std::vector<std::string>{TypeParam::kName});
}

TYPED_TEST(DataFileTest, EmptyStoreIsFourZeroBytes) {
    this->store.SaveToFile(this->Path());
    EXPECT_EQ(Inflate(ReadFile(this->Path())).raw, (Bytes{0, 0, 0, 0}));
    this->store.LoadFromFile(this->Path());
    EXPECT_EQ(this->store.Count(), 0);
    // The parentheses build a list of zeros, {0, 0} for menus and {0} for records. Braces would
    // make a two-element list out of the number and the 0.
    EXPECT_EQ(this->seen, std::vector<int32_t>(TypeParam::kLoadNotifications, 0));
}

TYPED_TEST(DataFileTest, NegativeCount) {
    WriteFile(this->Path(), Deflate({Builder().I32(-5).b}));
    // Filled beforehand, so a Count of 0 at the end proves that the load emptied the store, with
    // or without an error.
    TypeParam::Fill(this->store);
    this->seen.clear();
    if (TypeParam::kNegativeCountIsError) {
        try {
            this->store.LoadFromFile(this->Path());
            FAIL() << "a negative record count must fail";
        } catch (const EDataFileError& e) {
            EXPECT_EQ(e.Reason, Reason::Invalid);
            EXPECT_EQ(e.Entry, 0);
            EXPECT_EQ(e.Kept, 0);
        }
        EXPECT_EQ(this->seen.size(), static_cast<size_t>(TypeParam::kFailedLoadNotifications));
    } else {
        this->store.LoadFromFile(this->Path());  // no error: an empty store, both notifications
        EXPECT_EQ(this->seen, std::vector<int32_t>(TypeParam::kLoadNotifications, 0));
    }
    EXPECT_EQ(this->store.Count(), 0);
}

TYPED_TEST(DataFileTest, DamagedFilesKeepTheEntriesReadInFull) {
    const std::vector<Bytes>& e = this->entries;
    const int32_t n = static_cast<int32_t>(e.size());
    // The cases damage entry 3, and one entry more makes sure that valid data follows it, which
    // must not be picked up after the fault.
    ASSERT_GE(n, 4);
    struct Case {
        const char* what;
        std::function<std::optional<Bytes>()> file;  // nullopt: no file at all
        int32_t kept;
        int32_t entry;  // the entry that failed, 0 for the file or its count
        Reason reason;
    };
    const std::vector<Case> cases = {
        {"no file", [] { return std::nullopt; }, 0, 0, Reason::File},
        {"empty file", [] { return Bytes{}; }, 0, 0, Reason::Truncated},
        {"not zlib", [] { return Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}; }, 0, 0,
         Reason::Compressed},
        {"corrupt deflate data at the start",
         [] {
             return Bytes{0x78, 0x9C, 0xFF, 0xFF, 0xFF};
         },
         0, 0, Reason::Compressed},
        {"compressed file cut after 2 entries",
         [&] {
             std::vector<size_t> cuts;
             Bytes f = Deflate(Parts(n, e), Ending::Open, &cuts);
             // cuts[0] follows the count, so cuts[2] is the end of entry 2. The cut falls on the
             // boundary: two entries are complete and nothing of the third has arrived.
             f.resize(cuts[2]);
             return f;
         },
         2, 3, Reason::Truncated},
        {"compressed file cut inside entry 3",
         [&] {
             std::vector<size_t> cuts;
             Bytes f = Deflate(Parts(n, e), Ending::Finish, &cuts);
             // Half-way between the ends of entries 2 and 3: with ends at 100 and 140 the file is
             // cut to 120 bytes.
             f.resize(cuts[2] + (cuts[3] - cuts[2]) / 2);
             return f;
         },
         2, 3, Reason::Truncated},
        {"uncompressed data ends inside entry 3",
         [&] {
             Bytes raw = Content(n, e, 0, 2);
             raw.insert(raw.end(), e[2].begin(), e[2].begin() + static_cast<std::ptrdiff_t>(e[2].size() / 2));
             // Here the zlib stream itself ends properly and only the entry is short, so the fault
             // shows in the inflated data and not in the file's length.
             return Deflate({raw});
         },
         2, 3, Reason::Truncated},
        {"corrupt deflate data after 2 entries", [&] { return Deflate(Parts(n, e, 2), Ending::Garbage); }, 2, 3,
         Reason::Compressed},
        {"count 1000 in a small file", [&] { return Deflate(Parts(1000, e, 2)); }, 2, 3, Reason::Truncated},
        {"count 2^31-1, beyond the limit", [&] { return Deflate(Parts(INT32_MAX, e, 2)); }, 0, 0, Reason::TooLarge},
        {"invalid entry 3",
         [&] {
             // The faulty entry is put between 2 and 3 and the real entries follow it. Exactly 2
             // may be kept, since a reader that skipped the fault would go on and keep more.
             std::vector<Bytes> parts = Parts(n, e, 2);
             parts.push_back(TypeParam::InvalidEntry());
             for (size_t i = 2; i < e.size(); ++i) parts.push_back(e[i]);
             return Deflate(parts);
         },
         2, 3, Reason::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(this->Path());
        if (auto bytes = c.file()) WriteFile(this->Path(), *bytes);
        // The store is full before each load, so entries left from before would show as a wrong
        // Count.
        TypeParam::Fill(this->store);
        this->seen.clear();
        try {
            this->store.LoadFromFile(this->Path());
            ADD_FAILURE() << "loaded";
            continue;
        } catch (const EDataFileError& err) {
            EXPECT_EQ(err.Reason, c.reason) << err.what();
            EXPECT_EQ(err.Kept, c.kept);
            EXPECT_EQ(err.Entry, c.entry);
            EXPECT_NE(std::string(err.what()).find(TypeParam::kName), std::string::npos) << err.what();
            EXPECT_FALSE(err.Cause.empty());
            if (c.entry > 0) {
                // EntryOffset counts uncompressed bytes: 4 for the count plus the entries kept.
                // With 2 kept it is where entry 3 starts, and the fault itself can only lie there
                // or later.
                EXPECT_EQ(err.EntryOffset, Content(n, e, 0, static_cast<size_t>(c.kept)).size());
                EXPECT_GE(err.Offset, err.EntryOffset);
            }
        }
        this->ExpectEntries(static_cast<size_t>(c.kept));
        EXPECT_EQ(this->seen.size(), static_cast<size_t>(TypeParam::kFailedLoadNotifications));
    }
}

// After the last entry the load reads on to the stream's end (a bounded
// amount) and checks the Adler-32, which covers the entries too. A fault there
// fails the load with every entry kept.
TYPED_TEST(DataFileTest, TheChecksumAfterTheLastEntryIsChecked) {
    const std::vector<Bytes>& e = this->entries;
    const int32_t n = static_cast<int32_t>(e.size());
    const Bytes content = Content(n, e);
    // The content with one byte of an entry changed, deflated with the
    // Adler-32 of the original content: a bit flipped on the disk inside an
    // entry that still reads as a valid entry.
    auto flippedInEntry = [&] {
        Bytes changed = content;
        // Content(n, e, 0, 1).size() is where entry 2 starts: 4 bytes of count plus entry 1.
        // Adding the entry's size less 1 gives its last byte.
        const size_t at = Content(n, e, 0, 1).size() + e[1].size() - 1;  // the last byte of entry 2
        changed[at] ^= 0x01;
        Bytes f = Deflate({changed});
        const uLong sum = adler32(adler32(0, nullptr, 0), content.data(), static_cast<uInt>(content.size()));
        // A zlib stream ends with its Adler-32, high byte first. For k = 0 the shift is 24 and for
        // k = 3 it is 0, so the four bytes replace the valid checksum that Deflate wrote for the
        // changed content.
        for (int k = 0; k < 4; ++k) f[f.size() - 4 + k] = static_cast<uint8_t>(sum >> (24 - 8 * k));
        return f;
    };
    struct Case {
        const char* what;
        std::function<Bytes()> file;
        std::optional<Reason> failure;  // nullopt: loads
        int32_t count;                  // entries in the store afterwards (as written, but for the flipped one)
    };
    // A fault behind the entries fails the load, yet extra data there is allowed up to exactly 1
    // MiB, whether it is filler or entries beyond a smaller count. Four bytes behind the end of
    // the zlib stream do not fail it either.
    const std::vector<Case> cases = {
        {"a byte flipped inside an entry", flippedInEntry, Reason::Compressed, n},
        {"a wrong Adler-32",
         [&] {
             Bytes f = Deflate({content});
             f.back() ^= 0x55;
             return f;
         },
         Reason::Compressed, n},
        {"corrupt deflate data after the entries", [&] { return Deflate(Parts(n, e), Ending::Garbage); },
         Reason::Compressed, n},
        {"no end of stream, no Adler-32", [&] { return Deflate(Parts(n, e), Ending::Open); }, Reason::Truncated, n},
        {"more than 1 MiB after the entries",
         [&] {
             Bytes raw = content;
             raw.insert(raw.end(), (1 << 20) + 1, 0);
             return Deflate({raw});
         },
         Reason::TooLarge, n},
        {"1 MiB after the entries",
         [&] {
             Bytes raw = content;
             raw.insert(raw.end(), 1 << 20, 0xEE);
             return Deflate({raw});
         },
         std::nullopt, n},
        {"a count smaller than the entries", [&] { return Deflate(Parts(2, e)); }, std::nullopt, 2},
        {"bytes after the zlib stream",
         [&] {
             Bytes f = Deflate({content});
             f.insert(f.end(), {'t', 'a', 'i', 'l'});
             return f;
         },
         std::nullopt, n},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(this->Path(), c.file());
        this->seen.clear();
        try {
            this->store.LoadFromFile(this->Path());
            EXPECT_FALSE(c.failure) << "loaded";
            EXPECT_EQ(this->seen.size(), static_cast<size_t>(TypeParam::kLoadNotifications));
        } catch (const EDataFileError& err) {
            ASSERT_TRUE(c.failure) << err.what();
            EXPECT_EQ(err.Reason, *c.failure) << err.what();
            EXPECT_TRUE(err.AfterEntries);
            // 0 because no entry is to blame: all n are kept, and EntryOffset points just past the
            // last of them.
            EXPECT_EQ(err.Entry, 0);
            EXPECT_EQ(err.Kept, n);
            EXPECT_EQ(err.EntryOffset, content.size());
            EXPECT_NE(std::string(err.what()).find(TypeParam::kName), std::string::npos) << err.what();
            EXPECT_EQ(this->seen.size(), static_cast<size_t>(TypeParam::kFailedLoadNotifications));
        }
        // The flipped entry loads but no longer equals its expected bytes, so only the number of
        // entries can be compared.
        if (std::string(c.what).find("flipped") != std::string::npos) {
            EXPECT_EQ(this->store.Count(), c.count);
        } else {
            this->ExpectEntries(static_cast<size_t>(c.count));
        }
    }
}

// The uncompressed data may reach its limit but not pass it, wherever the
// first byte beyond it lies. The files' limit is 1 GiB; a small one stands in.
TEST(ReadDataStream, TheInflatedSizeMayReachItsLimitButNotPassIt) {
    constexpr uint64_t kLimit = 200'000;  // a few of the reader's 64 KiB windows
    struct Case {
        const char* what;
        // 4 bytes of count plus 4 * 49,999 make exactly 200,000, which reads. One trailing byte
        // makes 200,001 and is refused only after all 4 entries were kept.
        size_t entryBytes;            // each of the 4 entries
        size_t trailing;              // bytes after the last entry
        std::optional<int32_t> kept;  // nullopt: reads
    } cases[] = {
        {"exactly the limit", 49'999, 0, std::nullopt},
        {"one byte beyond, after the entries", 49'999, 1, 4},
        {"far beyond, inside the entries", 100'000, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMemoryStream file(Deflate({Builder().I32(4).Add(Bytes(4 * c.entryBytes + c.trailing, 0x5A)).b}));
        std::vector<char> entry(c.entryBytes);
        auto readEntry = [&](TStream& s, int32_t) { s.ReadBuffer(entry.data(), entry.size()); };
        try {
            EXPECT_EQ(ReadDataStream(file, "test.dat", "項目", true, readEntry, nullptr, INT32_MAX, kLimit), 4);
            EXPECT_FALSE(c.kept) << "read";
        } catch (const EDataFileError& e) {
            ASSERT_TRUE(c.kept) << e.what();
            EXPECT_EQ(e.Reason, Reason::TooLarge) << e.what();
            EXPECT_EQ(e.Kept, *c.kept);
        }
    }
}

// A save that fails leaves the old file whole and no temporary behind.
TYPED_TEST(DataFileTest, FailedSaveKeepsTheOldFile) {
    typename TypeParam::Store old, big;
    TypeParam::Fill(old);
    TypeParam::FillBig(big);
    struct Case {
        const char* what;
        std::function<std::string(TempDir&)> prepare;  // returns the path to save to
        // Runs right after the failed save. The file size limit holds for the whole process, and
        // later writes, those of other tests included, would fail if it stayed.
        std::function<void()> undo;
    };
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    const std::vector<Case> cases = {
        {"the folder is missing", [](TempDir& d) { return d / "missing/sub/file.dat"; }, [] {}},
        {"the target is a folder",
         [](TempDir& d) {
             std::filesystem::create_directory(d / TypeParam::kName);
             return d / TypeParam::kName;
         },
         [] {}},
        {"the disk is full half-way (file size limit)",
         [&](TempDir& d) {
             old.SaveToFile(d / TypeParam::kName);
             // Passing the limit raises SIGXFSZ, which ends the process by default. Ignored, the
             // write fails with an error instead, and the save can report it.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = saved;
             // 64 KiB is well under the 256 KiB that FillBig cannot compress. Only the soft limit
             // is lowered, so the old value can be set again without privileges.
             small.rlim_cur = 64 * 1024;
             setrlimit(RLIMIT_FSIZE, &small);
             return d / TypeParam::kName;
         },
         [&] { setrlimit(RLIMIT_FSIZE, &saved); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const std::string path = c.prepare(d);
        const std::vector<std::string> namesBefore = d.Names();
        std::optional<Bytes> before;
        if (std::filesystem::is_regular_file(path)) before = ReadFile(path);
        EXPECT_THROW(big.SaveToFile(path), EWriteError);
        c.undo();
        EXPECT_EQ(d.Names(), namesBefore);  // no temporary left
        if (before) {
            EXPECT_EQ(ReadFile(path), *before);
        }
    }
}

TYPED_TEST(DataFileTest, SaveKeepsTheFilePermissions) {
    TypeParam::Fill(this->store);
    // umask can only be read by setting it, so it is put back at once.
    const mode_t mask = umask(022);
    umask(mask);
    this->store.SaveToFile(this->Path());
    namespace fs = std::filesystem;
    EXPECT_EQ(static_cast<mode_t>(fs::status(this->Path()).permissions()), 0666 & ~mask);
    // A save renames a new file into place, so the old mode has to be carried over. With the
    // common mask 022 a fresh file would be 0644, and 0640 shows that the mode came from the old
    // one.
    fs::permissions(this->Path(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    this->store.SaveToFile(this->Path());
    EXPECT_EQ(static_cast<mode_t>(fs::status(this->Path()).permissions()), 0640u);
}

TEST(SaveFileAtomically, AFailingWriterLeavesTheOldFile) {
    struct Case {
        const char* what;
        size_t bytesBeforeFailure;
    } cases[] = {{"at once", 0}, {"after 1 MiB reached the file", 1 << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        const std::string path = d / "records.dat";
        WriteFile(path, {'o', 'l', 'd'});
        try {
            SaveZlibFileAtomically(path, [&](TStream& s) {
                const Bytes chunk = Builder().I32(7).b;
                // i counts uncompressed bytes and moves by 4, so the second case makes 262,144
                // writes before it throws.
                for (size_t i = 0; i < c.bytesBeforeFailure; i += chunk.size()) s.WriteBuffer(chunk.data(), 4);
                throw std::runtime_error("injected");
            });
            ADD_FAILURE() << "saved";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "injected");
        }
        EXPECT_EQ(ReadFile(path), (Bytes{'o', 'l', 'd'}));
        EXPECT_EQ(d.Names(), std::vector<std::string>{"records.dat"});
    }
}

TEST(SaveFileAtomically, ASymlinkStaysAndItsTargetIsReplaced) {
    TempDir d;
    std::filesystem::create_directory(d / "real");
    WriteFile(d / "real/menus.dat", {'o', 'l', 'd'});
    // The link is relative to its own folder, so the save has to resolve it from there and not
    // from the working directory.
    std::filesystem::create_symlink("real/menus.dat", d / "menus.dat");
    TMenuManager store;
    store.Add(CreateDefaultMenu());
    store.SaveToFile(d / "menus.dat");
    EXPECT_TRUE(std::filesystem::is_symlink(d / "menus.dat"));
    EXPECT_EQ(ReadFile(d / "real/menus.dat"), ReadFile(d / "menus.dat"));
    TMenuManager loaded;
    loaded.LoadFromFile(d / "menus.dat");
    // One menu read through the link shows that the new data replaced the three old bytes, which
    // are no zlib stream.
    EXPECT_EQ(loaded.Count(), 1);
    EXPECT_EQ(d.Names(), (std::vector<std::string>{"menus.dat", "real"}));
}

// Only the final flush fails (the file size limit lies just below the new
// file's size, so every earlier write fits): the old file must stay as it
// was, which it only does when the rename waits for a successful flush.
TEST(SaveFileAtomically, AFailingLastFlushLeavesTheOldFile) {
    TempDir d;
    const std::string path = d / "records.dat";
    TRecordManager old, bigger;
    for (const TrickyRun& r : TrickyRuns()) old.AddRecord(*r.rec, r.date);
    RecordFile::FillBig(bigger);
    old.SaveToFile(path);
    const Bytes before = ReadFile(path);
    // A trial save gives the compressed size. The same store compresses to the same bytes again,
    // so the limit below can be set against this size.
    bigger.SaveToFile(d / "probe.dat");
    const auto size = static_cast<rlim_t>(std::filesystem::file_size(d / "probe.dat"));
    std::filesystem::remove(d / "probe.dat");
    ASSERT_GT(size, 64u * 1024);  // beyond the stdio buffer: earlier writes reach the file
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the last byte is over the limit, so nothing fails until the end of the file is written
    // out.
    small.rlim_cur = size - 1;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    try {
        bigger.SaveToFile(path);
    } catch (const EWriteError& e) {
        message = e.what();
    }
    // The limit goes back before the ASSERT, which would otherwise return from the test with the
    // whole process still limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_FALSE(message.empty()) << "saved";
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(d.Names(), std::vector<std::string>{"records.dat"});
    // The message names the file the user knows, not the temporary.
    EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
    EXPECT_EQ(message.find(".tmp-"), std::string::npos) << message;
}

// The order that makes a save survive a crash or a power loss at any moment:
// all data written, then synced, then renamed, then the folder synced.
TEST(SaveFileAtomically, StepsComeInTheOrderThatSurvivesAPowerLoss) {
    TempDir d;
    std::vector<std::string> steps;
    // The hook refers to the local steps, so it must be cleared before the test returns.
    SetSaveStepHook([&](const char* step) { steps.push_back(step); });
    SaveFileAtomically(d / "menus.dat", [&](TStream& s) {
        steps.push_back("data");
        s.WriteInt32(1);
    });
    try {
        // This writer throws before any step is announced, so the save adds nothing to steps and
        // only "failed" follows: data that failed is never renamed into place.
        SaveFileAtomically(d / "menus.dat", [&](TStream&) { throw std::runtime_error("injected"); });
    } catch (const std::runtime_error&) {
        steps.push_back("failed");
    }
    SetSaveStepHook(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"data", "write", "sync", "rename", "dirsync", "failed"}));
}

TEST(SaveFileAtomically, ADanglingSymlinkIsWrittenAtItsTarget) {
    struct Case {
        const char* what;
        const char* link;  // relative to the folder
        const char* target;
    } cases[] = {
        {"relative", "real/records.dat", "real/records.dat"},
        {"a chain of two", "second", "real/records.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        std::filesystem::create_directory(d / "real");
        // In the chain case records.dat points to second, which points to real/records.dat, so
        // following a single link would not reach the target.
        if (std::string(c.link) == "second") std::filesystem::create_symlink("real/records.dat", d / "second");
        std::filesystem::create_symlink(c.link, d / "records.dat");
        TRecordManager store;
        for (const TrickyRun& r : TrickyRuns()) store.AddRecord(*r.rec, r.date);
        store.SaveToFile(d / "records.dat");
        EXPECT_TRUE(std::filesystem::is_symlink(d / "records.dat"));
        ASSERT_TRUE(std::filesystem::is_regular_file(d / c.target));
        TRecordManager loaded;
        loaded.LoadFromFile(d / "records.dat");
        EXPECT_EQ(loaded.Count(), store.Count());
    }
}

// Temporary files of killed saves: removed once old and orphaned, never
// while their process may still be writing them.
TEST(RemoveStaleTempFiles, RemovesOnlyOldOrphans) {
    TempDir d;
    // A process number that is not running: one beyond pid_max.
    const std::string deadPid = "99999999";
    const std::string livePid = std::to_string(getpid());
    struct Case {
        std::string name;
        bool old;
        bool removed;
    };
    // To be removed a name needs the leading dot, a file name, .tmp-, a process number that is not
    // running, a dash and a further number, and the file must be old. The rows that stay each miss
    // one of these, and the data file and its damaged copy miss the pattern altogether.
    const std::vector<Case> cases = {
        {".records.dat.tmp-" + deadPid + "-123", true, true},
        {".menus.dat.tmp-" + deadPid + "-9", true, true},
        {".records.dat.tmp-" + deadPid + "-124", false, false},  // too young: a save may be starting
        {".records.dat.tmp-" + livePid + "-125", true, false},   // its process runs
        {".records.dat.tmp-x-125", true, false},                 // not the program's naming
        {"records.dat.tmp-" + deadPid + "-1", true, false},
        {".records.dat.tmp-" + deadPid + "-", true, false},
        {"records.dat", true, false},
        {"records.dat.damaged-20261215-093000", true, false},
    };
    const auto longAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const Case& c : cases) {
        WriteFile(d / c.name, {1, 2, 3});
        if (c.old) std::filesystem::last_write_time(d / c.name, longAgo);
    }
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.removed) expected.push_back(c.name);
    std::vector<std::string> removed = RemoveStaleTempFiles(d.Path().string());
    std::sort(removed.begin(), removed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(removed, expected);
    for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(d / c.name), !c.removed) << c.name;
    EXPECT_TRUE(RemoveStaleTempFiles((d / "missing").c_str()).empty());
}

// Which operations notify, how often, and what the listener sees then.
TEST(MenuStore, Notifications) {
    TempDir d;
    const std::string good = d / "menus.dat", negative = d / "negative.dat", broken = d / "broken.dat";
    {
        TMenuManager three;
        for (int i = 0; i < 3; ++i) three.Add(CreateDefaultMenu());
        three.SaveToFile(good);
    }
    WriteFile(negative, Deflate({Builder().I32(-1).b}));
    WriteFile(broken, Deflate({Builder().I32(3).b}));
    TMenuManager store;
    std::vector<int32_t> seen;
    store.SetOnChange([&](void* sender) {
        EXPECT_EQ(sender, &store);
        seen.push_back(store.Count());
    });
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<int32_t> seen;  // the Count at each notification
    };
    // The steps share one store, so their order matters: Delete(1) is out of range only because
    // one menu is left by then. A load first clears, which notifies with 0, and notifies again at
    // the end, so a good file gives 0 and 3 and a failed load only the 0.
    const std::vector<Step> steps = {
        {"Add", [&] { store.Add(CreateDefaultMenu()); }, {1}},
        {"Add", [&] { store.Add(std::make_unique<TTrainingMenu>()); }, {2}},
        {"SaveToFile", [&] { store.SaveToFile(d / "saved.dat"); }, {}},
        {"Delete", [&] { store.Delete(0); }, {1}},
        {"Delete out of range", [&] { EXPECT_THROW(store.Delete(1), EListError); }, {}},
        {"Clear", [&] { store.Clear(); }, {0}},
        {"LoadFromFile", [&] { store.LoadFromFile(good); }, {0, 3}},
        {"LoadFromFile, negative count", [&] { store.LoadFromFile(negative); }, {0, 0}},
        {"LoadFromFile, failing", [&] { EXPECT_THROW(store.LoadFromFile(broken), EDataFileError); }, {0}},
        {"LoadFromFile, no file", [&] { EXPECT_THROW(store.LoadFromFile(d / "none.dat"), EDataFileError); }, {0}},
    };
    for (const Step& s : steps) {
        seen.clear();
        s.run();
        EXPECT_EQ(seen, s.seen) << s.what;
    }
}

TEST(MenuStore, DeleteMovesTheLaterMenusUp) {
    TMenuManager store;
    for (const char* text : {"0", "1", "2"}) {
        auto m = std::make_unique<TTrainingMenu>();
        m->SetText(text);
        store.Add(std::move(m));
    }
    store.Delete(0);
    ASSERT_EQ(store.Count(), 2);
    EXPECT_EQ(store.Menus(0).Text(), "1");
    EXPECT_EQ(store.Menus(1).Text(), "2");
}

TEST(RecordStore, Notifications) {
    TempDir d;
    const std::string good = d / "records.dat", broken = d / "broken.dat";
    auto rec = std::make_unique<TTestRecord>();
    rec->SetMenu(*CreateDefaultMenu());
    for (int32_t q = 0; q < 30; ++q) rec->SetAnswers(q, 0);
    {
        TRecordManager two;
        two.AddRecord(*rec);
        two.AddRecord(*rec);
        two.SaveToFile(good);
    }
    WriteFile(broken, Deflate({Builder().I32(3).b}));
    TRecordManager store;
    std::vector<int32_t> seen;
    store.SetOnChange([&](void* sender) {
        EXPECT_EQ(sender, &store);
        seen.push_back(store.Count());
        // The new entry is complete when the listener runs.
        if (store.Count() > 0) {
            EXPECT_NE(store.Records(store.Count() - 1).Menu(), nullptr);
        }
    });
    TScoreTable table{{1}};
    struct Step {
        const char* what;
        std::function<void()> run;
        std::vector<int32_t> seen;
    };
    // Unlike in the menu store, Clear is silent here, and so is a failed load; a good load
    // notifies once with the final Count. The steps run in order on one store, so the second
    // AddRecord sees 2.
    const std::vector<Step> steps = {
        {"AddRecord", [&] { store.AddRecord(*rec); }, {1}},
        {"AddRecord with a date", [&] { store.AddRecord(*rec, 3.5); }, {2}},
        {"SaveToFile", [&] { store.SaveToFile(d / "saved.dat"); }, {}},
        {"Clear", [&] { store.Clear(); }, {}},
        {"LoadFromFile", [&] { store.LoadFromFile(good); }, {2}},
        {"LoadFromFile, failing", [&] { EXPECT_THROW(store.LoadFromFile(broken), EDataFileError); }, {}},
        {"LoadFromFile, no file", [&] { EXPECT_THROW(store.LoadFromFile(d / "none.dat"), EDataFileError); }, {}},
    };
    for (const Step& s : steps) {
        seen.clear();
        s.run();
        EXPECT_EQ(seen, s.seen) << s.what;
    }
}

TEST(RecordStore, AddRecordStoresADatedCopy) {
    TTrainer trainer;
    auto menu = CreateDefaultMenu();
    trainer.Initialize(*menu);
    while (!trainer.Answer(1)) {
    }
    TRecordManager store;
    // The clock is read before and after, so the date that AddRecord takes by itself can be
    // checked without knowing it.
    const TDateTime before = NowLocal();
    store.AddRecord(trainer.Rec());
    const TDateTime after = NowLocal();
    const Bytes stored = StreamForm(store.Records(0));
    EXPECT_EQ(stored, StreamForm(trainer.Rec()));
    EXPECT_NE(store.Records(0).Menu(), trainer.Rec().Menu());  // a copy of its own
    EXPECT_GE(store.Dates(0), before);
    EXPECT_LE(store.Dates(0), after);
    trainer.Initialize(*menu);  // the trainer reuses its record for the next run
    // Another full run with other answers writes over the trainer's record. The stored bytes stay
    // the same only if the store holds its own copy.
    while (!trainer.Answer(2)) {
    }
    EXPECT_EQ(StreamForm(store.Records(0)), stored);
    EXPECT_EQ(store.Count(), 1);
}

TEST(RecordStore, DatesSurviveBitForBit) {
    TempDir d;
    TRecordManager source, loaded;
    const std::vector<TrickyRun> runs = TrickyRuns();
    for (const TrickyRun& r : runs) source.AddRecord(*r.rec, r.date);
    source.AddRecord(*runs[0].rec);  // now
    source.SaveToFile(d / "records.dat");
    loaded.LoadFromFile(d / "records.dat");
    ASSERT_EQ(loaded.Count(), source.Count());
    // Bits are compared because == would call two equal NaN dates different and would not tell
    // -0.0 from 0.0.
    for (int32_t i = 0; i < source.Count(); ++i) EXPECT_EQ(BitsOf(loaded.Dates(i)), BitsOf(source.Dates(i))) << i;
}

TEST(ScoreTable, SumsAndRatios) {
    // Rows come first: row 0 is 1 + 2 + 3 = 6 and column 0 is 1 + 4 + 7 = 12. A table without rows
    // sums to 0, even for a column index such as 3.
    const TScoreTable t{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    EXPECT_EQ(RowSum(t, 0), 6);
    EXPECT_EQ(RowSum(t, 2), 24);
    EXPECT_EQ(ColSum(t, 0), 12);
    EXPECT_EQ(ColSum(t, 2), 18);
    EXPECT_EQ(TableSum(t), 45);
    EXPECT_EQ(RowSum(TScoreTable{{}}, 0), 0);
    EXPECT_EQ(ColSum(TScoreTable{}, 3), 0);
    EXPECT_EQ(TableSum(TScoreTable{}), 0);
    struct Case {
        // A zero denominator gives -1 in place of a division, also for 0 / 0.
        long double a, b, ratio;
    } cases[] = {{1, 0, -1}, {0, 0, -1}, {3, 4, 0.75L}, {-2, 4, -0.5L}, {2, 3, 2.0L / 3}};
    for (const Case& c : cases) EXPECT_EQ(SafeRatio(c.a, c.b), c.ratio) << c.a << "/" << c.b;
}

// The loads validate answers through NumAnswers, which now compares cached
// case-fold keys; they must agree with ICU's case-insensitive compare, which
// SameTextCI used before.
TEST(CaseFoldKey, AgreesWithIcuCaseCompare) {
    // The mix covers half-width and full-width letters, Greek and Cyrillic pairs, characters with
    // more than one encoding, the empty text and a single zero byte, whose length has to be given
    // because a C string would end at it.
    const std::vector<std::string> texts = {
        "",
        "C",
        "c",
        "CC",
        Utf8ToCp932("Ｃ"),
        Utf8ToCp932("ｃ"),
        Utf8ToCp932("ドミソ4"),
        Utf8ToCp932("ドミソ４"),
        Utf8ToCp932("Σσ"),
        Utf8ToCp932("σΣ"),
        Utf8ToCp932("ЖЖ"),
        Utf8ToCp932("жж"),
        "\x87\x54",  // Ⅰ (NEC)
        "\xFA\x4A",  // Ⅰ (IBM)
        "\xFA\x40",  // ⅰ (IBM)
        "\xEE\xEF",  // ⅰ (NEC-selected IBM)
        "\x80",
        "\xA0",
        std::string("\x00", 1),
        "\x81\xF0",  // Å (angstrom sign)
    };
    // The reference: both texts become UTF-16 and ICU compares them with default case folding. An
    // ICU error counts as different.
    auto icu = [](const std::string& a, const std::string& b) {
        const std::u16string ua = Cp932ToUtf16(a), ub = Cp932ToUtf16(b);
        UErrorCode status = U_ZERO_ERROR;
        const int r = u_strCaseCompare(ua.data(), static_cast<int32_t>(ua.size()), ub.data(),
                                       static_cast<int32_t>(ub.size()), U_FOLD_CASE_DEFAULT, &status);
        return U_SUCCESS(status) && r == 0;
    };
    // Every pair is tried in both orders and each text against itself, 20 * 20 = 400 pairs, so a
    // comparison that is not symmetric would show up.
    for (const std::string& a : texts)
        for (const std::string& b : texts) {
            EXPECT_EQ(CaseFoldKey(a) == CaseFoldKey(b), icu(a, b)) << Cp932ToUtf8(a) << " / " << Cp932ToUtf8(b);
            EXPECT_EQ(SameTextCI(a, b), icu(a, b)) << Cp932ToUtf8(a) << " / " << Cp932ToUtf8(b);
        }
    EXPECT_TRUE(SameTextCI("\x87\x54", "\xFA\x4A"));  // two encodings of one character
    EXPECT_TRUE(SameTextCI("\xFA\x40", "\x87\x54"));  // and its small form
}

TEST(DateTime, EncodingAndTexts) {
    struct Case {
        TDateTimeParts parts;
        // Days since 1899-12-30, with the time of day as the fraction: 21:05:17.250 is 75,917.25
        // of 86,400 seconds. Before that day the whole part is negative but the time still counts
        // forward, so -1.25 is 1899-12-29 at 06:00 and not at 18:00.
        double value;
        const char* iso;
        // The text leaves out the time at midnight and drops the milliseconds otherwise.
        const char* text;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0, "1899-12-30T00:00:00.000", "1899/12/30"},
        {{1899, 12, 30, 12, 0, 0, 0}, 0.5, "1899-12-30T12:00:00.000", "1899/12/30 12:00:00"},
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0, "1900-01-01T00:00:00.000", "1900/01/01"},
        {{1899, 12, 29, 6, 0, 0, 0}, -1.25, "1899-12-29T06:00:00.000", "1899/12/29 06:00:00"},
        {{2013, 2, 3, 21, 5, 17, 250}, 41308 + 75917.25 / 86400, "2013-02-03T21:05:17.250", "2013/02/03 21:05:17"},
        {{9999, 12, 31, 23, 59, 59, 999},
         2958465 + 86399.999 / 86400,
         "9999-12-31T23:59:59.999",
         "9999/12/31 23:59:59"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        EXPECT_DOUBLE_EQ(EncodeDateTime(c.parts), c.value);
        EXPECT_EQ(DateTimeToIso(c.value), c.iso);
        EXPECT_EQ(DateTimeToText(c.value), c.text);
        const TDateTimeParts p = DecodeDateTime(c.value);
        EXPECT_EQ(std::tie(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond),
                  std::tie(c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute, c.parts.second,
                           c.parts.millisecond));
    }
    // Damaged dates still give a text.
    EXPECT_EQ(DateTimeToIso(DoubleFromBits(0x7FF8000000000000ULL)), "1899-12-30T00:00:00.000");
    // A value far too large is held at the last moment of year 9999, where NaN falls back to day
    // 0.
    EXPECT_EQ(DateTimeToIso(1e300), "9999-12-31T23:59:59.999");
    // Real dates span years 1 .. 9999 to their last millisecond.
    EXPECT_TRUE(IsCalendarDate(EncodeDateTime({1, 1, 1, 23, 59, 59, 999})));
    EXPECT_TRUE(IsCalendarDate(EncodeDateTime({9999, 12, 31, 23, 59, 59, 999})));
    // -693594 is the day before 0001-01-01 and 2958466 the day after 9999-12-31, so both ends of
    // the range are checked.
    for (double damaged : {std::nan(""), HUGE_VAL, -HUGE_VAL, -693594.0, 2958466.0})
        EXPECT_FALSE(IsCalendarDate(damaged)) << damaged;
}

// A date's calendar day: its midnight and last millisecond the same day, also
// before 1899-12-30 where the fraction counts the other way; day 0 for a damaged date.
TEST(DateTime, LocalDayOfADate) {
    const struct {
        TDateTime date;
        // The whole part of the date, cut toward zero. 1899-12-29 18:00 is stored as -1.75, which
        // gives day -1, while rounding down would give -2.
        int64_t day;
    } cases[] = {
        {EncodeDateTime({2013, 2, 3, 0, 0, 0, 0}), 41308},
        {EncodeDateTime({2013, 2, 3, 23, 59, 59, 999}), 41308},
        {EncodeDateTime({2013, 2, 4, 0, 0, 0, 0}), 41309},
        {EncodeDateTime({1899, 12, 29, 18, 0, 0, 0}), -1},
        {EncodeDateTime({1, 1, 1, 12, 0, 0, 0}), -693593},
        {std::nan(""), 0},
        {1e300, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LocalDay(c.date), c.day) << c.date;
}

TEST(DateTime, NowIsLocalTimeToTheMillisecond) {
    // Reading the clock on both sides of NowLocal gives whole seconds, so the bounds are widened
    // to millisecond 0 of the first and 999 of the last.
    const std::time_t t0 = std::time(nullptr);
    const TDateTime now = NowLocal();
    const std::time_t t1 = std::time(nullptr);
    std::tm a{}, b{};
    localtime_r(&t0, &a);
    localtime_r(&t1, &b);
    const double lo = EncodeDateTime({a.tm_year + 1900, a.tm_mon + 1, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec, 0});
    const double hi = EncodeDateTime({b.tm_year + 1900, b.tm_mon + 1, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec, 999});
    EXPECT_GE(now, lo);
    EXPECT_LE(now, hi);
    const double ms = now * 86'400'000.0;
    // There are 86,400,000 ms in a day. Near 46,000 days doubles are about 7e-12 apart, some
    // 0.0006 ms, so 0.01 forgives rounding but not a leftover fraction of a millisecond.
    EXPECT_NEAR(ms, std::round(ms), 0.01);  // a whole millisecond
}

}  // namespace
