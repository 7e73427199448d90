/*
 * Checks xz_compress by decoding the container with liblzma's low-level calls. The stream's header
 * and footer must match and use CRC64. The first block must hold one LZMA2 filter with a 64 MiB
 * dictionary. The index must cover the whole input and every byte before it. It also checks that
 * an unknown preset is refused and that payload_source escapes the stream and prints the size.
 */
#include "tools/payload_pack.hpp"

#include <gtest/gtest.h>
#include <lzma.h>

#include <cstring>

namespace zumi::tools {
namespace {

// Gives the std::uint8_t pointer that liblzma's buffer functions take.
const std::uint8_t* bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

TEST(PayloadPack, OneStreamWithCrc64AndOneLzma2FilterWithA64MiBDictionary) {
    const std::string program(100000, 'z');
    auto stream = xz_compress(program);
    ASSERT_TRUE(stream);

    lzma_stream_flags header{};
    ASSERT_EQ(lzma_stream_header_decode(&header, bytes(*stream)), LZMA_OK);
    EXPECT_EQ(header.check, LZMA_CHECK_CRC64);
    lzma_stream_flags footer{};
    ASSERT_EQ(lzma_stream_footer_decode(
                  &footer, bytes(*stream) + stream->size() - LZMA_STREAM_HEADER_SIZE),
              LZMA_OK);
    EXPECT_EQ(lzma_stream_flags_compare(&header, &footer), LZMA_OK);

    // One spare slot, since the decoder ends the filter list with LZMA_VLI_UNKNOWN.
    lzma_filter filters[LZMA_FILTERS_MAX + 1];
    lzma_block block{};
    block.version = 0;
    block.check = header.check;
    block.filters = filters;
    const std::uint8_t* block_start = bytes(*stream) + LZMA_STREAM_HEADER_SIZE;
    // The first block follows the stream header right away, and its first byte encodes its header
    // size.
    block.header_size = lzma_block_header_size_decode(block_start[0]);
    ASSERT_EQ(lzma_block_header_decode(&block, nullptr, block_start), LZMA_OK);
    ASSERT_EQ(filters[0].id, LZMA_FILTER_LZMA2);
    EXPECT_EQ(filters[1].id, LZMA_VLI_UNKNOWN);
    EXPECT_EQ(static_cast<lzma_options_lzma*>(filters[0].options)->dict_size, 64u << 20);
    // With a null allocator the decoder's options come from malloc, so free releases them.
    free(filters[0].options);

    // One stream only: its index and footer account for every byte.
    lzma_index* index = nullptr;
    std::uint64_t memlimit = UINT64_MAX;
    std::size_t pos = 0;
    // The index sits just before the footer; its size is in the footer's backward size.
    const std::size_t index_start =
        stream->size() - LZMA_STREAM_HEADER_SIZE - footer.backward_size;
    pos = index_start;
    ASSERT_EQ(lzma_index_buffer_decode(&index, &memlimit, nullptr, bytes(*stream), &pos,
                                       stream->size() - LZMA_STREAM_HEADER_SIZE),
              LZMA_OK);
    EXPECT_EQ(lzma_index_uncompressed_size(index), program.size());
    // The blocks plus the stream header fill everything before the index, so the stream holds
    // nothing else.
    EXPECT_EQ(lzma_index_total_size(index) + LZMA_STREAM_HEADER_SIZE, index_start);
    lzma_index_end(index, nullptr);
}

// Preset 10 is outside liblzma's 0 to 9 range.
TEST(PayloadPack, AnUnknownPresetIsRefused) {
    EXPECT_FALSE(xz_compress("x", XzOptions{.preset = 10}));
}

TEST(PayloadPack, SourceDefinesThePayloadWithItsDecodedSize) {
    // The literal is split so that the hex escape cannot swallow the '7'. Its 9 bytes include a
    // NUL, '"', '\\' and '?'.
    const std::string stream("\xfd" "7zXZ\0\"\\?", 9);
    const std::string source = payload_source(stream, 16894464);
    EXPECT_NE(source.find("#include \"installer/src/client_payload.hpp\""), std::string::npos);
    EXPECT_NE(source.find("ClientPayload client_payload()"), std::string::npos);
    // 0xfd becomes \375 (3, 7, 5), and NUL, '"', '\\' and '?' become \000, \042, \134 and \077.
    EXPECT_NE(source.find("\"\\3757zXZ\\000\\042\\134\\077\""), std::string::npos) << source;
    // The decoded size is printed with a u suffix, and sizeof minus 1 drops the literal's
    // terminating NUL.
    EXPECT_NE(source.find("sizeof payload_stream - 1), 16894464u}"), std::string::npos) << source;
}

}  // namespace
}  // namespace zumi::tools
