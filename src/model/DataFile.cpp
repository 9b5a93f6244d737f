#include "DataFile.h"

#include <filesystem>
#include <memory>

#include "DataFileError.h"
#include "Errors.h"
#include "FileStream.h"

namespace {
EDataFileError::TReason ReasonOf(std::exception_ptr e) {
    using R = EDataFileError::TReason;
    try {
        std::rethrow_exception(e);
    } catch (const EZlibError&) {
        return R::Compressed;
    } catch (const EReadError&) {
        return R::Truncated;
    } catch (const ERangeError&) {
        return R::Invalid;
    } catch (...) {
        return R::Other;
    }
}

EDataFileError MakeError(const std::string& name, const char* what, const std::exception& e,
                         EDataFileError::TReason reason, int32_t entry, uint64_t entryOffset, uint64_t offset,
                         const int32_t* announced = nullptr) {
    std::string where;
    if (entry > 0)
        where = " (" + std::to_string(entry) + " 番目の" + what + ", 展開後のデータの " + std::to_string(entryOffset) +
                " バイト目から)";
    const std::string subject = name.empty() ? std::string("データ") : name;
    EDataFileError error(subject + " を読み込めませんでした" + where + ": " + e.what(), entry, offset,
                         entry > 0 ? entry - 1 : 0);
    error.EntryOffset = entryOffset;
    error.Reason = reason;
    error.Cause = e.what();
    if (announced) {
        error.CountRead = true;
        error.Announced = *announced;
    }
    return error;
}

void InspectTail(TZDecompressionStream& z, TDataFileTail& tail) {
    tail.EntriesEnd = z.BytesRead();
    try {
        tail.ExtraBytes = z.SkipToEnd();
        tail.StreamComplete = true;
        tail.BytesAfterStream = z.SourceBytesAfterEnd();
    } catch (const std::exception& e) {
        tail.ExtraBytes = z.BytesRead() - tail.EntriesEnd;
        tail.StreamProblem = e.what();
    }
}
}  // namespace

int32_t ReadDataStream(TStream& compressed, const std::string& name, const char* what, bool negativeCountIsError,
                       const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail) {
    int32_t entry = 0;
    uint64_t entryOffset = 0;
    int32_t count = 0;
    bool countRead = false;
    std::unique_ptr<TZDecompressionStream> z;
    try {
        z = std::make_unique<TZDecompressionStream>(compressed);
        count = z->ReadInt32();
        countRead = true;
        if (count < 0 && negativeCountIsError)
            throw ERangeError("範囲エラー: " + std::string(what) + "の数が負です (" + std::to_string(count) + ")");
        for (int32_t i = 0; i < count; ++i) {
            entry = i + 1;
            entryOffset = z->BytesRead();
            readEntry(*z, i);
        }
        if (tail) {
            tail->Announced = count;
            InspectTail(*z, *tail);
        }
        return count;
    } catch (const std::exception& e) {
        throw MakeError(name, what, e, ReasonOf(std::current_exception()), entry, entryOffset, z ? z->BytesRead() : 0,
                        countRead ? &count : nullptr);
    }
}

int32_t ReadDataFile(const std::string& fname, const char* what, bool negativeCountIsError,
                     const std::function<void(TStream&, int32_t)>& readEntry, TDataFileTail* tail) {
    const std::string name = std::filesystem::path(fname).filename().string();
    std::unique_ptr<TFileStream> file;
    try {
        file = std::make_unique<TFileStream>(fname, TFileStream::Mode::Read);
    } catch (const std::exception& e) {
        throw MakeError(name, what, e, EDataFileError::TReason::File, 0, 0, 0);
    }
    return ReadDataStream(*file, name, what, negativeCountIsError, readEntry, tail);
}
