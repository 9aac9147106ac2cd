// PNG and JPEG files in and out, and broken or hostile files refused cleanly. The corpus tests read
// the odd and broken pictures of Debian's gdk-pixbuf-tests and golang-1.19-src packages.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/TextureLoader.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/PngCodec.h"
#include "engine/graphics/Texture2D.h"
#include "tests/support/PngChunks.h"

namespace tessery::testing {
namespace {

using namespace engine;
namespace fs = std::filesystem;

const fs::path kGoImages = "/usr/share/go-1.19/src/image";
const fs::path kPixbufImages = "/usr/libexec/installed-tests/gdk-pixbuf";

// A file that cannot be opened gives an empty vector and no error, so callers check for existence
// or emptiness where it matters.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A fixed seed gives the same bytes on every run. Noise hardly compresses, so the encoded file
// stays long enough for the cuts and byte changes made below; alpha is random too.
Ref<Texture2D> Noise(int w, int h, unsigned seed) {
    std::mt19937 rng(seed);
    auto t = Texture2D::Create(w, h);
    for (auto& b : t->GetRawTextureData()) b = static_cast<uint8_t>(rng());
    return t;
}

// Bitwise CRC-32 as PNG uses it, computed here so that the encoder's checksums are not judged by
// its own code. 0u - (c & 1u) is all ones when the low bit is set and zero otherwise, which
// applies the polynomial without a branch.
uint32_t Crc(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Writes big-endian, the byte order of PNG: 8193 becomes 00 00 20 01. The caller must have four
// bytes at p.
void PutU32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8), p[3] = uint8_t(v);
}

TEST(ImageCodecTest, PngRoundTripIsExactAndKeepsOrientation) {
    auto original = Noise(37, 21, 7);
    original->SetPixel(0, 0, Color(1, 0, 0, 1));  // bottom-left in texture rows
    const auto png = original->EncodeToPNG();

    // Decoding with the codec itself shows the row order in the file; LoadImage alone could hide a
    // flip missing on both the way out and the way in.
    const RgbaImage file = PngCodec::Decode(png);
    ASSERT_EQ(file.width, 37);
    ASSERT_EQ(file.height, 21);
    const uint8_t* bottomLeftInFile = file.pixels.data() + size_t(20) * 37 * 4;  // files run top-down
    EXPECT_EQ(std::vector<uint8_t>(bottomLeftInFile, bottomLeftInFile + 4), (std::vector<uint8_t>{255, 0, 0, 255}));

    // Starts at 1 x 1 to show that LoadImage takes on the size of the file.
    auto loaded = Texture2D::Create(1, 1);
    ASSERT_TRUE(loaded->LoadImage(png));
    EXPECT_EQ(loaded->width(), 37);
    EXPECT_EQ(loaded->height(), 21);
    EXPECT_EQ(loaded->GetPixels32(), original->GetPixels32());
}

TEST(ImageCodecTest, EncodedPngHasValidChunkChecksums) {
    const auto png = Noise(5, 3, 1)->EncodeToPNG();
    // Chunks start after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of checksum, hence the 12 added to every length.
    size_t pos = 8, chunks = 0;
    while (pos + 12 <= png.size()) {
        const uint32_t length =
            uint32_t(png[pos]) << 24 | uint32_t(png[pos + 1]) << 16 | uint32_t(png[pos + 2]) << 8 | png[pos + 3];
        // Must stop the test on failure, since the checksum is read at an offset that comes from
        // the file.
        ASSERT_LE(pos + 12 + length, png.size());
        const uint8_t* c = png.data() + pos + 8 + length;
        const uint32_t stored = uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3];
        // The checksum covers the type and the data but not the length, so it starts 4 bytes into
        // the chunk and runs over length + 4 bytes.
        EXPECT_EQ(stored, Crc(png.data() + pos + 4, length + 4)) << "chunk " << chunks;
        pos += 12 + length;
        ++chunks;
    }
    // Ending exactly at the file's size means that no stray bytes follow the last chunk.
    EXPECT_EQ(pos, png.size());
    EXPECT_EQ(chunks, 3u);
}

