#include "data/RecordReader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace corvane {

std::string MemberPath::ToString() const {
    // Collect the chain root-first.
    std::vector<const MemberPath*> chain;
    for (const MemberPath* p = this; p != nullptr; p = p->parent) chain.push_back(p);
    std::string s;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const MemberPath& p = **it;
        if (!p.name.empty()) {
            if (!s.empty()) s += '.';
            s.append(p.name);
        } else if (p.index >= 0) {
            s += '[';
            s += std::to_string(p.index);
            s += ']';
        }
    }
    return s;
}

nlohmann::json RecordReader::ParseDocument(std::string_view text) {
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        throw RecordReadError("", "invalid JSON: a NUL byte at offset " + std::to_string(nul));
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw RecordReadError("", std::string("invalid JSON: ") + e.what());
    }
}

void RecordReader::Fail(const MemberPath& at, std::string problem) {
    throw RecordReadError(at.ToString(), std::move(problem));
}

std::string RecordReader::Expected(std::string_view what, const nlohmann::json& got) {
    std::string s = "expected ";
    s.append(what).append(", got ").append(got.type_name());
    return s;
}

void RecordReader::Read(const nlohmann::json& j, int& out, const MemberPath& at) const {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    if (j.is_number_unsigned()) {
        auto v = j.get<nlohmann::json::number_unsigned_t>();
        if (v > static_cast<nlohmann::json::number_unsigned_t>(kMax)) Fail(at, "integer " + j.dump() + " out of range");
        out = static_cast<int>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<nlohmann::json::number_integer_t>();
        if (v < kMin || v > kMax) Fail(at, "integer " + j.dump() + " out of range");
        out = static_cast<int>(v);
    } else if (j.is_number_float()) {
        // A fraction or exponent form is not an integer, even when its value is whole (3.0, 1e2).
        Fail(at, "expected integer, got number " + j.dump());
    } else {
        Fail(at, Expected("integer", j));
    }
}

bool RecordReader::ReadNonFinite(const nlohmann::json& j, double& out) const {
    if (!options_.nonFiniteNumbersAsStrings || !j.is_string()) return false;
    const auto& s = j.get_ref<const std::string&>();
    if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
    else return false;
    return true;
}

// The library keeps every non-negative integer as unsigned, so a signed integer 0 was written "-0": the
// save writes a float negative zero so, and it must read back with its sign.
static double NumberOf(const nlohmann::json& j) {
    if (j.is_number_integer() && !j.is_number_unsigned() && j.get<nlohmann::json::number_integer_t>() == 0)
        return -0.0;
    return j.get<double>();
}

void RecordReader::Read(const nlohmann::json& j, double& out, const MemberPath& at) const {
    if (ReadNonFinite(j, out)) return;
    if (!j.is_number()) Fail(at, Expected("number", j));
    double v = NumberOf(j);
    if (!std::isfinite(v)) Fail(at, "number out of range");
    out = v;
}

// The float nearest to the decimal text that parsed to d. Narrowing d is right except when d lies exactly
// halfway between two floats: then the text was on one side, and the float whose shortest text parses back
// to d is the one that was written.
static float NarrowToFloat(double d) {
    float f = static_cast<float>(d);
    if (static_cast<double>(f) == d || !std::isfinite(f)) return f;
    float other = std::nextafter(f, d > static_cast<double>(f) ? std::numeric_limits<float>::infinity()
                                                                 : -std::numeric_limits<float>::infinity());
    if (std::fabs(static_cast<double>(other) - d) != std::fabs(static_cast<double>(f) - d)) return f;
    auto parsesTo = [d](float candidate) {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, candidate);
        double back = 0;
        std::from_chars(buf, r.ptr, back);
        return back == d;
    };
    return !parsesTo(f) && parsesTo(other) ? other : f;
}

void RecordReader::Read(const nlohmann::json& j, float& out, const MemberPath& at) const {
    double d = 0;
    if (ReadNonFinite(j, d)) {
        out = static_cast<float>(d);
        return;
    }
    if (!j.is_number()) Fail(at, Expected("number", j));
    d = NumberOf(j);
    float f = NarrowToFloat(d);
    if (!std::isfinite(d) || !std::isfinite(f)) Fail(at, "number " + j.dump() + " out of range for float");
    out = f;
}

void RecordReader::Read(const nlohmann::json& j, bool& out, const MemberPath& at) const {
    if (!j.is_boolean()) Fail(at, Expected("boolean", j));
    out = j.get<bool>();
}

void RecordReader::Read(const nlohmann::json& j, OptString& out, const MemberPath& at) const {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) Fail(at, Expected("string", j));
    out = j.get<std::string>();
}

void RecordReader::Read(const nlohmann::json& j, std::vector<int>& out, const MemberPath& at) const {
    if (j.is_null()) {
        out.clear();
        return;
    }
    if (!j.is_array()) Fail(at, Expected("array", j));
    std::vector<int> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) Read(j[i], values[i], at.Element(i));
    out = std::move(values);
}

void RecordReader::Read(const nlohmann::json& j, platform::DateTime& out, const MemberPath& at) const {
    if (!j.is_string()) Fail(at, Expected("date-time string", j));
    const auto& s = j.get_ref<const std::string&>();
    auto parsed = platform::DateTime::ParseInvariant(s);
    if (!parsed) Fail(at, "invalid date-time \"" + s + "\"");
    out = *parsed;
}

}  // namespace corvane
