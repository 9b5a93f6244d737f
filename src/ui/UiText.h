#pragma once
// The one boundary between the texts of the model and the window: stored
// texts are CP932 bytes, everything else below the window is UTF-8, the
// widgets hold QString.
#include <QString>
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
