#pragma once
// What the encoder tests share: test pictures, a temporary directory, the independent decoders and checkers
// (opj_decompress, opj_dump, ffmpeg, j2c_check.py) run as programs, and a small reader of the codestream's
// marker segments written from ISO/IEC 15444-1 Annex A.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "j2k/CodestreamMarkers.h"
#include "support/ChildProcess.h"
#include "support/InstalledProgram.h"
#include "support/SharedDirectory.h"
#include "support/TempDirectory.h"

namespace vantrel::j2k::test {

using testsupport::HaveProgram;
using testsupport::ProcessResult;
using testsupport::RunProgram;
using TemporaryDirectory = testsupport::TempDirectory;

/// A picture as the encoder takes it: four 16-bit samples per pixel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> samples;

    Picture(int w, int h) : width(w), height(h), samples(static_cast<std::size_t>(w) * h * 4, 0) {}
    /// The 12-bit sample of component c at (x, y).
    int At(int x, int y, int c) const { return samples[(static_cast<std::size_t>(y) * width + x) * 4 + c] >> 4; }
    void Set(int x, int y, int c, int value12) {
        samples[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
            static_cast<std::uint16_t>(std::clamp(value12, 0, 4095) << 4);
    }
};

/// Builds a picture from a function of (x, y, component) giving 12-bit values (clamped).
inline Picture MakePicture(int width, int height, const std::function<int(int, int, int)>& value) {
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                picture.Set(x, y, c, value(x, y, c));
            }
        }
    }
    return picture;
}

/// Gaussian noise of the given deviation around mid grey, independent per sample.
inline Picture Noise(int width, int height, double sigma, unsigned seed = 1) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, sigma);
    return MakePicture(width, height,
                       [&](int, int, int) { return 2048 + static_cast<int>(std::lround(normal(random))); });
}

/// Checkers of period cell pixels between two levels, phase-shifted per component.
inline Picture Checkerboard(int width, int height, int cell) {
    return MakePicture(width, height,
                       [cell](int x, int y, int c) { return ((x / cell + y / cell + c) % 2 == 0) ? 3200 : 900; });
}

/// Smooth ramps, a different direction per component.
inline Picture Gradient(int width, int height) {
    return MakePicture(width, height, [width, height](int x, int y, int c) {
        const double u = static_cast<double>(x) / width;
        const double v = static_cast<double>(y) / height;
        const double value = c == 0 ? u : (c == 1 ? v : 0.5 * (u + v));
        return static_cast<int>(std::lround(100 + 3900 * value));
    });
}

inline Picture Flat(int width, int height, int value12) {
    return MakePicture(width, height, [value12](int, int, int) { return value12; });
}

/// Vertical bars of fully saturated primaries and secondaries, black and white.
inline Picture SaturatedBars(int width, int height) {
    static const int kBars[8][3] = {{4095, 0, 0},    {0, 4095, 0},    {0, 0, 4095}, {4095, 4095, 0},
                                    {0, 4095, 4095}, {4095, 0, 4095}, {0, 0, 0},    {4095, 4095, 4095}};
    return MakePicture(width, height, [width](int x, int, int c) { return kBars[x * 8 / width][c]; });
}

/// Fine texture in component 1 only; the others flat.
inline Picture DetailInOneComponent(int width, int height) {
    const unsigned seed = 3;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> texture(-600, 600);
    return MakePicture(width, height, [&](int x, int y, int c) {
        const int detail = texture(random);
        return c == 1 ? 2048 + detail + ((x + y) % 3 - 1) * 400 : 1500;
    });
}

