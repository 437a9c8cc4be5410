#include "plugin/Registration.h"

#include "plugin/HostText.h"

namespace vantrel::plugin {

host::HostResult Startup(host::ExporterInfoRecord& record) {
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
    return host::kResultOk;
}

host::HostResult QueryFileExtension(host::FileExtensionRecord& record) {
    CopyToHostField(kFileExtension, record.extension);
    return host::kResultOk;
}

}  // namespace vantrel::plugin
