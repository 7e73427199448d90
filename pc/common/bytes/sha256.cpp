/*
 * Wraps an OpenSSL EVP digest context so SHA-256 can be fed in pieces: create starts the context,
 * update feeds bytes to it, and finish turns the digest into hex through to_hex.
 */
#include "common/bytes/sha256.hpp"

#include <openssl/evp.h>

#include <span>

#include "common/bytes/hex.hpp"

namespace zumi {

struct StreamingSha256::Context {
    EVP_MD_CTX* md;
};

void StreamingSha256::ContextFree::operator()(Context* context) const {
    EVP_MD_CTX_free(context->md);
    delete context;
}

std::optional<StreamingSha256> StreamingSha256::create() {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    if (md == nullptr) return std::nullopt;
    // The context is owned before initialisation, so a failed EVP_DigestInit_ex below still frees
    // it through ContextFree.
    std::unique_ptr<Context, ContextFree> context(new Context{md});
    if (EVP_DigestInit_ex(md, EVP_sha256(), nullptr) != 1) return std::nullopt;
    return StreamingSha256(std::move(context));
}

bool StreamingSha256::update(std::string_view bytes) {
    return EVP_DigestUpdate(context_->md, bytes.data(), bytes.size()) == 1;
}

std::optional<std::string> StreamingSha256::finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    if (EVP_DigestFinal_ex(context_->md, digest, &size) != 1) return std::nullopt;
    // size is the length OpenSSL reports, 32 bytes for SHA-256, so to_hex gives 64 characters.
    return to_hex(std::span(digest, size));
}

}  // namespace zumi
