/*
 * Compares the PSNR of decoded frames with the figure an independent Python model predicts for the
 * same picture and quality. A synthetic RGB picture goes through ffmpeg to PNG; the model's own
 * conversion turns that PNG into the 12-bit X'Y'Z' samples that are encoded, so both sides start
 * from the same colours. The codestream is then decoded by OpenJPEG and measured against the
 * encoder's input. The test skips when the shared tools or a Python with numpy are absent, and
 * fails when the byte budget limited the encode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "EncoderTestSupport.h"
#include "j2k/CinemaEncoder.h"

namespace vantrel::j2k {
namespace {

// The PSNR that quantisation alone allows, as the independent model ladder_psnr.py computes it, against what our
// codestreams decode to when the budget does not bind. The model takes PNG pictures and converts them to X'Y'Z'
// itself; its conversion (j2k_quality.expected) gives the samples we encode.

constexpr int kWidth = 2048;
constexpr int kHeight = 1080;

// An interpreter that has numpy, which the model needs, or empty.
std::string PythonWithNumpy() {
    // The first python3 on the path may lack numpy while the system one has it, so the import is
    // tried on each. HaveProgram comes first in the condition, so an absent interpreter is not
    // run.
    for (const char* python : {"python3", "/usr/bin/python3"}) {
        if (test::HaveProgram(python) && test::RunProgram({python, "-c", "import numpy"}).status == 0)
            return python;
    }
    return {};
}

// An 8-bit RGB picture: smooth shading and edges with grain of the given deviation.
std::vector<std::uint8_t> RgbPicture(double grain, unsigned seed) {
    std::mt19937 random(seed);
    std::normal_distribution<double> normal(0.0, grain);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kWidth) * kHeight * 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double u = static_cast<double>(x) / kWidth, v = static_cast<double>(y) / kHeight;
            for (int c = 0; c < 3; ++c) {
                // Before grain this stays between 20 and 200: 90 ± 70, plus up to 40 down the
                // picture. The disc then overrides it with 220, 160, 100 and the lower left block
                // with 30, 45, 60. The two shapes do not overlap, as the disc starts near u =
                // 0.53.
                double value = 90 + 70 * std::sin(4.0 * u + c) * std::cos(3.0 * v) + 40 * v;
                if ((u - 0.7) * (u - 0.7) + (v - 0.4) * (v - 0.4) < 0.03)
                    value = 220 - 60 * c;
                if (u < 0.25 && v > 0.6)
                    value = 30 + 15 * c;
                // Grain is drawn separately for each colour sample. Clamping before the cast
                // matters: 260 would otherwise wrap to 4. The bounds are long because lround
                // returns long and std::clamp needs one type.
                rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3 + c] =
                    static_cast<std::uint8_t>(std::clamp(std::lround(value + normal(random)), 0L, 255L));
            }
        }
    }
    return rgb;
}

struct ModelCase {
    const char* name;
    double grain;
    int quality;
};

// GoogleTest prints parameters with this, so a failure shows the case name instead of the bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const ModelCase& c) { return out << c.name; }

class LadderModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(LadderModelTest, UnlimitedEncodeReachesWhatQuantisationAllows) {
    const ModelCase& c = GetParam();
    const std::string tools = test::SharedTools();
    if (tools.empty())
        GTEST_SKIP() << "ladder_psnr.py not run: " << (testsupport::SharedDirectory() / "tools").string()
                     << " is absent";
    const std::string python = PythonWithNumpy();
    if (python.empty())
        GTEST_SKIP() << "ladder_psnr.py not run: no python3 with numpy (Debian: python3-numpy)";

    const test::TemporaryDirectory dir;
    const std::vector<std::uint8_t> rgb = RgbPicture(c.grain, 11);
    std::vector<std::uint8_t> ppm;
    const std::string header = "P6\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n255\n";
    ppm.assign(header.begin(), header.end());
    ppm.insert(ppm.end(), rgb.begin(), rgb.end());
    test::WriteFile(dir.File("picture.ppm"), ppm);
    const std::string png = dir.File("picture.png");
    const test::ProcessResult converted =
        test::RunProgram({"ffmpeg", "-v", "error", "-y", "-i", dir.File("picture.ppm"), png});
    ASSERT_EQ(converted.status, 0) << converted.err;

    // The model's X'Y'Z' of the picture, as 12-bit samples.
    const std::string xyz = dir.File("picture.xyz");
    const test::ProcessResult expected =
        test::RunProgram({python, "-c",
                          "import sys; sys.path.insert(0, sys.argv[1]); import j2k_quality as q; "
                          "q.expected(sys.argv[2], sys.argv[3]).astype('<u2').tofile(sys.argv[4])",
                          tools, png, dir.File(""), xyz});
    ASSERT_EQ(expected.status, 0) << expected.out << expected.err;
    const std::vector<std::uint8_t> samples12 = test::ReadFile(xyz);
    ASSERT_EQ(samples12.size(), static_cast<std::size_t>(kWidth) * kHeight * 3 * 2);
    test::Picture picture(kWidth, kHeight);
    for (std::size_t i = 0; i < samples12.size() / 2; ++i) {
        // Three little-endian samples per pixel are spread over four slots: sample 5 is component
        // 2 of pixel 1 and goes to slot 6. The shift by 4 puts 12 bits at the top of 16, so 4095
        // becomes 65520.
        picture.samples[(i / 3) * 4 + i % 3] =
            static_cast<std::uint16_t>((samples12[2 * i] | samples12[2 * i + 1] << 8) << 4);
    }

    const test::ProcessResult modelled = test::RunProgram({python, tools + "/ladder_psnr.py", dir.File("model"), png},
                                                          {"QUALITY=" + std::to_string(c.quality)});
    const std::string report = modelled.out + modelled.err;
    ASSERT_EQ(modelled.status, 0) << report;
    double model = 0.0;
    // The model's figure is read from what follows the last space of its output; without a space,
    // rfind gives npos, npos + 1 is 0 and the whole text is read. Text that is not a number leaves
    // 0, which the check below rejects.
    std::istringstream(modelled.out.substr(modelled.out.rfind(' ') + 1)) >> model;
    ASSERT_GT(model, 20.0) << report;

    CinemaEncoder encoder({kWidth, kHeight, c.quality, profile::kMaxCodestreamBytes});
    std::vector<std::uint8_t> codestream;
    encoder.Encode(picture.samples.data(), codestream);
    ASSERT_FALSE(encoder.LastFrame().limited) << "the budget binds: quantisation is not all that sets the error";
    test::WriteFile(dir.File("frame.j2c"), codestream);
    const double ours = test::Psnr(picture, test::DecodeWithOpenJpeg(dir.File("frame.j2c"), dir.File("frame.ppm")));

    std::cout << c.name << " quality " << c.quality << ": " << codestream.size() << " bytes, PSNR " << ours
              << " dB, the ladder model " << model << " dB (difference " << ours - model << " dB)\n";
    // A drop of 0.25 dB passes this line but fails the next, which allows 0.2 dB either way. Being
    // well above the model is also a failure, since it means the two no longer describe the same
    // quantisation.
    EXPECT_GE(ours, model - 0.3);
    EXPECT_LE(std::abs(ours - model), 0.2) << "the encoder and the model disagree";
}

// The two Natural cases encode the same picture, as grain and seed are equal, and differ in
// quality alone; Grain54 changes the grain alone against Natural54.
INSTANTIATE_TEST_SUITE_P(Pictures, LadderModelTest,
                         ::testing::Values(ModelCase{"Natural54", 1.5, 54}, ModelCase{"Natural66", 1.5, 66},
                                           ModelCase{"Grain54", 8.0, 54}),
                         [](const ::testing::TestParamInfo<ModelCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantrel::j2k
