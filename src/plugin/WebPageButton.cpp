#include "plugin/WebPageButton.h"

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/HostText.h"

namespace vantrel::plugin {

const char* const kWebsiteAddress = VANTREL_WEBSITE;

namespace {

constexpr std::int32_t kButtonPrivateDataSize = 4;

}  // namespace

host_api::HostResult PressWebPageButton(const exportjob::ExporterInstance& instance,
                                        host_api::ParamButtonRecord& record, WebPageOpener& opener) {
    const host_api::ExportParamSuite* suite = instance.exportParamSuite;
    const std::string buttonId = IdentifierFromField(record.buttonParamId);
    std::vector<std::uint8_t> privateData;
    std::int32_t size = kButtonPrivateDataSize;
    if (suite != nullptr) {
        suite->getPrivateData(record.exporterId, record.groupIndex, buttonId.c_str(), &size, nullptr);
        if (size > 0) {
            // Whatever the second answer says, the buffer's size is what is written back.
            privateData.assign(static_cast<std::size_t>(size), 0);
            std::int32_t readSize = size;
            suite->getPrivateData(record.exporterId, record.groupIndex, buttonId.c_str(), &readSize,
                                  privateData.data());
        }
    }
    if (privateData.empty()) {
        size = kButtonPrivateDataSize;
        privateData.assign(kButtonPrivateDataSize, 0);
    }
    opener.Open(kWebsiteAddress);
    if (suite != nullptr) {
        suite->setPrivateData(record.exporterId, record.groupIndex, buttonId.c_str(), size, privateData.data());
    }
    return host_api::kResultButtonCancel;
}

}  // namespace vantrel::plugin
