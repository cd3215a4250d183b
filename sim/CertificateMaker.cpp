/*
 * Generates P-256 keys and X.509 certificates with OpenSSL, signs them and writes them as PEM
 * files. authority() and server() both lead to make(), which builds and signs the certificate,
 * then hands it out with its key as shared, constant parts. An issuer must exist before the
 * certificates it signs, since its name, key identifier and key are read while they are made.
 * makeDemoPki() runs the whole path for a local platform. Steps that go through makerCheck() throw
 * std::runtime_error on failure.
 */
#include "sim/CertificateMaker.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace quantelo::sim {

// The deleters of the parts the class keeps: named, since the parts' type
// is declared in the header.
struct MakerKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct MakerCertFree {
    void operator()(X509* cert) const { X509_free(cert); }
};

namespace {

struct MakerFileClose {
    void operator()(FILE* file) const { std::fclose(file); }
};

void makerCheck(bool ok, const std::string& what) {
    if (!ok) {
        throw std::runtime_error("certificate maker: " + what);
    }
}

// Adds one extension given in OpenSSL's configuration text. The context names both certificates
// because values such as "hash" and "keyid:always" are worked out from them. X509_add_ext stores a
// copy, so the extension made here is freed here.
void addMakerExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    makerCheck(extension != nullptr, "extension " + value);
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

bool isIpAddress(const std::string& name) {
    // Sixteen bytes hold the larger result, an IPv6 address; an IPv4 address takes four.
    unsigned char buffer[16];
    return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

std::string subjectAltNames(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += text.empty() ? "" : ",";
        text += (isIpAddress(name) ? "IP:" : "DNS:") + name;
    }
    return text;
}

} // namespace

// Defined here so that the header needs no OpenSSL types. Copies of a CertificateMaker share one
// Parts, and the last of them frees the key and the certificate.
struct CertificateMaker::Parts {
    std::unique_ptr<EVP_PKEY, MakerKeyFree> key;
    std::unique_ptr<X509, MakerCertFree> cert;
};

CertificateMaker::CertificateMaker(std::shared_ptr<const Parts> parts) : parts_(std::move(parts)) {}

CertificateMaker CertificateMaker::authority(const std::string& commonName, long serial,
                                             const CertificateMaker* issuer, long validDays) {
    return make(commonName, serial, true, {}, issuer, validDays);
}

CertificateMaker CertificateMaker::server(const std::string& commonName,
                                          const std::vector<std::string>& names, long serial,
                                          const CertificateMaker* issuer, long validDays) {
    return make(commonName, serial, false, subjectAltNames(names), issuer, validDays);
}

CertificateMaker CertificateMaker::make(const std::string& commonName, long serial, bool authority,
                                        const std::string& altNames, const CertificateMaker* issuer,
                                        long validDays) {
    auto parts = std::make_shared<Parts>();
    parts->key.reset(EVP_EC_gen("P-256"));
    makerCheck(parts->key != nullptr, "key generation");
    parts->cert.reset(X509_new());
    X509* cert = parts->cert.get();
    makerCheck(cert != nullptr, "certificate");
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Both offsets are seconds from now. The start lies an hour back, so a peer whose clock is a
    // little behind already accepts the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24 * validDays);
    // The public key must be set before the extensions, since the subject key identifier is a hash
    // of it.
    X509_set_pubkey(cert, parts->key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Quantelo Test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509* issuerCert = issuer ? issuer->parts_->cert.get() : nullptr;
    // Without an issuer the certificate is its own signer. The issuer name is then a copy of its
    // own subject, so the subject has to be complete by this point.
    X509* signer = issuerCert ? issuerCert : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    if (authority) {
        addMakerExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addMakerExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addMakerExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addMakerExtension(cert, signer, NID_key_usage, "critical,digitalSignature");
        addMakerExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    addMakerExtension(cert, signer, NID_subject_key_identifier, "hash");
    // "keyid:always" fails if the issuer has no subject key identifier; certificates made here all
    // get one in the step before.
    if (issuerCert) {
        addMakerExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
    }
    if (!altNames.empty()) {
        addMakerExtension(cert, signer, NID_subject_alt_name, altNames);
    }
    // Signing comes last because the signature covers everything set above, and a later change
    // would invalidate it. X509_sign returns the signature's length, or zero on failure.
    EVP_PKEY* signingKey = issuer ? issuer->parts_->key.get() : parts->key.get();
    makerCheck(X509_sign(cert, signingKey, EVP_sha256()) > 0, "signing");
    return CertificateMaker(std::move(parts));
}

void CertificateMaker::writeCertificates(const std::filesystem::path& path,
                                         std::initializer_list<const CertificateMaker*> certificates) {
    std::unique_ptr<FILE, MakerFileClose> file(std::fopen(path.c_str(), "wb"));
    makerCheck(file != nullptr, "cannot write " + path.string());
    for (const CertificateMaker* certificate : certificates) {
        makerCheck(PEM_write_X509(file.get(), certificate->parts_->cert.get()) == 1,
                   "cannot write " + path.string());
    }
}

void CertificateMaker::writeKey(const std::filesystem::path& path) const {
    std::error_code ignored;
    // The mode given to open() applies only to a file it creates, so an existing file would keep
    // its old permissions. Removing it first gives the new key owner-only access; the error code
    // keeps a missing file from throwing.
    std::filesystem::remove(path, ignored);
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    makerCheck(descriptor >= 0, "cannot write " + path.string());
    std::unique_ptr<FILE, MakerFileClose> file(fdopen(descriptor, "wb"));
    // fdopen takes over the descriptor only when it succeeds, so after a failure it must be closed
    // here, before the check throws.
    if (!file) {
        ::close(descriptor);
    }
    makerCheck(file != nullptr, "cannot write " + path.string());
    makerCheck(PEM_write_PrivateKey(file.get(), parts_->key.get(), nullptr, nullptr, 0, nullptr, nullptr) ==
                   1,
               "cannot write " + path.string());
}

std::string CertificateMaker::sha1Thumbprint() const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(parts_->cert.get(), EVP_sha1(), digest, &length);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA3 gives "a3".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

DemoPki makeDemoPki(const std::filesystem::path& folder) {
    // A year: the run script makes new ones well before they run out.
    constexpr long kDemoValidDays = 365;
    std::filesystem::create_directories(folder);
    // Serials must differ within one issuer: the self-signed authority has 1, so the server gets
    // 2. The authority's key is gone when this function returns, so each call makes a new
    // authority and the server certificate verifies only against the ca.pem written with it.
    const CertificateMaker authority =
        CertificateMaker::authority("Quantelo Demo Authority", 1, nullptr, kDemoValidDays);
    const CertificateMaker server = CertificateMaker::server(
        "Quantelo Demo Platform", {"127.0.0.1", "::1", "localhost"}, 2, &authority, kDemoValidDays);
    DemoPki pki;
    pki.authorityCertificate = folder / "ca.pem";
    pki.serverChain = folder / "server.pem";
    pki.serverKey = folder / "server.key";
    server.writeKey(pki.serverKey);
    CertificateMaker::writeCertificates(pki.serverChain, {&server, &authority});
    CertificateMaker::writeCertificates(pki.authorityCertificate, {&authority});
    return pki;
}

} // namespace quantelo::sim