/// A natural-looking picture: smooth shading, a few hard-edged shapes, moderate noise.
inline Picture Natural(int width, int height) {
    const unsigned seed = 7;
    std::mt19937 random(seed);
    std::normal_distribution<double> grain(0.0, 12.0);
    return MakePicture(width, height, [&](int x, int y, int c) {
        const double u = static_cast<double>(x) / width;
        const double v = static_cast<double>(y) / height;
        double value = 1200 + 900 * std::sin(3.0 * u + c) * std::cos(2.0 * v) + 600 * v;
        const double dx = u - 0.3, dy = v - 0.5;
        if (dx * dx + dy * dy < 0.04)
            value += 700 - 200 * c;
        if (u > 0.6 && u < 0.85 && v > 0.2 && v < 0.7)
            value = 3000 - 500 * c + 300 * std::sin(40 * u);
        return static_cast<int>(std::lround(value + grain(random)));
    });
}

/// A clean picture: flat regions with sharp edges, no noise.
inline Picture Clean(int width, int height) {
    return MakePicture(width, height, [width, height](int x, int y, int c) {
        const int column = x * 6 / width;
        const int row = y * 4 / height;
        int value = 400 + ((column * 5 + row * 3 + c * 2) % 9) * 400;
        if (std::abs(x - width / 2) < height / 5 && std::abs(y - height / 2) < height / 5)
            value = 3900 - c * 1000;
        return value;
    });
}

/// PSNR of decoded 12-bit samples (three per pixel) against the picture's coded samples.
inline double Psnr(const Picture& picture, const std::vector<std::uint16_t>& decoded) {
    if (decoded.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) {
        return -1.0;
    }
    double squared = 0.0;
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        const double difference = static_cast<double>(picture.samples[(i / 3) * 4 + i % 3] >> 4) - decoded[i];
        squared += difference * difference;
    }
    const double mse = squared / static_cast<double>(decoded.size());
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(4095.0 * 4095.0 / mse);
}

/// PSNR between two decodings of 12-bit samples.
inline double Psnr(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
    if (a.size() != b.size() || a.empty()) {
        return -1.0;
    }
    double squared = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double difference = static_cast<double>(a[i]) - b[i];
        squared += difference * difference;
    }
    const double mse = squared / static_cast<double>(a.size());
    return mse == 0.0 ? 99.0 : 10.0 * std::log10(4095.0 * 4095.0 / mse);
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// opj_decompress's decoding of a codestream file: 12-bit samples, three per pixel; empty when it fails.
inline std::vector<std::uint16_t> DecodeWithOpenJpeg(const std::string& codestream, const std::string& ppm) {
    const int status = RunProgram({"opj_decompress", "-i", codestream, "-o", ppm}).status;
    const std::vector<std::uint8_t> bytes = ReadFile(ppm);
    if (status != 0 || bytes.size() < 2 || bytes[0] != 'P' || bytes[1] != '6') {
        return {};
    }
    // The header: P6, width, height, maximum, each after white space, comments allowed.
    std::size_t at = 2;
    long fields[3] = {};
    for (long& field : fields) {
        while (at < bytes.size() && (std::isspace(bytes[at]) || bytes[at] == '#')) {
            if (bytes[at] == '#') {
                while (at < bytes.size() && bytes[at] != '\n')
                    ++at;
            }
            ++at;
        }
        while (at < bytes.size() && std::isdigit(bytes[at]))
            field = field * 10 + (bytes[at++] - '0');
    }
    ++at;
    std::vector<std::uint16_t> samples((bytes.size() - at) / 2);
    const int shift = fields[2] > 4095 ? 4 : 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::uint16_t>((bytes[at + 2 * i] << 8 | bytes[at + 2 * i + 1]) >> shift);
    }
    return samples;
}

/// FFmpeg's decoding of a codestream file: 12-bit samples, three per pixel; empty when it fails. FFmpeg takes a
/// cinema codestream (Rsiz 3 or 4) for X'Y'Z' and would convert it to RGB for an RGB pixel format, so the samples
/// are read as xyz12le, which keeps them as decoded (in the top 12 bits).
inline std::vector<std::uint16_t> DecodeWithFfmpeg(const std::string& codestream, const std::string& raw) {
    const int status =
        RunProgram({"ffmpeg", "-v", "error", "-y", "-i", codestream, "-f", "rawvideo", "-pix_fmt", "xyz12le", raw})
            .status;
    const std::vector<std::uint8_t> bytes = ReadFile(raw);
    if (status != 0) {
        return {};
    }
    std::vector<std::uint16_t> samples(bytes.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::uint16_t>((bytes[2 * i] | bytes[2 * i + 1] << 8) >> 4);
    }
    return samples;
}

