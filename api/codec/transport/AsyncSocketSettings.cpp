/*
 * Keeps the process-wide rules on which hosts a socket may reach and which certificates it
 * accepts, all in one state behind one mutex. The connection client asks isHostAllowed before it
 * connects, then consults the confirmations and thumbprints while it verifies the server's
 * certificate. A rejected certificate is noted as pending, and accepting the warning turns that
 * pending pair into a confirmed one. Getters return copies, so callers work on them without
 * holding the lock.
 */
#include "codec/transport/AsyncSocketSettings.h"

#include "foundation/concurrency/Mutex.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

namespace quantelo {

namespace {

struct SocketSettingsState {
    Mutex mutex;
    std::vector<std::string> thumbprints GUARDED_BY(mutex);
    std::vector<std::string> domains GUARDED_BY(mutex);
    // host + '\n' + certificate digest
    std::set<std::string> confirmed GUARDED_BY(mutex);
    std::string pending GUARDED_BY(mutex);
    std::string extraAnchors GUARDED_BY(mutex);
};

// The state is created on first use, which the language makes thread-safe. The reference comes
// back unlocked: callers take the mutex before they touch a field.
SocketSettingsState& socketSettingsState() {
    static SocketSettingsState s;
    return s;
}

// Converts only ASCII letters, so the result does not depend on the process locale.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The result is a view into the caller's text and must not outlive it. Only blanks and tabs are
// removed.
std::string_view settingTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Keeps empty pieces and trims nothing: "a;;b" gives "a", "" and "b", and "a;" gives "a" and "".
// Even an empty text yields one empty piece.
std::vector<std::string> splitAtSemicolons(std::string_view value) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t end = value.find(';', start);
        parts.emplace_back(
            value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return parts;
}

struct AnchorBioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

// Whether the text holds at least one PEM certificate.
bool holdsPemCertificate(const std::string& pem) {
    // The BIO reads the string's memory in place, so the text must stay unchanged while the BIO is
    // in use.
    std::unique_ptr<BIO, AnchorBioFree> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return false;
    }
    X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    const bool found = certificate != nullptr;
    X509_free(certificate);
    return found;
}

// Both parts are lowercased, so confirming and looking up agree whatever case the caller uses. The
// line break keeps the parts apart: without it, "ab" with "c" and "a" with "bc" would give the
// same key.
std::string pairKey(std::string_view host, std::string_view digest) {
    std::string key = lowered(host);
    key += '\n';
    key += lowered(digest);
    return key;
}

} // namespace

TrustVerdict trustVerdictFromVerifyResult(long result) {
    switch (result) {
    case X509_V_OK: return TrustVerdict::unspecified;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH: return TrustVerdict::recoverableTrustFailure;
    // Any result not listed above, a revoked certificate for example, is fatal, so a newly added
    // OpenSSL code is treated strictly until it is listed.
    default: return TrustVerdict::fatalTrustFailure;
    }
}

std::vector<std::string> AsyncSocketSettings::certificateThumbprints() {
    MutexLock lock(socketSettingsState().mutex);
    return socketSettingsState().thumbprints;
}

void AsyncSocketSettings::setCertificateThumbprints(std::vector<std::string> thumbprints) {
    MutexLock lock(socketSettingsState().mutex);
    socketSettingsState().thumbprints = std::move(thumbprints);
}

std::vector<std::string> AsyncSocketSettings::secureDomainNames() {
    MutexLock lock(socketSettingsState().mutex);
    return socketSettingsState().domains;
}

void AsyncSocketSettings::setSecureDomainNames(std::vector<std::string> domains) {
    MutexLock lock(socketSettingsState().mutex);
    socketSettingsState().domains = std::move(domains);
}

void AsyncSocketSettings::applyBrandingThumbprints(std::string_view value) {
    if (!value.empty()) {
        setCertificateThumbprints(splitAtSemicolons(value));
    }
}

void AsyncSocketSettings::applyBrandingDomainNames(std::string_view value) {
    if (!value.empty()) {
        setSecureDomainNames(splitAtSemicolons(value));
    }
}

