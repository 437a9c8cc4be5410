// SPDX-License-Identifier: MIT
#pragma once
#include <filesystem>

namespace vantrel::hosting::cli {

/// The plug-in's file name.
inline constexpr char kPluginFile[] = "libvantrel_dcp.so";

/// Where the plug-in is relative to the program's folder ("../lib/vantrel-dcp/libvantrel_dcp.so"):
/// the same in an installed tree and in the build tree.
std::filesystem::path PluginFromProgram();

/// The plug-in the program loads unless told otherwise: PluginFromProgram() from the folder of the
/// running program (/proc/self/exe), or from the working directory when that cannot be read.
std::filesystem::path DefaultPlugin();

}  // namespace vantrel::hosting::cli
