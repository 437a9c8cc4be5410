// SPDX-License-Identifier: MIT
// Encrypted SMPTE exports end to end: the export with --encrypt, a KDM issued from its DKDM to a
// test cinema's certificate, and what readers nobody here wrote make of them: asdcp-test decrypts
// every frame with the key openssl takes out of our KDM, identical to the frames of the same export
// in the clear; ClairMeta checks the package with the KDM and the cinema's key; dcp_inspect verifies
// the signatures; xmllint validates the KDM. Refusals name their cause; no output, log or file holds
// a private or content key. Skips, saying why, when the judges or the shared folder are absent.
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

namespace vantrel::hosting::cli::test {
namespace {

namespace fs = std::filesystem;

// Keeps the permission bits with setuid, setgid and sticky, and drops the file type, so a plain
// private file compares equal to 0600. The struct starts zeroed: a path that cannot be read shows
// as mode 0 and fails such a comparison.
unsigned Mode(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Drops the armour lines and joins the rest without line breaks, so a caller can cut a piece of a
// key by offset.
std::string Base64Body(const std::string& pem) {
    std::string body;
    for (const std::string& line : Lines(pem)) {
        if (!line.starts_with("-----")) {
            body += line;
        }
    }
    return body;
}

// Two lowercase digits a byte: "\x0a\xff" gives "0aff". Case matters, because the results are
// searched for as text in the playlist and in the program's output.
std::string Hex(const std::string& bytes) {
    std::string text;
    // The bytes are taken as unsigned: a signed char of 0xff would widen to a negative int, print
    // as ffffffff and be cut short by the three-byte buffer.
    for (unsigned char byte : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// A key of the KDM as openssl opens its block with the cinema's private key: type, key id, key (hex).
struct OpenedKey {
    // The four characters as they stand in the block, such as MDIK for picture, MDAK for sound or
    // MDSK for subtitles.
    std::string type;
    // 32 lowercase hex digits without hyphens; the playlist writes the same id hyphenated.
    std::string id;
    // 32 lowercase hex digits, the form in which it is handed to asdcp-test after -k.
    std::string key;
};

// Takes each CipherValue of the document in order, decodes it from base64 and opens it with the
// RSA key. A block that fails is reported as a test failure and left out of the result, so callers
// check the number of keys they get.
std::vector<OpenedKey> OpenWithOpenssl(const fs::path& kdm, const fs::path& privateKey, const TempDirectory& temp) {
    std::vector<OpenedKey> keys;
    const std::string text = ReadText(kdm);
    const std::regex cipher("<enc:CipherValue>([^<]+)</enc:CipherValue>");
    int n = 0;
    // n numbers the scratch files, so the blocks of one KDM do not overwrite each other. A later
    // call with the same directory reuses the names.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), cipher); it != std::sregex_iterator(); ++it, ++n) {
        const fs::path b64 = temp / ("block" + std::to_string(n) + ".b64");
        const fs::path block = temp / ("block" + std::to_string(n));
        {
            std::FILE* file = std::fopen(b64.c_str(), "w");
            std::fprintf(file, "%s\n", (*it)[1].str().c_str());
            std::fclose(file);
        }
        const fs::path wrapped = temp / ("block" + std::to_string(n) + ".bin");
        // -A makes openssl read the base64 as one long line, which is how the block was written
        // just above.
        const ProcessResult decoded =
            RunProgram({"openssl", "base64", "-d", "-A", "-in", b64.string(), "-out", wrapped.string()});
        EXPECT_EQ(decoded.status, 0) << decoded.err;
        const ProcessResult opened =
            RunProgram({"openssl", "pkeyutl", "-decrypt", "-pkeyopt", "rsa_padding_mode:oaep", "-inkey",
                        privateKey.string(), "-in", wrapped.string(), "-out", block.string()});
        EXPECT_EQ(opened.status, 0) << opened.err;
        const std::string plain = ReadText(block);
        // The opened block holds a content key in the clear, so it is removed as soon as it is
        // read.
        fs::remove(block);
        // The pieces below are fixed offsets: the type is bytes 52 to 55, the id 56 to 71 and the
        // key 122 to 137, which ends exactly at 138. Any other length would give wrong pieces or
        // make substr throw.
        if (plain.size() != 138) {
            ADD_FAILURE() << "a key block of " << plain.size() << " bytes";
            continue;
        }
        keys.push_back({plain.substr(52, 4), Hex(plain.substr(56, 16)), Hex(plain.substr(122, 16))});
    }
    return keys;
}

// Each test gets its own temporary directory: source film in in.mkv, packages and their DKDMs
// under out, issued KDMs at the top level, and two identities, the signer who makes the packages
// and the cinema who receives the KDMs. Packages and KDMs are kept apart so that a search for one
// does not meet the other.
class CliEncryptionTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the bodies can rely
    // on asdcp-test and on the cinema's certificates. The other judges are optional and are asked
    // for where they are used.
    void SetUp() override {
        if (!JudgeBuilt("asdcp-test", {"-V"})) {
            GTEST_SKIP() << "asdcplib's tools are not built in " << (SharedDirectory() / "judges").string()
                         << " (run its setup)";
        }
        // One second at 24 frames a second makes 24 frames, with six sound channels for the 5.1
        // that Export asks for. Both codecs are lossless.
        Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=640x360:r=24", "-f", "lavfi", "-i", "sine=f=440:sample_rate=48000",
                "-t", "1", "-ac", "6", "-c:v", "ffv1", "-c:a", "pcm_s24le", (_temp / "in.mkv").string()});
        fs::create_directories(_temp / "out");
        // Only the path is set here. Nothing in the fixture creates the signer: the first
        // encrypted export is given the path, and its key files are expected to exist afterwards.
        _signer = _temp / "signer";
        _cinema = _temp / "cinema";
        // The cinema is made with the same command as a signer, which gives it a leaf.pem to issue
        // KDMs to and the leaf.key that opens them.
        ASSERT_EQ(Run({"signer", "create", "--signer", _cinema.string(), "--organisation", "Test Cinema"}).status, 0);
    }

