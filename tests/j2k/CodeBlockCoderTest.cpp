// Tier-1 coding judged by decoders nobody here wrote: each coded block goes into a minimal JPEG 2000
// codestream (one greyscale component, reversible 5/3, no quantisation, one layer, packet headers
// written here from ISO/IEC 15444-1 Annex B), which opj_decompress and ffmpeg decode. With no
// decomposition the samples are the coefficients plus the DC offset; one decomposition level puts
// code-blocks in the HL, LH and HH bands, whose context models then decide whether the picture
// survives. Truncating the codeword at a pass's length must give what a decoder reconstructs from the
// bit-planes up to that pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "j2k/CodeBlockCoder.h"
#include "support/ChildProcess.h"
#include "support/InstalledProgram.h"
#include "support/TempDirectory.h"

namespace vantrel::j2k {

using TemporaryDirectory = testsupport::TempDirectory;
namespace {

// ---- Running the outside decoders ----------------------------------------------------------------

// Runs a decoder to its end; what it said makes the error when it fails.
void Run(const std::vector<std::string>& arguments) {
    // RunProgram hands back the exit status and both output streams.
    const testsupport::ProcessResult result = testsupport::RunProgram(arguments);
    // Throwing here keeps Decode from going on to read an output file left by an earlier call
    // under the same name.
    if (result.status != 0)
        throw std::runtime_error(arguments.front() + " failed:\n" + result.out + result.err);
}

// Binary mode keeps bytes equal to a line feed from being translated on platforms that do so.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check after the write covers a failed open as well, since writing to a stream that is
    // not open leaves it in a failed state.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    // Opening at the end makes tellg() give the file's size, which sizes the buffer before the
    // seek back to the start.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Samples of a grey picture, row by row, as a decoder gave them.
using Samples = std::vector<int>;

// Selects the program to run and the output format to parse. FFmpeg is used up to 16 bits a
// sample, OpenJPEG beyond that too.
enum class Decoder { OpenJpeg, Ffmpeg };

// The same string is used to look for the installed program and to label failures, so it must stay
// the executable's name.
const char* DecoderName(Decoder decoder) { return decoder == Decoder::OpenJpeg ? "opj_decompress" : "ffmpeg"; }

// Writes the codestream to a file, runs the decoder on it and parses what it wrote into width x
// height integers, the DC offset still included. The file names come from name, so calls running
// at the same time in one directory need different names. Output of an unexpected size throws
// rather than giving a short picture.
Samples Decode(Decoder decoder, const TemporaryDirectory& dir, const std::vector<std::uint8_t>& codestream, int width,
               int height, int precision, const std::string& name = "block") {
    const std::string in = dir.File(name + ".j2k");
    WriteFile(in, codestream);
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Above 8 bits both PGM and the raw frame hold two bytes a sample, though in opposite byte
    // orders.
    const bool wide = precision > 8;
    Samples samples(count);
    if (decoder == Decoder::OpenJpeg && precision > 16) {
        // PGX, for samples wider than PGM's: one text line, then big-endian samples of four bytes.
        Run({"opj_decompress", "-quiet", "-i", in, "-o", dir.File(name + ".pgx")});
        // For PGX the decoder writes one file per component and puts the component's number in the
        // name, so block.pgx comes out as block_0.pgx.
        const std::vector<std::uint8_t> pgx = ReadFile(dir.File(name + "_0.pgx"));
        // Without a newline this lands one past the file's size, and the size check below then
        // refuses the file.
        const auto at = static_cast<std::size_t>(std::find(pgx.begin(), pgx.end(), '\n') - pgx.begin()) + 1;
        if (pgx.size() != at + 4 * count)
            throw std::runtime_error("unexpected PGX from opj_decompress");
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* sample = pgx.data() + at + 4 * i;
            // The widest samples used have 25 bits, so the first byte is at most 1 and the shift
            // stays within int.
            samples[i] = sample[0] << 24 | sample[1] << 16 | sample[2] << 8 | sample[3];
        }
    } else if (decoder == Decoder::OpenJpeg) {
        // PGM: "P5", width, height, maximum value (comments between), one white space, then big-endian samples.
        const std::string out = dir.File(name + ".pgm");
        Run({"opj_decompress", "-quiet", "-i", in, "-o", out});
        const std::vector<std::uint8_t> pgm = ReadFile(out);
        // Starts just after the two characters "P5".
        std::size_t at = 2;
        // The three numbers are only stepped over: the size and depth are known to the caller, and
        // the size check below confirms that they fit the data.
        for (int field = 0; field < 3; ++field) {
            while (at < pgm.size() && (std::isspace(pgm[at]) || pgm[at] == '#')) {
                if (pgm[at] == '#') {
                    // Stops on the newline itself, which the outer loop then skips as white space.
                    while (at < pgm.size() && pgm[at] != '\n')
                        ++at;
                } else {
                    ++at;
                }
            }
            while (at < pgm.size() && std::isdigit(pgm[at]))
                ++at;
        }
        // Exactly one white-space byte ends the header. Skipping more could swallow a first sample
        // whose value happens to be that of a space or a newline.
        ++at;
        // Catches a header that ran off the end too, because at then lies beyond the file's size
        // and the two sides cannot be equal.
        if (pgm.size() != at + count * (wide ? 2 : 1)) {
            throw std::runtime_error(
                "unexpected PGM from opj_decompress: " +
                std::string(pgm.begin(),
                            pgm.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(at, pgm.size()))) +
                " then " + std::to_string(pgm.size() - at) + " bytes");
        }
        for (std::size_t i = 0; i < count; ++i) {
            // PGM puts the high byte first: bytes 0x08 0x01 make 2049.
            samples[i] = wide ? pgm[at + 2 * i] << 8 | pgm[at + 2 * i + 1] : pgm[at + i];
        }
    } else {
        // FFmpeg keeps the samples' own values in a 16-bit grey frame.
        const std::string out = dir.File(name + ".raw");
        // The pixel format is forced so that the frame's layout depends on precision alone; -y
        // lets a later call overwrite the same file.
        Run({"ffmpeg", "-v", "error", "-y", "-i", in, "-f", "rawvideo", "-pix_fmt", wide ? "gray16le" : "gray", out});
        const std::vector<std::uint8_t> raw = ReadFile(out);
        // The raw frame has no header, so its length is the only sign that size and format are as
        // expected.
        if (raw.size() != count * (wide ? 2 : 1))
            throw std::runtime_error("unexpected frame size from ffmpeg");
        for (std::size_t i = 0; i < count; ++i)
            samples[i] = wide ? raw[2 * i] | raw[2 * i + 1] << 8 : raw[i];
        // The samples sit at the top of the 16 bits and are shifted down to their own depth: at 12
        // bits 0x8000 becomes 0x0800, which is 2048. At 16 bits the shift is zero.
        if (wide) {
            for (int& sample : samples)
                sample >>= 16 - precision;
        }
    }
    return samples;
}

