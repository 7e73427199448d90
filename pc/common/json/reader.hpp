#pragma once
// Walks a token list value by value. The typed readers of record.hpp are built on the
// scalar readers declared here; each consumes exactly one JSON value or records a fault.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>

#include "common/json/tokens.hpp"
#include "common/json/uuid.hpp"

namespace zumi::json {

class Reader {
  public:
    explicit Reader(std::span<const Token> tokens) : pos_(tokens.data()) {}

    // The token list is a well-formed value, so a reader that follows its structure never
    // runs past the end.
    const Token& peek() const { return *pos_; }
    const Token& next() { return *pos_++; }
    void skip_value();

    // Records the first fault; always returns false so callers can `return in.fail(...)`.
    bool fail(Fault fault);
    // Names the member being read in the fault, unless an inner member is named already.
    void name_member(std::string_view key);
    const ReadError& error() const { return error_; }

  private:
    const Token* pos_;
    ReadError error_;
};

bool read_bool(Reader& in, bool& out);
bool read_string(Reader& in, std::string& out);
bool read_signed(Reader& in, std::int64_t& out, std::int64_t min, std::int64_t max);
bool read_unsigned(Reader& in, std::uint64_t& out, std::uint64_t max);
bool read_f32(Reader& in, float& out);
bool read_f64(Reader& in, double& out);
bool read_uuid(Reader& in, Uuid& out);
// A text that must be one of `texts`; gives its index.
bool read_text_choice(Reader& in, std::span<const std::string_view> texts, std::size_t& out);
// Any JSON value, kept as it came.
bool read_any(Reader& in, nlohmann::json& out);

// The nearest 32-bit float to a 64-bit one; beyond the 32-bit range, infinity of that sign.
float to_f32(double value) noexcept;

}  // namespace zumi::json
