#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

// The system's verdict on a server certificate chain. Raw values follow the
// platform's trust result codes; the socket maps OpenSSL's verification result
// onto them (see trustVerdictFromVerifyResult).
enum class TrustVerdict : int {
    invalid = 0,
    proceed = 1,
    confirm = 2,
    deny = 3,
    unspecified = 4,
    recoverableTrustFailure = 5,
    fatalTrustFailure = 6,
    otherError = 7,
};

// Maps an X509_V_* verification result onto a verdict: success is
// `unspecified` (trusted through the default anchors), failures the user may
// knowingly override (unknown issuer, self-signed, wrong name, validity dates)
// are `recoverableTrustFailure`, everything else `fatalTrustFailure`.
TrustVerdict trustVerdictFromVerifyResult(long x509Result);

// Only these verdicts let a handshake go on without a user's confirmation.
inline bool verdictPasses(TrustVerdict v) {
    return v == TrustVerdict::proceed || v == TrustVerdict::unspecified;
}

// Process-wide settings of every socket: which hosts may be reached and which
// server certificates are accepted. Written by the application (branding,
// login window), read by the sockets on their queues; all members are
// thread-safe and hand out copies.
class AsyncSocketSettings {
public:
    AsyncSocketSettings() = delete;

    // SHA-1 thumbprints of accepted certificates, 40 hexadecimal digits each,
    // any case. Empty: no pinning.
    static std::vector<std::string> certificateThumbprints();
    static void setCertificateThumbprints(std::vector<std::string> thumbprints);

    // Host name suffixes that may be connected to. Empty: every host.
    static std::vector<std::string> secureDomainNames();
    static void setSecureDomainNames(std::vector<std::string> domains);

    // The branding values "secure_certificate_thumbprint" and
    // "secure_domain_name": split at ";" and stored when not empty; an empty
    // value leaves the setting as it is.
    static void applyBrandingThumbprints(std::string_view value);
    static void applyBrandingDomainNames(std::string_view value);

    // True when the host may be connected to: the list (empty entries ignored)
    // is empty, or the host is one of its domains or lies under one of them,
    // compared label by label ("example.com" admits "api.example.com", never
    // "evil-example.com"). Host names compare case-insensitively.
    static bool isHostAllowed(std::string_view host);

    // True when the lowercase SHA-1 hex digest equals an entry, case ignored.
    static bool matchesThumbprint(std::string_view sha1Hex);

    // The certificate warning. A socket whose server certificate the system
    // rejects remembers that host and certificate as the pending warning.
    // Setting the flag on (the user confirmed the warning) accepts exactly that
    // host and certificate from then on; setting it off forgets every
    // confirmation (done at logout). certificateWarningAccepted() tells whether
    // any confirmation is held.
    static bool certificateWarningAccepted();
    static void setCertificateWarningAccepted(bool accepted);

    // Used by the socket: remembers the rejected certificate (SHA-256 of its
    // DER form, hex) of a host, and asks whether the user confirmed that pair.
    static void notePendingCertificateWarning(std::string_view host, std::string_view certificateSha256);
    static bool isCertificateConfirmed(std::string_view host, std::string_view certificateSha256);

    // Certificate authorities trusted beside the system's default ones (a local
    // platform's own authority): the PEM file's certificates, read now. Answers
    // false, changing nothing, when the file cannot be read or holds no
    // certificate. Verification stays on: these only add anchors.
    static bool setExtraTrustAnchors(const std::string& pemPath);
    // The anchors' PEM text, empty when none are set.
    static std::string extraTrustAnchors();

    // Back to the initial state (no pinning, no domain list, no confirmations,
    // no extra anchors).
    static void reset();
};

} // namespace quantelo
