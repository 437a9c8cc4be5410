#pragma once
#include <filesystem>
#include <ios>
#include <string>

#include "base/Stream.h"

// Shared by the two file streams.
namespace vantrel::base::detail {

std::ios_base::seekdir SeekOriginToIosOrigin(SeekOrigin origin);

/// The platform path of a wide path, via UTF-8 so that every character survives.
std::filesystem::path PlatformPath(const std::wstring& path);

}  // namespace vantrel::base::detail
