#pragma once
// SHA-256 fed piece by piece, so that a download is hashed while its bytes arrive.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zumi {

class StreamingSha256 {
  public:
    // Nothing when the hashing library cannot start one.
    static std::optional<StreamingSha256> create();

    // False when the library refuses.
    [[nodiscard]] bool update(std::string_view bytes);
    // 64 lower-case hexadecimal characters; nothing when the library refuses. Ends the stream.
    [[nodiscard]] std::optional<std::string> finish();

  private:
    struct Context;
    struct ContextFree {
        void operator()(Context* context) const;
    };
    explicit StreamingSha256(std::unique_ptr<Context, ContextFree> context)
        : context_(std::move(context)) {}
    std::unique_ptr<Context, ContextFree> context_;
};

}  // namespace zumi