    // Adds both output streams to _log, which is later searched for keys and printed when an
    // assertion fails. The judges are started through RunProgram instead, so a content key passed
    // to one of them on its command line does not end up in the log.
    ProcessResult Run(const std::vector<std::string>& arguments) {
        ProcessResult result = RunCli(arguments);
        _log += result.out + result.err;
        return result;
    }

    // The clear and the encrypted export differ only in the options added here, so their frames
    // can be compared byte for byte. Options in `more` come last.
    ProcessResult Export(const std::string& name, bool encrypt, const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments{"export",     (_temp / "in.mkv").string(),
                                           "-o",         (_temp / "out" / name).string(),
                                           "--standard", "smpte",
                                           "-s",         "5.1",
                                           "--threads",  "2"};
        if (encrypt) {
            arguments.insert(arguments.end(), {"--encrypt", "--signer", _signer.string()});
        }
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }

    // Opens the KDM's keys with openssl and the cinema's key, checks the playlist names each, and has
    // asdcp-test decrypt each track file of `package` with its key: the frames are those of the
    // export `clearName` made in the clear. Returns the keys.
    std::vector<OpenedKey> ExpectDecryptsToTheClearExport(const fs::path& package, const fs::path& kdm,
                                                          const std::string& clearName = "Clear") {
        const std::vector<OpenedKey> keys = OpenWithOpenssl(kdm, _cinema / "leaf.key", _temp);
        // One key for picture and one for sound. A package with subtitles has a third, so that
        // test opens its keys itself.
        EXPECT_EQ(keys.size(), 2u);
        const std::string cpl = ReadText(FilesLike(package, "CPL_", ".xml").front());
        const std::string stem = package.filename().string() + "_";
        // Pairs the ending of a track file's name with the type its key must carry; a KDM that
        // swapped the two keys would fail to decrypt either file.
        for (const auto& [suffix, type] : {std::pair{"_video.mxf", "MDIK"}, std::pair{"_audio.mxf", "MDAK"}}) {
            SCOPED_TRACE(type);
            const fs::path secret = FilesLike(package, stem, suffix).front();
            const fs::path clear = FilesLike(_temp / "out" / clearName, clearName + "_", suffix).front();
            const auto key = std::find_if(keys.begin(), keys.end(), [&](const OpenedKey& k) { return k.type == type; });
            if (key == keys.end()) {
                // Going on with the other type still checks the second track file, and avoids
                // reading through the end iterator.
                ADD_FAILURE() << "no " << type << " key";
                continue;
            }
            // Puts the hyphens of a UUID into the 32 digits, 8-4-4-4-12:
            // 00112233445566778899aabbccddeeff becomes 00112233-4455-6677-8899-aabbccddeeff. The
            // search is by exact text, so the playlist has to write its ids in lowercase.
            const std::string id = key->id.substr(0, 8) + "-" + key->id.substr(8, 4) + "-" + key->id.substr(12, 4) +
                                   "-" + key->id.substr(16, 4) + "-" + key->id.substr(20);
            EXPECT_NE(cpl.find("<KeyId>urn:uuid:" + id + "</KeyId>"), std::string::npos);
            // Each type has its own pair of directories and both extractions use the prefix f, so
            // a frame has the same file name on both sides and can be looked up by it.
            const fs::path decrypted = _temp / (stem + type + "-decrypted");
            const fs::path plain = _temp / (stem + type + "-plain");
            fs::create_directories(decrypted);
            fs::create_directories(plain);
            // -k gives the content key in hex and -m has the integrity values checked as well, so
            // a frame that decrypts but fails its check also counts as an error.
            const ProcessResult opened = RunProgram({JudgePath("asdcp-test").string(), "-x", (decrypted / "f").string(),
                                                     "-k", key->key, "-m", secret.string()});
            EXPECT_EQ(opened.status, 0) << opened.out << opened.err;
            const ProcessResult unwrapped =
                RunProgram({JudgePath("asdcp-test").string(), "-x", (plain / "f").string(), clear.string()});
            EXPECT_EQ(unwrapped.status, 0) << unwrapped.out << unwrapped.err;
            std::size_t compared = 0;
            // Walks the clear side, so a frame missing from the decrypted side reads differently
            // and is reported by name.
            for (const auto& entry : fs::directory_iterator(plain)) {
                EXPECT_EQ(ReadText(entry.path()), ReadText(decrypted / entry.path().filename()))
                    << entry.path().filename();
                ++compared;
            }
            // The loop above cannot see extra files on the decrypted side; equal counts rule them
            // out.
            EXPECT_EQ(compared, static_cast<std::size_t>(
                                    std::distance(fs::directory_iterator(decrypted), fs::directory_iterator())));
            // Two empty directories would agree on everything, so at least one frame must have
            // been compared.
            EXPECT_GE(compared, 1u);
        }
        return keys;
    }

