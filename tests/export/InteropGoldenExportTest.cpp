// A whole Interop export with the real encoder, track-file writers and documents, its identifiers and dates
// fixed: every file it writes, byte for byte, against the digests of the same export before the settings of
// the SMPTE packages existed. The track files' identification set carries the product version, so a new
// version renews the digests.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "base/Version.h"
#include "base/WideText.h"
#include "j2k/J2kFrameEncoder.h"
#include "mxf/J2kMxfFileWriter.h"
#include "mxf/PcmMxfFileWriter.h"
#include "packaging/InteropXmlWriter.h"
#include "packaging/SHA1Algorithm.h"

namespace vantrel::testing {
namespace {

// Identifiers counted up from one, so that every run names everything alike.
class CountingUuids {
public:
    base::Uuid operator()() {
        base::Uuid id{};
        ++_count;
        id[0] = 0x40;
        id[15] = static_cast<std::uint8_t>(_count);
        id[14] = static_cast<std::uint8_t>(_count >> 8);
        id[6] = 0x40;
        id[8] = 0x80;
        return id;
    }

private:
    int _count = 0;
};

template <class TrackFile>
class FixedTrackFile : public mxf::MxfTrackFile<TrackFile> {
public:
    explicit FixedTrackFile(std::unique_ptr<TrackFile> file) : mxf::MxfTrackFile<TrackFile>(std::move(file)) {}
};

std::string Sha1Text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    packaging::SHA1Algorithm sha1;
    sha1.Initialize();
    sha1.Update(bytes.data(), bytes.size());
    std::string text;
    for (const std::uint8_t byte : sha1.Finish()) {
        static const char digits[] = "0123456789abcdef";
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

class InteropGoldenExport : public ExportFixture {
protected:
    void UseRealComponentsWithFixedIdentifiers() {
        const auto uuids = std::make_shared<CountingUuids>();
        const auto newUuid = [uuids] { return (*uuids)(); };
        mxf::WriterEnvironment environment;
        environment.newUuid = newUuid;
        environment.now = [] { return mxf::Timestamp{2026, 1, 2, 3, 4, 5, 0}; };
        packaging::PackagingSources sources;
        sources.newUuid = newUuid;
        sources.clock = [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1767323045)); };

        _components = exportjob::ExportComponents::Real();
        _components.newUuid = newUuid;
        _components.concurrency = 2;
        _components.makePictureWriter = [environment](const std::wstring& path,
                                                      const packaging::PictureTrackInfo& info) {
            return std::make_unique<FixedTrackFile<mxf::J2kTrackFileWriter>>(std::make_unique<mxf::J2kTrackFileWriter>(
                base::Utf8FromWide(path), mxf::ParametersOf(info), environment));
        };
        _components.makeSoundWriter = [environment](const std::wstring& path, const packaging::SoundTrackInfo& info) {
            return std::make_unique<FixedTrackFile<mxf::PcmTrackFileWriter>>(std::make_unique<mxf::PcmTrackFileWriter>(
                base::Utf8FromWide(path), mxf::ParametersOf(info), environment));
        };
        _components.makeXmlWriter = [sources](const packaging::PictureTrackInfo& picture,
                                              const packaging::SoundTrackInfo& sound) {
            return std::make_unique<packaging::InteropXmlWriter>(picture, sound, nullptr, sources);
        };
    }

    // The digests of the default export: Flat 24 fps stereo, 12 frames.
    void ExpectDigests() const {
        const std::map<std::string, std::string> expected = {
            {"ASSETMAP", "2b63f42ab6f3b007ed4d77074a3f723401cea9f2"},
            {"CPL_40000000-0000-4000-8000-000000000031.xml", "c2847693dac0d88c23c56f2f7b54daaafe50513d"},
            {"PKL_40000000-0000-4000-8000-000000000030.xml", "42352479a309f2de562974151e355ad10cbdbde9"},
            {"Trailer_2_dcp_40000000-0000-4000-8000-000000000001_video.mxf",
             "441d033246b8f7dcc3a408bb1c2183cfa973e95c"},
            {"Trailer_2_dcp_40000000-0000-4000-8000-000000000019_audio.mxf",
             "7cc8c447299e340b3acf06f62129290ee0387b36"},
            {"VOLINDEX", "9040f7110e2ec2ae19a570b428af6afae7a71ee1"},
        };
        EXPECT_EQ(Digests(), expected);
    }

    std::map<std::string, std::string> Digests() const {
        std::map<std::string, std::string> digests;
        for (const auto& entry : std::filesystem::directory_iterator(_dir / "Trailer 2.dcp")) {
            digests[entry.path().filename().string()] = Sha1Text(entry.path());
        }
        return digests;
    }
};

TEST_F(InteropGoldenExport, DefaultSettingsWriteTheSameBytesAsBefore) {
    ASSERT_STREQ(base::kVersionText, "0.1.0") << "a new version changes the track files' identification set";
    UseRealComponentsWithFixedIdentifiers();
    ASSERT_EQ(Export(true, true, 0, 12 * F()), host_api::kResultOk);
    ExpectDigests();
}

TEST_F(InteropGoldenExport, PackageSettingsAtTheirDefaultsWriteTheSameBytes) {
    DefinePackageParams();
    UseRealComponentsWithFixedIdentifiers();
    ASSERT_EQ(Export(true, true, 0, 12 * F()), host_api::kResultOk);
    ExpectDigests();
}

TEST_F(InteropGoldenExport, ScopeAt25WithFiveOneWritesTheSameBytesAsBefore) {
    ASSERT_STREQ(base::kVersionText, "0.1.0") << "a new version changes the track files' identification set";
    SetSettings(2048, 858, 25, host_api::kChannelType51);
    UseRealComponentsWithFixedIdentifiers();
    ASSERT_EQ(Export(true, true, 5 * F(), 15 * F()), host_api::kResultOk);
    const std::map<std::string, std::string> expected = {
        {"ASSETMAP", "dd7cb133ea097a06effa4f17f54c642b2fe0700a"},
        {"CPL_40000000-0000-4000-8000-000000000031.xml", "dc30565f09a207838238d38bd4d1678245f2e007"},
        {"PKL_40000000-0000-4000-8000-000000000030.xml", "29efb11a39d4462517a8e5599ac145216b5df5a2"},
        {"Trailer_2_dcp_40000000-0000-4000-8000-000000000001_video.mxf", "27db67b55fd9956b5067ff5fe65471f6024cdd1a"},
        {"Trailer_2_dcp_40000000-0000-4000-8000-000000000019_audio.mxf", "ab9e73d6ffa95bf0ab59be4c23c2696e230a1687"},
        {"VOLINDEX", "9040f7110e2ec2ae19a570b428af6afae7a71ee1"},
    };
    EXPECT_EQ(Digests(), expected);
}

}  // namespace
}  // namespace vantrel::testing
