#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "export/ExportContext.h"
#include "mxf/MxfFileWriter.h"
#include "packaging/ExportJournal.h"
#include "packaging/PackageInfo.h"

namespace vantrel::exportjob {

/// The journal of one export (packaging::ExportJournal) as the export job keeps it: begun with this
/// export's settings and fresh identifiers, or, when the export resumes an interrupted one, read back
/// and held to the same settings.
class ResumeJournal {
public:
    /// A new export of the package titled `title`: writes a journal of `settings`, the range of
    /// `record`, the ids of its content keys (`contentKeys`, "none" when it is not encrypted) and its `frames` frames,
    /// with the picture's identifier from `newUuid` when it has pictures, into `directory`. The other identifiers are
    /// drawn when first asked for, so that they come from `newUuid` in the order an export draws them. Raises
    /// base::FileError when it cannot be written.
    ResumeJournal(std::filesystem::path directory, const std::wstring& title, const ExportSettings& settings,
                  const host_api::ExportRecord& record, const std::string& contentKeys, std::int64_t frames,
                  const std::function<base::Uuid()>& newUuid);

    /// The interrupted export in `directory`, which this one continues. Raises ExportError when the
    /// directory holds none, or naming the first setting in which this export differs from it.
    static ResumeJournal Resume(std::filesystem::path directory, const ExportSettings& settings,
                                const host_api::ExportRecord& record, const std::string& contentKeys);

    const packaging::ExportJournal& Journal() const noexcept { return _journal; }
    bool Resuming() const noexcept { return _resuming; }

    /// The sound's asset identifier, drawn from `newUuid` and recorded with its file's name (of the
    /// package titled `title`) unless the journal has it.
    const base::Uuid& SoundId(const std::wstring& title, const std::function<base::Uuid()>& newUuid);
    /// Sets the packing list's and playlist's identifiers of `package`: the journal's, or drawn from
    /// `newUuid` (packing list first) and recorded.
    void DocumentIds(packaging::PackageInfo& package, const std::function<base::Uuid()>& newUuid);

    /// At most once a second: has `writer` put the frames it has written on the disk, then records
    /// their number, so that the journal never claims a frame the disk may not hold.
    void FramesWritten(mxf::MxfFileWriter& writer);
    /// The picture track file is continued after the frames kept of it (fewer than the journal said
    /// when the disk lost some): puts them on the disk and records their number.
    void Continued(mxf::MxfFileWriter& writer);
    /// Records that the finished picture track file, already on the disk, holds `frames` frames.
    void PictureFinished(std::int64_t frames);
    /// The finished package is on the disk: the journal goes.
    void Remove();

private:
    ResumeJournal(std::filesystem::path directory, packaging::ExportJournal journal);
    void Record(std::int64_t frames);

    std::filesystem::path _directory;
    packaging::ExportJournal _journal;
    bool _resuming = false;
    std::chrono::steady_clock::time_point _recorded;
};

}  // namespace vantrel::exportjob
