// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>
#include <string>

#include "host/ParamStore.h"
#include "host/media/FrameMapping.h"

namespace vantrel::hosting::cli {

/// The subtitles an export asks for on the command line.
struct SubtitleRequest {
    std::string source;  // a subtitle file, or "input" for the input's own first subtitle stream
    std::string language;
    std::string charset;
    std::filesystem::path font;  // empty: the plug-in's default
    bool burn = false;           // drawn into the pictures by the host instead of a subtitle track
};

/// The subtitle file the plug-in is given: the named file, or a copy of the input's subtitle stream
/// in a temporary folder of its own, removed with this object.
class SubtitleSource {
public:
    /// Throws CliError for a language that is missing, and media::MediaError when the input's stream
    /// cannot be copied. The file itself is read (and judged) by the plug-in.
    SubtitleSource(const SubtitleRequest& request, const std::filesystem::path& input);
    ~SubtitleSource();
    SubtitleSource(const SubtitleSource&) = delete;
    SubtitleSource& operator=(const SubtitleSource&) = delete;

    /// Times the subtitles as the sequence plays the input, at `speed` (frames mapped one to one
    /// between rates that differ): a copy with every time divided by it. Burned-in subtitles keep
    /// the input's times, which the pictures they are drawn on have. Throws as the constructor.
    void Retime(media::PlaybackSpeed speed);
    /// Sets the export dialog's subtitle settings as a user would; none when they are burned in.
    void SetParams(ParamStore& params) const;
    /// The subtitle file the plug-in reads: the one named, or the copy of the input's stream.
    const std::filesystem::path& File() const { return _file; }
    /// The file to burn into the pictures; empty unless the request burns them in.
    std::filesystem::path BurnedFile() const { return _request.burn ? _file : std::filesystem::path(); }
    const std::string& Charset() const { return _request.charset; }

private:
    SubtitleRequest _request;
    std::filesystem::path _file;
    std::filesystem::path _copyFolder;  // empty unless the input's stream was copied
    void MakeCopyFolder();
};

}  // namespace vantrel::hosting::cli
