/*
 * Converts between raw bytes and padded Base64 text through OpenSSL's block functions, which need
 * the output sized beforehand and the padding handled by the caller.
 */
#include "core/Base64.h"

#include <openssl/evp.h>

namespace m3::Base64
{

namespace
{

bool IsAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

std::string Encode(std::string_view bytes)
{
    // Four characters for each started group of three bytes: 4 bytes give 4 * (6 / 3) = 8. OpenSSL
    // also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::string> Decode(std::string_view text)
{
    // EVP_DecodeBlock skips white space and counts padding as data, so the form is checked here first.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // At most two closing '=' count as padding; one anywhere else fails the alphabet check below.
    if (!text.empty() && text.back() == '=') padding = (text.size() >= 2 && text[text.size() - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsAlphabet(text[i])) return std::nullopt;
    if (text.empty()) return std::string{};

    std::string out(3 * (text.size() / 4), '\0');
    const int written =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // OpenSSL returns whole groups of three, so "TQ==" gives 3 and taking off the padding of 2
    // leaves 1 byte.
    if (written < 0 || static_cast<std::size_t>(written) < padding) return std::nullopt;
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

} // namespace m3::Base64
