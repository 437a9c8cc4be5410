#pragma once
// What the codestream and encoder tests share: a small reader of JPEG 2000 codestream markers written from
// ISO/IEC 15444-1 Annex A (checked against opj_dump by the tests), test frames, and the external readers
// (opj_dump, opj_decompress, ffmpeg, j2c_check.py) run as programs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "j2k/CodestreamMarkers.h"
#include "support/ChildProcess.h"
#include "support/InstalledProgram.h"
#include "support/TempDirectory.h"

namespace vantrel::j2ktest {

using testsupport::HaveProgram;
using TemporaryDirectory = testsupport::TempDirectory;

struct SizComponent {
    int precision = 0;  // Ssiz & 0x7f, plus one
    bool isSigned = false;
    int dx = 0;
    int dy = 0;
};

struct TilePart {
    std::size_t offset = 0;    // of its SOT marker
    std::uint32_t length = 0;  // Psot
    int index = 0;             // TPsot
    int count = 0;             // TNsot
};

struct MarkerSegment {
    std::uint16_t marker = 0;
    std::size_t offset = 0;
    std::size_t length = 0;  // the marker and its segment
};

struct Codestream {
    bool hasSoc = false;
    bool endsWithEoc = false;
    std::vector<MarkerSegment> mainHeader;  // SOC up to the first SOT
    // SIZ
    int rsiz = -1;
    std::uint32_t width = 0, height = 0, x0 = 0, y0 = 0, tileWidth = 0, tileHeight = 0, tileX0 = 0, tileY0 = 0;
    std::vector<SizComponent> components;
    // COD
    int scod = -1, progression = -1, layers = -1, mct = -1, levels = -1, blockWidthExponent = -1,
        blockHeightExponent = -1, blockStyle = -1, transform = -1;
    std::vector<std::uint8_t> precincts;  // PPy << 4 | PPx per resolution, lowest first
    // QCD
    int quantisationStyle = -1, guardBits = -1;
    std::vector<std::pair<int, int>> steps;  // (exponent, mantissa) per subband
    bool hasCoc = false, hasQcc = false, hasPoc = false, hasCom = false;
    // TLM: (tile index, tile-part length)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tlm;
    std::vector<TilePart> tileParts;
};

// The product's marker reader, its values in the form these tests compare.
inline Codestream ParseCodestream(const std::vector<std::uint8_t>& d) {
    Codestream c;
    c.hasSoc = d.size() >= 2 && d[0] == 0xFF && d[1] == 0x4F;
    if (!c.hasSoc)
        return c;
    const j2k::CodestreamLayout layout = j2k::ReadCodestream(d.data(), d.size());
    const j2k::J2kMainHeader& h = layout.header;
    for (const j2k::MarkerSegment& segment : layout.mainHeader) {
        c.mainHeader.push_back({segment.marker, segment.offset, segment.length});
    }
    c.rsiz = h.rsiz;
    c.width = h.xsiz;
    c.height = h.ysiz;
    c.x0 = h.xOsiz;
    c.y0 = h.yOsiz;
    c.tileWidth = h.xTsiz;
    c.tileHeight = h.yTsiz;
    c.tileX0 = h.xTOsiz;
    c.tileY0 = h.yTOsiz;
    for (const auto& component : h.components) {
        c.components.push_back({(component[0] & 0x7F) + 1, (component[0] & 0x80) != 0, component[1], component[2]});
    }
    c.scod = layout.scod;
    c.progression = layout.progression;
    c.layers = layout.layers;
    c.mct = layout.mct;
    c.levels = layout.levels;
    c.blockWidthExponent = layout.blockWidthExponent;
    c.blockHeightExponent = layout.blockHeightExponent;
    c.blockStyle = layout.blockStyle;
    c.transform = layout.transform;
    c.precincts = layout.precincts;
    c.quantisationStyle = layout.sqcd & 0x1F;
    c.guardBits = layout.sqcd >> 5;
    for (const std::uint16_t step : layout.steps) {
        c.steps.emplace_back(step >> 11, step & 0x7FF);
    }
    c.hasCoc = layout.Has(0xFF53);
    c.hasQcc = layout.Has(0xFF5D);
    c.hasPoc = layout.Has(0xFF5F);
    c.hasCom = layout.Has(0xFF64);
    c.tlm = layout.tileLengths;
    for (const j2k::TilePartHeader& part : layout.tileParts) {
        c.tileParts.push_back({part.offset, part.length, part.index, part.count});
    }
    c.endsWithEoc = layout.endsWithEoc;
    return c;
}

// ---- files and programs ----------------------------------------------------------------------------------

// Runs a program to its end; its standard output, or throws with what it wrote when it fails.
inline std::string OutputOf(const std::vector<std::string>& arguments) {
    const testsupport::ProcessResult result = testsupport::RunProgram(arguments);
    if (result.status != 0)
        throw std::runtime_error(arguments.front() + " failed with status " + std::to_string(result.status) + ":\n" +
                                 result.out + result.err);
    return result.out;
}

inline void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

// Decodes with opj_decompress to a PPM file: width x height x 3 samples of 12 bits, interleaved.
inline std::vector<std::uint16_t> DecodeWithOpenJpeg(const TemporaryDirectory& dir,
                                                     const std::vector<std::uint8_t>& codestream, std::uint32_t width,
                                                     std::uint32_t height) {
    const std::string in = dir.File("decode.j2c");
    const std::string out = dir.File("decode.ppm");
    WriteFile(in, codestream);
    OutputOf({"opj_decompress", "-quiet", "-i", in, "-o", out});
    const std::vector<std::uint8_t> ppm = ReadFile(out);
    // "P6", then width, height and maximum value, each after white space and comments, then one white space.
    std::size_t at = 2;
    std::vector<std::uint32_t> header;
    while (header.size() < 3) {
        while (at < ppm.size() && (std::isspace(ppm[at]) || ppm[at] == '#')) {
            if (ppm[at] == '#')
                while (at < ppm.size() && ppm[at] != '\n')
                    ++at;
            else
                ++at;
        }
        std::uint32_t value = 0;
        while (at < ppm.size() && std::isdigit(ppm[at]))
            value = value * 10 + (ppm[at++] - '0');
        header.push_back(value);
    }
    ++at;
    if (ppm[0] != 'P' || ppm[1] != '6' || header[0] != width || header[1] != height || header[2] != 4095) {
        throw std::runtime_error("unexpected PPM header from opj_decompress");
    }
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(width) * height * 3);
    if (ppm.size() - at != samples.size() * 2)
        throw std::runtime_error("short PPM from opj_decompress");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::uint16_t>(ppm[at + 2 * i] << 8 | ppm[at + 2 * i + 1]);
    }
    return samples;
}

