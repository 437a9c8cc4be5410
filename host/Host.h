#pragma once
#include <cstdint>
#include <string>

#include "host/Broker.h"
#include "host/CallLog.h"
#include "host/ExportProgress.h"
#include "host/HostClock.h"
#include "host/MemoryManager.h"
#include "host/OutputFile.h"
#include "host/ParamStore.h"
#include "host/PixelBufferPool.h"
#include "host/SequenceAudio.h"
#include "host/SequenceRenderer.h"
#include "host/SourceInfo.h"
#include "host_api/StandardParams.h"

namespace vantrel::hosting {

/// A scriptable host. Its broker offers all eleven suites; every suite call is forwarded to the
/// host's parts below and logged in Log().
///
/// The suites' functions take no host argument, so one host is "current" per process: a host
/// becomes current when constructed and the one before it is current again when it is destroyed
/// (hosts nest like scopes). Standard().getSuiteBroker returns the current host's broker.
/// Defaults: TestPattern pictures, ToneSource sound, T = HostClock::kDefaultTicksPerSecond,
/// language "en_US", no output path.
class Host {
public:
    static constexpr std::int32_t kInterfaceVersion = 1;

    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    /// Null when no host exists.
    static Host* Current();

    /// The standard parameters to pass with every selector.
    host_api::StandardParams* Standard() { return &_standardParams; }
    /// The broker's function table; null while the broker is unavailable.
    host_api::SuiteBroker* BrokerTable();
    /// When false, getSuiteBroker returns null.
    void SetBrokerAvailable(bool available) { _brokerAvailable = available; }

    Broker& Suites() { return _broker; }
    MemoryManager& Memory() { return _memory; }
    ParamStore& Params() { return _params; }
    ExportProgress& Progress() { return _progress; }
    OutputFile& Output() { return _output; }
    HostClock& Clock() { return _clock; }
    SourceInfo& Source() { return _source; }
    SequenceRenderer& Video() { return _video; }
    PixelBufferPool& PixelBuffers() { return _pixelBuffers; }
    SequenceAudio& Audio() { return _audio; }
    CallLog& Log() { return _log; }

    /// The application language code; at most 7 characters (std::invalid_argument otherwise),
    /// written with its terminating zero.
    void SetLanguage(std::string code);
    const std::string& Language() const { return _language; }

private:
    Host* _previous;
    host_api::StandardParams _standardParams;
    host_api::SuiteBroker _brokerTable;
    bool _brokerAvailable = true;
    Broker _broker;
    MemoryManager _memory;
    ParamStore _params;
    ExportProgress _progress;
    OutputFile _output;
    HostClock _clock;
    SourceInfo _source;
    PixelBufferPool _pixelBuffers;
    SequenceRenderer _video;
    SequenceAudio _audio;
    CallLog _log;
    std::string _language = "en_US";
};

}  // namespace vantrel::hosting
