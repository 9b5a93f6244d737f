/*
 * Turns the XML of a .ts translation file into C++ source that holds the translations as a
 * constexpr table. ReadTsMessages drives a small forward-only XML reader, taking character data
 * and then one tag in turn, and keeps a stack of open elements to decide which field of the
 * current message the text belongs to. Messages with a finished, non-empty translation go on to
 * TsTableSource, which sorts them, refuses duplicate keys and writes the table with an accessor
 * function. Bad input ends in a std::runtime_error, which for reading errors starts with the line
 * number.
 */
#include "TsTable.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace {

// XML reads "\r\n" and a lone "\r" as "\n"; "&#13;" stays a carriage return.
std::string NormalizedLineEnds(std::string_view xml) {
    std::string out;
    out.reserve(xml.size());
    for (size_t i = 0; i < xml.size(); ++i) {
        if (xml[i] == '\r') {
            out += '\n';
            // Skips the second half of a pair, so "a\r\nb" gives one line end and line numbers
            // stay right.
            if (i + 1 < xml.size() && xml[i + 1] == '\n') ++i;
        } else {
            out += xml[i];
        }
    }
    return out;
}

// Expects a code point up to 0x10FFFF that is no surrogate; Entity checks this before the call.
// For U+201C the three-byte branch gives E2 80 9C.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// End and Empty are never both set, because Tag looks for "/>" only in tags that do not start with
// "</".
struct TTag {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    bool End = false;    // </name>
    bool Empty = false;  // <name/>
};

// A cursor over its own copy of the text. Callers alternate Text and Tag: Text stops at a '<' or
// at the end, which is just where Tag has to start.
class TReader {
public:
    explicit TReader(std::string_view xml) : FText(NormalizedLineEnds(xml)) {}

    // The line is counted from the line ends before FPos, so where FPos stands at the time of the
    // call decides which line is reported.
    [[noreturn]] void Fail(const std::string& what) const {
        const int64_t line = 1 + std::count(FText.begin(), FText.begin() + static_cast<std::ptrdiff_t>(FPos), '\n');
        throw std::runtime_error("line " + std::to_string(line) + ": " + what);
    }

    bool AtEnd() const { return FPos >= FText.size(); }

    // Character data up to the next tag, decoded: CDATA sections are taken in,
    // declarations, comments and the document type left out.
    std::string Text() {
        std::string out;
        while (!AtEnd()) {
            // The special forms have to be tested before the plain '<' below, which would
            // otherwise end the loop and hand them to Tag.
            if (StartsWith("<?")) {
                Skip("?>");
            } else if (StartsWith("<!--")) {
                Skip("-->");
            } else if (StartsWith("<!DOCTYPE")) {
                SkipDoctype();
            } else if (StartsWith("<![CDATA[")) {
                const size_t end = FText.find("]]>", FPos);
                if (end == std::string::npos) Fail("unterminated CDATA section");
                // The 9 is the length of "<![CDATA[". With "<![CDATA[a&b]]>" at position 0, end is
                // 12 and the three characters "a&b" are copied as they are, without decoding the
                // '&'.
                out.append(FText, FPos + 9, end - FPos - 9);
                FPos = end + 3;
            } else if (FText[FPos] == '<') {
                break;
            } else if (FText[FPos] == '&') {
                out += Entity();
            } else {
                out += FText[FPos++];
            }
        }
        return out;
    }

