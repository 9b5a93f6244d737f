// sorvenna-data built without Qt: no PDF.
#include <cstdio>

#include "PaperOutput.h"
#include "ToolTexts.h"

// Prints the reason as well as answering, so a caller that gets false need only stop, as
// ReportCommand does with status 1.
bool CanWritePdf() {
    std::fprintf(stderr, "%s\n", Tr("this sorvenna-data was built without Qt and writes no PDF"));
    return false;
}

bool WriteReportPdf(const TPracticeReport&, const std::string&, const std::string&) { return CanWritePdf(); }
bool WriteClassPdf(const std::vector<TPupilRow>&, TDateTime, const std::string&) { return CanWritePdf(); }
