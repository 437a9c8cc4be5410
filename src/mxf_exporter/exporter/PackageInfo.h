#pragma once
#include <map>
#include <string>

#include "mxf_exporter/exporter/Uuid.h"

namespace vantrel::exporter {

struct PackageInfo {
    std::wstring title;                          // last directory component, "." and space made "_"
    std::wstring directory;                      // without a trailing separator
    std::map<Uuid, std::wstring> pictureTracks;  // asset id -> bare file name
    std::map<Uuid, std::wstring> soundTracks;
};

}  // namespace vantrel::exporter