    // The tag at the reader (after Text); at the end of the text, nothing.
    std::optional<TTag> Tag() {
        if (AtEnd()) return std::nullopt;
        if (FText[FPos] != '<') Fail("expected a tag");
        ++FPos;
        TTag tag;
        if (!AtEnd() && FText[FPos] == '/') {
            tag.End = true;
            ++FPos;
        }
        // The name must follow directly, so "< a>" fails here, as does any "<!" form that Text
        // does not skip.
        tag.Name = Name();
        for (;;) {
            SkipSpace();
            if (AtEnd()) Fail("unterminated tag <" + tag.Name + ">");
            if (FText[FPos] == '>') {
                ++FPos;
                break;
            }
            if (!tag.End && StartsWith("/>")) {
                FPos += 2;
                tag.Empty = true;
                break;
            }
            // After the name, a closing tag may hold nothing but white space; attributes and "/>"
            // end up here.
            if (tag.End) Fail("unexpected text in </" + tag.Name + ">");
            std::string name = Name();
            SkipSpace();
            if (AtEnd() || FText[FPos] != '=') Fail("attribute " + name + " without a value");
            ++FPos;
            SkipSpace();
            if (AtEnd() || (FText[FPos] != '"' && FText[FPos] != '\'')) Fail("attribute " + name + " not quoted");
            // The opening quote is remembered so that the other kind can stand inside the value,
            // as in "it's".
            const char quote = FText[FPos++];
            std::string value;
            while (!AtEnd() && FText[FPos] != quote) {
                if (FText[FPos] == '<') Fail("'<' in the value of " + name);
                // Both branches move FPos: Entity steps past the semicolon itself, the other takes
                // one byte.
                value += FText[FPos] == '&' ? Entity() : std::string(1, FText[FPos++]);
            }
            if (AtEnd()) Fail("unterminated value of " + name);
            ++FPos;
            tag.Attributes.emplace_back(std::move(name), std::move(value));
        }
        return tag;
    }

private:
    bool StartsWith(std::string_view s) const { return std::string_view(FText).substr(FPos).starts_with(s); }

    // Fails before FPos moves, so the error names the line where the unclosed construct begins.
    void Skip(std::string_view end) {
        const size_t at = FText.find(end, FPos);
        if (at == std::string::npos) Fail("missing " + std::string(end));
        FPos = at + end.size();
    }

    // The document type may hold an internal subset in brackets.
    void SkipDoctype() {
        // A '>' inside the brackets closes a declaration, not the document type: in "<!DOCTYPE TS
        // [<!ENTITY a 'b'>]>" the first is met at depth 1 and passed over. Entities declared there
        // are not recorded, so using one fails in Entity.
        int depth = 0;
        for (; !AtEnd(); ++FPos) {
            const char c = FText[FPos];
            if (c == '[') ++depth;
            if (c == ']') --depth;
            if (c == '>' && depth == 0) {
                ++FPos;
                return;
            }
        }
        Fail("unterminated DOCTYPE");
    }

    void SkipSpace() {
        while (!AtEnd() && (FText[FPos] == ' ' || FText[FPos] == '\t' || FText[FPos] == '\n')) ++FPos;
    }

    std::string Name() {
        const size_t start = FPos;
        while (!AtEnd()) {
            // std::isalnum needs a non-negative value, hence the unsigned char. Bytes from 0x80 up
            // are accepted so that multi-byte UTF-8 characters in names stay whole.
            const unsigned char c = static_cast<unsigned char>(FText[FPos]);
            if (!(std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':' || c >= 0x80)) break;
            ++FPos;
        }
        if (FPos == start) Fail("expected a name");
        return FText.substr(start, FPos - start);
    }

