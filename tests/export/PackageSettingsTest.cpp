// The settings of what a package is (standard, kind, markers, languages, naming) from the host's parameters to
// the track infos and the package the writers take; the rates and sound each standard allows.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ExportFixture.h"
#include "host/ToneSource.h"

namespace vantrel::testing {
namespace {

// The fixture's host with the package parameters the plug-in declares, as the plug-in declares them.
class PackageSettings : public ExportFixture {
public:
    void SetUp() override {
        ExportFixture::SetUp();
        DefinePackageParams();
    }

    void SetText(const char* id, const std::string& text) {
        std::vector<std::byte> bytes(text.size());
        std::memcpy(bytes.data(), text.data(), text.size());
        _host->Params().SetPrivateDataBytes(id, std::move(bytes));
    }

    // Exports, and the one line the plug-in says on failure.
    std::string ExportFailure(bool video, bool audio, host_api::HostTime end) {
        ::testing::internal::CaptureStderr();
        const host_api::HostResult result = Export(video, audio, 0, end);
        const std::string said = ::testing::internal::GetCapturedStderr();
        return result == host_api::kResultExportFailed ? said : "no failure";
    }
};

TEST_F(PackageSettings, EverySettingReachesTheInfosAndThePackage) {
    _host->Params().SetInt("Standard", 1);
    _host->Params().SetInt("ContentKind", 1);  // trailer
    _host->Params().SetInt("NamingConvention", 1);
    SetText("AudioLanguage", "fr-CA");
    SetText("ReelMarkers", "FFEC=10,FFMC=12,LFOC=23");
    SetText("NamingTerritory", "CA");
    SetText("NamingRating", "PG-13");
    SetText("NamingStudio", "VT");
    SetText("NamingFacility", "VTL");
    ASSERT_EQ(Export(true, true, 0, 24 * F()), host_api::kResultOk);

    ASSERT_EQ(_recording.pictureTracks.size(), 1u);
    ASSERT_EQ(_recording.soundTracks.size(), 1u);
    EXPECT_EQ(_recording.pictureTracks[0]->picture.standard, base::Standard::Smpte);
    EXPECT_EQ(_recording.soundTracks[0]->sound.standard, base::Standard::Smpte);
    EXPECT_EQ(_recording.soundTracks[0]->sound.language, "fr-CA");
    ASSERT_EQ(_recording.packaging.size(), 1u);
    const PackagingRecord& packaging = _recording.packaging[0];
    EXPECT_EQ(packaging.picture.standard, base::Standard::Smpte);
    EXPECT_EQ(packaging.sound.standard, base::Standard::Smpte);
    EXPECT_EQ(packaging.sound.language, "fr-CA");
    const packaging::CompositionSettings& composition = packaging.package.composition;
    EXPECT_EQ(composition.standard, base::Standard::Smpte);
    EXPECT_EQ(composition.kind, packaging::ContentKind::Trailer);
    ASSERT_EQ(composition.markers.size(), 3u);
    EXPECT_EQ(composition.markers[0].label, "FFEC");
    EXPECT_EQ(composition.markers[0].frame, 10);
    EXPECT_EQ(composition.markers[1].label, "FFMC");
    EXPECT_EQ(composition.markers[2].label, "LFOC");
    EXPECT_EQ(composition.markers[2].frame, 23);
    EXPECT_EQ(composition.audioLanguage, "fr-CA");
    EXPECT_TRUE(composition.subtitleLanguage.empty());
    ASSERT_TRUE(composition.naming.has_value());
    EXPECT_EQ(composition.naming->territory, "CA");
    EXPECT_EQ(composition.naming->rating, "PG-13");
    EXPECT_EQ(composition.naming->studio, "VT");
    EXPECT_EQ(composition.naming->facility, "VTL");
}

TEST_F(PackageSettings, DefaultsAndAParameterSetWithoutThemGiveAnInteropFeature) {
    for (const bool declared : {true, false}) {
        SCOPED_TRACE(declared ? "declared at their defaults" : "not declared");
        TearDown();
        if (declared) {
            SetUp();
        } else {
            ExportFixture::SetUp();
        }
        _recording.packaging.clear();
        ASSERT_EQ(Export(true, true, 0, 2 * F()), host_api::kResultOk);
        ASSERT_EQ(_recording.packaging.size(), 1u);
        const PackagingRecord& packaging = _recording.packaging[0];
        EXPECT_EQ(packaging.picture.standard, base::Standard::Interop);
        EXPECT_EQ(packaging.sound.standard, base::Standard::Interop);
        EXPECT_TRUE(packaging.sound.language.empty());
        EXPECT_EQ(packaging.package.composition.standard, base::Standard::Interop);
        EXPECT_EQ(packaging.package.composition.kind, packaging::ContentKind::Feature);
        EXPECT_TRUE(packaging.package.composition.markers.empty());
        EXPECT_TRUE(packaging.package.composition.audioLanguage.empty());
        EXPECT_FALSE(packaging.package.composition.naming.has_value());
    }
}

TEST_F(PackageSettings, EachStandardTakesItsRatesAtEachResolution) {
    struct Case {
        std::int32_t standard;
        std::int32_t width;
        std::int32_t height;
        host_api::HostTime ticksPerSecond;
        host_api::HostTime ticksPerFrame;
        bool accepted;
    };
    const host_api::HostTime t = hosting::HostClock::kDefaultTicksPerSecond;
    const Case cases[] = {
        {1, 1998, 1080, t, t / 24, true},    {1, 1998, 1080, t, t / 25, true},  {1, 2048, 858, t, t / 30, true},
        {1, 2048, 858, t, t / 48, true},     {1, 2048, 1080, t, t / 50, true},  {1, 1998, 1080, t, t / 60, true},
        {1, 3996, 2160, t, t / 24, true},    {1, 4096, 1716, t, t / 25, true},  {1, 4096, 2160, t, t / 30, true},
        {1, 3996, 2160, t, t / 48, false},   {1, 4096, 1716, t, t / 60, false}, {1, 1998, 1080, t, t / 96, false},
        {1, 1998, 1080, 24000, 1001, false},  // 23.976 is no SMPTE package's rate
        {0, 1998, 1080, t, t / 30, true},     // Interop takes the rates it always took
        {0, 1998, 1080, 24000, 1001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.standard) + ": " + std::to_string(c.width) + "x" + std::to_string(c.height) +
                     " at " + std::to_string(c.ticksPerSecond) + "/" + std::to_string(c.ticksPerFrame));
        TearDown();
        SetUp();
        _host->Clock().SetTicksPerSecond(c.ticksPerSecond);
        _host->Params().SetInt("Standard", c.standard);
        _host->Params().SetInt("YMOXVideoWidth", c.width);
        _host->Params().SetInt("YMOXVideoHeight", c.height);
        _host->Params().SetTicks("YMOXVideoFPS", c.ticksPerFrame);
        const std::string failure = ExportFailure(true, false, c.ticksPerFrame);
        if (c.accepted) {
            EXPECT_EQ(failure, "no failure");
        } else {
            EXPECT_NE(failure.find("YMOXVideoFPS"), std::string::npos) << failure;
            EXPECT_NE(failure.find("SMPTE packages play"), std::string::npos) << failure;
        }
    }
}

TEST_F(PackageSettings, SevenOneIsEightChannelsInSmpteAndRefusedInInterop) {
    SetSettings(1998, 1080, 24, host_api::kChannelType71);
    _host->Params().SetInt("Standard", 1);
    ASSERT_EQ(Export(false, true, 0, T()), host_api::kResultOk);
    ASSERT_EQ(_recording.soundTracks.size(), 1u);
    const TrackRecord& track = *_recording.soundTracks[0];
    EXPECT_EQ(track.sound.channelCount, 8);
    EXPECT_EQ(track.sound.blockAlign, 24);
    std::vector<std::uint8_t> bytes;
    for (const WrittenFrame& frame : track.frames) {
        bytes.insert(bytes.end(), frame.bytes.begin(), frame.bytes.end());
    }
    EXPECT_EQ(bytes, hosting::ToneSource::ExpectedPcm24(0, 48000, 8));

    _host->Params().SetInt("Standard", 0);
    const std::string failure = ExportFailure(false, true, T());
    EXPECT_NE(failure.find("YMOXAudioNumChannels holds 7.1"), std::string::npos) << failure;
}

TEST_F(PackageSettings, SettingsItCannotUseFailTheExportNamingThem) {
    struct Case {
        const char* what;  // the parameter named, and what the message says of it
        const char* says;
        std::function<void(PackageSettings&)> spoil;
    };
    const Case cases[] = {
        {"Standard", "neither 0 (Interop) nor 1 (SMPTE)",
         [](PackageSettings& f) { f._host->Params().SetInt("Standard", 2); }},
        {"ContentKind", "not a content kind", [](PackageSettings& f) { f._host->Params().SetInt("ContentKind", 10); }},
        {"ReelMarkers", "of a label the standard names",
         [](PackageSettings& f) { f.SetText("ReelMarkers", "FFXX=1"); }},
        {"ReelMarkers", "outside the 24 frames", [](PackageSettings& f) { f.SetText("ReelMarkers", "FFEC=24"); }},
        {"ReelMarkers", "not a whole number", [](PackageSettings& f) { f.SetText("ReelMarkers", "FFEC=1.5"); }},
        {"ReelMarkers", "gives FFEC twice", [](PackageSettings& f) { f.SetText("ReelMarkers", "FFEC=1,FFEC=2"); }},
        {"ReelMarkers", "LFEC (frame 3) before FFEC",
         [](PackageSettings& f) { f.SetText("ReelMarkers", "LFEC=3,FFEC=5"); }},
        {"AudioLanguage", "not an RFC 5646", [](PackageSettings& f) { f.SetText("AudioLanguage", "english!"); }},
        {"NamingStudio", "not a field of the naming convention",
         [](PackageSettings& f) {
             f._host->Params().SetInt("NamingConvention", 1);
             f.SetText("NamingStudio", "V_T");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        TearDown();
        SetUp();
        c.spoil(*this);
        const std::string failure = ExportFailure(true, true, 24 * F());
        EXPECT_NE(failure.find(c.what), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
        EXPECT_FALSE(std::filesystem::exists(_dir / "Trailer 2.dcp")) << "refused before anything is written";
    }
}

TEST_F(PackageSettings, ACancelledExportKeepsTheMarkersOfTheFramesWritten) {
    _host->Params().SetInt("Standard", 1);
    SetText("ReelMarkers", "FFOC=0,FFEC=1,FFMC=20");
    _host->Progress().ScriptAnswer(2, host_api::kResultCancelled);
    EXPECT_EQ(Export(true, true, 0, 24 * F()), host_api::kResultCancelled);
    ASSERT_EQ(_recording.packaging.size(), 1u);
    EXPECT_EQ(_recording.packaging[0].picture.duration, 3u);
    const std::vector<packaging::ReelMarker>& markers = _recording.packaging[0].package.composition.markers;
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].label, "FFOC");
    EXPECT_EQ(markers[1].label, "FFEC");
}

}  // namespace
}  // namespace vantrel::testing
