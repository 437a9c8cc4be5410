#include "j2k/reference/J2kCodeStream.h"

#include "j2k/CinemaProfile.h"
#include "j2k/CodestreamMarkers.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include <openjpeg.h>

#include "base/Exception.h"
#include "j2k/J2kQuantisationLadders.h"

namespace vantrel::j2k {

namespace {

constexpr std::int32_t kComponents = 3;
constexpr std::int32_t kPrecision = 12;
// Five decomposition levels at 2K and 4K alike, as the reference has always coded them.
constexpr std::int32_t kResolutions = profile::Resolutions(false);
// OpenJPEG needs 2^5 samples in each direction for five decomposition levels.
constexpr std::int32_t kMinSide = profile::MinSide(false);
constexpr std::int32_t kMaxWidth = profile::kMaxWidth4K;
constexpr std::int32_t kMaxHeight = profile::kMaxHeight4K;
// Bytes by which the library's rate control may overshoot its maximum codestream size: it leaves out the
// first tile-part's SOT and SOD (12 + 2 bytes) and the EOC marker (2 bytes).
constexpr std::int64_t kRateControlOvershoot = 16;
// SOT and SOD of one tile-part, which the library's per-component limit does not count.
constexpr std::int64_t kTilePartHeaderBytes = marker::kTilePartHeaderBytes;

void CollectMessage(const char* message, void* clientData) {
    try {
        auto* messages = static_cast<std::string*>(clientData);
        std::string text(message);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        if (!messages->empty()) {
            messages->append("; ");
        }
        messages->append(text);
    } catch (...) {  // called from C code: nothing may leave
    }
}

void IgnoreMessage(const char*, void*) {}

// Every setting of the cinema profile that the library's parameter record carries.
void SetCinemaProfile(opj_cparameters_t& parameters, bool fourK, std::int64_t maxCodestreamSize,
                      std::int64_t maxComponentSize, const std::string& comment) {
    opj_set_default_encoder_parameters(&parameters);
    parameters.rsiz = fourK ? OPJ_PROFILE_CINEMA_4K : OPJ_PROFILE_CINEMA_2K;
    parameters.prog_order = OPJ_CPRL;
    // Precinct records run from the highest resolution down: 256 x 256 at the five highest, 128 x 128 at LL.
    parameters.csty |= 0x01;
    parameters.res_spec = kResolutions;
    for (int resolution = 0; resolution < kResolutions - 1; ++resolution) {
        parameters.prcw_init[resolution] = 256;
        parameters.prch_init[resolution] = 256;
    }
    parameters.prcw_init[kResolutions - 1] = 128;
    parameters.prch_init[kResolutions - 1] = 128;
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // the library derives the layer's rate from max_cs_size
    parameters.cp_disto_alloc = 1;
    parameters.irreversible = 1;
    parameters.tcp_mct = 1;
    parameters.cblockw_init = 32;
    parameters.cblockh_init = 32;
    parameters.mode = 0;
    parameters.numresolution = kResolutions;
    parameters.tp_on = 1;
    parameters.tp_flag = 'C';
    parameters.max_cs_size = static_cast<int>(maxCodestreamSize);
    parameters.max_comp_size = static_cast<int>(maxComponentSize);
    if (!comment.empty()) {
        parameters.cp_comment = const_cast<char*>(comment.c_str());  // read only, copied by opj_setup_encoder
    }
}

}  // namespace

struct J2kCodeStream::Library {
    opj_image_t* image = nullptr;
    opj_codec_t* codec = nullptr;
    std::string errors;
    bool compressed = false;

