// The editor's fields from arbitrary bytes (split at the first two NUL bytes):
// they either give a menu with a count in 1 .. kMaxQuestions, at least one
// chord and only MIDI notes, which written back in the editor's form reads
// back equal, or an input error.
#include <cstdint>
#include <string>
#include <string_view>

#include "Limits.h"
#include "MenuText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    TMenuText text;
    std::string* fields[] = {&text.Title, &text.Count, &text.Lines};
    for (int f = 0; f < 3; ++f) {
        const size_t nul = f < 2 ? in.find('\0') : std::string_view::npos;
        *fields[f] = std::string(in.substr(0, nul));
        in = nul == std::string_view::npos ? std::string_view() : in.substr(nul + 1);
    }
    std::unique_ptr<TTrainingMenu> m;
    try {
        m = MenuFromText(text);
    } catch (const EInputError&) {
        return 0;
    }
    if (m->Len() < 1 || m->Len() > kMaxQuestions || m->NumChords() < 1) __builtin_trap();
    for (int32_t i = 0; i < m->NumChords(); ++i)
        for (int32_t note : m->GetChords(i))
            if (!IsMidiNote(note)) __builtin_trap();
    if (!MenuFromText(MenuToText(*m))->IsEqual(*m)) __builtin_trap();
    return 0;
}
