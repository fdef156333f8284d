/*
 * Builds compact JSON by appending straight to the caller's string. The flag needComma_ carries
 * the punctuation state: finishing a value or container raises it, opening a container or writing
 * a key lowers it, and the next item calls Separate before its own text. Nesting is not tracked,
 * so callers must balance begins and ends and give each object value a key. The static Append
 * functions leave the flag alone, so the members wrap them with Separate and the update.
 */
#include "profile/SaveJsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/FloatText.h"

namespace corvane {

void SaveJsonWriter::BeginObject() {
    Separate();
    out_ += '{';
    needComma_ = false;
}

// The closed object counts as a finished value of its parent, whatever the flag was inside, so a
// comma precedes the next sibling even after an empty {}.
void SaveJsonWriter::EndObject() {
    out_ += '}';
    needComma_ = true;
}

void SaveJsonWriter::BeginArray() {
    Separate();
    out_ += '[';
    needComma_ = false;
}

void SaveJsonWriter::EndArray() {
    out_ += ']';
    needComma_ = true;
}

// The name is not escaped, so a quote or backslash in it would break the text. Lowering the flag
// lets the value follow the colon directly.
void SaveJsonWriter::Key(std::string_view name) {
    Separate();
    out_ += '"';
    out_.append(name);
    out_ += "\":";
    needComma_ = false;
}

void SaveJsonWriter::Null() {
    Separate();
    out_ += "null";
    needComma_ = true;
}

void SaveJsonWriter::Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
    needComma_ = true;
}

void SaveJsonWriter::Int(int v) {
    Separate();
    // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion cannot run out
    // of room.
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
    needComma_ = true;
}

void SaveJsonWriter::Float(float v) {
    Separate();
    AppendFloat(out_, v);
    needComma_ = true;
}

void SaveJsonWriter::Double(double v) {
    Separate();
    AppendDouble(out_, v);
    needComma_ = true;
}

void SaveJsonWriter::String(std::string_view utf8) {
    Separate();
    AppendString(out_, utf8);
    needComma_ = true;
}

// An absent string becomes null and an empty one becomes "", so the text keeps them apart.
void SaveJsonWriter::String(const OptString& s) {
    if (s) String(std::string_view(*s));
    else Null();
}

void SaveJsonWriter::DateTime(const platform::DateTime& t) {
    Separate();
    out_ += '"';
    out_ += t.ToInvariantString();
    out_ += '"';
    needComma_ = true;
}

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, uint32_t unit) {
    char buf[6] = {'\\', 'u', kHex[(unit >> 12) & 15], kHex[(unit >> 8) & 15], kHex[(unit >> 4) & 15], kHex[unit & 15]};
    out.append(buf, 6);
}

// Decodes one UTF-8 sequence at s[i]; returns the code point (U+FFFD for a malformed one) and advances i.
uint32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len = 0;
    uint32_t cp = 0, min = 0;
    // Lead bytes C0, C1 and F5 upward occur in no valid sequence. min is the smallest code point
    // that needs this length.
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2, cp = b0 & 0x1F, min = 0x80;
    else if (b0 >= 0xE0 && b0 <= 0xEF) len = 3, cp = b0 & 0x0F, min = 0x800;
    else if (b0 >= 0xF0 && b0 <= 0xF4) len = 4, cp = b0 & 0x07, min = 0x10000;
    else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text skips only its lead byte, so a final E4 BD gives
    // two U+FFFD, one for each byte.
    if (i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            i += k;  // resume at the byte that broke the sequence
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates and values past the
    // last Unicode code point.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

// Lays out shortest digits the way the save text has always shown numbers: fixed notation while the
// decimal exponent is within [-3, max(digit count, maxFixedDigits)], otherwise d.dddE+XX.
template <class T>
void AppendNumber(std::string& out, T v, int maxFixedDigits, bool ensureDecimal) {
    // JSON has no literal for non-finite numbers; the save reader is set to accept them as
    // strings.
    if (std::isnan(v)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    if (v == 0) {
        // -0 compares equal to 0, so only signbit can keep the sign.
        out += std::signbit(v) ? "-0" : "0";
        if (ensureDecimal) out += ".0";
        return;
    }
    // Shortest round-trip digits in scientific form: [-]d[.ddd]e(+|-)XX
    const std::string sci = platform::FloatText::Scientific(v);
    std::string_view text(sci);
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t e = text.find('e');
    char digits[24];
    int nd = 0;
    for (std::size_t k = 0; k < e; ++k)
        if (text[k] != '.') digits[nd++] = text[k];
    int exponent = 0;
    // from_chars refuses a leading plus, so it is stepped over; a minus is left for it to parse.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    const int scale = exponent + 1;  // position of the decimal point after the first digit

    if (negative) out += '-';
    // With 9 for floats, 1e8 has scale 9 and prints as 100000000, while 1e9 has scale 10 and
    // prints as 1E+09.
    const int maxFixed = nd > maxFixedDigits ? nd : maxFixedDigits;
    if (scale > maxFixed || scale < -3) {
        out += digits[0];
        if (nd > 1) {
            out += '.';
            out.append(digits + 1, static_cast<std::size_t>(nd - 1));
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int a = exponent < 0 ? -exponent : exponent;
        char eb[8];
        auto er = std::to_chars(eb, eb + sizeof eb, a);
        if (er.ptr - eb < 2) out += '0';
        out.append(eb, er.ptr);
        return;  // has 'E': no ".0"
    }
    // 0.00012 has digits 12 and scale -3, so three zeros follow the point.
    if (scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-scale), '0');
        out.append(digits, static_cast<std::size_t>(nd));
    } else if (scale >= nd) {
        // 1200 has digits 12 and scale 4, so two zeros are added.
        out.append(digits, static_cast<std::size_t>(nd));
        out.append(static_cast<std::size_t>(scale - nd), '0');
        if (ensureDecimal) out += ".0";
    } else {
        // 1234.5 has digits 12345 and scale 4, so the point goes after the fourth digit.
        out.append(digits, static_cast<std::size_t>(scale));
        out += '.';
        out.append(digits + scale, static_cast<std::size_t>(nd - scale));
    }
}

}  // namespace

void SaveJsonWriter::AppendString(std::string& out, std::string_view s) {
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        // Copy a run of characters that need nothing.
        std::size_t run = i;
        while (run < s.size()) {
            const auto c = static_cast<unsigned char>(s[run]);
            if (c < 32 || c > 126 || c == '"' || c == '\\') break;
            ++run;
        }
        out.append(s.data() + i, run - i);
        i = run;
        if (i >= s.size()) break;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\f': out += "\\f"; break;
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                default: AppendUnit(out, c); break;  // other control characters and DEL
            }
            continue;
        }
        const uint32_t cp = DecodeUtf8(s, i);
        if (cp >= 0x10000) {
            const uint32_t v = cp - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    out += '"';
}

void SaveJsonWriter::AppendFloat(std::string& out, float v) { AppendNumber(out, v, 9, false); }

void SaveJsonWriter::AppendDouble(std::string& out, double v) { AppendNumber(out, v, 17, true); }

}  // namespace corvane