// Decodes every codestream with decoder, a few processes at a time.
std::vector<Samples> DecodeEach(Decoder decoder, const TemporaryDirectory& dir,
                                const std::vector<std::vector<std::uint8_t>>& codestreams, int width, int height,
                                int precision) {
    // Bounds how many decoder processes run together; the next batch starts only when the last one
    // has been collected.
    constexpr std::size_t kAtOnce = 6;
    std::vector<Samples> decoded;
    for (std::size_t first = 0; first < codestreams.size(); first += kAtOnce) {
        std::vector<std::future<Samples>> running;
        for (std::size_t k = first; k < std::min(first + kAtOnce, codestreams.size()); ++k) {
            // k is captured by value because the loop changes it while the tasks run. The
            // references stay valid, since a future from std::async waits for its task when
            // destroyed, even if an exception leaves this function.
            running.push_back(std::async(std::launch::async, [&, k] {
                // The pass number in the name keeps the files of tasks running together apart.
                return Decode(decoder, dir, codestreams[k], width, height, precision, "pass" + std::to_string(k));
            }));
        }
        // Results are taken in launch order, not in order of completion, so decoded[k] belongs to
        // codestreams[k].
        for (std::future<Samples>& samples : running)
            decoded.push_back(samples.get());
    }
    return decoded;
}

// ---- A minimal codestream around coded blocks -----------------------------------------------------

// Packet header bits (B.10), a zero bit stuffed after every 0xFF byte.
class HeaderBits {
public:
    // Bits fill a byte from the most significant end, and the byte goes out once it holds
    // _capacity bits.
    void Put(unsigned bit) {
        _current = static_cast<std::uint8_t>(_current << 1 | bit);
        if (++_used == _capacity)
            Flush();
    }
    // Writes the low bits of value, highest first, so Put(2, 2) writes 1 and then 0. A count of
    // zero writes nothing.
    void Put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i)
            Put(value >> i & 1);
    }
    std::vector<std::uint8_t> Finish() {
        if (_used > 0) {
            // Pads the last byte with zeros on the right. After a 0xFF the capacity is 7, so the
            // shift still leaves the top bit clear.
            _current = static_cast<std::uint8_t>(_current << (_capacity - _used));
            Flush();
        }
        // A header may not end in 0xFF, because the stuffed zero bit must follow it. If no bits
        // remain to carry that zero, a whole zero byte does.
        if (!_bytes.empty() && _bytes.back() == 0xFF)
            _bytes.push_back(0);
        return _bytes;
    }

private:
    void Flush() {
        _bytes.push_back(_current);
        // After 0xFF the next byte takes seven bits only, and its top bit stays 0 because _current
        // starts from 0. Sixteen ones come out as 0xFF, 0x7F and one bit still waiting.
        _capacity = _current == 0xFF ? 7 : 8;
        _current = 0;
        _used = 0;
    }
    std::vector<std::uint8_t> _bytes;
    std::uint8_t _current = 0;
    int _used = 0;
    // Bits the current byte can take: 8, or 7 just after a 0xFF byte.
    int _capacity = 8;
};

// One code-block of a packet and how much of it goes in.
struct Contribution {
    // Not owned: the coded block must outlive the packet built from it.
    const CodedBlock* block;
    std::size_t passes;  // 0: not included
};

// Used both for the guard bits in QCD and for the band exponents; the two must agree or a decoder
// would count the zero bit-planes from the wrong top.
constexpr int kGuardBits = 2;

// Most significant bit-planes of every band (B.10.5: guard bits + exponent - 1).
int MagnitudeBitPlanes(int precision) { return precision + 3; }

// A pass's length counts from the start of the codeword, so the last included pass gives the
// total. Zero passes are handled apart because there is no pass to index.
std::uint32_t ContributionBytes(const Contribution& c) {
    return c.passes == 0 ? 0 : c.block->passes[c.passes - 1].length;
}

// Builds one packet: the header for the blocks in the order given, then their bytes in the same
// order. A decoder finds each block's bytes only by adding up the lengths in the header, so the
// two orders must match.
std::vector<std::uint8_t> Packet(const std::vector<Contribution>& blocks, int precision) {
    HeaderBits bits;
    const bool empty = std::all_of(blocks.begin(), blocks.end(), [](const Contribution& c) { return c.passes == 0; });
    // A single 0 bit says that the packet is empty, and Finish pads it to one zero byte. An
    // all-zero block takes this path.
    bits.Put(empty ? 0 : 1);
    if (!empty) {
        for (const Contribution& c : blocks) {
            // Inclusion and zero bit-plane tag trees of a single node each, first layer.
            bits.Put(c.passes > 0 ? 1 : 0);
            if (c.passes == 0)
                continue;
            // One 0 for each bit-plane missing at the top, then a 1. At 8 bits there are 11
            // planes, so a block with 7 coded planes gets four zeros. The block must not have more
            // planes than the band allows, as a negative count cannot be written.
            for (int i = MagnitudeBitPlanes(precision) - c.block->codedBitPlanes; i > 0; --i)
                bits.Put(0);
            bits.Put(1);
            // Number of coding passes (Table B.4).
            const auto n = static_cast<std::uint32_t>(c.passes);
            if (n == 1) {
                bits.Put(0);
            } else if (n == 2) {
                bits.Put(2, 2);
            } else if (n <= 5) {
                // Two ones, then n - 3 in two bits. The value 3 there would announce the longer
                // form, which is why this form ends at 5 passes.
                bits.Put(3, 2);
                bits.Put(n - 3, 2);
            } else if (n <= 36) {
                // Four ones, then n - 6 in five bits: 7 passes give 1111 00001. The value 31 is
                // again kept as the way on, so this form ends at 36.
                bits.Put(15, 4);
                bits.Put(n - 6, 5);
            } else {
                // Nine ones, then n - 37 in seven bits. A block of 24 bit-planes has 3 * 24 - 2 =
                // 70 passes and writes 33 here.
                bits.Put(511, 9);
                bits.Put(n - 37, 7);
            }
            // Lblock starts at 3 and grows by the ones before the zero (B.10.7.1).
            const int passBits = std::bit_width(n) - 1;
            int lblock = 3;
            const std::uint32_t bytes = ContributionBytes(c);
            // The length field has lblock + passBits bits and widens until the length fits. With
            // 22 passes and 300 bytes, passBits is 4 and the field starts at 7 bits; two ones
            // widen it to 9, which holds up to 511.
            while (bytes >> (lblock + passBits) != 0) {
                bits.Put(1);
                ++lblock;
            }
            // Ends the run of ones, and is needed even when the field did not grow.
            bits.Put(0);
            bits.Put(bytes, lblock + passBits);
        }
    }
    std::vector<std::uint8_t> packet = bits.Finish();
    for (const Contribution& c : blocks) {
        // Takes only the bytes up to the last included pass, which is how a test cuts a codeword
        // short. A block left out adds nothing.
        packet.insert(packet.end(), c.block->codeword.begin(), c.block->codeword.begin() + ContributionBytes(c));
    }
    return packet;
}