    Library() = default;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() {
        if (codec != nullptr) {
            opj_destroy_codec(codec);
        }
        if (image != nullptr) {
            opj_image_destroy(image);
        }
    }
};

bool J2kCodeStream::IsFourK(std::int32_t width, std::int32_t height) { return profile::IsFourK(width, height); }

std::int32_t J2kCodeStream::TilePartsPerComponent(std::int32_t width, std::int32_t height) {
    return IsFourK(width, height) ? 2 : 1;
}

J2kCodeStream::J2kCodeStream(std::int32_t width, std::int32_t height, std::int32_t snr, base::Stream* output,
                             const std::string& comment, std::int64_t codestreamBytes, std::int64_t componentBytes)
    : _quantisationLadder(j2k::QuantisationLadder(snr, IsFourK(width, height))),
      _writer(output),
      _library(std::make_unique<Library>()) {
    if (width < kMinSide || height < kMinSide || width > kMaxWidth || height > kMaxHeight) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Picture size " + std::to_string(width) + " x " +
                                                    std::to_string(height) + " is outside 32 x 32 to 4096 x 2160"));
    }
    const bool fourK = IsFourK(width, height);
    const std::int64_t maxCodestreamSize = std::min(codestreamBytes, kMaxCodestreamBytes) - kRateControlOvershoot;
    const std::int64_t maxComponentSize =
        std::min(componentBytes, kMaxComponentBytes) - kTilePartHeaderBytes * TilePartsPerComponent(width, height);
    if (maxCodestreamSize < 1 || maxComponentSize < 1) {
        BOOST_THROW_EXCEPTION(std::invalid_argument("Byte target of " + std::to_string(codestreamBytes) +
                                                    " in all and " + std::to_string(componentBytes) +
                                                    " per component is too small for a codestream"));
    }

    opj_image_cmptparm_t componentParameters[kComponents] = {};
    for (auto& component : componentParameters) {
        component.dx = 1;
        component.dy = 1;
        component.w = static_cast<OPJ_UINT32>(width);
        component.h = static_cast<OPJ_UINT32>(height);
        component.prec = kPrecision;
        component.sgnd = 0;
    }
    _library->image = opj_image_create(kComponents, componentParameters, OPJ_CLRSPC_UNSPECIFIED);
    if (_library->image == nullptr) {
        throw std::bad_alloc();
    }
    _library->image->x0 = 0;
    _library->image->y0 = 0;
    _library->image->x1 = static_cast<OPJ_UINT32>(width);
    _library->image->y1 = static_cast<OPJ_UINT32>(height);

    _library->codec = opj_create_compress(OPJ_CODEC_J2K);
    if (_library->codec == nullptr) {
        throw std::bad_alloc();
    }
    opj_set_error_handler(_library->codec, CollectMessage, &_library->errors);
    opj_set_warning_handler(_library->codec, IgnoreMessage, nullptr);
    opj_set_info_handler(_library->codec, IgnoreMessage, nullptr);

    opj_cparameters_t parameters;
    SetCinemaProfile(parameters, fourK, maxCodestreamSize, maxComponentSize, comment);
    static const char* const extraOptions[] = {"GUARD_BITS=1", "TLM=YES", nullptr};
    if (!opj_setup_encoder(_library->codec, &parameters, _library->image) ||
        !opj_encoder_set_extra_options(_library->codec, extraOptions)) {
        BOOST_THROW_EXCEPTION(base::Exception("OpenJPEG refused the codestream settings: " + _library->errors));
    }
    // Compress on the calling thread only, whatever OPJ_NUM_THREADS says. Without thread support in the library
    // the call fails, and there are no threads either.
    if (opj_has_thread_support()) {
        opj_codec_set_threads(_library->codec, 0);
    }
}

J2kCodeStream::~J2kCodeStream() = default;

std::array<std::int64_t, 3> J2kCodeStream::ComponentSizes(const std::uint8_t* codestream, std::size_t size) {
    return j2k::ComponentSizes(codestream, size);
}

std::int32_t* J2kCodeStream::Samples(std::int32_t component) {
    if (component < 0 || component >= kComponents) {
        BOOST_THROW_EXCEPTION(std::out_of_range("Component " + std::to_string(component) + " is not 0, 1 or 2"));
    }
    return _library->image->comps[component].data;
}

void J2kCodeStream::Compress() {
    if (_library->compressed) {
        BOOST_THROW_EXCEPTION(std::logic_error("The codestream has been compressed already"));
    }
    _library->compressed = true;
    auto* stream = static_cast<opj_stream_t*>(_writer.LibraryStream());
    // The library takes over the image's samples at the start; destroying the codec frees them.
    const bool done = opj_start_compress(_library->codec, _library->image, stream) &&
                      opj_encode(_library->codec, stream) && opj_end_compress(_library->codec, stream);
    if (!done) {
        if (!_writer.LastError().empty()) {
            BOOST_THROW_EXCEPTION(base::IOException("Writing the codestream failed: " + _writer.LastError()));
        }
        BOOST_THROW_EXCEPTION(base::Exception("OpenJPEG failed to compress the frame: " +
                                              (_library->errors.empty() ? "no message" : _library->errors)));
    }
}

}  // namespace vantrel::j2k
