#pragma once
#include <string>

namespace vantrel::plugin {

/// Opens a web page in the user's browser. The one platform call of the plug-in's front, kept behind
/// this interface so that tests can stand in for it.
class WebPageOpener {
public:
    virtual ~WebPageOpener() = default;
    /// Asks the system to show `address`; returns at once, without waiting for the browser, and reports
    /// no failure.
    virtual void Open(const std::string& address) = 0;
};

/// The system's own way: the shell's "open" action on Windows, `xdg-open` elsewhere.
class SystemWebPageOpener : public WebPageOpener {
public:
    void Open(const std::string& address) override;
};

}  // namespace vantrel::plugin