// High byte first, as the codestream's markers and fields require.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value >> 16);
    Put16(out, value & 0xFFFF);
}

// A codestream of one unsigned component of precision bits, levels (0 or 1) decompositions of the
// reversible 5/3, code-blocks of 64 x 64, so one block per band: LL, or LL then HL, LH, HH.
std::vector<std::uint8_t> Codestream(int width, int height, int precision, int levels,
                                     const std::vector<Contribution>& bands) {
    // Writes the main header, then a single tile-part with the packets. The bands come in packet
    // order, so levels of 1 needs four entries while 0 reads only the first.
    std::vector<std::uint8_t> out;
    Put16(out, 0xFF4F);  // SOC
    Put16(out, 0xFF51);  // SIZ
    // Segment length, counting its own two bytes but not the marker: 38 plus 3 for the single
    // component.
    Put16(out, 41);
    Put16(out, 0);
    // Picture size and offset, then tile size and offset. The tile equals the picture, so there is
    // exactly one.
    for (const std::uint32_t value : {width, height, 0, 0, width, height, 0, 0})
        Put32(out, value);
    Put16(out, 1);
    // Stored as depth less one; the clear top bit marks the samples as unsigned, which makes the
    // decoder add the DC offset.
    out.push_back(static_cast<std::uint8_t>(precision - 1));
    out.push_back(1);
    out.push_back(1);
    Put16(out, 0xFF52);  // COD: LRCP, one layer, no colour transform, 64 x 64 blocks, 5/3
    // Twelve bytes with no precinct sizes listed, so precincts are at their largest and each
    // resolution makes one packet.
    Put16(out, 12);
    // The two fours are block-size exponents less two, so 2^(4 + 2) = 64 on both sides.
    for (const int value : {0, 0, 0, 1, 0, levels, 4, 4, 0, 1})
        out.push_back(static_cast<std::uint8_t>(value));
    Put16(out, 0xFF5C);  // QCD: no quantisation
    // LL, and three more bands for the one decomposition.
    const int subbands = 1 + 3 * levels;
    Put16(out, static_cast<std::uint32_t>(3 + subbands));
    // Guard bits take the top three bits; the zero below them means no quantisation.
    out.push_back(kGuardBits << 5);
    for (int band = 0; band < subbands; ++band) {
        // At 8 bits there are 11 planes, so the exponent is 11 + 1 - 2 = 10, and the decoder gets
        // back 2 + 10 - 1 = 11. The exponent sits above three unused bits.
        out.push_back(static_cast<std::uint8_t>((MagnitudeBitPlanes(precision) + 1 - kGuardBits) << 3));
    }
    // Each resolution has its own packet: LL alone first, then the three high bands together.
    std::vector<std::uint8_t> data = Packet({bands[0]}, precision);
    if (levels == 1) {
        const std::vector<std::uint8_t> high = Packet({bands[1], bands[2], bands[3]}, precision);
        data.insert(data.end(), high.begin(), high.end());
    }
    Put16(out, 0xFF90);  // SOT
    Put16(out, 10);
    Put16(out, 0);
    // The tile-part length runs from the first byte of the SOT marker: 12 bytes for SOT and 2 for
    // SOD, then the packets.
    Put32(out, static_cast<std::uint32_t>(14 + data.size()));
    // Tile-part number 0, out of a total of 1.
    out.push_back(0);
    out.push_back(1);
    Put16(out, 0xFF93);  // SOD
    out.insert(out.end(), data.begin(), data.end());
    Put16(out, 0xFFD9);  // EOC
    return out;
}

// ---- Blocks ------------------------------------------------------------------------------------------

// Quantisation indices of a block, row by row.
struct Block {
    int width = 0;
    int height = 0;
    std::vector<std::int32_t> indices;
};

// The coder's input: indices in fixed point, with fraction bits that must not change the codeword.
std::vector<std::int32_t> FixedPoint(const Block& block, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int32_t> fraction(0, (1 << kFractionBits) - 1);
    std::vector<std::int32_t> values(block.indices.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int32_t index = block.indices[i];
        // The fraction is added to the magnitude before the sign goes back on, so dropping it
        // rounds towards zero and returns the index. Index -3 becomes -(3 * 2^kFractionBits +
        // fraction). Index 0 also gets a fraction and must still be coded as zero.
        const std::int32_t magnitude = (index < 0 ? -index : index) * (1 << kFractionBits) + fraction(random);
        values[i] = index < 0 ? -magnitude : magnitude;
    }
    return values;
}

using Generator = std::function<std::int32_t(std::mt19937&, int x, int y)>;

