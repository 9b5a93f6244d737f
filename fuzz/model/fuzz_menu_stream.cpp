// A menu read from arbitrary bytes either loads or throws one of the model's
// errors; a loaded menu answers every question about itself without fault.
#include <cstdint>
#include <stdexcept>

#include "Stream.h"
#include "TrainingMenu.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TMemoryStream s(data, size);
    TTrainingMenu m;
    try {
        m.LoadFromStream(s);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const int32_t answers = m.NumAnswers();
    for (int32_t i = 0; i < m.NumChords(); ++i) {
        int32_t a = m.GetAnswerIndex(i);
        if (a < 0 || a >= answers) __builtin_trap();
    }
    for (int32_t k = 0; k < answers; ++k) m.GetAnswerChord(k, k);
    auto copy = m.Clone();
    if (!copy->IsEqual(m)) __builtin_trap();
    return 0;
}
