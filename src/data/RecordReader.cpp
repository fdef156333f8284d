/*
 * Turns single values of a parsed JSON document into typed record fields, using the same templates
 * for nlohmann::json and, where simdjson is built in, SimdValue. The small overloads at the top
 * hide how each kind hands out its content. Each Read checks the value's type, takes the content
 * and assigns the field last, so a refused value leaves the field as it was. Refusals go through
 * Fail, which spells out the MemberPath and throws. ReadObject in the header drives this, one Read
 * per member found.
 */
#include "data/RecordReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#if CORVANE_HAVE_SIMDJSON
#include "data/SimdValue.h"
#endif
#include "platform/FloatText.h"

namespace corvane {

namespace {

// What the readers below need of a value, for both document kinds.
int64_t Int64(const nlohmann::json& j) { return j.get<nlohmann::json::number_integer_t>(); }
#if CORVANE_HAVE_SIMDJSON
int64_t Int64(const SimdValue& j) { return j.int64(); }
#endif
// Ask only after is_number_unsigned: nlohmann converts between its number kinds without a check,
// so a negative integer would wrap to a huge value here.
uint64_t UInt64(const nlohmann::json& j) { return j.get<nlohmann::json::number_unsigned_t>(); }
#if CORVANE_HAVE_SIMDJSON
uint64_t UInt64(const SimdValue& j) { return j.uint64(); }
#endif
// nlohmann keeps every non-negative integer as unsigned, so a signed integer 0 was written "-0": the save
// writes a float negative zero so, and it must read back with its sign. (The save reader never hands
// simdjson a text with a bare -0: see SaveJson.)
double Number(const nlohmann::json& j) {
    if (j.is_number_integer() && !j.is_number_unsigned() && j.get<nlohmann::json::number_integer_t>() == 0)
        return -0.0;
    return j.get<double>();
}
#if CORVANE_HAVE_SIMDJSON
double Number(const SimdValue& j) { return j.number(); }
#endif
bool Boolean(const nlohmann::json& j) { return j.get<bool>(); }
#if CORVANE_HAVE_SIMDJSON
bool Boolean(const SimdValue& j) { return j.boolean(); }
#endif
// The view borrows the document's own storage, so a reader must copy the text into the field
// before the document goes away.
std::string_view Str(const nlohmann::json& j) { return j.get_ref<const std::string&>(); }
#if CORVANE_HAVE_SIMDJSON
std::string_view Str(const SimdValue& j) { return j.str(); }
#endif

}  // namespace

// Parents are linked from leaf to root, hence the reversed walk. A root with Member("a"),
// Element(2) and Member("c") below it gives "a[2].c"; the root has no name and index -1, so it
// adds nothing.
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

void RecordReader::RefuseNul(std::string_view text) {
    if (const void* nul = std::memchr(text.data(), 0, text.size()))
        throw RecordReadError("", "invalid JSON: a NUL byte at offset " +
                                      std::to_string(static_cast<const char*>(nul) - text.data()));
}

nlohmann::json RecordReader::ParseDocument(std::string_view text) {
    RefuseNul(text);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw RecordReadError("", std::string("invalid JSON: ") + e.what());
    }
}

// Never returns, which lets the readers go on after a failed check as if the type were settled.
void RecordReader::Fail(const MemberPath& at, std::string problem) {
    throw RecordReadError(at.ToString(), std::move(problem));
}

template <class J>
void RecordReader::Read(const J& j, int& out, const MemberPath& at) const {
    constexpr auto kMin = std::numeric_limits<int>::min();
    constexpr auto kMax = std::numeric_limits<int>::max();
    // Must be tested before is_number_integer, which is true for unsigned values too. 2147483648
    // is refused here, while -2147483648 takes the signed branch and fits.
    if (j.is_number_unsigned()) {
        const uint64_t v = UInt64(j);
        if (v > static_cast<uint64_t>(kMax)) Fail(at, "integer " + j.dump() + " out of range");
        out = static_cast<int>(v);
    } else if (j.is_number_integer()) {
        const int64_t v = Int64(j);
        if (v < kMin || v > kMax) Fail(at, "integer " + j.dump() + " out of range");
        out = static_cast<int>(v);
    } else if (j.is_number_float()) {
        // A fraction or exponent form is not an integer, even when its value is whole (3.0, 1e2).
        Fail(at, "expected integer, got number " + j.dump());
    } else {
        Fail(at, Expected("integer", j));
    }
}

template <class J>
bool RecordReader::ReadNonFinite(const J& j, double& out) const {
    // On false `out` is untouched and the caller goes on to its ordinary number check, so a string
    // such as "abc", or "NaN" with the option off, fails as "expected number, got string".
    if (!options_.nonFiniteNumbersAsStrings || !j.is_string()) return false;
    const std::string_view s = Str(j);
    if (s == "NaN") out = std::numeric_limits<double>::quiet_NaN();
    else if (s == "Infinity") out = std::numeric_limits<double>::infinity();
    else if (s == "-Infinity") out = -std::numeric_limits<double>::infinity();
    else return false;
    return true;
}

