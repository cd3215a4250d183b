/*
 * Makes the certificates TLS tests use and keeps them for the life of the process. build() creates
 * each issuer before what it signs, writes the PEM files into a temporary folder and records the
 * thumbprints. testPki() holds the result in a function static, so the first call does all the
 * work and later ones read the same files.
 */
#include "support/TestPki.h"

#include "sim/CertificateMaker.h"
#include "support/TestPaths.h"

#include <system_error>

#include <unistd.h>

namespace quantelo::test {

namespace {

TestPki build() {
    using sim::CertificateMaker;
    TestPki pki;
    pki.dir = makeTempDir("quantelo-pki");
    pki.emptyDir = pki.dir / "empty";
    std::filesystem::create_directories(pki.emptyDir);

    const CertificateMaker root = CertificateMaker::authority("Quantelo Test Root", 1);
    // The issuer is passed by pointer, so root has to exist before this call, and inter before the
    // two server certificates it signs.
    const CertificateMaker inter = CertificateMaker::authority("Quantelo Test Intermediate", 2, &root);
    const CertificateMaker leaf = CertificateMaker::server("localhost", {"localhost"}, 3, &inter);
    const CertificateMaker wrong = CertificateMaker::server("wrong.example", {"wrong.example"}, 4, &inter);
    // No issuer is given, so this one chains to neither authority although it carries the same
    // host name as leaf.
    const CertificateMaker self = CertificateMaker::server("localhost", {"localhost"}, 5);

    pki.rootCert = pki.dir / "root.pem";
    pki.intermediateCert = pki.dir / "intermediate.pem";
    pki.leafKey = pki.dir / "leaf.key";
    pki.leafChain = pki.dir / "leaf-chain.pem";
    pki.wrongNameKey = pki.dir / "wrong.key";
    pki.wrongNameChain = pki.dir / "wrong-chain.pem";
    pki.selfSignedKey = pki.dir / "self.key";
    pki.selfSignedCert = pki.dir / "self.pem";

    CertificateMaker::writeCertificates(pki.rootCert, {&root});
    CertificateMaker::writeCertificates(pki.intermediateCert, {&inter});
    // The server's own certificate comes first, as TLS expects, then its issuer. The root is left
    // out: a client has to hold it already as its trust anchor.
    CertificateMaker::writeCertificates(pki.leafChain, {&leaf, &inter});
    CertificateMaker::writeCertificates(pki.wrongNameChain, {&wrong, &inter});
    CertificateMaker::writeCertificates(pki.selfSignedCert, {&self});
    leaf.writeKey(pki.leafKey);
    wrong.writeKey(pki.wrongNameKey);
    self.writeKey(pki.selfSignedKey);

    pki.rootThumbprint = root.sha1Thumbprint();
    pki.intermediateThumbprint = inter.sha1Thumbprint();
    pki.leafThumbprint = leaf.sha1Thumbprint();
    pki.selfSignedThumbprint = self.sha1Thumbprint();
    return pki;
}

// The folder goes when the process that made it ends; a child made by fork()
// leaves it to its parent.
struct OwnedPki {
    TestPki pki = build();
    pid_t owner = ::getpid();
    ~OwnedPki() {
        if (::getpid() == owner) {
            std::error_code ignored;
            // makeTempDir's list names this folder too. That list was made during build(), so it
            // is destroyed after this object and finds the folder already gone, which is no error.
            std::filesystem::remove_all(pki.dir, ignored);
        }
    }
};

} // namespace

const TestPki& testPki() {
    static const OwnedPki owned;
    return owned.pki;
}

} // namespace quantelo::test
