#pragma once

namespace kivo {

// The internet link as the access device and the server report it.
enum class NetLink {
  kUnknown,     // nothing heard yet: writes go straight out
  kDown,        // the device reported the connection closed or refused
  kDialling,    // the connect string went out
  kConnected,   // the device reported the connection open; no login yet
  kLoggedIn,    // the login line went out; no answer yet
  kVerified,    // "# logresp CALL verified"
  kUnverified,  // "# logresp CALL unverified" (own packets are dropped by the server)
  kRefused,     // the server refused the login
};

inline constexpr int kNetHoldCapacity = 32;  // own lines waiting for the login

}  // namespace kivo