// The generator is called row by row with one random engine, so a block depends only on its size,
// seed and generator. Changing the loop order would change the blocks.
Block MakeBlock(int width, int height, unsigned seed, const Generator& generate) {
    std::mt19937 random(seed);
    Block block{width, height, std::vector<std::int32_t>(static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            block.indices[static_cast<std::size_t>(y * width + x)] = generate(random, x, y);
    }
    return block;
}

// Both ends are included, and so is zero.
Generator Uniform(int magnitude) {
    return [magnitude](std::mt19937& random, int, int) {
        return std::uniform_int_distribution<std::int32_t>(-magnitude, magnitude)(random);
    };
}

// Laplacian indices as a wavelet subband's, mostly small, with the given mean magnitude.
Generator Laplacian(double mean, int limit) {
    return [mean, limit](std::mt19937& random, int, int) {
        const double magnitude = std::floor(std::exponential_distribution<double>(1.0 / mean)(random));
        // The limit is applied while the value is still a double, so that a rare large draw cannot
        // overflow the conversion to an integer.
        const auto index = static_cast<std::int32_t>(std::min(magnitude, static_cast<double>(limit)));
        // The sign is drawn for zeros too, where it makes no difference.
        return std::bernoulli_distribution(0.5)(random) ? -index : index;
    };
}

Generator Sparse(double density, int magnitude) {
    return [density, magnitude](std::mt19937& random, int, int) {
        // Most positions are zero at a low density, which leaves long empty stretches for the
        // cleanup pass; a chosen position may still draw zero.
        if (!std::bernoulli_distribution(density)(random))
            return 0;
        return std::uniform_int_distribution<std::int32_t>(-magnitude, magnitude)(random);
    };
}

// Coordinates outside the block match no position, so Single(-1, -1, 0) gives an all-zero block.
Generator Single(int atX, int atY, std::int32_t value) {
    return [=](std::mt19937&, int x, int y) { return x == atX && y == atY ? value : 0; };
}

// The extremes of 16-bit samples, alternating, with zeros between.
Generator Extremes() {
    return [](std::mt19937&, int x, int y) {
        // The pattern moves one column to the right on each row: row 0 starts -32768, 32767, 0, 0
        // and row 1 starts 0, -32768, 32767, 0. The magnitude 32768 needs a sixteenth bit-plane,
        // one more than 32767.
        const int k = (x + 3 * y) % 4;
        return k == 0 ? -32768 : k == 1 ? 32767 : 0;
    };
}

// Codes the block with a new coder and rows packed without gaps. A maxPasses of -1 sets no limit.
// The seed 99 is repeated where a test needs the same fixed-point input.
CodedBlock Code(const Block& block, BandOrientation band, int maxPasses = -1) {
    const std::vector<std::int32_t> values = FixedPoint(block, 99);
    CodeBlockCoder coder;
    CodedBlock coded;
    coder.Encode(values.data(), block.width, block.height, block.width, band, maxPasses, coded);
    return coded;
}

// ---- What a decoder must reconstruct ----------------------------------------------------------------

// The reconstruction once the bit-planes of index down to plane are known: the middle of the interval
// (r = 1/2) above plane 0, the index itself at plane 0, 0 while insignificant.
int Reconstruction(std::int32_t index, int plane) {
    const std::int32_t magnitude = index < 0 ? -index : index;
    // Clears the bits below plane. Index 13 at plane 2 leaves 12, and half an interval added makes
    // 14; at plane 4 nothing is left and the result is 0.
    const std::int32_t known = magnitude & ~((1 << plane) - 1);
    // Without a known bit a decoder has no sign and no interval, so zero must not be moved to a
    // midpoint.
    if (known == 0)
        return 0;
    const std::int32_t value = known + (plane > 0 ? 1 << (plane - 1) : 0);
    return index < 0 ? -value : value;
}

// Pass 0 is the cleanup of the top bit-plane; then significance, refinement, cleanup per plane.
struct PassPosition {
    int plane;
    int kind;  // 0 significance propagation, 1 magnitude refinement, 2 cleanup
};

// With 5 coded planes, pass 0 is the cleanup of plane 4, passes 1 to 3 belong to plane 3, and the
// last pass, 12, is the cleanup of plane 0.
PassPosition PositionOf(int pass, int codedBitPlanes) {
    if (pass == 0)
        return {codedBitPlanes - 1, 2};
    return {codedBitPlanes - 2 - (pass - 1) / 3, (pass - 1) % 3};
}

// Checks a decoding of passes 0..pass: a coefficient significant before the pass's bit-plane is
// known down to the plane once refined, and to the plane above before that; one not yet significant
// is 0 or known down to the plane, exactly so after the cleanup.
void ExpectTruncatedReconstruction(const Block& block, const Samples& samples, int pass, int codedBitPlanes,
                                   int precision, const std::string& what) {
    const PassPosition at = PositionOf(pass, codedBitPlanes);
    const int offset = 1 << (precision - 1);
    int wrong = 0;
    // Stops after five wrong coefficients, so that a block that is wrong throughout does not flood
    // the log.
    for (std::size_t i = 0; i < block.indices.size() && wrong < 5; ++i) {
        const std::int32_t index = block.indices[i];
        const int decoded = samples[i] - offset;
        // True if the coefficient has a bit above this plane, so that it became significant in an
        // earlier plane.
        const bool significantBefore = (std::abs(index) >> (at.plane + 1)) != 0;
        const int here = Reconstruction(index, at.plane);
        bool right = false;
        if (at.kind == 2) {
            // A cleanup pass visits whatever the two passes before it left, so no uncertainty
            // remains at this plane.
            right = decoded == here;
        } else if (significantBefore) {
            // Index 13 is already significant at plane 2. After the significance pass it is still
            // known only down to plane 3 and decodes to 12; the refinement pass brings it to 14.
            right = decoded == (at.kind == 0 ? Reconstruction(index, at.plane + 1) : here);
        } else {
            // Whether the significance pass reached this coefficient depends on its neighbours,
            // which are not modelled here, so both outcomes are accepted.
            right = decoded == 0 || decoded == here;
        }
        if (!right) {
            ADD_FAILURE() << what << ": pass " << pass << " (plane " << at.plane << ", kind " << at.kind
                          << "), coefficient " << i << " index " << index << " decoded " << decoded;
            ++wrong;
        }
    }
}

// The samples a decoder returns when nothing is lost. The indices must fit the signed range of
// precision bits, or the decoder would clip them.
std::vector<int> SamplesOf(const Block& block, int precision) {
    Samples samples(block.indices.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = block.indices[i] + (1 << (precision - 1));
    return samples;
}

// ---- Lossless: every pass of one block, decoded by both --------------------------------------------

struct LosslessCase {
    const char* name;
    int width;
    int height;
    // Bit depth of the samples written in the codestream. It must hold the generator's largest
    // index: 12 bits allow up to 2047.
    int precision;
    Generator generate;
};

// The sizes cover single rows and columns and heights that are not a multiple of the coder's
// four-row stripes. SingleOnStripeEdge puts its coefficient in row 3, the last of the first
// stripe. The depths lead to the three output formats that Decode reads from OpenJPEG: one-byte
// PGM, two-byte PGM and PGX.
const LosslessCase kLosslessCases[] = {
    {"Uniform32x32", 32, 32, 12, Uniform(2047)},
    {"Uniform64x64", 64, 64, 16, Uniform(32767)},
    {"Laplacian64x64", 64, 64, 12, Laplacian(6.0, 2047)},
    {"Laplacian64x32", 64, 32, 8, Laplacian(1.5, 127)},
    {"Laplacian16x64", 16, 64, 10, Laplacian(20.0, 511)},
    {"Odd7x5", 7, 5, 8, Uniform(127)},
    {"Odd33x17", 33, 17, 12, Laplacian(30.0, 2047)},
    {"Odd3x63", 3, 63, 8, Laplacian(3.0, 127)},
    {"Column1x64", 1, 64, 8, Uniform(127)},
    {"Row64x1", 64, 1, 8, Uniform(127)},
    {"Single1x1", 1, 1, 8, Single(0, 0, -77)},
    {"Single1x1One", 1, 1, 8, Single(0, 0, 1)},
    {"AllZero", 32, 32, 8, Single(-1, -1, 0)},
    {"SingleInMiddle", 64, 64, 12, Single(37, 21, 1500)},
    {"SingleNegativeInCorner", 64, 64, 12, Single(63, 63, -1)},
    {"SingleOnStripeEdge", 17, 9, 8, Single(5, 3, 100)},
    {"Sparse", 64, 64, 12, Sparse(0.01, 2047)},
    {"SparseSmall", 64, 64, 8, Sparse(0.05, 3)},
    {"Extremes16Bit", 64, 64, 16, Extremes()},
    {"Extremes16BitOdd", 13, 11, 16, Extremes()},
    // 24 magnitude bit-planes, with the fraction bits 30 bits of the coder's input: beyond FFmpeg.
    {"Uniform25Bit", 32, 32, 25, Uniform((1 << 24) - 1)},
    {"Laplacian25Bit", 64, 64, 25, Laplacian(300000.0, (1 << 24) - 1)},
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as the
// struct.
void PrintTo(const LosslessCase& c, std::ostream* out) { *out << c.name; }

class LosslessBlocks : public ::testing::TestWithParam<LosslessCase> {};

TEST_P(LosslessBlocks, BothDecodersReturnEveryCoefficient) {
    const LosslessCase& param = GetParam();
    const Block block = MakeBlock(param.width, param.height, 7, param.generate);
    const CodedBlock coded = Code(block, BandOrientation::LL);
    std::int32_t largest = 0;
    for (const std::int32_t index : block.indices)
        largest = std::max(largest, std::abs(index));
    // The top coded plane is that of the largest magnitude: 77 needs 7 bits, so 7 planes.
    ASSERT_EQ(coded.codedBitPlanes, std::bit_width(static_cast<std::uint32_t>(largest)));
    // The top plane has only a cleanup pass and each lower one has three, so 7 planes give 19
    // passes. An all-zero block has none, and the formula would go negative for it.
    ASSERT_EQ(coded.passes.size(), largest == 0 ? 0u : static_cast<std::size_t>(3 * coded.codedBitPlanes - 2));
    if (largest == 0) {
        EXPECT_TRUE(coded.codeword.empty());
    }
    for (std::size_t k = 0; k < coded.passes.size(); ++k) {
        if (k > 0) {
            EXPECT_GE(coded.passes[k].length, coded.passes[k - 1].length);
        }
        // A cut must not leave 0xFF as the last byte, since together with the byte after it a
        // decoder could take it for a marker.
        EXPECT_NE(coded.codeword[coded.passes[k].length - 1], 0xFF) << "pass " << k;
    }
    if (!coded.passes.empty()) {
        EXPECT_EQ(coded.passes.back().length, coded.codeword.size());
    }

    // With no passes, as for the all-zero block, this makes an empty packet, and the decoders must
    // return plain mid-grey.
    const std::vector<std::uint8_t> codestream =
        Codestream(param.width, param.height, param.precision, 0, {{&coded, coded.passes.size()}});
    TemporaryDirectory dir;
    for (const Decoder decoder : {Decoder::OpenJpeg, Decoder::Ffmpeg}) {
        if (!testsupport::HaveProgram(DecoderName(decoder)))
            GTEST_SKIP() << DecoderName(decoder) << " is not installed";
        // The 16-bit frame read from FFmpeg cannot hold these samples, so such cases rest on
        // OpenJPEG alone.
        if (decoder == Decoder::Ffmpeg && param.precision > 16)
            continue;
        EXPECT_EQ(Decode(decoder, dir, codestream, param.width, param.height, param.precision),
                  SamplesOf(block, param.precision))
            << DecoderName(decoder);
    }
}

INSTANTIATE_TEST_SUITE_P(Tier1, LosslessBlocks, ::testing::ValuesIn(kLosslessCases),
                         [](const ::testing::TestParamInfo<LosslessCase>& info) { return info.param.name; });

// ---- Truncation: every pass's length, decoded by both ------------------------------------------------

// Squared error removed, in squared steps, going from 0 to reconstruction (in steps) for each value.
double ModelDecrease(const std::vector<std::int32_t>& values, const std::vector<double>& reconstruction) {
    double decrease = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Brings the fixed-point value back to units of one quantisation step, fraction included.
        const double x = std::ldexp(values[i], -kFractionBits);
        // The error when decoded as zero less the error that remains. For a value of 13.5 rebuilt
        // as 14 this is 182.25 - 0.25 = 182.
        decrease += x * x - (x - reconstruction[i]) * (x - reconstruction[i]);
    }
    return decrease;
}

// Midpoint reconstruction once every bit-plane down to plane is known.
std::vector<double> PlaneReconstruction(const Block& block, int plane) {
    std::vector<double> reconstruction(block.indices.size());
    for (std::size_t i = 0; i < reconstruction.size(); ++i) {
        const std::int32_t index = block.indices[i];
        const int value = Reconstruction(index, plane);
        // At plane 0 Reconstruction returns the bare index, but the input carries a fraction, so
        // the middle of its interval lies half a step further from zero: -3 becomes -3.5. A zero
        // stays zero.
        reconstruction[i] = value + (plane == 0 && value != 0 ? (index < 0 ? -0.5 : 0.5) : 0.0);
    }
    return reconstruction;
}

class TruncatedBlocks : public ::testing::TestWithParam<LosslessCase> {};

TEST_P(TruncatedBlocks, EveryPassLengthDecodesThosePassesAndItsDistortionIsExact) {
    const LosslessCase& param = GetParam();
    const Block block = MakeBlock(param.width, param.height, 11, param.generate);
    // Must use the same seed as Code, because the distortions compared below depend on the
    // fraction bits.
    const std::vector<std::int32_t> values = FixedPoint(block, 99);
    const CodedBlock coded = Code(block, BandOrientation::LL);
    // More than three passes means at least two bit-planes, so that there are cuts above plane 0
    // to check.
    ASSERT_GT(coded.passes.size(), 3u);
    std::vector<std::vector<std::uint8_t>> codestreams;
    for (std::size_t k = 0; k < coded.passes.size(); ++k) {
        // Codestream k holds passes 0 to k, and its header announces just those passes and their
        // bytes.
        codestreams.push_back(Codestream(param.width, param.height, param.precision, 0, {{&coded, k + 1}}));
    }
    TemporaryDirectory dir;
    for (const Decoder decoder : {Decoder::OpenJpeg, Decoder::Ffmpeg}) {
        if (!testsupport::HaveProgram(DecoderName(decoder)))
            GTEST_SKIP() << DecoderName(decoder) << " is not installed";
        if (decoder == Decoder::Ffmpeg && param.precision > 16)
            continue;
        const std::vector<Samples> decoded =
            DecodeEach(decoder, dir, codestreams, param.width, param.height, param.precision);
        // Each pass reports only its own share, so the sum up to pass k is the decrease for the
        // picture decoded from codestream k. It starts again for each decoder.
        double cumulative = 0;
        for (std::size_t k = 0; k < coded.passes.size(); ++k) {
            cumulative += coded.passes[k].distortionDecrease;
            ExpectTruncatedReconstruction(block, decoded[k], static_cast<int>(k), coded.codedBitPlanes, param.precision,
                                          DecoderName(decoder));
            // Above plane 0 what the decoder gives is the midpoint reconstruction itself.
            if (PositionOf(static_cast<int>(k), coded.codedBitPlanes).plane > 0) {
                std::vector<double> reconstruction(decoded[k].size());
                for (std::size_t i = 0; i < reconstruction.size(); ++i) {
                    // Takes the DC offset off, because the model compares coefficients and not
                    // samples.
                    reconstruction[i] = decoded[k][i] - (1 << (param.precision - 1));
                }
                // The tolerance is relative, since the sums grow with the square of the magnitudes
                // and a fixed one would not suit both 8 and 25 bits.
                EXPECT_NEAR(cumulative, ModelDecrease(values, reconstruction), 1e-9 * cumulative)
                    << DecoderName(decoder) << ", pass " << k;
            }
        }
    }
    // After each cleanup pass every coefficient is known down to its bit-plane.
    double cumulative = 0;
    // Uses the model alone, so it also covers plane 0, where a decoder returns the bare index
    // without the half step the model adds.
    for (std::size_t k = 0; k < coded.passes.size(); ++k) {
        cumulative += coded.passes[k].distortionDecrease;
        const PassPosition at = PositionOf(static_cast<int>(k), coded.codedBitPlanes);
        // After the other two kinds of pass the coefficients are known to different planes, so a
        // reconstruction at one plane would not apply.
        if (at.kind == 2) {
            EXPECT_NEAR(cumulative, ModelDecrease(values, PlaneReconstruction(block, at.plane)), 1e-9 * cumulative)
                << "pass " << k;
        }
    }
}

// Each pass costs one process per decoder, so the list is short. The 25-bit case can reach 70
// passes, which makes twelve batches of up to six.
const LosslessCase kTruncatedCases[] = {
    {"Laplacian32x32", 32, 32, 10, Laplacian(8.0, 511)},
    {"Laplacian64x64", 64, 64, 12, Laplacian(4.0, 2047)},
    {"Uniform7x5", 7, 5, 8, Uniform(127)},
    {"Sparse64x64", 64, 64, 12, Sparse(0.02, 2047)},
    {"Laplacian25Bit", 16, 16, 25, Laplacian(300000.0, (1 << 24) - 1)},
};

INSTANTIATE_TEST_SUITE_P(Tier1, TruncatedBlocks, ::testing::ValuesIn(kTruncatedCases),
                         [](const ::testing::TestParamInfo<LosslessCase>& info) { return info.param.name; });

// ---- One decomposition level: code-blocks of every band orientation ---------------------------------

// The reversible 5/3 of a signal starting at an even index (F.4.8.2), symmetric extension at both
// ends: low-pass samples to low, high-pass to high.
void Forward53(const std::vector<int>& x, std::vector<int>& low, std::vector<int>& high) {
    const int n = static_cast<int>(x.size());
    // The low half gets the extra sample of an odd length: five samples make three low and two
    // high.
    low.assign(static_cast<std::size_t>((n + 1) / 2), 0);
    high.assign(static_cast<std::size_t>(n / 2), 0);
    // A lone sample has no neighbour to mirror and passes through unchanged, leaving the high half
    // empty.
    if (n == 1) {
        low[0] = x[0];
        return;
    }
    // Mirrors around the end samples without repeating them. With five samples, index -1 reads
    // sample 1 and index 5 reads sample 3.
    const auto at = [&](int i) {
        if (i < 0)
            i = -i;
        if (i >= n)
            i = 2 * (n - 1) - i;
        return x[static_cast<std::size_t>(i)];
    };
    std::vector<int> odd(static_cast<std::size_t>(n + 2));  // odd[i + 1]: the high-pass value at i
    // Runs past both ends, because the low-pass step needs a high-pass value on either side of the
    // first and last even sample.
    for (int i = -1; i <= n; i += 2) {
        // Must round down, not towards zero: a sum of -3 gives -2 here, where integer division
        // would give -1 and the decoder would no longer undo it exactly.
        odd[static_cast<std::size_t>(i + 1)] = at(i) - static_cast<int>(std::floor((at(i - 1) + at(i + 1)) / 2.0));
    }
    for (int i = 0; i < n; i += 2) {
        const int before = odd[static_cast<std::size_t>(i)];
        const int after = i + 1 <= n ? odd[static_cast<std::size_t>(i + 2)] : before;
        low[static_cast<std::size_t>(i / 2)] = at(i) + static_cast<int>(std::floor((before + after + 2) / 4.0));
    }
    // Keeps only the odd positions inside the signal and drops the values computed beyond its
    // ends.
    for (int i = 1; i < n; i += 2)
        high[static_cast<std::size_t>(i / 2)] = odd[static_cast<std::size_t>(i + 1)];
}

// One level of the 2-D transform (columns, then rows) of width x height samples less the DC
// offset, as the four bands LL, HL, LH, HH.
std::array<Block, 4> Decompose(const std::vector<int>& samples, int width, int height, int precision) {
    std::vector<int> plane(samples.size());
    for (std::size_t i = 0; i < plane.size(); ++i)
        plane[i] = samples[i] - (1 << (precision - 1));
    // Rounded up as in Forward53: a 61 x 37 picture has a 31 x 19 LL band.
    const int lowHeight = (height + 1) / 2;
    const int lowWidth = (width + 1) / 2;
    std::vector<int> column(static_cast<std::size_t>(height));
    std::vector<int> low;
    std::vector<int> high;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            column[static_cast<std::size_t>(y)] = plane[static_cast<std::size_t>(y * width + x)];
        Forward53(column, low, high);
        for (int y = 0; y < height; ++y) {
            plane[static_cast<std::size_t>(y * width + x)] =
                y < lowHeight ? low[static_cast<std::size_t>(y)] : high[static_cast<std::size_t>(y - lowHeight)];
        }
    }
    std::vector<int> row(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::copy_n(plane.begin() + y * width, width, row.begin());
        Forward53(row, low, high);
        std::copy(low.begin(), low.end(), plane.begin() + y * width);
        std::copy(high.begin(), high.end(), plane.begin() + y * width + lowWidth);
    }
    std::array<Block, 4> bands;
    // Left, top, width and height of each band in the order of the packets. HL is high-pass across
    // and lies on the right; LH is high-pass down and lies below.
    const std::array<std::array<int, 4>, 4> areas{{{0, 0, lowWidth, lowHeight},
                                                   {lowWidth, 0, width - lowWidth, lowHeight},
                                                   {0, lowHeight, lowWidth, height - lowHeight},
                                                   {lowWidth, lowHeight, width - lowWidth, height - lowHeight}}};
    for (std::size_t b = 0; b < 4; ++b) {
        const auto [x0, y0, w, h] = areas[b];
        // A picture one sample wide would make HL and HH zero wide, which the coder refuses, so
        // the cases are larger than that.
        bands[b] = {w, h, {}};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                bands[b].indices.push_back(plane[static_cast<std::size_t>((y0 + y) * width + x0 + x)]);
        }
    }
    return bands;
}

