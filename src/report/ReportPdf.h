#pragma once
// The teacher's papers, laid out with Qt's rich text and written by Qt's own
// PDF writer or sent to a printer: the practice record of one learner, and
// the table of a teacher's pupils. A4, in the language the texts below come
// in (Tx); with English the solfège names get their letter names.
#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

#include "Language.h"
#include "PracticeReport.h"

class QPagedPaintDevice;

struct TPaper {
    QString Title;  // the PDF's title
    QString Html;
    bool Landscape = false;
};

// made: when the paper is made (local), printed on it.
TPaper PracticeReportPaper(const TPracticeReport& r, TLanguage language, TDateTime made);
TPaper ClassTablePaper(const std::vector<TPupilRow>& rows, TLanguage language, TDateTime made);

// Paints the paper on device (a printer set up by the user, or a PDF writer),
// pages as many as it needs. Throws std::runtime_error when no font holds its text.
void PrintPaper(const TPaper& paper, QPagedPaintDevice& device);
// The paper as a PDF file's bytes, A4.
QByteArray PaperPdf(const TPaper& paper);
// Writes it to path atomically; throws as SaveFileAtomically does.
void SavePaperPdf(const TPaper& paper, const std::string& path);
