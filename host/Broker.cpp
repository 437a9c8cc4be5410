#include "host/Broker.h"

#include "host/HostError.h"

namespace vantrel::hosting {

void Broker::Offer(std::string name, std::int32_t version, const void* table) {
    Entry& entry = _entries[std::move(name)];
    entry.version = version;
    entry.table = table;
}

void Broker::Withhold(std::string_view name, bool withheld) {
    const auto found = _entries.find(name);
    if (found != _entries.end()) {
        found->second.withheld = withheld;
    }
}

host_api::HostResult Broker::Acquire(const char* name, std::int32_t version, const void** outSuite) {
    if (outSuite == nullptr) {
        return kResultHostError;
    }
    *outSuite = nullptr;
    const auto found = name == nullptr ? _entries.end() : _entries.find(std::string_view(name));
    if (found == _entries.end()) {
        ++_unknownRefusals;
        return kResultHostError;
    }
    Entry& entry = found->second;
    if (entry.withheld || entry.version != version) {
        ++entry.refusals;
        return kResultHostError;
    }
    ++entry.acquisitions;
    *outSuite = entry.table;
    return host_api::kResultOk;
}

host_api::HostResult Broker::Release(const char* name, std::int32_t version) {
    const auto found = name == nullptr ? _entries.end() : _entries.find(std::string_view(name));
    if (found == _entries.end()) {
        return kResultHostError;
    }
    Entry& entry = found->second;
    if (entry.version != version || entry.releases >= entry.acquisitions) {
        return kResultHostError;
    }
    ++entry.releases;
    return host_api::kResultOk;
}

const Broker::Entry* Broker::Find(std::string_view name) const {
    const auto found = _entries.find(name);
    return found == _entries.end() ? nullptr : &found->second;
}

int Broker::Acquisitions(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry == nullptr ? 0 : entry->acquisitions;
}

int Broker::Releases(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry == nullptr ? 0 : entry->releases;
}

int Broker::Refusals(std::string_view name) const {
    const Entry* entry = Find(name);
    return entry == nullptr ? _unknownRefusals : entry->refusals;
}

int Broker::Outstanding() const {
    int outstanding = 0;
    for (const auto& [name, entry] : _entries) {
        outstanding += entry.acquisitions - entry.releases;
    }
    return outstanding;
}

}  // namespace vantrel::hosting