// Decodes with ffmpeg to packed 12-bit X'Y'Z' (xyz12le keeps the samples as they are, in the top 12 bits of each
// 16-bit value): width x height x 3 samples of 12 bits, interleaved.
inline std::vector<std::uint16_t> DecodeWithFfmpeg(const TemporaryDirectory& dir,
                                                   const std::vector<std::uint8_t>& codestream, std::uint32_t width,
                                                   std::uint32_t height) {
    const std::string in = dir.File("decode.j2c");
    const std::string out = dir.File("decode.xyz12le");
    WriteFile(in, codestream);
    OutputOf({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", in, "-f", "rawvideo", "-pix_fmt", "xyz12le", out});
    const std::vector<std::uint8_t> raw = ReadFile(out);
    std::vector<std::uint16_t> samples(static_cast<std::size_t>(width) * height * 3);
    if (raw.size() != samples.size() * 2)
        throw std::runtime_error("unexpected frame size from ffmpeg");
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::uint16_t>((raw[2 * i] | raw[2 * i + 1] << 8) >> 4);
    }
    return samples;
}

// ---- frames -----------------------------------------------------------------------------------------------

// Encoder input: width x height pixels of four 16-bit samples.
using Frame = std::vector<std::uint16_t>;

// Independent full-range values in every sample: the hardest content for the byte budget.
inline Frame NoiseFrame(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    Frame frame(static_cast<std::size_t>(width) * height * 4);
    for (auto& sample : frame)
        sample = static_cast<std::uint16_t>(random());
    return frame;
}

inline Frame ConstantFrame(int width, int height, std::uint16_t value) {
    return Frame(static_cast<std::size_t>(width) * height * 4, value);
}

// Gradients with detail: smooth ramps, rings, fine stripes, hard-edged blocks and a little grain.
inline Frame NaturalFrame(int width, int height, unsigned seed = 7) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(-384, 384);
    Frame frame(static_cast<std::size_t>(width) * height * 4);
    const double pi = 3.14159265358979323846;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const double r = std::hypot(u - 0.6, v - 0.4);
            double base = 0.15 + 0.5 * u + 0.2 * v + 0.06 * std::sin(2 * pi * 18 * r);
            if (x > width / 8 && x < width / 4 && y > height / 5 && y < height / 2)
                base = 0.85;
            if (x > width / 2 && x < width * 5 / 8 && y > height * 3 / 5)
                base += 0.04 * ((x / 3 + y / 5) % 2);
            for (int c = 0; c < 3; ++c) {
                const double value =
                    (base * (0.9 + 0.05 * c) + 0.03 * std::sin(2 * pi * (u * (4 + c) + v * 3))) * 65535.0;
                const int sample = static_cast<int>(value) + grain(random);
                frame[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<std::uint16_t>(std::clamp(sample, 0, 65535));
            }
            frame[(static_cast<std::size_t>(y) * width + x) * 4 + 3] = 65535;
        }
    }
    return frame;
}

// PSNR in dB of decoded 12-bit samples (three per pixel) against the top 12 bits of the frame's first three samples.
inline double Psnr(const Frame& frame, const std::vector<std::uint16_t>& decoded) {
    double squares = 0;
    const std::size_t pixels = decoded.size() / 3;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            const double error = static_cast<double>(frame[4 * i + c] >> 4) - decoded[3 * i + c];
            squares += error * error;
        }
    }
    const double mse = squares / static_cast<double>(decoded.size());
    return mse == 0 ? 999.0 : 10.0 * std::log10(4095.0 * 4095.0 / mse);
}

}  // namespace vantrel::j2ktest
