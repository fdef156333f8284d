/*
 * Turns numbers and type names into text through helpers declared elsewhere, and reads a 32-bit
 * integer back out of such text. ToInt32 parses whatever text the held type yields, so a boxed
 * 12.0 reads as 12 through "12", while a boxed true yields "True" and throws.
 */
#include "core/Boxed.h"

#include <cctype>
#include <charconv>
#include <stdexcept>

#include "core/TypeName.h"
#include "platform/TextFormat.h"

namespace corvane {

std::string Boxed::NumberText(long long v) { return platform::ToString(v); }
std::string Boxed::NumberText(unsigned long long v) { return platform::ToString(v); }
std::string Boxed::NumberText(double v) { return platform::ToString(v); }
std::string Boxed::NumberText(float v) { return platform::ToString(v); }
std::string Boxed::TypeText(const std::type_info& t) { return TypeName(t); }

int Boxed::ToInt32() const { return ParseInt32(ToString()); }

int Boxed::ParseInt32(std::string_view text) {
    // Like the number parsing the bus convention assumes: surrounding blanks and a leading sign are
    // allowed, nothing else.
    std::string_view s = text;
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    bool plus = false;
    // std::from_chars takes a minus but no plus, so the plus is dropped here and remembered.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        plus = true;
    }
    int value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // The empty test comes first so that front() is never called on empty text; the flag rejects
    // "+-5", which would otherwise parse as -5.
    if (s.empty() || ec != std::errc() || ptr != end || (plus && s.front() == '-'))
        throw std::invalid_argument("not a 32-bit integer: \"" + std::string(text) + "\"");
    return value;
}

}  // namespace corvane
