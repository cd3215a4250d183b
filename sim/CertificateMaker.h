#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace quantelo::sim {

// A P-256 key with its X.509 certificate, made in memory for the simulator's
// TLS listeners and the tests' certificate hierarchies. Certificates are
// written as PEM; the key only where a listener needs it (owner-only file).
class CertificateMaker {
public:
    // How long a certificate is valid from an hour ago.
    static constexpr long kDefaultValidDays = 30;

    // A certificate authority: self-signed (a root) without an issuer.
    static CertificateMaker authority(const std::string& commonName, long serial,
                                      const CertificateMaker* issuer = nullptr,
                                      long validDays = kDefaultValidDays);

    // A server certificate (TLS server use only) for the names, each a DNS name
    // or an IPv4/IPv6 address; self-signed without an issuer.
    static CertificateMaker server(const std::string& commonName, const std::vector<std::string>& names,
                                   long serial, const CertificateMaker* issuer = nullptr,
                                   long validDays = kDefaultValidDays);

    // The certificates one after the other, e.g. a leaf followed by its
    // intermediate. Throws std::runtime_error when the file cannot be written.
    static void writeCertificates(const std::filesystem::path& path,
                                  std::initializer_list<const CertificateMaker*> certificates);
    // The private key, readable by its owner only.
    void writeKey(const std::filesystem::path& path) const;

    // SHA-1 digest of the DER form, 40 lowercase hex digits.
    std::string sha1Thumbprint() const;

private:
    struct Parts;
    static CertificateMaker make(const std::string& commonName, long serial, bool authority,
                                 const std::string& altNames, const CertificateMaker* issuer, long validDays);
    explicit CertificateMaker(std::shared_ptr<const Parts> parts);
    std::shared_ptr<const Parts> parts_;
};

// The files of a local demo platform: a certificate authority for the
// terminal's extra trust anchors and a server certificate for the loopback
// addresses it signed.
struct DemoPki {
    std::filesystem::path authorityCertificate; // "ca.pem"
    std::filesystem::path serverChain;          // "server.pem": server certificate, then the authority
    std::filesystem::path serverKey;            // "server.key"
};

// Makes the demo's files in `folder` (created when missing), replacing what is
// there: the authority's key is never written, so nothing else can be signed
// with it. The server certificate names 127.0.0.1, ::1 and localhost.
DemoPki makeDemoPki(const std::filesystem::path& folder);

} // namespace quantelo::sim