TEST(ImageCodecTest, JpegRoundTripIsClose) {
    auto original = Texture2D::Create(64, 48);
    std::vector<Color32> px(64 * 48);
    // A smooth ramp survives JPEG well, and its largest values, 63 * 4 = 252 and 47 * 5 = 235, fit
    // in a byte without wrapping.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) px[size_t(y * 64 + x)] = {uint8_t(x * 4), uint8_t(y * 5), 128, 255};
    original->SetPixels32(px);
    auto loaded = Texture2D::Create(1, 1);
    ASSERT_TRUE(loaded->LoadImage(original->EncodeToJPG(95)));
    ASSERT_EQ(loaded->width(), 64);
    const auto got = loaded->GetPixels32();
    double error = 0;
    // Red and green are summed per pixel. An upside-down picture would be off by about 120 in
    // green on average, far above the limit of 6.
    for (size_t i = 0; i < px.size(); ++i) error += std::abs(got[i].r - px[i].r) + std::abs(got[i].g - px[i].g);
    EXPECT_LT(error / double(px.size()), 6.0) << "JPEG decoded upside down or wrong";
    // JPEG carries no alpha, so the pixels must come out opaque.
    EXPECT_EQ(got[0].a, 255);
}

// Hand-made broken files: each must fail with ImageCodecError and leave the texture as it was.
TEST(ImageCodecTest, BrokenFilesFailCleanly) {
    const auto good = Noise(16, 16, 3)->EncodeToPNG();
    const auto goodJpeg = Noise(128, 128, 3)->EncodeToJPG();  // mostly scan data: the cut lands in it
    auto truncated = good;
    truncated.resize(good.size() / 2);
    auto badCrc = good;
    // Offset 29: 8 bytes of signature, 8 of chunk length and type, and 13 of header data come
    // before the checksum.
    badCrc[8 + 8 + 13] ^= 0xFF;  // IHDR's checksum
    auto badData = good;
    badData[good.size() - 20] ^= 0x55;  // inside the compressed data
    auto huge = good;
    PutU32(huge.data() + 16, 100000);  // IHDR width and height, checksum fixed up
    PutU32(huge.data() + 20, 100000);
    // The checksum is redone last, over the type and the 13 data bytes from offset 12, so that the
    // size is what gets refused and not a stale checksum.
    PutU32(huge.data() + 29, Crc(huge.data() + 12, 17));
    auto overLimit = good;
    // Only the width changes. 8193 x 16 is about 131,000 pixels, a small picture, so it is the
    // side that is over the limit and not the area.
    PutU32(overLimit.data() + 16, 8193);
    PutU32(overLimit.data() + 29, Crc(overLimit.data() + 12, 17));
    auto zeroSize = good;
    PutU32(zeroSize.data() + 16, 0);
    PutU32(zeroSize.data() + 29, Crc(zeroSize.data() + 12, 17));
    auto badDataCrc = good;
    // The closing IEND chunk takes 12 bytes, so the byte at size - 13 is the last one of the
    // checksum before it.
    badDataCrc[good.size() - 13] ^= 0x01;  // the IDAT chunk's checksum
    auto dataPastTheEnd = good;
    // The IDAT chunk starts at 33, after the signature and the 25 bytes of IHDR. A length equal to
    // the whole file's size must reach past the end from there.
    PutU32(dataPastTheEnd.data() + 33, uint32_t(good.size()));  // IDAT length
    auto dataLengthShort = good;
    // Offset 36 is the lowest byte of the big-endian length at 33, so the data seems to end one
    // byte early and the checksum is looked for in the wrong place.
    dataLengthShort[36] -= 1;
    auto hugeOnTinyData = good;
    // The header claims 67,108,864 pixels, 256 MiB as RGBA, while the data holds only the rows of
    // a 16 x 16 picture.
    PutU32(hugeOnTinyData.data() + 16, 8192);
    PutU32(hugeOnTinyData.data() + 20, 8192);
    PutU32(hugeOnTinyData.data() + 29, Crc(hugeOnTinyData.data() + 12, 17));
    // 2 x 2 RGBA rows, filter byte first.
    const auto rowsOf = [](std::vector<uint8_t> rows, uint32_t height) {
        // Bit depth 8 and colour type 6 mean RGBA with one byte a channel, so a row is 1 + 2 * 4 =
        // 9 bytes. The header's height is given apart from the rows so that the two can disagree.
        return PngFile({Ihdr(2, height, 8, 6), Chunk("IDAT", Zlib(rows)), Chunk("IEND", {})});
    };
    const std::vector<uint8_t> row = {1, 10, 20, 30, 40, 50, 60, 70, 80};
    std::vector<uint8_t> twoRows = row;
    twoRows.insert(twoRows.end(), row.begin(), row.end());
    auto unknownFilter = twoRows;
    // Index 9 is the filter byte of the second row; PNG defines the types 0 to 4 only.
    unknownFilter[9] = 5;
    auto threeRows = twoRows;
    threeRows.insert(threeRows.end(), row.begin(), row.end());
    auto badAdler = Zlib(twoRows);
    // A zlib stream ends with its Adler-32 checksum, so the last byte belongs to it; the rows are
    // the two that the header asks for.
    badAdler.back() ^= 0x01;
    const auto badChecksum = PngFile({Ihdr(2, 2, 8, 6), Chunk("IDAT", badAdler), Chunk("IEND", {})});
    const auto noImageData = PngFile({Ihdr(2, 2, 8, 6), Chunk("IEND", {})});
    // The header asks for two rows, 18 bytes, but the data inflates to 9 in the first file and to
    // 27 in the third.
    const auto rowsMissing = rowsOf(row, 2), unknownFilterType = rowsOf(unknownFilter, 2),
               rowsPastTheEnd = rowsOf(threeRows, 2);
    auto truncatedJpeg = goodJpeg;
    truncatedJpeg.resize(goodJpeg.size() * 2 / 3);
    const std::vector<uint8_t> signatureOnly(good.begin(), good.begin() + 8);
    const std::vector<uint8_t> garbage(300, 0xAB);

    // The entries refer to the vectors above instead of copying them. The empty vector of the last
    // entry is a temporary, which brace initialisation of the aggregate keeps alive as long as the
    // array; a constructor taking the reference would not.
    const struct {
        const char* what;
        const std::vector<uint8_t>& bytes;
    } cases[] = {{"truncated PNG", truncated},
                 {"bad IHDR checksum", badCrc},
                 {"corrupt image data", badData},
                 {"bad image data checksum", badDataCrc},
                 {"image data chunk running past the end", dataPastTheEnd},
                 {"image data chunk length one short", dataLengthShort},
                 {"largest size on a few bytes of data", hugeOnTinyData},
                 {"unknown filter type", unknownFilterType},
                 {"rows missing", rowsMissing},
                 {"rows past the picture", rowsPastTheEnd},
                 {"bad zlib checksum", badChecksum},
                 {"no image data", noImageData},
                 {"absurd IHDR size", huge},
                 {"just over the size limit", overLimit},
                 {"zero width", zeroSize},
                 {"truncated JPEG", truncatedJpeg},
                 {"signature only", signatureOnly},
                 {"not a picture", garbage},
                 {"empty", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ImageCodec::Decode(c.bytes), ImageCodecError);
        // A small texture of another size with one known pixel shows whether a failed load resized
        // or overwrote it.
        auto t = Texture2D::Create(2, 3);
        t->SetPixel(1, 1, Color(0, 1, 0, 1));
        EXPECT_FALSE(t->LoadImage(c.bytes));
        EXPECT_EQ(t->width(), 2);
        EXPECT_EQ(t->GetPixel32(1, 1), Color32(0, 255, 0, 255));
    }
}

