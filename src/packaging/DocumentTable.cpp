// The names of the Interop documents (PROTO-ASDCP-CPL-20040511, PROTO-ASDCP-PKL-20040311,
// PROTO-ASDCP-AM-20040311) and of the SMPTE ones (ST 429-7 composition playlist, ST 429-8 packing
// list, ST 429-9 asset map and volume index).
#include "packaging/DocumentTable.h"

#include "packaging/DocumentValues.h"

namespace vantrel::packaging {
namespace {

static_assert(static_cast<std::size_t>(ContentKind::Policy) + 1 ==
                  std::tuple_size_v<decltype(DocumentTable::contentKinds)>,
              "one ContentKind text per kind");

std::string DecimalAspectRatio(const PictureTrackInfo& picture) { return ScreenAspectRatioText(picture.aspectRatio); }

// ST 429-7 writes the ratio as a rational: the stored width and height.
std::string RationalAspectRatio(const PictureTrackInfo& picture) { return RateText(picture.width, picture.height); }

const DocumentTable kInterop{
    base::Standard::Interop,
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>",
    "http://www.digicine.com/PROTO-ASDCP-CPL-20040511#",
    "http://www.digicine.com/PROTO-ASDCP-PKL-20040311#",
    "http://www.digicine.com/PROTO-ASDCP-AM-20040311#",
    "application/x-smpte-mxf;asdcpKind=Picture",
    "application/x-smpte-mxf;asdcpKind=Sound",
    "text/xml;asdcpKind=CPL",
    {"Feature", "Trailer", "Teaser", "Short", "Test", "Advertisement", "Rating", "Transitional", "PSA", "Policy"},
    DecimalAspectRatio,
};

// Readers of SMPTE packages accept only a declaration without standalone="yes".
const DocumentTable kSmpte{
    base::Standard::Smpte,
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
    "http://www.smpte-ra.org/schemas/429-7/2006/CPL",
    "http://www.smpte-ra.org/schemas/429-8/2007/PKL",
    "http://www.smpte-ra.org/schemas/429-9/2007/AM",
    "application/mxf",
    "application/mxf",
    "text/xml",
    {"feature", "trailer", "teaser", "short", "test", "advertisement", "rating", "transitional", "psa", "policy"},
    RationalAspectRatio,
};

}  // namespace

const DocumentTable& DocumentTableOf(base::Standard standard) {
    return standard == base::Standard::Smpte ? kSmpte : kInterop;
}

}  // namespace vantrel::packaging
