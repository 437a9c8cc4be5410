#include "host/Host.h"

#include <atomic>
#include <stdexcept>

#include "host/HostSuites.h"
#include "host/TestPattern.h"
#include "host/ToneSource.h"

namespace vantrel::hosting {
namespace {

std::atomic<Host*> gCurrentHost{nullptr};

}  // namespace

Host::Host()
    : _previous(gCurrentHost.exchange(this)),
      _standardParams{kInterfaceVersion, CurrentSuiteBroker},
      _brokerTable(BrokerFunctions()),
      _video(_clock, _pixelBuffers, std::make_unique<TestPattern>()),
      _audio(_clock, std::make_unique<ToneSource>()) {
    OfferSuites(_broker);
}

Host::~Host() { gCurrentHost.store(_previous); }

Host* Host::Current() { return gCurrentHost.load(); }

host_api::SuiteBroker* Host::BrokerTable() { return _brokerAvailable ? &_brokerTable : nullptr; }

void Host::SetLanguage(std::string code) {
    if (code.size() > 7) {
        throw std::invalid_argument("Host::SetLanguage: \"" + code + "\" is longer than 7 characters");
    }
    _language = std::move(code);
}

}  // namespace vantrel::hosting
