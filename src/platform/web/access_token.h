#pragma once

#include <string>
#include <string_view>

namespace kivo {

// The web console's access token: 32 hex digits kept owner-only in the
// home's WEBTOKEN.SYS, made from /dev/urandom the first time it is needed.
// False with the reason when it can be neither read nor made.
bool LoadOrMakeToken(const std::string& home, std::string& token, std::string& whyNot);

// True for 127.0.0.0/8, ::1 and localhost: what only this computer reaches.
bool IsLoopbackHost(std::string_view host);

// Compares in a time that depends only on the expected token's length.
bool SameToken(std::string_view given, std::string_view expected);

}  // namespace kivo