    // "&amp;", "&#x201C;", "&#8220;" ... at FPos, as UTF-8.
    std::string Entity() {
        const size_t semicolon = FText.find(';', FPos);
        // The limit leaves room for a name of 11 characters, more than "#x10FFFF" needs, and keeps
        // a stray '&' from pairing with a semicolon far away.
        if (semicolon == std::string::npos || semicolon - FPos > 12) Fail("unterminated entity");
        const std::string name = FText.substr(FPos + 1, semicolon - FPos - 1);
        std::string out;
        if (name == "amp") {
            out = "&";
        } else if (name == "lt") {
            out = "<";
        } else if (name == "gt") {
            out = ">";
        } else if (name == "quot") {
            out = "\"";
        } else if (name == "apos") {
            out = "'";
        } else if (name.size() > 1 && name[0] == '#') {
            // Only a lower-case 'x' marks hexadecimal, as in XML; "&#X41;" fails because 'X' is no
            // decimal digit.
            const bool hex = name[1] == 'x';
            const std::string digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            for (const char d : digits) {
                const int v = d >= '0' && d <= '9'          ? d - '0'
                              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                              : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                            : -1;
                if (v < 0) Fail("bad character reference &" + name + ";");
                code = code * (hex ? 16 : 10) + static_cast<uint32_t>(v);
                // Checked after each digit so that code cannot overflow: the largest value let
                // through, times 16 plus 15, still fits in 32 bits.
                if (code > 0x10FFFF) Fail("bad character reference &" + name + ";");
            }
            // "&#x;" arrives here with no digits. Zero and the surrogate range are not characters
            // in XML.
            if (digits.empty() || code == 0 || (code >= 0xD800 && code <= 0xDFFF))
                Fail("bad character reference &" + name + ";");
            AppendUtf8(out, code);
        } else {
            Fail("unknown entity &" + name + ";");
        }
        // FPos moves only once the reference has been decoded, so the failures above report the
        // line it starts on.
        FPos = semicolon + 1;
        return out;
    }

    std::string FText;
    size_t FPos = 0;
};

// Gives the first match, and an empty string when there is none, so a missing attribute and an
// empty one look the same to the caller.
std::string Attribute(const TTag& tag, std::string_view name) {
    for (const auto& [n, v] : tag.Attributes)
        if (n == name) return v;
    return {};
}

// A C++ string literal of UTF-8 text: multi-byte characters as they are,
// control characters as three-digit octal escapes (a following digit cannot
// join them), a new line ending the piece so the generated file stays legible.
std::string Literal(std::string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
            // The compiler joins adjacent literals, so splitting does not change the value. No new
            // piece is opened when the line end is the last character.
            if (i + 1 < text.size()) out += "\"\n        \"";
        } else if (c < 0x20 || c == 0x7F) {
            // The three digits hold the top two, middle three and low three bits: a tab, 9,
            // becomes \011 and 0x7F becomes \177.
            const char digits[] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                                   static_cast<char>('0' + (c & 7))};
            out.append(digits, 4);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

