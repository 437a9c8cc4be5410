#pragma once
#include "export/ExporterInstance.h"
#include "host_api/HostResults.h"
#include "host_api/SelectorRecords.h"
#include "plugin/WebPageOpener.h"

namespace vantrel::plugin {

/// The maker's web page, a build setting.
extern const char* const kWebsiteAddress;

/// The `PlayerButton` action: opens the maker's web page and hands the button's private data back to
/// the host unchanged, in a buffer of the size the host reports (4 bytes of 0 when it reports none).
/// Without the parameter suite only the page is opened. Always returns 29, so that the host treats the
/// parameters as unchanged.
[[nodiscard]] host_api::HostResult PressWebPageButton(const exportjob::ExporterInstance& instance,
                                                      host_api::ParamButtonRecord& record, WebPageOpener& opener);

}  // namespace vantrel::plugin
