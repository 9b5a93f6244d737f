// sorvenna-data report: a learner's practice record for the teacher, as PDF.
#include <cstdio>
#include <filesystem>

#include "DataFolder.h"
#include "LearnerFiles.h"
#include "PaperOutput.h"
#include "PracticeReport.h"
#include "Profiles.h"
#include "ToolCommand.h"
#include "ToolTexts.h"

namespace {

// The reference points into line.Values, so it must not outlive line.
const std::string& Value(const TCommandLine& line, const char* name) {
    const auto it = line.Values.find(name);
    if (it == line.Values.end()) throw UsageError(Tr("report needs {1}", {name}));
    return it->second;
}

// "2024-03-01" as that day's midnight; anything else is a usage error.
TDateTime Date(const TCommandLine& line, const char* option) {
    const std::string& text = Value(line, option);
    int y = 0, m = 0, d = 0;
    char end = 0;
    // The %c catches leftovers: "2024-03-1x" has ten characters too, but it fills a fourth value
    // and is refused.
    if (text.size() == 10 && std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &end) == 3 && y >= 1 && m >= 1 &&
        m <= 12 && d >= 1 && d <= 31) {
        const TDateTime date = EncodeDateTime({y, m, d, 0, 0, 0, 0});
        // The check above lets day 31 through in every month; decoding must give back the same
        // three numbers, which 2023-02-30 cannot.
        const TDateTimeParts back = DecodeDateTime(date);
        if (back.year == y && back.month == m && back.day == d) return date;
    }
    throw UsageError(Tr("{1} takes a date such as 2024-03-01", {option}));
}

}  // namespace

// Mistakes in the command line, an unknown learner among them, leave as UsageError; trouble with
// files or the build returns 1 after a line on stderr.
int ReportCommand(const TCommandLine& line) {
    if (!line.Files.empty())
        throw UsageError(Tr("report takes no FILE: it reads the learner's files in the data folder"));
    const TDateTime from = Date(line, "--from"), to = Date(line, "--to");
    if (to < from) throw UsageError(Tr("--to is before --from"));
    // Both end days count: 2024-03-01 to 2024-03-31 is a difference of 30 and a period of 31 days.
    if (to - from + 1 > kMaxReportDays)
        throw UsageError(Tr("the period is longer than {1} days", {std::to_string(kMaxReportDays)}));
    const std::string& pdf = Value(line, "--pdf");
    if (!CanWritePdf()) return 1;

    const std::string data = DataFolder();
    std::error_code ec;
    // With ec given, a folder that cannot be examined gives false instead of throwing, and ends in
    // the same message.
    if (!std::filesystem::is_directory(data, ec)) {
        std::fprintf(stderr, "%s\n", Tr("{1}: there is no data folder here", {data}).c_str());
        return 1;
    }
    // The learner named, else the one the program opens.
    const TProfiles profiles(data);
    const auto profile = line.Values.find("--profile");
    const std::string name = profile != line.Values.end() ? profile->second : profiles.StartLearner();
    std::string folder;
    try {
        folder = ResolveProfileFolder(data, name);
    } catch (const EProfileError& e) {
        throw UsageError(e.what());
    }
    // Takes the name from the list of learners rather than as typed, since --profile accepts any
    // letter case.
    const std::string& learner = profiles.Names()[profiles.Find(name).value()];
    TRecordManager records;
    TMenuManager menus;
    std::string why;
    // A missing file leaves its store empty and the report is still made; one that cannot be read
    // stops it here.
    if (!LoadLearnerFiles(folder, records, menus, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    const TPracticeReport report =
        PracticeReport(records, menus, learner, PeriodBetween(from, to), NowLocal(), TGateParams{});
    return WriteReportPdf(report, folder, pdf) ? 0 : 1;
}