bool AsyncSocketSettings::isHostAllowed(std::string_view host) {
    // Matching runs on a copy, so the lock is not held during the comparisons.
    const std::vector<std::string> domains = secureDomainNames();
    std::string name = lowered(settingTrimmed(host));
    // A fully qualified name may end in a dot; dropping it makes "example.com." equal to
    // "example.com".
    if (!name.empty() && name.back() == '.') {
        name.pop_back();
    }
    bool anyEntry = false;
    for (const std::string& raw : domains) {
        std::string_view entry = settingTrimmed(raw);
        while (!entry.empty() && entry.front() == '.') {
            entry.remove_prefix(1);
        }
        if (!entry.empty() && entry.back() == '.') {
            entry.remove_suffix(1);
        }
        // Blank entries are skipped before anyEntry is set, so a list made up only of those counts
        // as no list at all.
        if (entry.empty()) {
            continue;
        }
        anyEntry = true;
        const std::string domain = lowered(entry);
        if (name == domain) {
            return true;
        }
        // The name must be longer than the domain, which also keeps the index of the preceding
        // character from wrapping below zero. For "api.example.com" (15 characters) and
        // "example.com" (11), the tail starts at 4 and character 3 is a dot, so it matches. In
        // "evil-example.com" the character before the tail is a hyphen, so it does not.
        if (name.size() > domain.size() &&
            name.compare(name.size() - domain.size(), domain.size(), domain) == 0 &&
            name[name.size() - domain.size() - 1] == '.') {
            return true;
        }
    }
    // No entry matched: the host passes only if there was no usable entry to match.
    return !anyEntry;
}

bool AsyncSocketSettings::matchesThumbprint(std::string_view sha1Hex) {
    const std::string digest = lowered(sha1Hex);
    for (const std::string& entry : certificateThumbprints()) {
        // Entries are compared whole, with case ignored but no trimming, unlike the domain names
        // above.
        if (lowered(entry) == digest) {
            return true;
        }
    }
    return false;
}

bool AsyncSocketSettings::certificateWarningAccepted() {
    MutexLock lock(socketSettingsState().mutex);
    return !socketSettingsState().confirmed.empty();
}

void AsyncSocketSettings::setCertificateWarningAccepted(bool accepted) {
    MutexLock lock(socketSettingsState().mutex);
    if (accepted) {
        // Accepting without a pending warning confirms nothing. The pending pair is kept
        // afterwards, and accepting it again changes nothing because the confirmations form a set.
        if (!socketSettingsState().pending.empty()) {
            socketSettingsState().confirmed.insert(socketSettingsState().pending);
        }
    } else {
        socketSettingsState().confirmed.clear();
        // The pending pair goes too; otherwise a later acceptance could confirm a certificate
        // rejected before the reset.
        socketSettingsState().pending.clear();
    }
}

void AsyncSocketSettings::notePendingCertificateWarning(std::string_view host,
                                                        std::string_view certificateSha256) {
    MutexLock lock(socketSettingsState().mutex);
    // There is a single slot, so a newer rejection replaces an older one and acceptance applies to
    // the latest pair.
    socketSettingsState().pending = pairKey(host, certificateSha256);
}

bool AsyncSocketSettings::isCertificateConfirmed(std::string_view host, std::string_view certificateSha256) {
    MutexLock lock(socketSettingsState().mutex);
    return socketSettingsState().confirmed.count(pairKey(host, certificateSha256)) != 0;
}

bool AsyncSocketSettings::setExtraTrustAnchors(const std::string& pemPath) {
    std::ifstream file(pemPath, std::ios::binary);
    std::ostringstream text;
    // Inserting an empty file sets the stream's fail bit, so an empty file is refused here like an
    // unreadable one.
    if (!file || !(text << file.rdbuf())) {
        return false;
    }
    std::string pem = std::move(text).str();
    if (!holdsPemCertificate(pem)) {
        return false;
    }
    // The lock is taken only after the file has been read and checked, so slow file access does
    // not hold up the sockets. The new text replaces earlier anchors instead of adding to them.
    MutexLock lock(socketSettingsState().mutex);
    socketSettingsState().extraAnchors = std::move(pem);
    return true;
}

std::string AsyncSocketSettings::extraTrustAnchors() {
    MutexLock lock(socketSettingsState().mutex);
    return socketSettingsState().extraAnchors;
}

void AsyncSocketSettings::reset() {
    // One lock covers all five fields, so no other call can see a half-cleared state.
    MutexLock lock(socketSettingsState().mutex);
    socketSettingsState().extraAnchors.clear();
    socketSettingsState().thumbprints.clear();
    socketSettingsState().domains.clear();
    socketSettingsState().confirmed.clear();
    socketSettingsState().pending.clear();
}

} // namespace quantelo
