#pragma once
// A translation compiled in from a .ts file (tools/tstable makes the source
// at build time), for the texts the layers below the tool give through Tx.
#include <span>
#include <string_view>

struct TTranslation {
    std::string_view Context;
    std::string_view Source;
    std::string_view Comment;  // empty unless the message is disambiguated
    std::string_view Translation;
};

// translations/sorvenna_en.ts: its finished messages, sorted by Context,
// Source and Comment (byte order); no two share all three.
std::span<const TTranslation> EnglishTranslation();

// The translation of (context, source) without a comment (Tx has none), or
// nullptr when table has none.
const TTranslation* FindTranslation(std::span<const TTranslation> table, std::string_view context,
                                    std::string_view source);
