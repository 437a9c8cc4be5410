#pragma once

namespace vantrel::packaging {

/// A scoped initialisation of Xerces-C. Xerces counts its initialisations and terminates only at
/// the last Terminate, so a session is safe whether or not the caller has initialised Xerces
/// itself. Every DOM object must be released before the session that covers it ends.
class XercesSession {
public:
    /// Raises std::runtime_error when Xerces cannot be initialised.
    XercesSession();
    ~XercesSession();
    XercesSession(const XercesSession&) = delete;
    XercesSession& operator=(const XercesSession&) = delete;
};

}  // namespace vantrel::packaging
