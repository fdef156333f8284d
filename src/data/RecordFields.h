// Compile-time member lists of plain records: JSON name and member pointer, in declaration order.
#pragma once
#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

namespace corvane {

// One member of a record: its JSON name (spelled exactly as the field) and where it lives.
template <class C, class T>
struct FieldDesc {
    using Class = C;
    using Type = T;
    std::string_view name;
    T C::*member;
};

// Specialised next to every record type: `static constexpr auto list = std::tuple{CORVANE_FIELD(R, a), ...};`
template <class R>
struct RecordFields;

template <class R>
concept FieldRecord = requires { RecordFields<R>::list; };

// The JSON name is the member's own spelling, so the two cannot drift apart.
#define CORVANE_FIELD(C, m) ::corvane::FieldDesc<C, decltype(C::m)>{#m, &C::m}

// Calls f(desc) for every member of R in declaration order.
template <FieldRecord R, class F>
constexpr void ForEachField(F&& f) {
    std::apply([&](const auto&... desc) { (f(desc), ...); }, RecordFields<R>::list);
}

template <FieldRecord R>
constexpr std::size_t FieldCount() {
    return std::tuple_size_v<std::decay_t<decltype(RecordFields<R>::list)>>;
}

}  // namespace corvane
