// A file continued after the bytes kept of it, and a file replaced as a whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/DurableFile.h"
#include "base/FileError.h"
#include "base/OutputFile.h"
#include "support/TempDirectory.h"

namespace {

using namespace vantrel::base;
namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(OutputFile& file, const std::string& text) {
    file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

TEST(OutputFileTest, ContinuesAfterTheBytesKeptAndCutsTheRest) {
    vantrel::testsupport::TempDirectory dir;
    const fs::path path = dir / "file";
    std::ofstream(path, std::ios::binary) << "kept|torn tail";
    {
        OutputFile file(path.string(), "file", 5);
        EXPECT_EQ(file.Position(), 5u);
        Write(file, "more");
        file.Seek(0);
        Write(file, "K");
        file.Sync();
        file.Close();
    }
    EXPECT_EQ(Read(path), "Kept|more");
    try {
        OutputFile file(path.string(), "file", 100);
        ADD_FAILURE() << "continued a file shorter than the bytes to keep";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("the file has 9 bytes, fewer than the 100 to keep"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(Read(path), "Kept|more");
    EXPECT_THROW(OutputFile((dir / "missing").string(), "file", 0), FileError);
}

TEST(OutputFileTest, AReplacedFileHoldsTheNewBytesAndNothingIsLeftBeside) {
    vantrel::testsupport::TempDirectory dir;
    const fs::path path = dir / "journal";
    ReplaceFile(path.string(), "first", "journal");
    ReplaceFile(path.string(), "second, longer", "journal");
    EXPECT_EQ(Read(path), "second, longer");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
    EXPECT_THROW(ReplaceFile((dir / "no such folder" / "file").string(), "x", "journal"), FileError);
}

}  // namespace
