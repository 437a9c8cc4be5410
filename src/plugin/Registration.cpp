#include "plugin/Registration.h"

#include "plugin/HostText.h"

namespace vantrel::plugin {

host_api::HostResult Startup(host_api::ExporterInfoRecord& record) {
    record.fileType = kFileTypeCode;
    CopyToHostField(kDisplayName, record.displayName);
    CopyToHostField(kFileExtension, record.defaultExtension);
    record.classCode = kClassCode;
    record.exporterIndex = 0;
    record.noProgressBar = 0;
    record.hideInUserInterface = 0;
    record.cannotExportAudioAlone = 1;
    record.canExportVideo = 1;
    record.canExportAudio = 1;
    record.interfaceVersion = kExporterInterfaceVersion;
    return host_api::kResultOk;
}

host_api::HostResult QueryFileExtension(host_api::FileExtensionRecord& record) {
    CopyToHostField(kFileExtension, record.extension);
    return host_api::kResultOk;
}

}  // namespace vantrel::plugin
