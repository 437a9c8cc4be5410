#pragma once
#include <array>
#include <string>
#include <string_view>

#include "base/Standard.h"
#include "packaging/CompositionSettings.h"
#include "packaging/TrackInfo.h"

namespace vantrel::packaging {

/// What the documents of one standard name differently: namespaces, the XML declaration, the
/// packing list's asset types, the content kinds and the form of the screen aspect ratio. Where the
/// two standards differ in structure, the document that owns the difference chooses its form in one
/// function; everything that is only a different name or value is here.
struct DocumentTable {
    base::Standard standard;
    std::string_view declaration;  // the first line of every XML document and of the volume index
    std::string_view cplNamespace;
    std::string_view pklNamespace;
    std::string_view assetMapNamespace;  // the asset map's and the volume index's
    std::string_view pictureType;        // packing-list Type of a picture track file
    std::string_view soundType;
    std::string_view playlistType;
    std::array<std::string_view, 10> contentKinds;  // ContentKind's text, in the order of the enum
    std::string (*screenAspectRatio)(const PictureTrackInfo& picture);

    std::string_view ContentKindText(ContentKind kind) const { return contentKinds[static_cast<std::size_t>(kind)]; }
};

/// The table of the given standard.
const DocumentTable& DocumentTableOf(base::Standard standard);

}  // namespace vantrel::packaging
