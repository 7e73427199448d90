#include "testkit/connection.hpp"

#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace zumi::testkit {

namespace {

// Turns a failed OpenSSL step into an exception carrying `what`, so a TLS context is either fully
// built or not built at all.
void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

}  // namespace

ScriptedServer::TlsContext::TlsContext() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    require(key != nullptr && certificate != nullptr, "TLS key");
    X509_set_version(certificate, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Validity runs from 24 hours before creation to 24 hours after, so the certificate is already
    // valid when a test starts and stays valid for a day.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equals subject, which makes the certificate self-issued.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    // Both the issuer and the subject slots point at this certificate, as the extension context
    // for a self-signed certificate needs.
    X509V3_set_ctx(&v3, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    require(san != nullptr && X509_add_ext(certificate, san, -1) == 1, "TLS name");
    X509_EXTENSION_free(san);
    X509_set_pubkey(certificate, key);
    require(X509_sign(certificate, key, EVP_sha256()) > 0, "TLS signature");

    context = SSL_CTX_new(TLS_server_method());
    require(context != nullptr && SSL_CTX_use_certificate(context, certificate) == 1 &&
                SSL_CTX_use_PrivateKey(context, key) == 1,
            "TLS context");
    // The context takes its own references to the certificate and the key, so the local references
    // are released here.
    X509_free(certificate);
    EVP_PKEY_free(key);
}

ScriptedServer::TlsContext::~TlsContext() {
    SSL_CTX_free(context);
}

ScriptedServer::Connection::Connection(int socket, SSL_CTX* tls) : socket_(socket) {
    if (tls != nullptr) {
        ssl_ = SSL_new(tls);
        if (ssl_ != nullptr) SSL_set_fd(ssl_, socket_);
    }
}

ScriptedServer::Connection::~Connection() {
    close(false);
    // SSL_free on null does nothing, so plain connections pass through here too; the socket is
    // already closed by then.
    SSL_free(ssl_);
}

bool ScriptedServer::Connection::handshake() {
    if (ssl_ == nullptr) return true;
    return SSL_accept(ssl_) == 1;
}

long ScriptedServer::Connection::read(char* buffer, std::size_t size) {
    if (ssl_ != nullptr) {
        std::size_t got = 0;
        if (SSL_read_ex(ssl_, buffer, size, &got) == 1) return static_cast<long>(got);
        // A clean TLS close from the client maps to 0, the same value recv gives at end of stream;
        // every other failure maps to -1.
        return SSL_get_error(ssl_, 0) == SSL_ERROR_ZERO_RETURN ? 0 : -1;
    }
    return ::recv(socket_, buffer, size, 0);
}

// Loops because a single send may take only part of the buffer; for example, 10 bytes with 6
// accepted leaves 4 for the next round.
bool ScriptedServer::Connection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        long sent = 0;
        if (ssl_ != nullptr) {
            std::size_t written = 0;
            if (SSL_write_ex(ssl_, bytes.data(), bytes.size(), &written) != 1) return false;
            sent = static_cast<long>(written);
        } else {
            // MSG_NOSIGNAL makes a vanished peer return an error here instead of raising SIGPIPE.
            sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void ScriptedServer::Connection::close(bool abortive) {
    // closed_ turns repeated calls into no-ops, which the destructor relies on after an explicit
    // close.
    if (closed_) return;
    closed_ = true;
    if (abortive) {
        // Linger on with a zero timeout makes the close discard unsent data and send an RST
        // instead of a FIN.
        linger reset{1, 0};
        setsockopt(socket_, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    } else {
        // The TLS close_notify goes out before the write side is shut, so the client sees a clean
        // TLS end followed by the FIN.
        if (ssl_ != nullptr) SSL_shutdown(ssl_);
        ::shutdown(socket_, SHUT_WR);
    }
    ::close(socket_);
}

}  // namespace zumi::testkit
