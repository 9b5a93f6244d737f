#pragma once
// Qt Linguist .ts files read without Qt, so that sorvenna-data, installed
// alone, carries the window's English as a table compiled in at build time.
#include <string>
#include <string_view>
#include <vector>

struct TTsMessage {
    std::string Context;
    std::string Source;
    std::string Comment;  // the disambiguation; empty for none
    std::string Translation;
    bool operator==(const TTsMessage&) const = default;
};

// The finished messages of a .ts file in file order, XML entities decoded and
// line ends read as XML reads them. Messages without a finished single
// translation (unfinished, vanished, obsolete, plural forms) are left out:
// they show their source, as under Qt. Throws std::runtime_error, with the
// line, on XML it cannot read.
std::vector<TTsMessage> ReadTsMessages(std::string_view xml);

// C++ source that defines `function` (declared in TranslationTable.h) over
// the messages, sorted by context, source and comment. Throws
// std::runtime_error when two messages share all three: lookups could not
// tell them apart.
std::string TsTableSource(std::vector<TTsMessage> messages, const std::string& function);