// A picture's cost in memory is refused before its pixels are allocated, with what and why: a
// small file claiming 8192 x 8192 once cost gigabytes, and 20000 x 20000 read as "not a picture".
TEST(ImageCodecTest, PicturesOverThePixelCapAreRefusedSayingWhy) {
    const auto good = Noise(16, 16, 3)->EncodeToPNG();
    // Makes a copy of the good file that claims another size, with the checksum redone so that
    // decoding gets as far as judging the size.
    const auto sized = [&](uint32_t width, uint32_t height) {
        auto file = good;
        PutU32(file.data() + 16, width);
        PutU32(file.data() + 20, height);
        PutU32(file.data() + 29, Crc(file.data() + 12, 17));
        return file;
    };
    // Returns the error's text, or "decoded" on success, so that one string comparison covers both
    // outcomes.
    const auto message = [](const std::vector<uint8_t>& file) -> std::string {
        try {
            TextureLoader::Decode(file, "page.png");
        } catch (const std::exception& e) {
            return e.what();
        }
        return "decoded";
    };
    // Each side is within the limit of 8192 here, so the refusal has to come from the number of
    // pixels.
    EXPECT_THAT(message(sized(8192, 8192)),
                ::testing::AllOf(::testing::HasSubstr("page.png"), ::testing::HasSubstr("8192x8192"),
                                 ::testing::HasSubstr("64 megapixels")));
    EXPECT_THAT(message(sized(20000, 20000)), ::testing::HasSubstr("20000x20000"));

    // 225 pixels is just too few for the 256 of the 16 x 16 picture.
    ImageCodec::SetMaxPixels(15 * 15);
    EXPECT_THAT(message(good), ::testing::HasSubstr("16x16"));
    // The cap is static and outlasts the test, so 0 must lift the small one again. The check
    // before it is an EXPECT, which lets this line run even when that check fails.
    ImageCodec::SetMaxPixels(0);
    EXPECT_EQ(message(good), "decoded");
}

