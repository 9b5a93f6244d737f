/*
 * Makes a private pair of fonts, regular and bold, that hold just the characters of one report,
 * and registers them with Qt while the object lives. For each weight, FindFont asks fontconfig for
 * an installed face, Subset cuts it down with HarfBuzz and gives it a new family name, and
 * Register hands the bytes to Qt. Font then selects them by that family name. Failures along the
 * way throw through Fail with a translated reason.
 */
#include "ReportFonts.h"

#include <fontconfig/fontconfig.h>
#include <hb-subset.h>
#include <hb.h>

#include <QFontDatabase>
#include <QList>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

#include "Texts.h"

namespace {

// Turns a C library's release function into a unique_ptr deleter, so handles are released on each
// path, including when Fail throws. A null handle is not passed to Free.
template <class T, void (*Free)(T*)>
struct TFree {
    void operator()(T* p) const { Free(p); }
};
using TBlob = std::unique_ptr<hb_blob_t, TFree<hb_blob_t, hb_blob_destroy>>;
using TFace = std::unique_ptr<hb_face_t, TFree<hb_face_t, hb_face_destroy>>;
using TSubsetInput = std::unique_ptr<hb_subset_input_t, TFree<hb_subset_input_t, hb_subset_input_destroy>>;
using TPattern = std::unique_ptr<FcPattern, TFree<FcPattern, FcPatternDestroy>>;
using TCharSet = std::unique_ptr<FcCharSet, TFree<FcCharSet, FcCharSetDestroy>>;

[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(Fill(Tx("ReportFonts", "記録を作る書体がありません: %1"), {why}));
}

struct TFontFile {
    std::string Path;
    int Index = 0;
};

// The desktop's choice of a Japanese sans-serif face of weight that holds
// every character of text.
TFontFile FindFont(const QString& text, int weight) {
    TPattern pattern(FcPatternCreate());
    // Families are listed in order of preference: the named one first, then whatever the desktop
    // calls sans-serif.
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("Noto Sans CJK JP"));
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, weight);
    TCharSet wanted(FcCharSetCreate());
    // Control characters such as line breaks have no glyph; asking for them would make the
    // coverage test below fail.
    for (char32_t c : text.toUcs4())
        if (c >= 0x20) FcCharSetAddChar(wanted.get(), c);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    // Fontconfig expects both substitutions before a match: the first applies the user's
    // configuration, the second fills in the properties still unset.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    TPattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8* file = nullptr;
    FcCharSet* has = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch)
        Fail(Tx("ReportFonts", "fontconfig が書体を見つけません"));
    // FcFontMatch returns the nearest font even when it lacks some characters, so what remains of
    // wanted after taking away the font's own set must be nothing.
    if (FcPatternGetCharSet(match.get(), FC_CHARSET, 0, &has) != FcResultMatch ||
        FcCharSetSubtractCount(wanted.get(), has) > 0)
        Fail(Fill(Tx("ReportFonts", "%1 に含まれない文字があります（fonts-noto-cjk を入れてください）"),
                  {reinterpret_cast<const char*>(file)}));
    // The path is copied here because file points into match, which is released on return. Index
    // stays 0 if the pattern has none; it selects the face within a collection file.
    TFontFile f{reinterpret_cast<const char*>(file)};
    FcPatternGetInteger(match.get(), FC_INDEX, 0, &f.Index);
    return f;
}

// Font tables are big-endian, so the high byte goes first: 0x409 becomes 04 09.
void Put16(std::string& s, unsigned v) {
    s += static_cast<char>((v >> 8) & 0xFF);
    s += static_cast<char>(v & 0xFF);
}

// A 'name' table of format 0 naming the family, in Windows Unicode (which
// fontconfig and FreeType read).
std::string NameTable(const QString& family, bool bold) {
    const QString style = bold ? "Bold" : "Regular";
    const QString postscript = QString(family).remove(' ') + "-" + style;
    // Listed by rising name id, the order in which the format wants its records.
    const std::pair<unsigned, QString> names[] = {{1, family}, {2, style}, {4, family + " " + style}, {6, postscript}};
    std::string records, strings;
    for (const auto& [id, text] : names) {
        Put16(records, 3);      // Windows
        Put16(records, 1);      // Unicode BMP
        Put16(records, 0x409);  // en-US
        Put16(records, id);
        // Length and offset are in bytes, two per UTF-16 unit. For "Sorvenna Report 1" (17
        // characters) the first record has length 34 and offset 0, and "Regular" follows with
        // length 14 and offset 34.
        Put16(records, static_cast<unsigned>(text.size() * 2));
        Put16(records, static_cast<unsigned>(strings.size()));
        for (QChar c : text) Put16(strings, c.unicode());
    }
    std::string table;
    Put16(table, 0);
    Put16(table, std::size(names));
    // Where the strings begin: 6 bytes of header plus four records of 12 bytes, so 54.
    Put16(table, static_cast<unsigned>(6 + records.size()));
    return table + records + strings;
}

