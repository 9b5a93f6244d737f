#pragma once
// The one boundary between the texts of the model and the window: stored
// texts are CP932 bytes, everything else below the window is UTF-8, the
// widgets hold QString.
#include <QString>
#include <QTextBoundaryFinder>
#include <exception>
#include <string>

#include "Cp932.h"
#include "Texts.h"

// UTF-8 (texts of the pure code, model errors) to the widgets.
inline QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ToUtf8(const QString& s) { return s.toStdString(); }
// Stored CP932 bytes (menu texts, chord names) to the widgets.
inline QString ModelText(const std::string& cp932) { return FromUtf8(Cp932ToUtf8(cp932)); }
// A model error's message (UTF-8).
inline QString FromModel(const std::exception& e) { return QString::fromUtf8(e.what()); }
// A text of the code below the window kept untranslated in a table
// (TxMark), translated where it is shown; context as where it is marked.
inline QString UiTx(const char* context, const char* source) { return FromUtf8(Tx(context, source)); }
// A short item of a wrapped line (an answer and its score, "ソ 2/3") that
// moves to the next line only as a whole: its spaces do not break and a
// word joiner holds its letters together.
inline QString Unbroken(const QString& item) {
    QString kept;
    QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, item);
    for (qsizetype at = 0, next = letters.toNextBoundary(); next > 0; at = next, next = letters.toNextBoundary()) {
        const QString letter = item.mid(at, next - at);
        if (at > 0 && letter != " " && !kept.endsWith(QChar(0x00A0))) kept += QChar(0x2060);
        kept += letter == " " ? QString(QChar(0x00A0)) : letter;
    }
    return kept;
}