TEST(ImageCodecTest, PngSuiteAndOtherValidFilesDecodeToTheirSize) {
    const fs::path suite = kGoImages / "png/testdata/pngsuite";
    if (!fs::is_directory(suite)) GTEST_SKIP() << "golang-1.19-src is not installed";
    int decoded = 0;
    for (const auto& entry : fs::directory_iterator(suite)) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const auto bytes = ReadFile(entry.path());
        const RgbaImage image = ImageCodec::Decode(bytes);
        // Reads the size straight from the file's header, big-endian, so that the decoder's answer
        // is compared with something it did not compute.
        auto headerValue = [&](size_t at) {
            return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 | bytes[at + 3];
        };
        EXPECT_EQ(image.width, headerValue(16));
        EXPECT_EQ(image.height, headerValue(20));
        EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height) * 4);
        ++decoded;
    }
    // Guards against passing on a folder that is there but holds few or no pictures.
    EXPECT_GT(decoded, 20);
}

TEST(ImageCodecTest, APictureOfGreysLoadsAsGrey8OnlyWhenAsked) {
    auto greys = Texture2D::Create(70, 90);
    // The sum reaches 69 * 3 + 89 = 296 and wraps to 40 in a byte, but it does so alike in all
    // three channels, so each pixel stays grey.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 70; ++x)
            greys->SetPixel(x, y, Color(Color32(uint8_t(x * 3 + y), uint8_t(x * 3 + y), uint8_t(x * 3 + y), 255)));
    const auto fourByteGreys = greys->EncodeToPNG();
    // Done after the grey file was encoded, as both come from the same texture. Blue differs by
    // one in the very last pixel, so a check that looks at only some of the pixels, or allows a
    // tolerance, would miss it.
    greys->SetPixel(69, 89, Color(Color32(9, 9, 10, 255)));
    const struct Case {
        const char* name;
        std::vector<uint8_t> file;
        TextureFormat kept;
    } cases[] = {
        {"a shipped grey page", ReadFile("assets/drawings/Flowers-Daisy.png"), TextureFormat::Grey8},
        {"greys in a four-byte file", fourByteGreys, TextureFormat::Grey8},
        {"one pixel in colour", greys->EncodeToPNG(), TextureFormat::RGBA32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shipped page is read by a relative path, so running from another working directory
        // gives an empty file and stops here.
        ASSERT_FALSE(c.file.empty());
        const auto asIs = TextureLoader::Decode(c.file, "page.png");
        // The last argument asks to keep greys in one byte a pixel; left out, as in the line
        // above, the result is RGBA32 even for a grey picture.
        const auto kept = TextureLoader::Decode(c.file, "page.png", true);
        EXPECT_EQ(asIs->format(), TextureFormat::RGBA32);
        EXPECT_EQ(kept->format(), c.kept);
        EXPECT_TRUE(kept->GetPixels32() == asIs->GetPixels32()) << "the same pixels either way";
        Destroy(asIs);
        Destroy(kept);
    }
}

TEST(ImageCodecTest, APngsSizeIsReadFromItsHeaderAlone) {
    const auto png = Noise(37, 5, 3)->EncodeToPNG();
    const auto head = std::span(png).first(ImageCodec::kPngHeadBytes);
    ASSERT_TRUE(ImageCodec::PngSize(head));
    EXPECT_EQ(ImageCodec::PngSize(head)->x, 37);
    EXPECT_EQ(ImageCodec::PngSize(head)->y, 5);
    // The whole file must give the same answer as its first bytes, so callers may pass either.
    EXPECT_EQ(ImageCodec::PngSize(png), ImageCodec::PngSize(head));

    // Unlike for the broken files above, the checksum is not redone: PngSize has to accept the
    // last header below with its size changed this way.
    auto withSize = [&](uint32_t width, uint32_t height) {
        std::vector<uint8_t> changed(head.begin(), head.end());
        PutU32(changed.data() + 16, width);
        PutU32(changed.data() + 20, height);
        return changed;
    };
    const std::vector<uint8_t> jpeg = Noise(8, 8, 1)->EncodeToJPG();
    std::vector<uint8_t> notIhdr(head.begin(), head.end());
    // Offset 12 holds the first letter of the chunk's type, so "IHDR" becomes "XHDR".
    notIhdr[12] = 'X';
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // 0x80000000 is negative when read as a signed 32-bit number, so a test against the upper
    // limit alone would let it through.
    for (const Case& c : {Case{"one byte short", {head.begin(), head.end() - 1}}, Case{"a JPEG", jpeg},
                          Case{"another chunk first", notIhdr}, Case{"no width", withSize(0, 5)},
                          Case{"too tall", withSize(5, uint32_t(ImageCodec::kMaxSide) + 1)},
                          Case{"negative as a signed width", withSize(0x80000000u, 5)}})
        EXPECT_FALSE(ImageCodec::PngSize(c.bytes)) << c.what;
    // The limit is inclusive: kMaxSide itself is a valid width, while one more was refused as a
    // height above.
    EXPECT_EQ(ImageCodec::PngSize(withSize(uint32_t(ImageCodec::kMaxSide), 1))->x, ImageCodec::kMaxSide);
}

TEST(ImageCodecTest, JpegVariantsDecodeLikeTheMatchingPng) {
    const fs::path dir = kGoImages / "testdata";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "golang-1.19-src is not installed";
    // Several JPEGs share one PNG: they hold the same picture in different encodings, so each is
    // compared with the same pixels.
    const struct {
        const char *jpeg, *png;
    } cases[] = {{"video-001.jpeg", "video-001.png"},          {"video-001.progressive.jpeg", "video-001.png"},
                 {"video-001.q50.420.jpeg", "video-001.png"},  {"video-001.q50.444.progressive.jpeg", "video-001.png"},
                 {"video-001.rgb.jpeg", "video-001.rgb.png"},  {"video-001.cmyk.jpeg", "video-001.cmyk.png"},
                 {"video-005.gray.jpeg", "video-005.gray.png"}};
    for (const auto& [name, png] : cases) {
        SCOPED_TRACE(name);
        const RgbaImage reference = ImageCodec::Decode(ReadFile(dir / png));
        const RgbaImage image = ImageCodec::Decode(ReadFile(dir / name));
        // The sizes must match before the loop below, which walks both pixel arrays by one index.
        ASSERT_EQ(image.width, reference.width);
        ASSERT_EQ(image.height, reference.height);
        double error = 0;
        for (size_t i = 0; i < image.pixels.size(); ++i) error += std::abs(image.pixels[i] - reference.pixels[i]);
        // The mean is taken over all bytes, alpha included; 12 of 255 leaves room for JPEG's
        // losses but not for a wrong colour conversion.
        EXPECT_LT(error / double(image.pixels.size()), 12.0);
    }
}

TEST(ImageCodecTest, KnownBrokenFilesAreRefused) {
    const std::vector<fs::path> broken = {
        kGoImages / "png/testdata/invalid-crc32.png",
        kGoImages / "png/testdata/invalid-zlib.png",
        kPixbufImages / "premature-end.jpg",
        kPixbufImages / "test-images/fail/CVE-2017-2862.jpg",
        kPixbufImages / "test-images/fail/bug793470-crasher.png",
        kPixbufImages / "test-images/fail/invalid.1.png",
        kPixbufImages / "test-images/fail/invalid.2.png",
        kPixbufImages / "test-images/fail/invalid.3.png",
        kPixbufImages / "test-images/fail/invalid.4.png",
    };
    int tried = 0;
    for (const auto& p : broken) {
        // Files are skipped one by one, since either package may be installed without the other;
        // the test counts as skipped only when none was found.
        if (!fs::exists(p)) continue;
        SCOPED_TRACE(p.string());
        EXPECT_THROW(ImageCodec::Decode(ReadFile(p)), ImageCodecError);
        ++tried;
    }
    if (tried == 0) GTEST_SKIP() << "gdk-pixbuf-tests and golang-1.19-src are not installed";
}

// Files whose names say truncated but whose picture data is complete (a missing IEND, a
// progressive JPEG with fewer scans) decode: nothing of the picture is lost.
// Randomly modified and odd files: decoding may succeed or fail, but never crashes or reads out of
// bounds (the sanitizers watch), and a success has consistent sizes.
TEST(ImageCodecTest, EveryCorpusFileDecodesOrFailsCleanly) {
    int tried = 0;
    for (const fs::path& root : {kPixbufImages, kGoImages}) {
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".png" && ext != ".jpg" && ext != ".jpeg")) continue;
            SCOPED_TRACE(entry.path().string());
            // Only ImageCodecError counts as a clean refusal: any other exception, such as a
            // failed allocation, leaves the test and fails it.
            try {
                const RgbaImage image = ImageCodec::Decode(ReadFile(entry.path()));
                EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height) * 4);
            } catch (const ImageCodecError&) {}
            ++tried;
        }
    }
    if (tried == 0) GTEST_SKIP() << "gdk-pixbuf-tests and golang-1.19-src are not installed";
    // Reached only when some file was found, so a corpus that is present but nearly empty fails
    // instead of passing unnoticed.
    EXPECT_GT(tried, 100);
}

}  // namespace
}  // namespace tessery::testing