struct PictureCase {
    const char* name;
    int width;
    int height;
    // Sample at (x, y), 8 bits.
    std::function<int(std::mt19937&, int x, int y)> sample;
};

// No side exceeds 128, so each band fits one 64 x 64 block, as Codestream requires. Horizontal
// lines put their detail mainly in LH and vertical lines in HL, which have different context
// models; the odd sizes make bands of unequal size.
const PictureCase kPictureCases[] = {
    {"Noise64x64", 64, 64,
     [](std::mt19937& random, int, int) { return std::uniform_int_distribution<int>(0, 255)(random); }},
    {"EdgesAndNoise128x128", 128, 128,
     [](std::mt19937& random, int x, int y) {
         const int edges = ((x / 5) % 2) * 90 + ((y / 7) % 2) * 60 + (x == y ? 80 : 0);
         return std::min(255, edges + std::uniform_int_distribution<int>(0, 20)(random));
     }},
    {"HorizontalLines61x37", 61, 37,
     [](std::mt19937& random, int, int y) {
         return (y % 3 == 0 ? 200 : 40) + std::uniform_int_distribution<int>(0, 3)(random);
     }},
    {"VerticalLines37x61", 37, 61,
     [](std::mt19937& random, int x, int) {
         return (x % 3 == 0 ? 200 : 40) + std::uniform_int_distribution<int>(0, 3)(random);
     }},
    {"Checkerboard9x6", 9, 6, [](std::mt19937&, int x, int y) { return (x + y) % 2 == 0 ? 255 : 0; }},
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class OneLevelPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(OneLevelPictures, BandsOfEveryOrientationDecodeToThePicture) {
    const PictureCase& param = GetParam();
    constexpr int kPrecision = 8;
    std::mt19937 random(5);
    Samples picture(static_cast<std::size_t>(param.width) * param.height);
    for (int y = 0; y < param.height; ++y) {
        for (int x = 0; x < param.width; ++x)
            picture[static_cast<std::size_t>(y * param.width + x)] = param.sample(random, x, y);
    }
    const std::array<Block, 4> bands = Decompose(picture, param.width, param.height, kPrecision);
    // Must follow the order in which Decompose returns the bands, since the context model is
    // chosen by position.
    constexpr std::array<BandOrientation, 4> kOrientations{BandOrientation::LL, BandOrientation::HL,
                                                           BandOrientation::LH, BandOrientation::HH};
    // A fixed array, because the contributions below keep pointers to its elements.
    std::array<CodedBlock, 4> coded;
    std::vector<Contribution> contributions;
    for (std::size_t b = 0; b < 4; ++b) {
        coded[b] = Code(bands[b], kOrientations[b]);
        // The transform can make coefficients larger than the samples. More than 11 planes at 8
        // bits could not be expressed in the packet header.
        ASSERT_LE(coded[b].codedBitPlanes, MagnitudeBitPlanes(kPrecision));
        contributions.push_back({&coded[b], coded[b].passes.size()});
    }
    const std::vector<std::uint8_t> codestream = Codestream(param.width, param.height, kPrecision, 1, contributions);
    TemporaryDirectory dir;
    for (const Decoder decoder : {Decoder::OpenJpeg, Decoder::Ffmpeg}) {
        if (!testsupport::HaveProgram(DecoderName(decoder)))
            GTEST_SKIP() << DecoderName(decoder) << " is not installed";
        // Exact equality is right here because the 5/3 transform is reversible and no pass is left
        // out.
        EXPECT_EQ(Decode(decoder, dir, codestream, param.width, param.height, kPrecision), picture)
            << DecoderName(decoder);
    }
}

INSTANTIATE_TEST_SUITE_P(Tier1, OneLevelPictures, ::testing::ValuesIn(kPictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// ---- The coder on its own ----------------------------------------------------------------------------

TEST(CodeBlockCoder, MaxPassesStopsAndTerminatesThere) {
    const Block block = MakeBlock(32, 32, 3, Laplacian(10.0, 1023));
    const CodedBlock full = Code(block, BandOrientation::LL);
    TemporaryDirectory dir;
    // The limits stop after the first cleanup and after each kind of pass in the next plane. 11
    // ends on a significance pass and 18 on a refinement pass, one short of the full 19.
    for (const int maxPasses : {1, 2, 3, 4, 11, 18}) {
        const CodedBlock part = Code(block, BandOrientation::LL, maxPasses);
        ASSERT_EQ(part.passes.size(), static_cast<std::size_t>(maxPasses));
        // The number of planes describes the block and not the passes coded; the header needs it
        // unchanged to count the missing planes.
        EXPECT_EQ(part.codedBitPlanes, full.codedBitPlanes);
        EXPECT_EQ(part.passes.back().length, part.codeword.size());
        for (std::size_t k = 0; k < part.passes.size(); ++k) {
            // Exact equality of doubles is meant: stopping early must not alter how the earlier
            // passes are computed.
            EXPECT_EQ(part.passes[k].distortionDecrease, full.passes[k].distortionDecrease) << "pass " << k;
        }
        // Terminated after its last pass, so no longer than the full codeword cut there and flushed.
        EXPECT_LE(part.codeword.size(), full.passes[part.passes.size() - 1].length + 4);
        if (!testsupport::HaveProgram("opj_decompress"))
            GTEST_SKIP() << "opj_decompress is not installed";
        const Samples samples =
            Decode(Decoder::OpenJpeg, dir, Codestream(32, 32, 12, 0, {{&part, part.passes.size()}}), 32, 32, 12);
        // The last pass has index maxPasses - 1.
        ExpectTruncatedReconstruction(block, samples, maxPasses - 1, part.codedBitPlanes, 12, "maxPasses");
    }
    // 19 passes mean 7 planes, and confirm that the limits tried above really cut the block short.
    ASSERT_EQ(full.passes.size(), 19u);
    EXPECT_EQ(Code(block, BandOrientation::LL, 1000).passes.size(), full.passes.size());
    // Zero is a real limit, unlike -1: nothing is coded, yet the bit-planes are still reported.
    const CodedBlock none = Code(block, BandOrientation::LL, 0);
    EXPECT_TRUE(none.passes.empty());
    EXPECT_TRUE(none.codeword.empty());
    EXPECT_EQ(none.codedBitPlanes, full.codedBitPlanes);
}

TEST(CodeBlockCoder, OneCoderGivesEachBlockWhatAFreshCoderGives) {
    // Large blocks leave flags, magnitudes and contexts behind; small ones and other strides follow.
    const Block big = MakeBlock(64, 64, 1, Uniform(4000));
    const Block odd = MakeBlock(5, 3, 2, Uniform(100));
    const Block sparse = MakeBlock(64, 63, 3, Sparse(0.01, 50));
    CodeBlockCoder shared;
    // Reused as well, so Encode has to replace the earlier result and not append to it.
    CodedBlock reused;
    for (const Block* block : {&big, &odd, &sparse, &big, &odd}) {
        // The block inside a wider picture: row stride larger than the width.
        const int stride = block->width + 9;
        // The columns beyond the block hold a large value, so reading past the width would change
        // the codeword.
        std::vector<std::int32_t> picture(static_cast<std::size_t>(stride) * block->height, 12345);
        const std::vector<std::int32_t> values = FixedPoint(*block, 99);
        for (int y = 0; y < block->height; ++y) {
            std::copy_n(values.begin() + y * block->width, block->width, picture.begin() + y * stride);
        }
        shared.Encode(picture.data(), block->width, block->height, stride, BandOrientation::HL, -1, reused);
        const CodedBlock fresh = Code(*block, BandOrientation::HL);
        EXPECT_EQ(reused.codeword, fresh.codeword);
        EXPECT_EQ(reused.codedBitPlanes, fresh.codedBitPlanes);
        // Stops on a mismatch because the loop indexes both vectors.
        ASSERT_EQ(reused.passes.size(), fresh.passes.size());
        for (std::size_t k = 0; k < fresh.passes.size(); ++k) {
            EXPECT_EQ(reused.passes[k].length, fresh.passes[k].length);
            EXPECT_EQ(reused.passes[k].distortionDecrease, fresh.passes[k].distortionDecrease);
        }
    }
}

TEST(CodeBlockCoder, FractionBitsChangeOnlyTheDistortion) {
    const Block block = MakeBlock(16, 16, 4, Laplacian(5.0, 255));
    CodeBlockCoder coder;
    CodedBlock first;
    CodedBlock second;
    // Two seeds give the same indices with different fractions.
    const std::vector<std::int32_t> some = FixedPoint(block, 1);
    const std::vector<std::int32_t> other = FixedPoint(block, 2);
    coder.Encode(some.data(), 16, 16, 16, BandOrientation::LH, -1, first);
    coder.Encode(other.data(), 16, 16, 16, BandOrientation::LH, -1, second);
    EXPECT_EQ(first.codeword, second.codeword);
    double a = 0;
    double b = 0;
    for (std::size_t k = 0; k < first.passes.size(); ++k) {
        EXPECT_EQ(first.passes[k].length, second.passes[k].length);
        a += first.passes[k].distortionDecrease;
        b += second.passes[k].distortionDecrease;
    }
    // The distortion is measured against the full fixed-point values, so different fractions must
    // show in the sum even though the bytes are the same.
    EXPECT_NE(a, b);
}

TEST(CodeBlockCoder, RefusesBlocksItCannotCode) {
    CodeBlockCoder coder;
    CodedBlock out;
    // Large enough for 64 rows at a stride of 65, so the refusals below concern the block's shape
    // and not the buffer.
    std::vector<std::int32_t> values(65 * 65, 1);
    EXPECT_THROW(coder.Encode(values.data(), 65, 64, 65, BandOrientation::LL, -1, out), std::invalid_argument);
    EXPECT_THROW(coder.Encode(values.data(), 0, 4, 65, BandOrientation::LL, -1, out), std::invalid_argument);
    // Its magnitude, 2^31, does not fit a 32-bit signed integer. Position 7 is the last column of
    // the first row in the 8 x 8 block.
    values[7] = INT32_MIN;
    EXPECT_THROW(coder.Encode(values.data(), 8, 8, 8, BandOrientation::LL, -1, out), std::invalid_argument);
    values[7] = INT32_MIN + 1;
    coder.Encode(values.data(), 8, 8, 8, BandOrientation::LL, -1, out);
    // The magnitude 2^31 - 1 fills 31 bits, and the fraction bits among them are not coded. This
    // is the largest input the coder must still accept.
    EXPECT_EQ(out.codedBitPlanes, 31 - kFractionBits);
}

}  // namespace
}  // namespace vantrel::j2k
