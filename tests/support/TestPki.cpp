#include "support/TestPki.h"

#include "support/TestPaths.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace quantelo::test {

namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("test PKI: ") + what);
    }
}

Key makeKey() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "key generation");
    return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// issuer == nullptr makes a self-signed certificate.
Cert makeCert(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, bool ca,
              const char* dnsName, long serial) {
    Cert cert(X509_new());
    check(cert != nullptr, "certificate");
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 30);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Quantelo Test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                               -1, -1, 0);
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (ca) {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature");
        addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    }
    addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (issuer) {
        addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    }
    if (dnsName) {
        addExtension(cert.get(), signer, NID_subject_alt_name, (std::string("DNS:") + dnsName).c_str());
    }
    check(X509_sign(cert.get(), issuer ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

void writeCerts(const std::filesystem::path& path, std::initializer_list<X509*> certs) {
    FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr, "open certificate file");
    for (X509* c : certs) {
        PEM_write_X509(f, c);
    }
    std::fclose(f);
}

void writeKey(const std::filesystem::path& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    check(f != nullptr, "open key file");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

std::string thumbprint(X509* cert) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    X509_digest(cert, EVP_sha1(), md, &len);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

TestPki build() {
    TestPki pki;
    pki.dir = makeTempDir("quantelo-pki");
    pki.emptyDir = pki.dir / "empty";
    std::filesystem::create_directories(pki.emptyDir);

    Key rootKey = makeKey();
    Cert root = makeCert("Quantelo Test Root", rootKey.get(), nullptr, nullptr, true, nullptr, 1);
    Key interKey = makeKey();
    Cert inter =
        makeCert("Quantelo Test Intermediate", interKey.get(), root.get(), rootKey.get(), true, nullptr, 2);
    Key leafKey = makeKey();
    Cert leaf = makeCert("localhost", leafKey.get(), inter.get(), interKey.get(), false, "localhost", 3);
    Key wrongKey = makeKey();
    Cert wrong =
        makeCert("wrong.example", wrongKey.get(), inter.get(), interKey.get(), false, "wrong.example", 4);
    Key selfKey = makeKey();
    Cert self = makeCert("localhost", selfKey.get(), nullptr, nullptr, false, "localhost", 5);

    pki.rootCert = pki.dir / "root.pem";
    pki.intermediateCert = pki.dir / "intermediate.pem";
    pki.leafKey = pki.dir / "leaf.key";
    pki.leafChain = pki.dir / "leaf-chain.pem";
    pki.wrongNameKey = pki.dir / "wrong.key";
    pki.wrongNameChain = pki.dir / "wrong-chain.pem";
    pki.selfSignedKey = pki.dir / "self.key";
    pki.selfSignedCert = pki.dir / "self.pem";

    writeCerts(pki.rootCert, {root.get()});
    writeCerts(pki.intermediateCert, {inter.get()});
    writeCerts(pki.leafChain, {leaf.get(), inter.get()});
    writeCerts(pki.wrongNameChain, {wrong.get(), inter.get()});
    writeCerts(pki.selfSignedCert, {self.get()});
    writeKey(pki.leafKey, leafKey.get());
    writeKey(pki.wrongNameKey, wrongKey.get());
    writeKey(pki.selfSignedKey, selfKey.get());

    pki.rootThumbprint = thumbprint(root.get());
    pki.intermediateThumbprint = thumbprint(inter.get());
    pki.leafThumbprint = thumbprint(leaf.get());
    pki.selfSignedThumbprint = thumbprint(self.get());
    return pki;
}

} // namespace

const TestPki& testPki() {
    static const TestPki pki = build();
    return pki;
}

} // namespace quantelo::test
