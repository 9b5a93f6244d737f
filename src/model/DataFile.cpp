#include "DataFile.h"

#include <filesystem>

#include "DataFileError.h"
#include "Errors.h"
#include "FileStream.h"

int32_t ReadDataFile(const std::string& fname, const char* what, bool negativeCountIsError,
                     const std::function<void(TStream&, int32_t)>& readEntry) {
    const std::string name = std::filesystem::path(fname).filename().string();
    int32_t entry = 0;
    uint64_t offset = 0;
    try {
        TFileStream file(fname, TFileStream::Mode::Read);
        TZDecompressionStream z(file);
        const int32_t count = z.ReadInt32();
        if (count < 0 && negativeCountIsError)
            throw ERangeError("範囲エラー: " + std::string(what) + "の数が負です (" + std::to_string(count) + ")");
        for (int32_t i = 0; i < count; ++i) {
            entry = i + 1;
            offset = z.BytesRead();
            readEntry(z, i);
        }
        return count;
    } catch (const std::exception& e) {
        std::string where;
        if (entry > 0)
            where = " (" + std::to_string(entry) + " 番目の" + what + ", 展開後のデータの " +
                    std::to_string(offset) + " バイト目から)";
        throw EDataFileError(name + " を読み込めませんでした" + where + ": " + e.what(), entry, offset,
                             entry > 0 ? entry - 1 : 0);
    }
}
