// SPDX-License-Identifier: MIT
#include "host/cli/ProgramNotes.h"

#include <algorithm>

#include "host/cli/ExportCommand.h"
#include "host/cli/PluginLocation.h"

namespace vantrel::hosting::cli {
namespace {

constexpr std::size_t kHelpWidth = 100;
constexpr std::size_t kLongestInlineTerm = 20;  // a longer term has its text on the lines below it

// The notes as "  TERM  text" lines, the text wrapped at kHelpWidth and aligned under its first line.
std::string IndentedList(const std::vector<Note>& notes) {
    std::size_t termWidth = 0;
    for (const Note& note : notes) {
        if (note.term.size() <= kLongestInlineTerm) {
            termWidth = std::max(termWidth, note.term.size());
        }
    }
    const std::string indent(termWidth + 4, ' ');
    std::string list;
    for (const Note& note : notes) {
        std::string line = "  " + note.term;
        if (note.term.size() > termWidth) {
            list += line + "\n";
            line = indent;
        } else {
            line += std::string(termWidth - note.term.size() + 2, ' ');
        }
        std::size_t start = 0;
        while (start < note.text.size()) {
            std::size_t end = note.text.size();
            if (line.size() + end - start > kHelpWidth) {
                const std::size_t space = note.text.rfind(' ', start + kHelpWidth - line.size());
                end = space == std::string::npos || space <= start ? note.text.size() : space;
            }
            list += line + note.text.substr(start, end - start) + "\n";
            line = indent;
            start = end + 1;
        }
    }
    return list;
}

}  // namespace

std::string Overview() {
    return "vantrel-dcp loads the Vantrel DCP export plug-in as an editing host does and feeds it the pictures and "
           "sound of a media file that FFmpeg reads, or of an image sequence. The plug-in writes an Interop Digital "
           "Cinema Package: every frame a 2K digital-cinema JPEG 2000 codestream within 250 Mbit/s, picture and "
           "24-bit PCM sound in MXF track files, and the composition playlist, packing list, asset map and volume "
           "index. verify checks any Interop package, ours or another tool's; farm and merge split a long export "
           "over a render farm and join its parts.";
}

std::vector<Note> ExitStatusNotes() {
    return {
        {std::to_string(kExitOk),
         "Done: the package was written, verified without error (warnings allowed) or merged."},
        {std::to_string(kExitFailed),
         "Failed: one line on standard error names the cause; verify found an error. A failed export removes what it "
         "made."},
        {std::to_string(kExitUsage), "The command line is wrong: an unknown command or option, or a value it refuses."},
        {std::to_string(kExitCancelled),
         "An export stopped by Ctrl-C: the package keeps the frames written so far and its documents say so (with "
         "--overwrite, the old package stays instead)."},
    };
}

std::vector<Note> EnvironmentNotes() {
    return {
        {"VANTREL_DCP_QUALITY",
         "The quality index the plug-in encodes with, under any host: 45 to 66 in steps of 3 (54 when unset). "
         "--quality sets it for one export."},
        {"VANTREL_DCP_THREADS",
         "The plug-in's encoding threads, 1 to 256 (when unset, the cores the process may run on). --threads sets it "
         "for one export."},
        {"LC_ALL, LC_MESSAGES, LANG",
         "The first one set gives the language of the plug-in's texts (de_DE.UTF-8 gives de_DE; en_US when none "
         "names a language), unless --language is given."},
        {"SLURM_ARRAY_TASK_ID, JOB_COMPLETION_INDEX",
         "The part K that export --part auto/N exports: Slurm's array task, else the index of an indexed batch job "
         "(Kubernetes)."},
    };
}

std::vector<Note> FileNotes() {
    return {
        {("/usr/bin" / PluginFromProgram()).lexically_normal().string(),
         "The plug-in the program loads: the one in " + PluginFromProgram().parent_path().string() +
             "/ from the program's own folder, wherever the two are installed; --plugin loads another."},
    };
}

std::vector<Note> Examples() {
    return {
        {"vantrel-dcp export film.mov -o \"out/My Film\"",
         "A Flat 24 fps package titled My_Film, sound from the input."},
        {"vantrel-dcp export film.mov -o out/Trailer -c scope -r 25 -s 5.1 --start 00:01:00 --duration 30",
         "Thirty seconds from the first minute, Scope at 25 fps with 5.1 sound."},
        {"vantrel-dcp export 'frames/%06d.png' -o out/Stills --sound none",
         "An image sequence, one image per frame, without sound."},
        {"vantrel-dcp export film.mov -o \"out/My Film\" --overwrite --verify",
         "Replace the package made before once the new one is complete, and verify it."},
        {"vantrel-dcp demo -o \"out/Vantrel Demo\"", "A 10 s test package, its files listed when it is done."},
        {"vantrel-dcp verify \"out/My Film\" --report report.html",
         "Check a package, ours or another tool's, and write a page with the findings and every frame's bytes."},
        {"vantrel-dcp farm slurm film.mov -o /shared/out/My_Film --parts 40 --dry-run",
         "Show the job scripts and sbatch commands of an export in 40 parts on a Slurm farm."},
        {"vantrel-dcp settings --language de_DE", "The export dialog as the plug-in declares it, in German."},
    };
}

std::string HelpFooter() {
    return "Environment:\n" + IndentedList(EnvironmentNotes()) + "\nExit status:\n" + IndentedList(ExitStatusNotes()) +
           "\nRun \"vantrel-dcp COMMAND --help\" for the options of a command.";
}

}  // namespace vantrel::hosting::cli
