#include "packaging/XercesSession.h"

#include <stdexcept>
#include <string>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include "base/Exception.h"
#include "base/WideText.h"

namespace vantrel::packaging {

XercesSession::XercesSession() {
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& error) {
        const std::u16string message(error.getMessage());
        BOOST_THROW_EXCEPTION(
            base::Exception("Could not initialise Xerces-C: " + base::Utf8FromWide(base::WideFromUtf16(message))));
    }
}

XercesSession::~XercesSession() { xercesc::XMLPlatformUtils::Terminate(); }

}  // namespace vantrel::packaging
