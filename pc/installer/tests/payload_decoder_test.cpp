/*
 * Drives PayloadDecoder over xz streams made by the packing tool's compressor. It checks that
 * every input window size yields the same bytes, that each chunk fits payload_output_buffer_bytes,
 * that an empty chunk marks a lasting end, and that damaged streams fail with a decoder text.
 * decode_all is the shared loop: it pulls chunks until an empty one or an error, then asks once
 * more to show the end persists. decoder_failure_text is tested on its own as the mapping from
 * lzma_ret to text.
 */
#include "installer/src/payload_decoder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "tools/payload_pack.hpp"

namespace zumi::installer {
namespace {

// Small dictionaries keep the tests' encoders light; the decoder reads any dictionary size.
const tools::XzOptions kTestXz{.preset = 1, .dictionary_bytes = 1u << 20};

std::string pack(std::string_view program) {
    // value() throws if compression fails, so a broken setup stops the test instead of feeding the
    // decoder an empty stream.
    return tools::xz_compress(program, kTestXz).value();
}

std::string random_bytes(std::size_t n, unsigned seed = 7) {
    // A fixed seed makes every run pack the same noise; each 32-bit draw is cut to its low byte.
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (auto& c : out) c = static_cast<char>(gen());
    return out;
}

// Text that compresses well, followed by noise that does not: several output chunks.
std::string mixed_program() {
    std::string program;
    // Numbered lines grow until at least 500000 bytes, then 300000 noise bytes follow.
    for (int i = 0; program.size() < 500000; ++i) program += "ligne " + std::to_string(i) + "\n";
    return program + random_bytes(300000);
}

// A program whose packed stream ends a few bytes after a multiple of 8192, so that the stream's
// footer straddles two input windows.
std::string program_with_straddling_footer() {
    // Noise is stored as it is, so the packed size grows with the program's, byte for byte.
    const std::size_t overhead = pack(random_bytes(8000)).size() - 8000;
    // The overhead is the packed size minus the input size, measured on 8000 noise bytes. The
    // target is a stream of 8192 + 6 bytes. For example, an overhead of 60 gives 8138 program
    // bytes, ending the stream 6 bytes into its second window.
    std::string program = random_bytes(8192 + 6 - overhead);
    const std::size_t end_in_window = pack(program).size() % 8192;
    // Guards the assumption that the overhead stays constant; outside 1 to 11 the footer would no
    // longer straddle the window boundary.
    EXPECT_TRUE(end_in_window > 0 && end_in_window < 12) << end_in_window;
    return program;
}

std::expected<std::string, std::string> decode_all(std::string_view stream, std::size_t window) {
    PayloadDecoder decoder(stream, window);
    std::string out;
    for (;;) {
        auto chunk = decoder.next_chunk();
        if (!chunk) return std::unexpected(chunk.error());
        if (chunk->empty()) break;
        EXPECT_LE(chunk->size(), payload_output_buffer_bytes);
        out.append(reinterpret_cast<const char*>(chunk->data()), chunk->size());
    }
    // The end stays the end.
    auto after = decoder.next_chunk();
    // After the empty chunk, another call must again return success with an empty chunk, not an
    // error.
    EXPECT_TRUE(after && after->empty());
    return out;
}

TEST(PayloadDecoder, DecodesWholeProgramsThroughAnyInputWindow) {
    const std::string programs[] = {"", "Zumi Store", mixed_program(),
                                    program_with_straddling_footer()};
    for (const auto& program : programs) {
        const std::string stream = pack(program);
        // Windows of 1 and 7 bytes make the decoder stop and resume inside headers and blocks;
        // 8192 lines up with the straddling program's stream.
        for (std::size_t window : {1u, 7u, 8192u}) {
            auto decoded = decode_all(stream, window);
            ASSERT_TRUE(decoded) << decoded.error() << " window " << window;
            EXPECT_EQ(decoded->size(), program.size()) << "window " << window;
            // A plain == under EXPECT_TRUE keeps a mismatch on large buffers from printing both
            // buffers in full.
            EXPECT_TRUE(*decoded == program) << "window " << window;
        }
    }
}

TEST(PayloadDecoder, DamagedPayloadsFailWithTheDecodersText) {
    const std::string good = pack(mixed_program());
    auto flipped = [&](std::size_t at) {
        std::string s = good;
        // XOR with 0x55 always changes the byte's value.
        s[at] = static_cast<char>(s[at] ^ 0x55);
        return s;
    };
    const std::set<std::string> decoder_texts = {
        "lzma data error", "invalid options", "stream/file format not recognized",
        "corrupt xz stream", "premature eof"};
    struct Case {
        const char* name;
        std::string stream;
        std::string text;  // empty: any of the decoder's texts
    };
    // Damage at a known place expects one exact text. A flip inside the data, the check or the
    // footer may be reported differently, so any decoder text passes. Trailing garbage and four
    // zero padding bytes both fail, so only a single stream with nothing after it is accepted.
    const Case cases[] = {
        {"empty payload", "", "premature eof"},
        {"truncated by one byte", good.substr(0, good.size() - 1), "premature eof"},
        {"truncated in the middle", good.substr(0, good.size() / 2), "premature eof"},
        {"header only", good.substr(0, 12), "premature eof"},
        {"bad magic", "\x01" + good.substr(1), "stream/file format not recognized"},
        {"trailing garbage", good + "garbage", "corrupt xz stream"},
        {"trailing stream padding", good + std::string(4, '\0'), "corrupt xz stream"},
        {"flipped byte in the data", flipped(good.size() / 3), ""},
        {"flipped byte in the check", flipped(good.size() - 40), ""},
        {"flipped byte in the footer", flipped(good.size() - 6), ""},
    };
    for (const auto& c : cases) {
        for (std::size_t window : {1u, 7u, 8192u}) {
            auto decoded = decode_all(c.stream, window);
            ASSERT_FALSE(decoded) << c.name << " window " << window;
            if (c.text.empty()) {
                EXPECT_TRUE(decoder_texts.contains(decoded.error()))
                    << c.name << ": " << decoded.error();
            } else {
                EXPECT_EQ(decoded.error(), c.text) << c.name << " window " << window;
            }
        }
    }
}

TEST(PayloadDecoder, AFailureStays) {
    // A string that is not xz fails at once with the format text.
    PayloadDecoder decoder("not xz at all");
    EXPECT_EQ(decoder.next_chunk().error(), "stream/file format not recognized");
    // Once failed, the decoder repeats the same error and does not resume.
    EXPECT_EQ(decoder.next_chunk().error(), "stream/file format not recognized");
}

// Each failing lzma_ret maps to a fixed text. OK, STREAM_END, GET_CHECK and BUF_ERROR give no
// text, so they are not treated as failures here.
TEST(PayloadDecoder, EveryLiblzmaFailureHasItsText) {
    const std::pair<lzma_ret, const char*> table[] = {
        {LZMA_DATA_ERROR, "lzma data error"},
        {LZMA_OPTIONS_ERROR, "invalid options"},
        {LZMA_FORMAT_ERROR, "stream/file format not recognized"},
        {LZMA_MEMLIMIT_ERROR, "memory limit reached"},
        {LZMA_MEM_ERROR, "can't allocate memory"},
        {LZMA_PROG_ERROR, "liblzma internal error"},
        {LZMA_NO_CHECK, "no integrity check was available"},
        {LZMA_UNSUPPORTED_CHECK, "liblzma not built with check support"},
    };
    for (const auto& [ret, text] : table) EXPECT_EQ(decoder_failure_text(ret), text);
    for (lzma_ret ret : {LZMA_OK, LZMA_STREAM_END, LZMA_GET_CHECK, LZMA_BUF_ERROR}) {
        EXPECT_FALSE(decoder_failure_text(ret)) << ret;
    }
}

}  // namespace
}  // namespace zumi::installer
