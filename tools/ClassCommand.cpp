// sorvenna-data class: one row per learner of several data folders, for a
// teacher who keeps the folders of their pupils.
#include <cstdio>
#include <filesystem>

#include "DailySeries.h"
#include "LearnerFiles.h"
#include "PaperOutput.h"
#include "PracticeReport.h"
#include "Profiles.h"
#include "TextFormats.h"
#include "ToolCommand.h"
#include "ToolTexts.h"

namespace {

namespace fs = std::filesystem;

struct TLearnerFolder {
    std::string Name, Folder;
};

// The learners of a data folder (learners.txt), or the one learner of a
// folder holding a learner's files, named after the folder: a teacher keeps
// each pupil's files under the pupil's name. Throws std::runtime_error
// saying why the folder holds no learner.
std::vector<TLearnerFolder> LearnersOf(const std::string& folder) {
    // The checks run in order: a learners.txt decides before any records.dat or menus.dat lying
    // beside it, and a single-learner folder needs just one of those two files.
    const fs::path f(folder);
    // With an error code the filesystem calls report a failed lookup as false instead of throwing,
    // so a folder that cannot be examined ends in the message below.
    std::error_code ec;
    if (!fs::is_directory(f, ec)) throw std::runtime_error(Tr("there is no folder here"));
    if (fs::exists(f / "learners.txt", ec)) {
        const TProfiles profiles(folder);
        std::vector<TLearnerFolder> learners;
        for (const std::string& name : profiles.Names()) learners.push_back({name, profiles.FolderOf(name)});
        return learners;
    }
    if (!fs::exists(f / "records.dat", ec) && !fs::exists(f / "menus.dat", ec))
        throw std::runtime_error(Tr("no records.dat, menus.dat or learners.txt: not a Sorvenna data folder"));
    // Made absolute so that "." gets a real name. A path ending in a separator, such as
    // "pupils/p1/", has an empty filename(), so the name "p1" is taken from its parent_path().
    const fs::path absolute = fs::absolute(f, ec).lexically_normal();
    const fs::path name = absolute.has_filename() ? absolute.filename() : absolute.parent_path().filename();
    return {{name.string(), folder}};
}

// The fields must keep the order of the header line in ClassCommand. Without a last run the second
// field stays empty, but its comma remains.
std::string CsvRow(const TPupilRow& p) {
    return CsvField(p.Learner) + "," + (p.LastRunDay ? DayText(static_cast<TDateTime>(*p.LastRunDay)) : "") + "," +
           std::to_string(p.Runs7) + "," + std::to_string(p.Days28) + "," + std::to_string(p.Streak) + "," +
           std::to_string(p.Step) + "," + std::to_string(p.DaysOnStep) + "," + CsvField(p.Weakest) + "," +
           CsvPercent(p.WeakestRatio) + "," + CsvPercent(p.FarRatio) + "," + CsvPercent(p.PitchTestRatio) + "\r\n";
}

}  // namespace

int ClassCommand(const TCommandLine& line) {
    if (line.Files.empty()) throw UsageError(Tr("class takes one FOLDER or more"));
    const auto pdf = line.Values.find("--pdf");
    // Asked before any folder is read, so the command ends here without having printed any rows.
    if (pdf != line.Values.end() && !CanWritePdf()) return 1;
    // Taken once, so that the rows and the PDF all count their days from the same moment.
    const TDateTime now = NowLocal();
    std::vector<TPupilRow> rows;
    for (const std::string& folder : line.Files) {
        std::vector<TLearnerFolder> learners;
        try {
            learners = LearnersOf(folder);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", Tr("{1}: cannot be read: {2}", {folder, e.what()}).c_str());
            // A bad folder costs only its own rows; the exit status stays 0 as long as some
            // learner could be loaded.
            continue;
        }
        for (const TLearnerFolder& l : learners) {
            TRecordManager records;
            TMenuManager menus;
            std::string why;
            if (LoadLearnerFiles(l.Folder, records, menus, why))
                rows.push_back(PupilRow(records, menus, l.Name, now));
            else
                std::fprintf(stderr, "%s\n", why.c_str());
        }
    }
    // Without a single row not even the CSV header is printed.
    if (rows.empty()) return 1;
    std::string text =
        "learner,last_run,runs_7d,days_28d,streak,step,days_on_step,weakest,weakest_percent,far_percent,"
        "pitch_test_percent\r\n";
    for (const TPupilRow& row : rows) text += CsvRow(row);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The CSV is already on stdout by now, so a PDF that fails changes only the exit status.
    if (pdf != line.Values.end() && !WriteClassPdf(rows, now, pdf->second)) return 1;
    return 0;
}
