#include <algorithm>
#include <stdexcept>
#include <thread>

#include "export/ExportJob.h"
#include "mxf_exporter/exporter/J2kFrameEncoder.h"

namespace vantrel::exportjob {

ExportComponents ExportComponents::Real() {
    ExportComponents components;
    components.makeEncoder = [](const exporter::EncoderSettings& settings) {
        return std::make_unique<exporter::J2kFrameEncoder>(settings);
    };
    components.makePictureWriter = [](const std::wstring&,
                                      const exporter::PictureTrackInfo&) -> std::unique_ptr<exporter::MxfFileWriter> {
        throw std::logic_error("picture track files are not written yet");
    };
    components.makeSoundWriter = [](const std::wstring&,
                                    const exporter::SoundTrackInfo&) -> std::unique_ptr<exporter::MxfFileWriter> {
        throw std::logic_error("sound track files are not written yet");
    };
    components.makeXmlWriter = [](const exporter::PictureTrackInfo&,
                                  const exporter::SoundTrackInfo&) -> std::unique_ptr<exporter::MxfXmlWriter> {
        throw std::logic_error("packaging is not written yet");
    };
    components.concurrency = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 16);
    return components;
}

}  // namespace vantrel::exportjob
