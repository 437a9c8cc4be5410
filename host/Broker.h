#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "host_api/HostResults.h"

namespace vantrel::hosting {

/// Hands out suite function tables by name and version and counts what it handed out.
/// A wrong version, an unknown name or a withheld suite is refused: non-zero result, null table.
class Broker {
public:
    /// Makes `table` available under `name` and `version`; the table must outlive the broker.
    void Offer(std::string name, std::int32_t version, const void* table);
    /// Refuses (or offers again) the named suite from now on.
    void Withhold(std::string_view name, bool withheld = true);

    [[nodiscard]] host_api::HostResult Acquire(const char* name, std::int32_t version, const void** outSuite);
    /// Fails for a name, version or suite with no outstanding acquisition.
    [[nodiscard]] host_api::HostResult Release(const char* name, std::int32_t version);

    int Acquisitions(std::string_view name) const;
    int Releases(std::string_view name) const;
    int Refusals(std::string_view name) const;
    /// Acquisitions not yet released, over all suites.
    int Outstanding() const;
    bool AllReleased() const { return Outstanding() == 0; }

private:
    struct Entry {
        std::int32_t version = 0;
        const void* table = nullptr;
        bool withheld = false;
        int acquisitions = 0;
        int releases = 0;
        int refusals = 0;
    };
    const Entry* Find(std::string_view name) const;

    std::map<std::string, Entry, std::less<>> _entries;
    int _unknownRefusals = 0;
};

}  // namespace vantrel::hosting
