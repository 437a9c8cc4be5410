#pragma once
// The notes one part of a verification collects; parts that run on other threads keep their own
// and are merged in a fixed order, so reports do not depend on timing.
#include <string>
#include <vector>

#include "verify/VerificationNote.h"

namespace vantrel::verify {

class Findings {
public:
    void Error(NoteCode code, std::string file, std::string message) {
        _notes.push_back({Severity::Error, code, std::move(file), std::move(message)});
    }
    void Warning(NoteCode code, std::string file, std::string message) {
        _notes.push_back({Severity::Warning, code, std::move(file), std::move(message)});
    }
    /// What only the Bv2.1 profile asks; the message says so.
    void Profile(NoteCode code, std::string file, std::string message) {
        _notes.push_back({Severity::Profile, code, std::move(file), std::move(message)});
    }
    void Append(const Findings& other) { _notes.insert(_notes.end(), other._notes.begin(), other._notes.end()); }

    const std::vector<VerificationNote>& Notes() const noexcept { return _notes; }

private:
    std::vector<VerificationNote> _notes;
};

}  // namespace vantrel::verify
