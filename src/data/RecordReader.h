// Reads JSON values into record fields by member name, with type checks that name the failing member.
#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/RecordFields.h"
#include "data/TableRecords.h"
#include "platform/DateTime.h"

namespace corvane {

// Where a value sits inside a document, kept on the stack while reading; spelled out only for errors.
struct MemberPath {
    const MemberPath* parent = nullptr;
    std::string_view name;        // a member name, or "" for an array element / the root
    std::ptrdiff_t index = -1;    // the element index when name is ""

    MemberPath Member(std::string_view n) const { return {this, n, -1}; }
    MemberPath Element(std::size_t i) const { return {this, {}, static_cast<std::ptrdiff_t>(i)}; }
    // "a.b[2].c"; "" for the root.
    std::string ToString() const;
};

// A value that cannot be read into its field. member() is the path below the record being read.
class RecordReadError : public std::runtime_error {
public:
    RecordReadError(std::string member, std::string problem)
        : std::runtime_error(member.empty() ? problem : "member \"" + member + "\": " + problem),
          member_(std::move(member)),
          problem_(std::move(problem)) {}
    const std::string& member() const { return member_; }
    const std::string& problem() const { return problem_; }

private:
    std::string member_;
    std::string problem_;
};

struct RecordReadOptions {
    // The save text writes non-finite numbers as the strings "NaN", "Infinity", "-Infinity"; accept them back.
    bool nonFiniteNumbersAsStrings = false;
};

class SimdValue;

// Member lookup and element walks, for both kinds of document value (SimdValue.h has its own).
inline const nlohmann::json* FindMember(const nlohmann::json& j, std::string_view name) {
    auto it = j.find(name);
    return it == j.end() ? nullptr : &*it;
}
template <class F>
void ForEachElement(const nlohmann::json& j, F&& f) {
    std::size_t i = 0;
    for (const nlohmann::json& e : j) f(e, i++);
}

// J is the document's value type: nlohmann::json, or SimdValue for the save reader's fast path. Both
// read the same way and fail with the same words.
class RecordReader {
public:
    explicit RecordReader(RecordReadOptions options = {}) : options_(options) {}

    // The whole text as one JSON document. Every failure of the JSON library (bad syntax, a number too
    // big for a double such as 1e400) and a NUL byte anywhere (the library would stop there and take
    // what precedes it as the whole document) throws RecordReadError with member "" and a problem that
    // starts with "invalid JSON: ".
    static nlohmann::json ParseDocument(std::string_view text);
    // Throws as ParseDocument does when the text holds a NUL byte.
    static void RefuseNul(std::string_view text);

    // int: a JSON integer within 32 bits (3.0 is not an integer).
    template <class J>
    void Read(const J& j, int& out, const MemberPath& at) const;
    // float / double: any JSON number whose value fits the type.
    template <class J>
    void Read(const J& j, float& out, const MemberPath& at) const;
    template <class J>
    void Read(const J& j, double& out, const MemberPath& at) const;
    template <class J>
    void Read(const J& j, bool& out, const MemberPath& at) const;
    // string or null (absent).
    template <class J>
    void Read(const J& j, OptString& out, const MemberPath& at) const;
    // array of integers, or null (empty).
    template <class J>
    void Read(const J& j, std::vector<int>& out, const MemberPath& at) const;
    // "MM/dd/yyyy HH:mm:ss".
    template <class J>
    void Read(const J& j, platform::DateTime& out, const MemberPath& at) const;

    // A nested record: an object, or null (absent).
    template <class J, FieldRecord R>
    void Read(const J& j, std::optional<R>& out, const MemberPath& at) const {
        if (j.is_null()) {
            out.reset();
            return;
        }
        R value{};
        ReadObject(j, value, at);
        out = std::move(value);
    }

    // Fills the fields of `out` named in the object; other members are skipped, missing ones keep their value.
    template <class J, FieldRecord R>
    void ReadObject(const J& j, R& out, const MemberPath& at) const {
        if (!j.is_object()) Fail(at, Expected("object", j));
        ForEachField<R>([&](const auto& field) {
            if (auto member = FindMember(j, field.name)) Read(*member, out.*(field.member), at.Member(field.name));
        });
    }

    [[noreturn]] static void Fail(const MemberPath& at, std::string problem);
    // "expected <what>, got <JSON type>"
    template <class J>
    static std::string Expected(std::string_view what, const J& got) {
        std::string s = "expected ";
        s.append(what).append(", got ").append(got.type_name());
        return s;
    }

private:
    template <class J>
    bool ReadNonFinite(const J& j, double& out) const;

    RecordReadOptions options_;
};

}  // namespace corvane