/// The shared tools (j2c_check.py, ladder_psnr.py), or empty when they are not beside the project.
inline std::string SharedTools() {
    const std::filesystem::path tools = testsupport::SharedDirectory() / "tools";
    return std::filesystem::exists(tools / "j2c_check.py") ? tools.string() : std::string();
}

/// What the tests read back from a codestream's marker segments.
struct Markers {
    int rsiz = -1;
    std::uint32_t width = 0, height = 0, x0 = 0, y0 = 0, tileWidth = 0, tileHeight = 0;
    std::vector<std::uint8_t> componentSizes;      // Ssiz per component
    std::vector<std::pair<int, int>> subsampling;  // XRsiz, YRsiz per component
    int scod = -1, progression = -1, layers = -1, mct = -1, levels = -1, blockWidth = -1, blockHeight = -1,
        blockStyle = -1, transform = -1;
    std::vector<std::uint8_t> precincts;
    int sqcd = -1;
    std::vector<std::uint16_t> steps;
    int stlm = -1;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tlm;  // (tile index, length)
    struct TilePart {
        int tile = -1;
        std::uint32_t length = 0;
        int index = -1;
        int count = -1;
    };
    std::vector<TilePart> tileParts;
    struct Segment {
        std::uint16_t marker = 0;
        std::size_t position = 0;
        std::size_t length = 0;  // the marker and its segment
    };
    std::vector<Segment> mainHeader;
    std::vector<std::uint16_t> mainHeaderMarkers;
    std::vector<std::uint8_t> poc;  // the POC marker segment's body after its length, when there is one
    bool endsWithEoc = false;
};

// The product's marker reader, its values in the form these tests compare.
inline Markers ReadMarkers(const std::vector<std::uint8_t>& d) {
    const CodestreamLayout layout = ReadCodestream(d.data(), d.size());
    const J2kMainHeader& h = layout.header;
    Markers m;
    for (const MarkerSegment& segment : layout.mainHeader) {
        m.mainHeader.push_back({segment.marker, segment.offset, segment.length});
        m.mainHeaderMarkers.push_back(segment.marker);
        if (segment.marker == 0xFF5F) {
            m.poc.assign(d.begin() + static_cast<std::ptrdiff_t>(segment.offset + 4),
                         d.begin() + static_cast<std::ptrdiff_t>(segment.offset + segment.length));
        }
    }
    m.rsiz = h.rsiz;
    m.width = h.xsiz;
    m.height = h.ysiz;
    m.x0 = h.xOsiz;
    m.y0 = h.yOsiz;
    m.tileWidth = h.xTsiz;
    m.tileHeight = h.yTsiz;
    for (const auto& component : h.components) {
        m.componentSizes.push_back(component[0]);
        m.subsampling.emplace_back(component[1], component[2]);
    }
    m.scod = layout.scod;
    m.progression = layout.progression;
    m.layers = layout.layers;
    m.mct = layout.mct;
    m.levels = layout.levels;
    m.blockWidth = layout.blockWidthExponent;
    m.blockHeight = layout.blockHeightExponent;
    m.blockStyle = layout.blockStyle;
    m.transform = layout.transform;
    m.precincts = layout.precincts;
    m.sqcd = layout.sqcd;
    m.steps = layout.steps;
    m.stlm = layout.stlm;
    m.tlm = layout.tileLengths;
    for (const TilePartHeader& part : layout.tileParts) {
        m.tileParts.push_back({part.tile, part.length, part.index, part.count});
    }
    m.endsWithEoc = layout.endsWithEoc;
    return m;
}

}  // namespace vantrel::j2k::test
