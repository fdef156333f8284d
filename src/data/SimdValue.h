// A read-only view of one value of a document parsed by simdjson, with the queries the record reader
// asks of a nlohmann::json value (same names, same answers: every non-negative integer counts as
// unsigned, type names as nlohmann spells them, a repeated member name reads as its last value).
// The save reader takes this fast path; a text simdjson refuses goes through nlohmann, whose errors
// say what is wrong.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <simdjson.h>

namespace corvane {

class SimdValue {
public:
    SimdValue() = default;
    explicit SimdValue(simdjson::dom::element e) : e_(e) {}

    bool is_null() const { return type() == Type::NULL_VALUE; }
    bool is_object() const { return type() == Type::OBJECT; }
    bool is_array() const { return type() == Type::ARRAY; }
    bool is_string() const { return type() == Type::STRING; }
    bool is_boolean() const { return type() == Type::BOOL; }
    bool is_number_integer() const { return type() == Type::INT64 || type() == Type::UINT64; }
    bool is_number_unsigned() const { return type() == Type::UINT64 || (type() == Type::INT64 && int64() >= 0); }
    bool is_number_float() const { return type() == Type::DOUBLE; }
    bool is_number() const { return is_number_integer() || is_number_float(); }

    // Each asked only after the type check that says it holds (else the type's zero).
    int64_t int64() const { return Take<int64_t>(e_.get_int64()); }
    uint64_t uint64() const { return Take<uint64_t>(e_.get_uint64()); }
    double number() const;  // any number as a double
    bool boolean() const { return Take<bool>(e_.get_bool()); }
    std::string_view str() const { return Take<std::string_view>(e_.get_string()); }

    const char* type_name() const;
    std::string dump() const;  // numbers only, written as nlohmann writes them

    // The member's value (the last one when the name repeats), or nullopt.
    std::optional<SimdValue> find(std::string_view name) const;
    template <class F>
    void for_each_element(F&& f) const {
        simdjson::dom::array array;
        if (e_.get_array().get(array) != simdjson::SUCCESS) return;
        std::size_t i = 0;
        for (simdjson::dom::element e : array) f(SimdValue(e), i++);
    }

private:
    using Type = simdjson::dom::element_type;
    template <class T, class Result>
    static T Take(Result&& r) {
        T v{};
        if (std::forward<Result>(r).get(v) != simdjson::SUCCESS) return T{};
        return v;
    }
    Type type() const { return e_.type(); }
    simdjson::dom::element e_;
};

// The record reader's member lookup and element walk (RecordReader.h has the nlohmann ones).
inline std::optional<SimdValue> FindMember(const SimdValue& j, std::string_view name) { return j.find(name); }
template <class F>
void ForEachElement(const SimdValue& j, F&& f) {
    j.for_each_element(std::forward<F>(f));
}

}  // namespace corvane
