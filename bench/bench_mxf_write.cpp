// Throughput of the picture track-file writer (src/mxf) against a plain buffered write of the same
// bytes: 1.3 MB frames, as the 250 Mbit/s budget gives at 24 frames per second. Both write the same
// number of frames to a file in the same directory (VANTREL_BENCH_DIR, else the temporary
// directory) and delete it afterwards. At the end the program prints the ratio of the medians,
// MXF over plain (target >= 0.9), and how much the process's resident memory grew while the writer
// wrote a long file (it keeps no frame, only 8 bytes of index per frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "mxf/J2kTrackFileWriter.h"

namespace {

constexpr std::size_t kFrameBytes = 1300000;
constexpr int kFramesPerFile = 96;  // four seconds at 24 frames per second
constexpr int kDistinctFrames = 8;

// A codestream main header (SOC, SIZ 2048 x 1080, COD, QCD) and one tile-part of pseudo-random bytes.
std::vector<std::uint8_t> MakeFrame(std::uint32_t seed) {
    std::vector<std::uint8_t> frame = {
        0xff, 0x4f, 0xff, 0x51, 0x00, 0x2f, 0x00, 0x03, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x38,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04, 0x38,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x0b, 0x01, 0x01, 0x0b, 0x01, 0x01,
        0x0b, 0x01, 0x01, 0xff, 0x52, 0x00, 0x12, 0x01, 0x04, 0x00, 0x01, 0x01, 0x05, 0x03, 0x03, 0x00,
        0x00, 0x77, 0x88, 0x88, 0x88, 0x88, 0x88, 0xff, 0x5c, 0x00, 0x05, 0x42, 0x97, 0x20, 0xff, 0x90,
        0x00, 0x0a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xff, 0x93};
    std::mt19937 random(seed);
    while (frame.size() < kFrameBytes - 2) {
        frame.push_back(static_cast<std::uint8_t>(random()));
    }
    frame.push_back(0xff);
    frame.push_back(0xd9);
    return frame;
}

const std::vector<std::vector<std::uint8_t>>& Frames() {
    static const std::vector<std::vector<std::uint8_t>> frames = [] {
        std::vector<std::vector<std::uint8_t>> made;
        for (int i = 0; i < kDistinctFrames; ++i) {
            made.push_back(MakeFrame(static_cast<std::uint32_t>(i)));
        }
        return made;
    }();
    return frames;
}

std::filesystem::path BenchFile(const char* name) {
    const char* dir = std::getenv("VANTREL_BENCH_DIR");
    const std::filesystem::path base =
        dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    return base / ("vantrel-bench-" + std::to_string(::getpid()) + "-" + name);
}

void PlainBufferedWrite(benchmark::State& state) {
    const auto& frames = Frames();
    const auto path = BenchFile("plain.bin");
    for (auto _ : state) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kFramesPerFile; ++i) {
            const auto& frame = frames[static_cast<std::size_t>(i % kDistinctFrames)];
            file.write(reinterpret_cast<const char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
        }
        file.close();
        if (!file) {
            state.SkipWithError("plain write failed");
        }
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFramesPerFile * static_cast<std::int64_t>(kFrameBytes));
}

void MxfWriteFrame(benchmark::State& state) {
    const auto& frames = Frames();
    const auto path = BenchFile("picture.mxf");
    vantrel::mxf::PictureTrackParameters parameters;
    parameters.storedWidth = 2048;
    parameters.storedHeight = 1080;
    parameters.expectedDuration = kFramesPerFile;
    for (auto _ : state) {
        vantrel::mxf::J2kTrackFileWriter writer(path.string(), parameters);
        for (int i = 0; i < kFramesPerFile; ++i) {
            const auto& frame = frames[static_cast<std::size_t>(i % kDistinctFrames)];
            writer.WriteFrame(frame.data(), frame.size());
        }
        writer.Finish();
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * kFramesPerFile * static_cast<std::int64_t>(kFrameBytes));
}

// Keeps the median bytes per second of each benchmark while printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const auto found = run.counters.find("bytes_per_second");
                if (found != run.counters.end()) {
                    medians[run.run_name.function_name] = found->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// Resident memory growth while writing `frames` frames: the writer must not hold them.
void ReportMemory(int frames) {
    const auto& source = Frames();
    const auto path = BenchFile("long.mxf");
    vantrel::mxf::PictureTrackParameters parameters;
    parameters.storedWidth = 2048;
    parameters.storedHeight = 1080;
    const long before = ResidentKiB();
    {
        vantrel::mxf::J2kTrackFileWriter writer(path.string(), parameters);
        for (int i = 0; i < frames; ++i) {
            writer.WriteFrame(source[static_cast<std::size_t>(i % kDistinctFrames)].data(), kFrameBytes);
        }
        const long during = ResidentKiB();
        writer.Finish();
        std::cout << "memory: resident set grew by " << (during - before) << " KiB while writing " << frames
                  << " frames (" << (static_cast<double>(frames) * kFrameBytes / 1e9) << " GB)\n";
    }
    std::filesystem::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=9";
    bool haveRepetitions = false;
    for (int i = 1; i < argc; ++i) {
        haveRepetitions = haveRepetitions || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    }
    arguments.insert(arguments.begin() + 1, interleave.data());
    if (!haveRepetitions) {
        arguments.insert(arguments.begin() + 1, repetitions.data());
    }
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RegisterBenchmark("PlainBufferedWrite", PlainBufferedWrite)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("MxfWriteFrame", MxfWriteFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
    Frames();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto plain = reporter.medians.find("PlainBufferedWrite");
    const auto mxf = reporter.medians.find("MxfWriteFrame");
    if (plain != reporter.medians.end() && mxf != reporter.medians.end() && plain->second > 0) {
        std::cout << "ratio: MXF WriteFrame throughput / plain buffered write = " << mxf->second / plain->second
                  << " (target >= 0.9; medians " << mxf->second / 1e6 << " MB/s and " << plain->second / 1e6
                  << " MB/s)\n";
    }
    ReportMemory(1000);
    benchmark::Shutdown();
    return 0;
}
