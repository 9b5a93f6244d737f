// records.dat from arbitrary bytes (see store_file_fuzz.h).
#include "store_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return store_fuzz::Fuzz<TRecordManager>(data, size);
}
