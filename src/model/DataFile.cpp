/*
 * Reads a counted list of entries from zlib data and turns each std::exception on the way into an
 * EDataFileError that tells where reading stopped. ReadDataFile opens the file and passes it to
 * ReadDataStream, which reads the count, calls readEntry for one entry after another and then
 * reads on to the end of the stream. The current place is noted before each entry and before the
 * tail, and MakeError builds the message and fields from it. Entries read before a fault are not
 * taken back here.
 */
#include "DataFile.h"

#include <filesystem>
#include <memory>

#include "DataFileError.h"
#include "Errors.h"
#include "Limits.h"
#include "FileStream.h"
#include "Texts.h"

namespace {
// Rethrows the exception to sort it by type. The first handler that fits wins, so a type derived
// from another one listed here has to stay above it.
EDataFileError::TReason ReasonOf(std::exception_ptr e) {
    using R = EDataFileError::TReason;
    try {
        std::rethrow_exception(e);
    } catch (const EZlibError&) {
        return R::Compressed;
    } catch (const EReadError&) {
        return R::Truncated;
    } catch (const ELimitError&) {
        return R::TooLarge;
    } catch (const ERangeError&) {
        return R::Invalid;
    } catch (...) {
        return R::Other;
    }
}

// Where reading stopped: before the count (entry 0), inside entry `entry`, or
// after all `kept` entries (afterEntries).
struct TPlace {
    int32_t entry = 0;
    uint64_t entryOffset = 0;
    bool afterEntries = false;
};

EDataFileError MakeError(const std::string& name, const char* what, const std::exception& e,
                         EDataFileError::TReason reason, const TPlace& at, uint64_t offset, int32_t kept,
                         const int32_t* announced = nullptr) {
    const std::string subject = name.empty() ? Tx("DataFile", "データ") : name;
    const std::string whatText = Tx("DataFile", what);
    const std::string offsetText = std::to_string(at.entryOffset);
    std::string message;
    // This has to be asked first: entry is 0 both for a fault in the count and for one after the
    // last entry.
    if (at.afterEntries)
        message = Fill(Tx("DataFile", "%1 を読み込めませんでした (最後の%2の後, 展開後のデータの %3 バイト目から): %4"),
                       {subject, whatText, offsetText, e.what()});
    else if (at.entry > 0)
        message = Fill(Tx("DataFile", "%1 を読み込めませんでした (%2 番目の%3, 展開後のデータの %4 バイト目から): %5"),
                       {subject, std::to_string(at.entry), whatText, offsetText, e.what()});
    else
        message = Fill(Tx("DataFile", "%1 を読み込めませんでした: %2"), {subject, e.what()});
    EDataFileError error(message, at.entry, offset, kept);
    error.EntryOffset = at.entryOffset;
    error.AfterEntries = at.afterEntries;
    error.Reason = reason;
    error.Cause = e.what();
    // Without a count, CountRead stays false, which tells an unread count from an announced 0.
    if (announced) {
        error.CountRead = true;
        error.Announced = *announced;
    }
    return error;
}
}  // namespace

int32_t ReadDataStream(TStream& compressed, const std::string& name, const char* what, bool negativeCountIsError,
                       const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail, int32_t maxCount,
                       uint64_t maxInflated) {
    TPlace at;
    int32_t count = 0;
    int32_t kept = 0;
    bool countRead = false;
    // Declared outside the try so that the handler can still ask how far it got; it is null there
    // if the constructor threw.
    std::unique_ptr<TZDecompressionStream> z;
    try {
        z = std::make_unique<TZDecompressionStream>(compressed);
        z->SetOutputLimit(maxInflated);
        z->SetAllowance(kMaxLoadedBytes);
        count = z->ReadInt32();
        // Set before the checks below, so that a count refused by them is still reported as
        // Announced.
        countRead = true;
        if (count < 0 && negativeCountIsError)
            throw ERangeError(
                Fill(Tx("DataFile", "範囲エラー: %1の数が負です (%2)"), {Tx("DataFile", what), std::to_string(count)}));
        if (count > maxCount)
            throw ELimitError(Fill(Tx("DataFile", "範囲エラー: %1の数 (%2) が上限の %3 を超えています"),
                                   {Tx("DataFile", what), std::to_string(count), std::to_string(maxCount)}));
        for (int32_t i = 0; i < count; ++i) {
            // Noted before readEntry runs, so that a throw inside it is reported with this entry's
            // number and the offset where it begins.
            at.entry = i + 1;
            at.entryOffset = z->BytesRead();
            readEntry(*z, i);
            kept = i + 1;
        }
        // The Adler-32 at the stream's end covers the entries too: a flipped
        // bit inside a run is only seen there, so the load reads on to it.
        at = TPlace{0, z->BytesRead(), true};
        const uint64_t extra = z->SkipToEnd(kMaxTrailingBytes);
        // Filled only once the end has been reached without a fault; a load that throws leaves
        // tail untouched.
        if (tail) {
            tail->Announced = count;
            tail->EntriesEnd = at.entryOffset;
            tail->ExtraBytes = extra;
            tail->BytesAfterStream = z->SourceBytesAfterEnd();
        }
        return count;
    } catch (const std::exception& e) {
        // If the third of five entries throws, entry is 3 and Kept becomes 2. With entry 0, kept
        // is right as it stands: 0 for a fault in the count, 5 for one after the last entry.
        throw MakeError(name, what, e, ReasonOf(std::current_exception()), at, z ? z->BytesRead() : 0,
                        at.entry > 0 ? at.entry - 1 : kept, countRead ? &count : nullptr);
    }
}

int32_t ReadDataFile(const std::string& fname, const char* what, bool negativeCountIsError,
                     const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail, int32_t maxCount) {
    const std::string name = std::filesystem::path(fname).filename().string();
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(fname, TFileStream::Mode::Read);
    } catch (const std::exception& e) {
        // The reason is fixed as File here, whatever type the failed opening threw.
        throw MakeError(name, what, e, EDataFileError::TReason::File, TPlace{}, 0, 0);
    }
    // Outside the try above, as errors from here are already EDataFileErrors and would otherwise
    // be wrapped again as a failed opening.
    return ReadDataStream(*file, name, what, negativeCountIsError, readEntry, tail, maxCount);
}
