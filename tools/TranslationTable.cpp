/*
 * Finds a translation by binary search, which works only on a table sorted by Context, Source and
 * Comment, in that order.
 */
#include "TranslationTable.h"

#include <algorithm>
#include <tuple>

const TTranslation* FindTranslation(std::span<const TTranslation> table, std::string_view context,
                                    std::string_view source) {
    const auto key = [](const TTranslation& t) { return std::tie(t.Context, t.Source, t.Comment); };
    const TTranslation wanted{context, source, {}, {}};
    const auto it = std::lower_bound(table.begin(), table.end(), wanted,
                                     [&](const TTranslation& a, const TTranslation& b) { return key(a) < key(b); });
    // lower_bound may stop at the next larger entry, so equality is checked before its address is
    // returned.
    return it != table.end() && key(*it) == key(wanted) ? &*it : nullptr;
}
