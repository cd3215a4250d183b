#pragma once

#include <filesystem>
#include <string>

namespace quantelo::test {

// A small certificate hierarchy made at run time for TLS tests:
// root CA -> intermediate CA -> leaf for "localhost" (and one for a wrong name),
// plus a self-signed leaf for "localhost". Keys are P-256; everything is PEM.
struct TestPki {
    std::filesystem::path dir;

    std::filesystem::path rootCert; // the trust anchor
    std::filesystem::path intermediateCert;

    std::filesystem::path leafKey;   // "localhost", issued by the intermediate
    std::filesystem::path leafChain; // leaf followed by the intermediate

    std::filesystem::path wrongNameKey; // "wrong.example", issued by the intermediate
    std::filesystem::path wrongNameChain;

    std::filesystem::path selfSignedKey; // "localhost", self-signed
    std::filesystem::path selfSignedCert;

    // SHA-1 digests of the DER forms, 40 lowercase hex digits.
    std::string rootThumbprint;
    std::string intermediateThumbprint;
    std::string leafThumbprint;
    std::string selfSignedThumbprint;

    // An empty folder, handy as SSL_CERT_DIR so that no system root is trusted.
    std::filesystem::path emptyDir;
};

// Made once per process (thread-safe), in a fresh temporary folder that is
// removed when the process ends.
const TestPki& testPki();

} // namespace quantelo::test