template <class J>
void RecordReader::Read(const J& j, double& out, const MemberPath& at) const {
    if (ReadNonFinite(j, out)) return;
    if (!j.is_number()) Fail(at, Expected("number", j));
    double v = Number(j);
    if (!std::isfinite(v)) Fail(at, "number out of range");
    out = v;
}

// The float nearest to the decimal text that parsed to d. Narrowing d is right except when d lies exactly
// halfway between two floats: then the text was on one side, and the float whose shortest text parses back
// to d is the one that was written.
static float NarrowToFloat(double d) {
    float f = static_cast<float>(d);
    // An exact value needs no second look, and an infinity from a too large d is left for the
    // caller to refuse.
    if (static_cast<double>(f) == d || !std::isfinite(f)) return f;
    // The neighbour on d's side of f, so d lies between the two. For 0.1, f is slightly above d
    // and `other` is the next float below; f is nearer and is returned.
    float other = std::nextafter(f, d > static_cast<double>(f) ? std::numeric_limits<float>::infinity()
                                                                 : -std::numeric_limits<float>::infinity());
    if (std::fabs(static_cast<double>(other) - d) != std::fabs(static_cast<double>(f) - d)) return f;
    auto parsesTo = [d](float candidate) {
        double back = 0;
        return platform::FloatText::Parse(platform::FloatText::Scientific(candidate), back) && back == d;
    };
    // `other` wins only when it alone parses back to d. For 16777217, halfway between 16777216 and
    // 16777218, neither does, so f stays 16777216.
    return !parsesTo(f) && parsesTo(other) ? other : f;
}

template <class J>
void RecordReader::Read(const J& j, float& out, const MemberPath& at) const {
    double d = 0;
    // Returns before the range check below, which would otherwise refuse the very infinities and
    // NaN the option admits.
    if (ReadNonFinite(j, d)) {
        out = static_cast<float>(d);
        return;
    }
    if (!j.is_number()) Fail(at, Expected("number", j));
    d = Number(j);
    float f = NarrowToFloat(d);
    // 1e39 is a finite double but overflows float and is refused; 1e-50 is merely too small and
    // reads as 0.
    if (!std::isfinite(d) || !std::isfinite(f)) Fail(at, "number " + j.dump() + " out of range for float");
    out = f;
}

template <class J>
void RecordReader::Read(const J& j, bool& out, const MemberPath& at) const {
    if (!j.is_boolean()) Fail(at, Expected("boolean", j));
    out = Boolean(j);
}

template <class J>
void RecordReader::Read(const J& j, OptString& out, const MemberPath& at) const {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) Fail(at, Expected("string", j));
    out.emplace(Str(j));
}

template <class J>
void RecordReader::Read(const J& j, std::vector<int>& out, const MemberPath& at) const {
    if (j.is_null()) {
        out.clear();
        return;
    }
    if (!j.is_array()) Fail(at, Expected("array", j));
    std::vector<int> values;
    // Each element is appended as 0 and filled through the returned reference before the next
    // append can move the storage. Collecting in a local list keeps a bad element from leaving
    // `out` half filled, and replaces its old content instead of adding to it.
    ForEachElement(j, [&](const J& e, std::size_t i) { Read(e, values.emplace_back(), at.Element(i)); });
    out = std::move(values);
}

template <class J>
void RecordReader::Read(const J& j, platform::DateTime& out, const MemberPath& at) const {
    // Null is refused here, unlike for strings and lists, because the field has no absent state to
    // take.
    if (!j.is_string()) Fail(at, Expected("date-time string", j));
    const std::string s(Str(j));
    auto parsed = platform::DateTime::ParseInvariant(s);
    if (!parsed) Fail(at, "invalid date-time \"" + s + "\"");
    out = *parsed;
}

// The two document kinds.
#define CORVANE_RECORD_READER(J)                                                                  \
    template void RecordReader::Read<J>(const J&, int&, const MemberPath&) const;                \
    template void RecordReader::Read<J>(const J&, float&, const MemberPath&) const;              \
    template void RecordReader::Read<J>(const J&, double&, const MemberPath&) const;             \
    template void RecordReader::Read<J>(const J&, bool&, const MemberPath&) const;               \
    template void RecordReader::Read<J>(const J&, OptString&, const MemberPath&) const;          \
    template void RecordReader::Read<J>(const J&, std::vector<int>&, const MemberPath&) const;   \
    template void RecordReader::Read<J>(const J&, platform::DateTime&, const MemberPath&) const;
// The template bodies above are visible only in this file, so other files link against these
// instantiations. A new Read overload defined here needs its own line in the macro, for both
// document kinds.
CORVANE_RECORD_READER(nlohmann::json)
#if CORVANE_HAVE_SIMDJSON
CORVANE_RECORD_READER(SimdValue)
#endif
#undef CORVANE_RECORD_READER

}  // namespace corvane
