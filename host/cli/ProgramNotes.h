// SPDX-License-Identifier: MIT
#pragma once
#include <string>
#include <vector>

namespace vantrel::hosting::cli {

/// A term and what it means, for the lists of the help and the manual page.
struct Note {
    std::string term;
    std::string text;
};

/// What the program is for, in a paragraph.
std::string Overview();

/// The program's exit statuses.
std::vector<Note> ExitStatusNotes();

/// The environment settings the program and the plug-in read.
std::vector<Note> EnvironmentNotes();

/// The files the program reads of its own: the plug-in.
std::vector<Note> FileNotes();

/// Command lines that show the commands at work, each with what it does.
std::vector<Note> Examples();

/// The program's help footer: the environment settings and the exit statuses as indented lists, then
/// where the options of each command are told.
std::string HelpFooter();

}  // namespace vantrel::hosting::cli