// The face of file cut down to text's characters, named family.
QByteArray Subset(const TFontFile& file, const QString& text, const QString& family, bool bold) {
    TBlob blob(hb_blob_create_from_file_or_fail(file.Path.c_str()));
    if (!blob) Fail(Fill(Tx("ReportFonts", "%1 を読めません"), {file.Path}));
    TFace face(hb_face_create(blob.get(), static_cast<unsigned>(file.Index)));
    TSubsetInput input(hb_subset_input_create_or_fail());
    if (!input) throw std::bad_alloc();
    // The set belongs to input and must not be freed here.
    hb_set_t* unicodes = hb_subset_input_unicode_set(input.get());
    for (char32_t c : text.toUcs4())
        if (c >= 0x20) hb_set_add(unicodes, c);
    // Nothing is shaped (see Font), so the layout tables would only carry
    // glyphs that no character maps to.
    hb_set_t* dropped = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "VORG", "vhea", "vmtx"})
        hb_set_add(dropped, hb_tag_from_string(tag, 4));
    TFace subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset) Fail(Fill(Tx("ReportFonts", "%1 を切り出せません"), {file.Path}));
    // The subset again, with a name table of its own: under the installed
    // family's name it would stand in for the installed font in the window.
    TBlob subsetBlob(hb_face_reference_blob(subset.get()));
    TFace subsetFace(hb_face_create(subsetBlob.get(), 0));
    // A builder face collects tables one by one and puts them together as a font file when its
    // blob is requested.
    TFace named(hb_face_builder_create());
    hb_tag_t tags[64];
    // Goes in as the room in tags and comes back as the number of tags written.
    unsigned count = std::size(tags);
    hb_face_get_table_tags(subsetFace.get(), 0, &count, tags);
    for (unsigned i = 0; i < count; ++i) {
        // The old name table is left out here and replaced after the loop.
        if (tags[i] == HB_TAG('n', 'a', 'm', 'e')) continue;
        TBlob table(hb_face_reference_table(subsetFace.get(), tags[i]));
        // The builder takes its own reference, so table may be released at the end of each round.
        hb_face_builder_add_table(named.get(), tags[i], table.get());
    }
    const std::string name = NameTable(family, bold);
    // Duplicated, so the blob does not depend on the local string.
    TBlob nameBlob(
        hb_blob_create(name.data(), static_cast<unsigned>(name.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr));
    hb_face_builder_add_table(named.get(), HB_TAG('n', 'a', 'm', 'e'), nameBlob.get());
    TBlob out(hb_face_reference_blob(named.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(out.get(), &length);
    if (length == 0) Fail(Fill(Tx("ReportFonts", "%1 を切り出せません"), {file.Path}));
    // QByteArray copies the bytes, which belong to out and go away with it.
    return QByteArray(data, static_cast<qsizetype>(length));
}

int Register(const QByteArray& font, const TFontFile& file) {
    // Qt returns -1 for data it cannot use as a font; otherwise the id is what removes the font
    // again.
    const int id = QFontDatabase::addApplicationFontFromData(font);
    if (id < 0) Fail(Fill(Tx("ReportFonts", "%1 から切り出した書体を使えません"), {file.Path}));
    return id;
}

}  // namespace

TReportFonts::TReportFonts(const QString& text) {
    // A family of its own for every report, so that two never meet.
    static std::atomic<int> made{0};
    // The increment is atomic, so reports made on different threads get different numbers,
    // starting with 1.
    FFamily = QString("Sorvenna Report %1").arg(++made);
    // Page numbers and the like come from Qt, after the text is known.
    const QString all = text + "0123456789 ";
    // Both faces are looked up before anything is registered, so a missing font leaves nothing to
    // undo.
    const TFontFile regular = FindFont(all, FC_WEIGHT_REGULAR);
    const TFontFile bold = FindFont(all, FC_WEIGHT_BOLD);
    FRegular = Register(Subset(regular, all, FFamily, false), regular);
    try {
        FBold = Register(Subset(bold, all, FFamily, true), bold);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the regular face
        // has to be removed here.
        QFontDatabase::removeApplicationFont(FRegular);
        throw;
    }
}

// Fonts from Font refer to the family by name only, so this object must outlive their use.
TReportFonts::~TReportFonts() {
    QFontDatabase::removeApplicationFont(FBold);
    QFontDatabase::removeApplicationFont(FRegular);
}

QFont TReportFonts::Font(qreal pointSize) const {
    QFont f(FFamily);
    f.setPointSizeF(pointSize);
    // Without merging, Qt does not take a missing character from another font. Shaping is turned
    // off to suit the subset, whose layout tables were dropped.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::NoFontMerging));
    return f;
}
