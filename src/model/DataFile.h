#pragma once
// Shared reading loop of the two data files: open, inflate, read the count,
// then read entries one by one, turning any failure into EDataFileError with
// the entry and the uncompressed offset where it happened.
#include <functional>
#include <string>

#include "Stream.h"

// readEntry(stream, i) reads entry i and keeps it. Returns the announced
// count. `what` names the entries in messages ("メニュー", "記録").
int32_t ReadDataFile(const std::string& fname, const char* what, bool negativeCountIsError,
                     const std::function<void(TStream&, int32_t)>& readEntry);