    // Writes into the top of the temporary directory, where tests find the result by its KDM_
    // prefix. `more` comes last and starts with --target, which may take several certificates in a
    // row.
    ProcessResult Kdm(const std::string& package, const std::vector<std::string>& more) {
        std::vector<std::string> arguments{
            "kdm", (_temp / "out" / package).string(), "--signer", _signer.string(), "-o", _temp.Path().string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Run(arguments);
    }

    TempDirectory _temp;
    fs::path _signer;
    fs::path _cinema;
    std::string _log;  // every output of the program
};

TEST_F(CliEncryptionTest, JudgesDecryptAndVerifyWhatWeEncryptAndSign) {
    // ExpectDecryptsToTheClearExport looks for an export of this name by default, so it has to
    // exist before the comparison.
    ASSERT_EQ(Export("Clear", false).status, 0) << _log;
    const ProcessResult exported = Export("Secret", true);
    ASSERT_EQ(exported.status, 0) << exported.err;
    // The DKDM lies beside the package directory, not in it, so handing over the package does not
    // hand over its keys.
    const fs::path dkdm = _temp / "out" / "DKDM_Secret.xml";
    ASSERT_TRUE(fs::exists(dkdm)) << exported.out;
    EXPECT_EQ(Mode(dkdm), 0600u);
    // The signer was not created by the fixture, so these files come from the encrypted export
    // above. A missing one would show as mode 0.
    for (const char* key : {"root.key", "intermediate.key", "leaf.key"}) {
        EXPECT_EQ(Mode(_signer / key), 0600u) << key;
    }

    // Issued to the cinema's certificate, so the cinema's leaf.key is the one that opens it in
    // every check below.
    const ProcessResult issued = Kdm("Secret", {"--target", (_cinema / "leaf.pem").string(), "--until", "2027-01-10"});
    ASSERT_EQ(issued.status, 0) << issued.err;
    const std::vector<fs::path> kdms = FilesLike(_temp.Path(), "KDM_Secret_", ".xml");
    ASSERT_EQ(kdms.size(), 1u) << issued.out;
    const fs::path kdm = kdms.front();

    const fs::path xsd = SharedDirectory() / "xsd";
    // The catalog maps the schemas this one imports to local copies; with --nonet xmllint may not
    // fetch them, so without the catalog the validation could not load them.
    const ProcessResult valid = RunProgram(
        {"xmllint", "--nonet", "--noout", "--schema", (xsd / "SMPTE-430-1-2006-KDM.xsd").string(), kdm.string()},
        {"XML_CATALOG_FILES=" + (xsd / "catalog.xml").string()});
    EXPECT_EQ(valid.status, 0) << valid.err;

    // asdcp-test decrypts each track file with the key openssl takes out of the KDM: the frames are
    // those of the export in the clear.
    const std::vector<OpenedKey> keys = ExpectDecryptsToTheClearExport(_temp / "out" / "Secret", kdm);
    const ProcessResult clair =
        RunProgram({JudgePath("clairmeta").string(), "check", "-type", "dcp", (_temp / "out" / "Secret").string(),
                    "-kdm", kdm.string(), "-key", (_cinema / "leaf.key").string()});
    // An optional judge that is absent gives this status and its checks are passed over, while the
    // rest of the test still counts.
    if (clair.status != kJudgeNotBuilt) {
        EXPECT_EQ(clair.status, 0) << clair.out << clair.err;
        EXPECT_NE((clair.out + clair.err).find("Status : Success"), std::string::npos) << clair.out << clair.err;
        // The same check with a key the KDM was not issued to. It shows that the success above
        // depends on the right key and is not reported regardless.
        const ProcessResult wrongKey =
            RunProgram({JudgePath("clairmeta").string(), "check", "-type", "dcp", (_temp / "out" / "Secret").string(),
                        "-kdm", kdm.string(), "-key", (_signer / "leaf.key").string()});
        EXPECT_EQ((wrongKey.out + wrongKey.err).find("Status : Success"), std::string::npos) << wrongKey.err;
    }
    // The time limit ends a judge that hangs; its output then lacks the summary and the
    // expectations below fail instead of blocking the whole run.
    const ProcessResult inspect =
        RunProgram({"timeout", "300", JudgePath("dcp_inspect").string(), (_temp / "out" / "Secret").string()});
    if (inspect.status != kJudgeNotBuilt) {
        // The summary has to count both documents as signed and as verified: a signature that is
        // present but does not hold would change the second number.
        EXPECT_NE(
            inspect.out.find("1 Package (1 signed/1 verified), 1 Composition (1 signed/1 verified, 1 KDM required)"),
            std::string::npos)
            << inspect.out << inspect.err;
        EXPECT_NE(inspect.out.find("Info: 0 Errors"), std::string::npos) << inspect.out;
    }
    const ProcessResult dcpverify = RunProgram({JudgePath("dcpverify").string(), (_temp / "out" / "Secret").string()});
    if (dcpverify.status != kJudgeNotBuilt) {
        EXPECT_EQ(dcpverify.status, 0) << dcpverify.out << dcpverify.err;
        // Looks for the word at the start of a line, so a mention of errors inside a sentence does
        // not count.
        EXPECT_EQ(dcpverify.out.find("\nError:"), std::string::npos) << dcpverify.out;
    }

    // No output of ours, no log, no file of the package or beside it holds a private key or a content key.
    std::vector<std::string> secrets;
    for (const fs::path& directory : {_signer, _cinema}) {
        for (const char* name : {"root.key", "intermediate.key", "leaf.key"}) {
            const std::string body = Base64Body(ReadText(directory / name));
            // Offset 64 in the joined text is where the second line of a PEM file wrapped at 64
            // characters begins, so the piece matches a key copied as a whole file as well as one
            // copied without line breaks.
            secrets.push_back(body.substr(64, 64));  // a line from the middle of the key
        }
    }
    for (const OpenedKey& key : keys) {
        secrets.push_back(key.key);
    }
    std::vector<std::string> texts{_log};
    // Covers both packages and the DKDM beside them. The signer's and the cinema's own directories
    // lie outside it, since they hold private keys by design.
    for (const auto& entry : fs::recursive_directory_iterator(_temp / "out")) {
        if (entry.is_regular_file()) {
            texts.push_back(ReadText(entry.path()));
        }
    }
    // The KDM was written to the top of the temporary directory, so the walk over out does not
    // reach it.
    texts.push_back(ReadText(kdm));
    for (const std::string& text : texts) {
        // Catches the PEM header of any private key, including one that is not among the needles.
        EXPECT_EQ(text.find("PRIVATE KEY"), std::string::npos);
        for (const std::string& secret : secrets) {
            EXPECT_EQ(text.find(secret), std::string::npos) << "a key appears in what we wrote";
        }
    }
}

// verify checks the signatures of any package, and with the KDM and the recipient's key every
// encrypted frame: a changed byte of a signed document or of an encrypted frame is found.
TEST_F(CliEncryptionTest, VerifyFindsAChangedSignedDocument) {
    ASSERT_EQ(Export("Signed", true).status, 0) << _log;
    ASSERT_EQ(Kdm("Signed", {"--target", (_cinema / "leaf.pem").string(), "--until", "2027-01-10"}).status, 0) << _log;
    const fs::path kdm = FilesLike(_temp.Path(), "KDM_Signed_", ".xml").front();
    const fs::path package = _temp / "out" / "Signed";
    const ProcessResult good =
        Run({"verify", package.string(), "--kdm", kdm.string(), "--key", (_cinema / "leaf.key").string()});
    EXPECT_EQ(good.out.find("InvalidSignature"), std::string::npos) << good.out;
    EXPECT_EQ(good.err.find("error"), std::string::npos) << good.err;
    // The signer's key did not receive this KDM. verify must end with an error that names the KDM,
    // not go on as if none had been given.
    const ProcessResult wrongKey =
        Run({"verify", package.string(), "--kdm", kdm.string(), "--key", (_signer / "leaf.key").string()});
    EXPECT_EQ(wrongKey.status, 1);
    EXPECT_NE(wrongKey.err.find("cannot open the KDM"), std::string::npos) << wrongKey.err;

    EXPECT_NE(good.out.find(": 0 errors, 0 warnings"), std::string::npos) << good.out;
    // Without a KDM the signatures can still be checked but the frames cannot: the exit status
    // stays 0, and a warning tells the user what was left out.
    const ProcessResult unchecked = Run({"verify", package.string()});
    EXPECT_EQ(unchecked.status, 0) << unchecked.out;
    EXPECT_NE(unchecked.out.find("warning: UncheckedEncryptedEssence"), std::string::npos) << unchecked.out;

    // One byte inside the first frame's ciphertext: its integrity pack no longer holds.
    const fs::path frameChanged = _temp / "changed-frame";
    // Each alteration is made in a copy of its own, so the original stays valid and one change
    // cannot mask another. Without options fs::copy takes the files directly in the directory and
    // no subdirectories.
    fs::copy(package, frameChanged);
    const fs::path video = FilesLike(frameChanged, "Signed_", "_video.mxf").front();
    std::string bytes = ReadText(video);
    // The length is given because the value ends in a zero byte: built from the literal alone, the
    // string would stop there and hold 15 bytes.
    const std::string tripletKey("\x06\x0e\x2b\x34\x02\x04\x01\x01\x0d\x01\x03\x01\x02\x7e\x01\x00", 16);
    // The first match belongs to the first frame. The assertion below has to come before the
    // arithmetic, since npos plus an offset would wrap around to some unrelated byte.
    const std::size_t triplet = bytes.find(tripletKey);
    ASSERT_NE(triplet, std::string::npos);
    // Flipping one bit changes the byte whatever its value was and keeps the file's length, so
    // only the content of the frame differs.
    bytes[triplet + 16 + 4 + 68 + 32 + 200] ^= 0x01;
    {
        std::FILE* file = std::fopen(video.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    const ProcessResult tampered =
        Run({"verify", frameChanged.string(), "--kdm", kdm.string(), "--key", (_cinema / "leaf.key").string()});
    EXPECT_EQ(tampered.status, 1);
    // The count matters: one changed byte must be charged to one frame, while the other frames of
    // the same file still pass.
    EXPECT_NE(tampered.out.find("error: MismatchedIntegrityPack: " + video.filename().string() +
                                ": 1 frames do not match their integrity pack"),
              std::string::npos)
        << tampered.out;

    // The playlist and the packing list are each signed on their own, so each is altered in turn
    // and the error must name that very document.
    for (const char* prefix : {"CPL_", "PKL_"}) {
        const fs::path copy = _temp / (std::string("changed-") + prefix);
        fs::copy(package, copy);
        const fs::path document = FilesLike(copy, prefix, ".xml").front();
        std::string text = ReadText(document);
        // "<AnnotationText>" is 16 characters long, so this is the position of the first character
        // of the text.
        const std::size_t at = text.find("<AnnotationText>") + 16;
        // Picks a letter that differs from the one there: a text starting with x gets y, any other
        // gets x. Writing a fixed letter could leave the document unchanged.
        text[at] = text[at] == 'x' ? 'y' : 'x';
        std::FILE* file = std::fopen(document.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        // No KDM is given, because the digest of a signed document can be checked without any
        // content key.
        const ProcessResult changed = Run({"verify", copy.string()});
        EXPECT_EQ(changed.status, 1);
        EXPECT_NE(changed.out.find("error: InvalidSignature: " + document.filename().string() +
                                   ": the signature does not verify: the digest of the document does not match"),
                  std::string::npos)
            << changed.out;
    }
}

// A farm's parts share one set of keys, made by the first part; the merge re-encrypts their frames
// with it into one signed package for the playlist the farm's DKDM names, and issues that DKDM anew
// for it: KDMs from it open a package whose frames are those of a single export in the clear.
TEST_F(CliEncryptionTest, AFarmsEncryptedPartsMergeIntoOnePackageUnderOneSetOfKeys) {
    ASSERT_EQ(Export("Clear", false).status, 0) << _log;
    // The second part runs first on purpose: the keys must come from whichever part starts first,
    // not from part 0.
    for (const char* part : {"1/2", "0/2"}) {
        const ProcessResult exported = Export("Farm", true, {"--part", part});
        ASSERT_EQ(exported.status, 0) << exported.err;
    }
    const fs::path farm = _temp / "out" / "Farm";
    const fs::path dkdm = _temp / "out" / "DKDM_Farm.xml";
    ASSERT_TRUE(fs::exists(dkdm));
    EXPECT_EQ(Mode(dkdm), 0600u);
    // Read before the merge, which writes this file anew; the old text is needed below to compare
    // the playlist id.
    const std::string farmKeys = ReadText(dkdm);
    std::vector<std::string> partKeyIds;
    for (const char* part : {"part-0-of-2", "part-1-of-2"}) {
        const std::string cpl = ReadText(FilesLike(farm / part, "CPL_", ".xml").front());
        const std::regex keyId("<KeyId>[^<]+</KeyId>");
        std::string ids;
        // Joins the ids in document order, so the comparison below asks for the same keys in the
        // same order, not just for one in common.
        for (auto it = std::sregex_iterator(cpl.begin(), cpl.end(), keyId); it != std::sregex_iterator(); ++it) {
            ids += it->str();
        }
        partKeyIds.push_back(ids);
        EXPECT_TRUE(fs::exists(farm / (std::string("DKDM_") + part + ".xml"))) << part;
    }
    EXPECT_EQ(partKeyIds[0], partKeyIds[1]);
    // Two playlists without any key id would also be equal, so the list must not be empty.
    EXPECT_NE(partKeyIds[0], "");

    // The cinema has a full set of certificates, but the farm's DKDM was not issued to it. The
    // refusal has to come before anything is changed: the parts must still be there for the proper
    // merge that follows.
    const ProcessResult otherSigner = Run({"merge", farm.string(), "--signer", _cinema.string()});
    EXPECT_EQ(otherSigner.status, 1);
    EXPECT_NE(otherSigner.err.find("cannot open the DKDM " + dkdm.string() + " with the signer's key"),
              std::string::npos)
        << otherSigner.err;
    EXPECT_TRUE(fs::is_directory(farm / "part-0-of-2"));

    const ProcessResult merged = Run({"merge", farm.string(), "--signer", _signer.string()});
    ASSERT_EQ(merged.status, 0) << merged.out << merged.err;
    EXPECT_NE(merged.out.find("Encrypted; the keys are in " + dkdm.string()), std::string::npos) << merged.out;
    // The parts' own DKDMs lay inside the farm directory, which is now the package, so none may be
    // left in it.
    EXPECT_TRUE(FilesLike(farm, "DKDM_", ".xml").empty());
    EXPECT_EQ(Mode(dkdm), 0600u);
    const std::string cpl = ReadText(FilesLike(farm, "CPL_", ".xml").front());
    // "<Id>urn:uuid:" is 13 characters and a hyphenated UUID is 36, so this cuts out the first id
    // in the document.
    const std::string playlistId = cpl.substr(cpl.find("<Id>urn:uuid:") + 13, 36);
    EXPECT_NE(farmKeys.find(playlistId), std::string::npos) << "the merged playlist is the one the farm's keys name";

    ASSERT_EQ(Kdm("Farm", {"--target", (_cinema / "leaf.pem").string(), "--until", "2027-01-10"}).status, 0) << _log;
    const fs::path kdm = FilesLike(_temp.Path(), "KDM_Farm_", ".xml").front();
    // The clear export was made in one piece, so equal frames also show that the merge put the
    // parts in the right order although they were made in reverse.
    ExpectDecryptsToTheClearExport(farm, kdm);
    const ProcessResult verified =
        Run({"verify", farm.string(), "--kdm", kdm.string(), "--key", (_cinema / "leaf.key").string()});
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_NE(verified.out.find(": 0 errors, 0 warnings"), std::string::npos) << verified.out;
    const ProcessResult inspect = RunProgram({"timeout", "300", JudgePath("dcp_inspect").string(), farm.string()});
    if (inspect.status != kJudgeNotBuilt) {
        EXPECT_NE(
            inspect.out.find("1 Package (1 signed/1 verified), 1 Composition (1 signed/1 verified, 1 KDM required)"),
            std::string::npos)
            << inspect.out << inspect.err;
    }
}

// farm slurm makes the farm's keys before any task runs, so that nodes starting at once share them;
// its scripts, run as Slurm runs them, give the encrypted package, the merge opening the keys with
// the signer given.
TEST_F(CliEncryptionTest, FarmSlurmMakesTheKeysBeforeItsTasksRun) {
    const fs::path bin = _temp / "bin";
    fs::create_directories(bin);
    // Takes the place of Slurm's own command: it prints a number and starts nothing, so the tasks
    // run only when the loop below runs them. The temporary stream is closed at the end of the
    // statement, before the file is executed.
    std::ofstream(bin / "sbatch") << "#!/bin/sh\necho 42\n";
    fs::permissions(bin / "sbatch", fs::perms::owner_all);
    const fs::path farm = _temp / "out" / "Slurm";
    const ProcessResult submitted =
        RunProgram({CliProgram().string(), "farm", "slurm", (_temp / "in.mkv").string(), "-o", farm.string(), "--parts",
                    "2", "--standard", "smpte", "-s", "5.1", "--encrypt", "--signer", _signer.string()},
                   {"PATH=" + bin.string() + ":" + std::getenv("PATH")});
    ASSERT_EQ(submitted.status, 0) << submitted.err;
    const fs::path dkdm = _temp / "out" / "DKDM_Slurm.xml";
    EXPECT_NE(submitted.out.find("The parts are encrypted with the keys in " + dkdm.string()), std::string::npos)
        << submitted.out;
    // No task has run at this point, so the keys can only come from the submission itself.
    ASSERT_TRUE(fs::exists(dkdm));
    EXPECT_EQ(Mode(dkdm), 0600u);
    // Kept to show after the tasks that neither of them replaced the keys.
    const std::string keys = ReadText(dkdm);
    EXPECT_NE(ReadText(farm / "farm-merge.sh").find("'--signer' '" + _signer.string() + "'"), std::string::npos);

    // Slurm tells each task of an array its index through this variable; the script takes its part
    // from it, here 0 and 1 for two parts.
    for (const char* task : {"0", "1"}) {
        const ProcessResult part =
            RunProgram({"sh", (farm / "farm-parts.sh").string()}, {std::string("SLURM_ARRAY_TASK_ID=") + task});
        ASSERT_EQ(part.status, 0) << part.err;
    }
    EXPECT_EQ(ReadText(dkdm), keys) << "the parts use the farm's keys and leave them as they are";
    const ProcessResult merged = RunProgram({"sh", (farm / "farm-merge.sh").string()});
    ASSERT_EQ(merged.status, 0) << merged.out << merged.err;
    // The DKDM is itself a KDM, issued to the signer, so it opens the package with the signer's
    // leaf.key and no cinema is needed.
    const ProcessResult verified =
        Run({"verify", farm.string(), "--kdm", dkdm.string(), "--key", (_signer / "leaf.key").string()});
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_NE(verified.out.find(": 0 errors, "), std::string::npos) << verified.out;  // the scripts stay
}

// An encrypted export killed part-way has its keys in its DKDM from the first frame on: --resume
// continues with them (and with no others), and what asdcp-test decrypts is the clear export's.
TEST_F(CliEncryptionTest, AKilledEncryptedExportResumesWithItsOwnKeys) {
    // Four seconds are 96 frames, against 24 in the shared source; with a single thread this
    // leaves time to kill the export while it is still writing.
    Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=640x360:r=24", "-f", "lavfi", "-i", "sine=f=440:sample_rate=48000", "-t",
            "4", "-ac", "6", "-c:v", "ffv1", "-c:a", "pcm_s24le", (_temp / "long.mkv").string()});
    // Builds the whole command line, program included, because the export to be killed runs as a
    // ChildProcess whose process id is needed, and the others here must match it in every option
    // but the added ones.
    const auto arguments = [&](const std::string& name, const std::vector<std::string>& more) {
        std::vector<std::string> all{CliProgram().string(),
                                     "export",
                                     (_temp / "long.mkv").string(),
                                     "-o",
                                     (_temp / "out" / name).string(),
                                     "--standard",
                                     "smpte",
                                     "-s",
                                     "5.1",
                                     "--threads",
                                     "1"};
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const std::vector<std::string> encrypt{"--encrypt", "--signer", _signer.string()};
    ASSERT_EQ(RunProgram(arguments("Long", {})).status, 0);
    // The size of the finished clear file serves as the measure of how far the encrypted export
    // has got.
    const std::uintmax_t clearBytes = fs::file_size(FilesLike(_temp / "out" / "Long", "Long_", "_video.mxf").front());
    // Gives a second DKDM from the same signer: it can be opened, but holds keys that do not
    // belong to the interrupted export.
    ASSERT_EQ(Export("Other", true).status, 0) << _log;

    const fs::path package = _temp / "out" / "Resumed";
    const fs::path dkdm = _temp / "out" / "DKDM_Resumed.xml";
    {
        ChildProcess child(arguments("Resumed", encrypt));
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The file may not exist yet when this is first asked, so an empty list counts as not yet
        // half written.
        const auto halfWritten = [&] {
            const std::vector<fs::path> video = FilesLike(package, "Resumed_", "_video.mxf");
            return !video.empty() && fs::file_size(video.front()) >= clearBytes / 2;
        };
        // The deadline keeps a stalled export from blocking the run; the child is killed either
        // way, and the assertions after it decide whether its state is usable.
        while (!halfWritten() && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ::kill(child.Pid(), SIGKILL);
        // Waits until the process is gone, so nothing is still writing when the package is
        // examined and resumed.
        child.Wait();
    }
    ASSERT_TRUE(fs::exists(dkdm)) << "the keys are kept before the first frame";
    // An export that had already finished would have its playlist, and the rest of the test would
    // then not exercise resuming at all.
    ASSERT_TRUE(FilesLike(package, "CPL_", ".xml").empty()) << "killed before it ended";

    const std::vector<std::string> resume = [&] {
        std::vector<std::string> options = encrypt;
        options.push_back("--resume");
        return options;
    }();
    // Moved aside, not deleted, since the real resume needs it. Without it the export must stop:
    // making new keys would leave a track file whose first frames need one key and the later ones
    // another.
    fs::rename(dkdm, _temp / "kept.xml");
    const ProcessResult keysLost = RunProgram(arguments("Resumed", resume));
    EXPECT_NE(keysLost.status, 0);
    EXPECT_NE(keysLost.err.find("the interrupted export's keys were to be in " + dkdm.string()), std::string::npos)
        << keysLost.err;
    // A DKDM is in place and opens with the signer's key, but its keys are not those the first
    // frames were encrypted with; the export has to notice that and refuse.
    fs::copy_file(_temp / "out" / "DKDM_Other.xml", dkdm);
    const ProcessResult otherKeys = RunProgram(arguments("Resumed", resume));
    EXPECT_NE(otherKeys.status, 0);
    EXPECT_NE(otherKeys.err.find("its set of content keys (in the DKDM) was "), std::string::npos) << otherKeys.err;
    // Renaming replaces the foreign DKDM, so the resume that follows finds the original keys. It
    // also relies on the two refusals having left the partial package as it was.
    fs::rename(_temp / "kept.xml", dkdm);

    const ProcessResult resumed = RunProgram(arguments("Resumed", resume));
    ASSERT_EQ(resumed.status, 0) << resumed.out << resumed.err;
    // Shows that earlier frames were reused; an export started afresh would pass the comparison
    // below just as well.
    EXPECT_NE(resumed.out.find("frames kept from the interrupted export"), std::string::npos) << resumed.out;
    EXPECT_FALSE(fs::exists(package / ".vantrel-dcp-resume"));
    ASSERT_EQ(Kdm("Resumed", {"--target", (_cinema / "leaf.pem").string(), "--until", "2027-01-10"}).status, 0) << _log;
    const fs::path kdm = FilesLike(_temp.Path(), "KDM_Resumed_", ".xml").front();
    // Compared with the clear export of the same four-second source; the default name would refer
    // to the short one.
    ExpectDecryptsToTheClearExport(package, kdm, "Long");
    const ProcessResult verified =
        Run({"verify", package.string(), "--kdm", kdm.string(), "--key", (_cinema / "leaf.key").string()});
    EXPECT_EQ(verified.status, 0) << verified.out;
    EXPECT_NE(verified.out.find(": 0 errors, 0 warnings"), std::string::npos) << verified.out;
}

// The subtitle track file is encrypted with a key of its own (MDSK), which the KDM carries with the
// others: asdcp-test decrypts the document, which validates against the timed-text schema and holds
// the cue; verify and ClairMeta check the package with the KDM.
TEST_F(CliEncryptionTest, SubtitlesAreEncryptedWithAKeyOfTheirOwn) {
    // One cue whose words are easy to search for: they must be absent from the track file and
    // present again once it is decrypted.
    std::ofstream(_temp / "cues.srt") << "1\r\n00:00:00,100 --> 00:00:00,900\r\nSecret words\r\n\r\n";
    const ProcessResult exported =
        Export("Subtitled", true, {"--subtitles", (_temp / "cues.srt").string(), "--subtitle-language", "en"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const fs::path package = _temp / "out" / "Subtitled";
    const std::vector<fs::path> tracks = FilesLike(package, "", "_sub.mxf");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(ReadText(tracks.front()).find("Secret words"), std::string::npos) << "the document is in the clear";

    ASSERT_EQ(Kdm("Subtitled", {"--target", (_cinema / "leaf.pem").string(), "--until", "2027-01-10"}).status, 0)
        << _log;
    const fs::path kdm = FilesLike(_temp.Path(), "KDM_Subtitled_", ".xml").front();
    const std::vector<OpenedKey> keys = OpenWithOpenssl(kdm, _cinema / "leaf.key", _temp);
    // Picture, sound and subtitles. The assertion stops the test here, because the search below
    // needs the third key.
    ASSERT_EQ(keys.size(), 3u);
    const auto key = std::find_if(keys.begin(), keys.end(), [](const OpenedKey& k) { return k.type == "MDSK"; });
    ASSERT_NE(key, keys.end());
    const fs::path decrypted = _temp / "subtitles";
    fs::create_directories(decrypted);
    const ProcessResult opened =
        RunProgram({JudgePath("asdcp-test").string(), "-x", (decrypted / "document.xml").string(), "-k", key->key, "-m",
                    tracks.front().string()});
    ASSERT_EQ(opened.status, 0) << opened.out << opened.err;
    const std::vector<fs::path> documents = FilesLike(decrypted, "", ".xml");
    ASSERT_EQ(documents.size(), 1u) << opened.out;
    EXPECT_NE(ReadText(documents.front()).find("Secret words"), std::string::npos);
    // The decrypted document has to be a complete timed-text file, not merely contain the words,
    // so it is validated with the same local catalog as the KDM.
    const fs::path xsd = SharedDirectory() / "xsd";
    const ProcessResult valid = RunProgram({"xmllint", "--nonet", "--noout", "--schema",
                                            (xsd / "DCDMSubtitle-2010.xsd").string(), documents.front().string()},
                                           {"XML_CATALOG_FILES=" + (xsd / "catalog.xml").string()});
    EXPECT_EQ(valid.status, 0) << valid.err;

    const ProcessResult verified =
        Run({"verify", package.string(), "--kdm", kdm.string(), "--key", (_cinema / "leaf.key").string()});
    EXPECT_EQ(verified.status, 0) << verified.out;
    // The single warning is expected: it is the one about the cue's start checked next.
    EXPECT_NE(verified.out.find(": 0 errors, 1 warning,"), std::string::npos) << verified.out;
    // Only the decrypted document shows where its cue starts.
    EXPECT_NE(verified.out.find("warning: NonconformingSubtitle: " + tracks.front().filename().string() +
                                ": cue 1 starts at 0.083 s"),
              std::string::npos)
        << verified.out;
    const ProcessResult clair = RunProgram({JudgePath("clairmeta").string(), "check", "-type", "dcp", package.string(),
                                            "-kdm", kdm.string(), "-key", (_cinema / "leaf.key").string()});
    if (clair.status != kJudgeNotBuilt) {
        EXPECT_NE((clair.out + clair.err).find("Status : Success"), std::string::npos) << clair.out << clair.err;
    }
}

// A distributor's batch: a KDM for each certificate, or none when one of them is refused.
TEST_F(CliEncryptionTest, ManyTargetsGetAKdmEachOrNone) {
    ASSERT_EQ(Export("Feature", true).status, 0) << _log;
    const fs::path second = _temp / "second";
    ASSERT_EQ(Run({"signer", "create", "--signer", second.string(), "--organisation", "Second Screen"}).status, 0);
    const std::string one = (_cinema / "leaf.pem").string();
    const std::string two = (second / "intermediate.pem").string();  // an authority: refused
    // One good and one refused target in the same call: the good one must not get its KDM either,
    // or a distributor could take half a batch for a whole one.
    const ProcessResult refused = Kdm("Feature", {"--target", one, two, "--until", "2027-01-10"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no KDM is written: 1 of 2 targets are refused"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(two + ": issue the KDM: the target certificate"), std::string::npos) << refused.err;
    // The search is for the bare prefix, so a KDM for either target would be found.
    EXPECT_TRUE(FilesLike(_temp.Path(), "KDM_", ".xml").empty());

    // A directory of its own, so the count below is of this batch alone. Kdm writes elsewhere,
    // which is why the command is spelled out here.
    const fs::path kdms = _temp / "kdms";
    fs::create_directories(kdms);
    const ProcessResult issued =
        Run({"kdm", (_temp / "out" / "Feature").string(), "--signer", _signer.string(), "-o", kdms.string(), "--target",
             one, (_signer / "leaf.pem").string(), "--until", "2027-01-10", "--formulation", "dci-specific"});
    ASSERT_EQ(issued.status, 0) << issued.err;
    // Two targets must leave two files: if the names did not tell the recipients apart, one KDM
    // would overwrite the other.
    EXPECT_EQ(FilesLike(kdms, "KDM_Feature_", ".xml").size(), 2u) << issued.out;
}

TEST_F(CliEncryptionTest, KdmRefusalsNameTheirCause) {
    ASSERT_EQ(Export("One", true).status, 0) << _log;
    // Needed only for its DKDM, which is a valid one but belongs to a package other than the one
    // asked for.
    ASSERT_EQ(Export("Two", true).status, 0) << _log;
    const std::string target = (_cinema / "leaf.pem").string();
    {
        std::FILE* file = std::fopen((_temp / "not-a-certificate.pem").c_str(), "w");
        // Has the outline of a PEM file but no certificate in it, so the refusal must come from
        // reading the content and not from a missing file.
        std::fputs("-----BEGIN NOTHING-----\nAAAA\n-----END NOTHING-----\n", file);
        std::fclose(file);
    }
    // `arguments` follow the common ones in Kdm; `says` is the part of the error message that
    // tells this cause from the others.
    struct Case {
        const char* label;
        std::vector<std::string> arguments;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"beyond the target",
         {"--target", target, "--until", "2045-01-01"},
         "outside the target certificate's validity"},
        {"before the target",
         {"--target", target, "--from", "2020-01-01", "--until", "2027-01-10"},
         "outside the target certificate's validity"},
        {"no certificate",
         {"--target", (_temp / "not-a-certificate.pem").string(), "--until", "2027-01-10"},
         "is not a certificate"},
        {"another package's DKDM",
         {"--target", target, "--until", "2027-01-10", "--dkdm", (_temp / "out" / "DKDM_Two.xml").string()},
         "not this package's"},
        {"no time", {"--target", target, "--until", "next week"}, "is not a time"},
    };
    for (const Case& c : cases) {
        const ProcessResult refused = Kdm("One", c.arguments);
        EXPECT_EQ(refused.status, 1) << c.label;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << c.label << ": " << refused.err;
        // One line for each refusal: the cause alone, without a usage text or follow-on errors
        // around it.
        EXPECT_EQ(Lines(refused.err).size(), 1u) << c.label << ": " << refused.err;
    }
    // Checked once after all the cases, since none of them may leave a KDM behind.
    EXPECT_TRUE(FilesLike(_temp.Path(), "KDM_", ".xml").empty());
    // No --standard is given, so this also shows that the default is not SMPTE: --encrypt must be
    // refused with the option that is needed, not ignored.
    const ProcessResult interop =
        Run({"export", (_temp / "in.mkv").string(), "-o", (_temp / "out" / "Interop").string(), "--encrypt", "--signer",
             _signer.string()});
    EXPECT_EQ(interop.status, 1) << interop.err;
    EXPECT_NE(interop.err.find("--encrypt needs --standard smpte"), std::string::npos) << interop.err;
}

}  // namespace
}  // namespace vantrel::hosting::cli::test
