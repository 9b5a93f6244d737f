// A record read from arbitrary bytes either loads or throws; a loaded record
// can be walked the way the results page walks it.
#include <cstdint>
#include <stdexcept>

#include "Stream.h"
#include "TestRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream s(data, size);
    TTestRecord r;
    try {
        r.LoadFromStream(s);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const int32_t answers = r.Menu()->NumAnswers();
    for (int32_t i = 0; i < r.NumRecords(); ++i) {
        int32_t c = r.GetCorrectAnswers(i);
        int32_t g = r.GetAnswers(i);
        if (c < 0 || c >= answers || g < -1 || g >= answers) __builtin_trap();
    }
    r.Clone();
    return 0;
}
