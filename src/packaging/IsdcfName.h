#pragma once
#include <chrono>
#include <string>

#include "packaging/CompositionSettings.h"
#include "packaging/PackageInfo.h"
#include "packaging/TrackInfo.h"

namespace vantrel::packaging {

/// The content title of the Digital Cinema Naming Convention (ISDCF, version 9): twelve fields
/// joined by "_", e.g. "MyFilm_FTR_F_EN-XX_US-13_51_2K_DI_20240131_VT_SMPTE_OV".
///
/// - film title: the title's Latin letters and digits (Latin-1 accents dropped), each word
///   capitalised, the words joined, at most 14 characters;
/// - content type: the kind's code (FTR, TLR, TSR, SHR, TST, ADV, RTG-F, XSN, PSA, POL), then
///   "-" and the frame rate when it is not 24;
/// - aspect ratio: F (Flat), S (Scope) or C (Full), by the picture's width to height;
/// - languages: the audio's and the subtitles' primary language subtags in capitals, "XX" for one
///   not known or absent;
/// - territory and rating: the territory, then "-" and the rating when there is one;
/// - audio: "20", "51" or "71" for 2, 6 or 8 channels, "10" for 1, "MOS" without sound;
/// - resolution: "4K" when the picture is wider than 2048 or taller than 1080, else "2K";
/// - studio, date (YYYYMMDD), facility, standard ("SMPTE" or "IOP"), package type ("OV").
/// The naming fields are written in capitals with every character other than A-Z, 0-9 and "+"
/// dropped; an empty territory, studio or facility (all of them when composition.naming is absent)
/// is "XX".
///
/// Raises std::invalid_argument naming the cause when the package has no picture, when its
/// channel count has no audio code, or when the title holds no Latin letter or digit.
std::wstring IsdcfName(const std::wstring& title, const CompositionSettings& composition,
                       const PictureTrackInfo& picture, const SoundTrackInfo& sound, std::chrono::sys_days date);

/// Where the composition asks for the naming convention, makes the package's title its
/// naming-convention name (as IsdcfName builds it on `date`) and keeps the plain title as the full
/// title; otherwise leaves the package as it is.
void ApplyNamingConvention(PackageInfo& package, const PictureTrackInfo& picture, const SoundTrackInfo& sound,
                           std::chrono::sys_days date);

}  // namespace vantrel::packaging
