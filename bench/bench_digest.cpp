// Digesting a 1 GiB file the way the packing list does (ReadFileStream, SHA1Algorithm, 4096-byte
// blocks), against `openssl dgst -sha1` on the same file, with the parts apart to show where the
// time goes. Prints the best of three runs of each and the ratio ours / openssl (target <= 1.3).
//
//   bench_digest [FILE]   a file of your own, or a 1 GiB file of random bytes made in the
//                         temporary directory (removed afterwards); VANTREL_BENCH_DIGEST_MIB
//                         sets its size in MiB.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "base/ReadFileStream.h"
#include "base/WideText.h"
#include "packaging/SHA1Algorithm.h"

namespace {

namespace fs = std::filesystem;
using vantrel::base::ReadFileStream;
using vantrel::packaging::SHA1Algorithm;

fs::path gFile;
std::uint64_t gSize = 0;

std::wstring WidePath() { return vantrel::base::WideFromUtf8(gFile.string()); }

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * gSize));
}

// What the packing list does for every file.
void OursReadFileStreamSha1(benchmark::State& state) {
    SHA1Algorithm hash;
    for (auto _ : state) {
        hash.Initialize();
        ReadFileStream stream(WidePath());
        hash.Update(stream);
        benchmark::DoNotOptimize(hash.Finish());
    }
    SetBytes(state);
}

// Runs `openssl dgst -sha1 FILE` with its output thrown away; whether it succeeded.
bool RunOpensslDgst(const std::string& file) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "openssl", dgst = "dgst", sha1 = "-sha1", path = file;
    char* arguments[] = {program.data(), dgst.data(), sha1.data(), path.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "openssl", &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void OpensslDgstSha1(benchmark::State& state) {
    for (auto _ : state) {
        if (!RunOpensslDgst(gFile.string())) {
            state.SkipWithError("openssl dgst failed");
            return;
        }
    }
    SetBytes(state);
}

// The read side alone: ReadFileStream in the digest's 4096-byte blocks.
void ReadFileStream4KiBOnly(benchmark::State& state) {
    std::vector<std::uint8_t> block(4096);
    for (auto _ : state) {
        ReadFileStream stream(WidePath());
        while (stream.Read(block.data(), 0, block.size()) != 0) {
            benchmark::DoNotOptimize(block.data());
        }
    }
    SetBytes(state);
}

// The read side with 1 MiB requests, as a larger block in the digest would make them.
void ReadFileStream1MiBOnly(benchmark::State& state) {
    std::vector<std::uint8_t> block(1 << 20);
    for (auto _ : state) {
        ReadFileStream stream(WidePath());
        while (stream.Read(block.data(), 0, block.size()) != 0) {
            benchmark::DoNotOptimize(block.data());
        }
    }
    SetBytes(state);
}

// The hash side alone: SHA1Algorithm over the same number of bytes from memory, 4096 at a time.
void Sha1AlgorithmInMemory4KiB(benchmark::State& state) {
    std::vector<std::uint8_t> buffer(64u << 20);
    std::mt19937 generator(7);
    std::generate(buffer.begin(), buffer.end(), [&] { return static_cast<std::uint8_t>(generator()); });
    SHA1Algorithm hash;
    for (auto _ : state) {
        hash.Initialize();
        for (std::uint64_t done = 0; done < gSize;) {
            const std::uint64_t offset = done % buffer.size();
            const std::uint64_t count = std::min<std::uint64_t>({4096, gSize - done, buffer.size() - offset});
            hash.Update(buffer.data() + offset, count);
            done += count;
        }
        benchmark::DoNotOptimize(hash.Finish());
    }
    SetBytes(state);
}

// Keeps the best real time of every benchmark while printing as usual.
class BestTimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                const double seconds = run.GetAdjustedRealTime() / 1e3;  // reported in milliseconds
                auto [it, inserted] = best.emplace(run.run_name.function_name, seconds);
                if (!inserted) {
                    it->second = std::min(it->second, seconds);
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> best;
};

void MakeFile(const fs::path& path, std::uint64_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::vector<char> chunk(1 << 20);
    std::mt19937_64 generator(1);
    for (std::uint64_t done = 0; done < size; done += chunk.size()) {
        for (std::size_t i = 0; i < chunk.size(); i += 8) {
            const std::uint64_t word = generator();
            std::copy_n(reinterpret_cast<const char*>(&word), 8, chunk.data() + i);
        }
        file.write(chunk.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(chunk.size(), size - done)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bool made = false;
    if (argc > 1) {
        gFile = argv[1];
    } else {
        const char* mib = std::getenv("VANTREL_BENCH_DIGEST_MIB");
        const std::uint64_t size = (mib != nullptr ? std::strtoull(mib, nullptr, 10) : 1024) << 20;
        gFile = fs::temp_directory_path() / ("vantrel-bench-digest-" + std::to_string(std::random_device{}()) + ".bin");
        std::printf("making %s (%llu MiB)\n", gFile.c_str(), static_cast<unsigned long long>(size >> 20));
        MakeFile(gFile, size);
        made = true;
    }
    gSize = fs::file_size(gFile);

    for (auto* bench : {benchmark::RegisterBenchmark("OursReadFileStreamSha1", OursReadFileStreamSha1),
                        benchmark::RegisterBenchmark("OpensslDgstSha1", OpensslDgstSha1),
                        benchmark::RegisterBenchmark("ReadFileStream4KiBOnly", ReadFileStream4KiBOnly),
                        benchmark::RegisterBenchmark("ReadFileStream1MiBOnly", ReadFileStream1MiBOnly),
                        benchmark::RegisterBenchmark("Sha1AlgorithmInMemory4KiB", Sha1AlgorithmInMemory4KiB)}) {
        bench->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3);
    }
    BestTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (made) {
        fs::remove(gFile);
    }

    const auto time = [&](const char* name) {
        const auto it = reporter.best.find(name);
        return it == reporter.best.end() ? std::numeric_limits<double>::quiet_NaN() : it->second;
    };
    const double gib = static_cast<double>(gSize) / (1u << 30);
    std::printf("\nbest of 3, %.3f GiB, file in the page cache after the first run:\n", gib);
    for (const char* name : {"OursReadFileStreamSha1", "OpensslDgstSha1", "ReadFileStream4KiBOnly",
                             "ReadFileStream1MiBOnly", "Sha1AlgorithmInMemory4KiB"}) {
        std::printf("  %-28s %8.3f s  %7.0f MiB/s\n", name, time(name), gib * 1024 / time(name));
    }
    std::printf("ratio ours / openssl dgst -sha1: %.2f (target <= 1.30)\n",
                time("OursReadFileStreamSha1") / time("OpensslDgstSha1"));
    return 0;
}
