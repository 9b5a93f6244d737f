#pragma once
// The fonts a report is printed in: the desktop's Japanese font (Noto Sans
// CJK JP where it is installed), cut down to the characters of the report
// and registered under a family of its own while the report is made.
//
// Why not the installed font itself: Qt's PDF writer tells a reader which
// character a glyph stands for by the first code point the font maps to it,
// and CJK fonts map a look-alike radical (U+2FBC ⾼) to the glyph of the
// ideograph (U+9AD8 高), a hyphenation point to that of ・, and a tab to the
// space's. A font holding only the report's own characters maps each glyph
// from one code point, so the PDF's text reads back, searches and copies as
// the characters written.
#include <QFont>
#include <QString>

class TReportFonts {
public:
    // Fonts for every character of text (regular and bold). Throws
    // std::runtime_error (a translated message) when the desktop has no font
    // holding them or it cannot be read.
    explicit TReportFonts(const QString& text);
    ~TReportFonts();
    TReportFonts(const TReportFonts&) = delete;
    TReportFonts& operator=(const TReportFonts&) = delete;

    // The regular face at pointSize; bold comes with QFont::Bold. No shaping:
    // a shaped run may take a glyph that no character maps to (digits after
    // Latin letters do in Noto Sans CJK), which would read back as nothing.
    QFont Font(qreal pointSize) const;

private:
    int FRegular = -1, FBold = -1;  // QFontDatabase's ids
    QString FFamily;
};