// Returns the messages in file order, leaving out those with plural forms, length variants, a
// translation type or an empty translation. Malformed input throws; empty input gives an empty
// result.
std::vector<TTsMessage> ReadTsMessages(std::string_view xml) {
    TReader reader(xml);
    std::vector<TTsMessage> messages;
    std::vector<std::string> open;  // the elements around the reader
    std::string context;
    std::optional<TTsMessage> message;
    bool finished = false;        // the message's translation has no type and no plural forms
    // Points into context or message, so it must be null before either is cleared, moved from or
    // reset; the end tag branch sees to that first.
    std::string* text = nullptr;  // where the character data goes: a name, source, comment or translation
    for (;;) {
        const std::string data = reader.Text();
        // Stray text is an error only directly inside the three structural elements. In other
        // elements that are not collected, it is dropped.
        if (text) {
            *text += data;
        } else if (data.find_first_not_of(" \t\n") != std::string::npos && !open.empty() &&
                   (open.back() == "TS" || open.back() == "context" || open.back() == "message")) {
            reader.Fail("text outside an element in <" + open.back() + ">");
        }
        const std::optional<TTag> tag = reader.Tag();
        if (!tag) break;
        const std::string parent = open.empty() ? "" : open.back();
        if (tag->End) {
            if (open.empty() || open.back() != tag->Name)
                reader.Fail("</" + tag->Name + "> does not close <" + (open.empty() ? "" : open.back()) + ">");
            open.pop_back();
            text = nullptr;
            if (tag->Name == "message" && message) {
                if (finished && !message->Translation.empty()) messages.push_back(std::move(*message));
                // Reset even when the message was not kept, so nothing of it reaches the next one.
                message.reset();
            } else if (tag->Name == "context") {
                // Without this, a following context that lacks a name would take over this one's
                // instead of failing at its first message.
                context.clear();
            }
            continue;
        }
        // A non-null text means a collected element is still open. Only the two children of a
        // translation are let through; they are dealt with below.
        if (text && tag->Name != "numerusform" && tag->Name != "lengthvariant")
            reader.Fail("<" + tag->Name + "> inside <" + parent + ">");
        if (open.empty() && tag->Name != "TS") reader.Fail("the file is not a .ts file: <" + tag->Name + ">");
        if (tag->Name == "message" && parent == "context") {
            // The name element therefore has to come before the messages of its context.
            if (context.empty()) reader.Fail("a message outside a named context");
            message = TTsMessage{};
            message->Context = context;
            // Later steps only ever turn this to false, so one sign of an unusable translation is
            // enough to drop the message.
            finished = Attribute(*tag, "numerus") != "yes";
        } else if (tag->Name == "name" && parent == "context") {
            text = &context;
        } else if (message && parent == "message") {
            if (tag->Name == "source") text = &message->Source;
            if (tag->Name == "comment") text = &message->Comment;
            if (tag->Name == "translation") {
                text = &message->Translation;
                if (!Attribute(*tag, "type").empty()) finished = false;
            }
        } else if (parent == "translation") {
            // Plural forms and length variants: no single text to show.
            finished = false;
        }
        // An empty element has no end tag to pop it or to clear text. After <translation/> the
        // translation stays empty and the message is left out.
        if (tag->Empty) {
            text = nullptr;
        } else {
            open.push_back(tag->Name);
        }
    }
    if (!open.empty()) reader.Fail("<" + open.back() + "> is not closed");
    return messages;
}

// Takes the messages by value because it sorts its own copy. The function name is pasted into the
// output unchanged, so it must be valid there.
std::string TsTableSource(std::vector<TTsMessage> messages, const std::string& function) {
    // A tuple of references, so comparing copies no strings. The order is by context, then source,
    // then comment; the translation takes no part.
    const auto key = [](const TTsMessage& m) { return std::tie(m.Context, m.Source, m.Comment); };
    std::sort(messages.begin(), messages.end(),
              [&](const TTsMessage& a, const TTsMessage& b) { return key(a) < key(b); });
    // Sorting puts equal keys side by side, so comparing neighbours finds any duplicate. Two
    // entries clash even if their translations agree.
    for (size_t i = 1; i < messages.size(); ++i)
        if (key(messages[i - 1]) == key(messages[i]))
            throw std::runtime_error("two messages in context " + messages[i].Context + " with the source \"" +
                                     messages[i].Source + "\" and the comment \"" + messages[i].Comment + "\"");
    std::string out =
        "// Made by sorvenna-tstable from a .ts file at build time; not to be edited.\n"
        "#include \"TranslationTable.h\"\n"
        "\n"
        "namespace {\n"
        "\n"
        "using namespace std::string_view_literals;\n"
        "\n"
        "constexpr TTranslation kTable[] = {\n";
    // The sv suffix after the last piece applies to the whole joined literal, also where Literal
    // split it over several lines.
    for (const TTsMessage& m : messages)
        out += "    {" + Literal(m.Context) + "sv,\n     " + Literal(m.Source) + "sv,\n     " + Literal(m.Comment) +
               "sv,\n     " + Literal(m.Translation) + "sv},\n";
    // C++ has no arrays of length zero, so an empty table gets one blank row. The span below takes
    // its length from messages.size(), here 0, and so leaves that row out.
    if (messages.empty()) out += "    {\"\"sv, \"\"sv, \"\"sv, \"\"sv},\n";
    out +=
        "};\n"
        "\n"
        "}  // namespace\n"
        "\n"
        "std::span<const TTranslation> " +
        function + "() { return std::span<const TTranslation>(kTable, " + std::to_string(messages.size()) + "); }\n";
    return out;
}
