#pragma once
// The teacher's papers written as PDF by sorvenna-data. Only the build with
// Qt writes them; the one without (SORVENNA_CORE_ONLY) says so.
#include <string>
#include <vector>

#include "PracticeReport.h"

// Whether this build writes PDF; asked before any work is done.
bool CanWritePdf();
// Writes the paper to path, in the language the window shows the learner of
// learnerFolder (the table of pupils: the desktop's). False, having said
// why on stderr, when it cannot be written.
bool WriteReportPdf(const TPracticeReport& report, const std::string& learnerFolder, const std::string& path);
bool WriteClassPdf(const std::vector<TPupilRow>& rows, TDateTime now, const std::string& path);
