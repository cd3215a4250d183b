#pragma once

namespace quantelo::sim {

// Texts and numbers of the platform that the client reads as they stand.

// The property whose arrival ends the initial transfer of a connection.
inline constexpr const char* kTransferFinishedProperty = "finishblocktransfer";

// Logout texts the client tells apart.
inline constexpr const char* kWrongPasswordText = "User/password combination is not valid.";
inline constexpr const char* kWrongVerificationText = "Verification password not valid.";
inline constexpr const char* kUnknownTokenText = "Token object by accessTokenValue not found";

// Logout error codes.
inline constexpr int kLogoutWrongCredentials = 3;
// Any code the client does not single out; it then goes by the text.
inline constexpr int kLogoutOther = 4;

// The business reject of a refresh token that is unknown, expired or refused.
inline constexpr int kRejectRefreshTokenInvalidate = 371;
inline constexpr const char* kRefreshRefusedText = "Refresh token is not valid";

// The connection-mode bits of a cluster node and of a logon.
inline constexpr int kModeQuote = 1;
inline constexpr int kModeTrade = 2;
inline constexpr int kModeHistory = 4;

} // namespace quantelo::sim
